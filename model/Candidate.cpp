#include "model/Candidate.h"

TCandidate::TCandidate(const TExtraFields* extraFields)
{
    if (extraFields != nullptr) {
        fExtraFields.Assign(*extraFields);
    }
}

void TCandidate::Clear()
{
    fExamNo = 0;
    fCandRef = 0;
    fCandNo.clear();
    fCandName.clear();
    fCentre.clear();
    fDate.clear();
    fSession.clear();
    fCircuit.clear();
    fStartStn = 0;
    for (int i = 0; i < fExtraFields.Count(); ++i) {
        fExtraFields.Items(i)->fValue.clear();
    }
}

void TCandidate::Assign(const TCandidate& source)
{
    if (&source == this) {
        return;
    }
    fCandRef = source.fCandRef;
    fCandNo = source.fCandNo;
    fCandName = source.fCandName;
    fCentre = source.fCentre;
    fDate = source.fDate;
    fExamNo = source.fExamNo;
    fSession = source.fSession;
    fCircuit = source.fCircuit;
    fStartStn = source.fStartStn;
    fExtraFields.Assign(source.fExtraFields);
}
