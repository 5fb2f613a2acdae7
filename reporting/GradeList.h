#pragma once

#include "foundation/PersistentList.h"
#include "reporting/Grade.h"

// The grade lines of a station in order; the list owns its grades.
class TGradeList final : public TPersistentList<TGrade>
{
public:
    // Replaces the content by copies of the source's grades.
    void Assign(const TGradeList& source);
    // Appends an empty grade line and returns it.
    TGrade& AddGrade();
    // The same with the line placed in the arena, for the lines of a candidate's station copy.
    TGrade& AddGrade(TFigureArena& arena);
    // The position of the first grade line with that item and response number; -1 when there is none.
    int IndexOfGrade(int itemNo, int responseNo) const;
};
