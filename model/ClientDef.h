#pragma once

#include "model/ExtraFields.h"
#include "model/ModelDefs.h"

// A client definition: which sheets the client's stations have, and the extra data fields that its
// candidates and examiners carry.
class TClientDef final
{
public:
    TClientDef() = default;
    TClientDef(const TClientDef&) = delete;
    TClientDef& operator=(const TClientDef&) = delete;

    // True when the client's sheets score that person: the examiner with an examiner sheet, the role
    // player with a role-player sheet, the candidate when there is neither.
    bool SupportsScoring(TPersonType person) const;

    bool fExaminerSheet = false;
    bool fRolePlayerSheet = false;
    TExtraFields fExtraFields;
};
