#pragma once

#include <QString>

#include "model/ExtraFields.h"

// One candidate of an examination (a row of cands) or, with the same columns, one examiner (a row of
// examiners), with the values of the client definition's extra fields.
class TCandidate final
{
public:
    // The candidate gets its own copy of the extra fields.
    explicit TCandidate(const TExtraFields* extraFields = nullptr);
    TCandidate(const TCandidate&) = delete;
    TCandidate& operator=(const TCandidate&) = delete;

    // Empties the person's values and the extra fields' values; Printed is kept.
    void Clear();
    // Copies everything but Printed.
    void Assign(const TCandidate& source);

    QString fCandName;
    QString fCandNo;
    int fCandRef = 0;
    QString fCentre;
    QString fCircuit;
    QString fDate;
    int fExamNo = 0;
    TExtraFields fExtraFields;
    bool fPrinted = false;
    QString fSession;
    // -1 marks the column as not used by the examination.
    int fStartStn = 0;
};
