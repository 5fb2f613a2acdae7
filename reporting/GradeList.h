#pragma once

#include "model/OwnedList.h"
#include "reporting/Grade.h"

// The grade lines of a station in order; the list owns its grades.
class TGradeList final : public TOwnedList<TGrade>
{
public:
    // The first grade line with that item and response number; nullptr when there is none.
    TGrade* FindGrade(int itemNo, int responseNo) const;
};
