#pragma once

#include <memory>

#include <QString>

#include "foundation/PersistentList.h"
#include "model/SheetArea.h"

// The areas of a sheet definition in definition order; the list owns them.
class TSheetAreas final : public TPersistentList<TSheetArea>
{
public:
    // Replaces the list with copies of the source's areas.
    void Assign(const TSheetAreas& source);
    // Same count and each pair equal.
    bool Compare(const TSheetAreas& other) const;
};

// How a definition adds an area: the running number of its areas, the areas of each kind, and the question label
// that names response and grade areas.
struct TAreaNumbering
{
    // The number the next area gets.
    int Counter = 1;
    TAreaCounts Counts {};
    QString QuestionLabel;
    // Legacy definitions name the first of a grade area's copies "Grade n".
    bool LegacyGradeNames = false;
};

// Adds an area by the definition's rule: an area not on the station sheet is dropped; otherwise it is numbered,
// counted and named by its kind, appended, and expanded into RepeatCount areas moving down, each copy serving
// the next response number away from zero.
void AddSheetArea(TSheetAreas& areas, std::unique_ptr<TSheetArea> area, TAreaNumbering& numbering);
