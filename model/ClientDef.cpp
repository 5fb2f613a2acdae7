#include "model/ClientDef.h"

bool TClientDef::SupportsScoring(TPersonType person) const
{
    switch (person) {
    case ptExaminer:
        return fExaminerSheet;
    case ptRolePlayer:
        return fRolePlayerSheet;
    case ptCandidate:
        return !fExaminerSheet && !fRolePlayerSheet;
    default:
        return false;
    }
}
