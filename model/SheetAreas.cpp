/*
 * Copies and compares area lists, and adds an area to a list together with its repeats.
 * AddSheetArea reads and advances the caller's TAreaNumbering, so the same object has to serve all
 * additions to one definition for numbers and names to run on.
 */
#include "model/SheetAreas.h"

void TSheetAreas::Assign(const TSheetAreas& source)
{
    // Without this test Clear would empty the source as well.
    if (&source == this) {
        return;
    }
    Clear();
    TPersistentList<TSheetArea>::Assign(source);
}

bool TSheetAreas::Compare(const TSheetAreas& other) const
{
    return SameItems(other);
}

namespace
{
    // Response and grade areas take the question label, specials their own name; other kinds keep theirs.
    void NameArea(TSheetArea& area, int count, const QString& questionLabel, bool legacyGrade)
    {
        switch (area.fAreaKind) {
        case akResponse:
            area.fName = questionLabel + u' ' + QString::number(count);
            break;
        case akGrade:
            area.fName = (legacyGrade ? QStringLiteral("Grade") : questionLabel) + u' ' + QString::number(count);
            break;
        case akSpecial:
            area.fName = QStringLiteral("Special Area ") + QString::number(count);
            break;
        default:
            break;
        }
    }

    int MovedAwayFromZero(int responseNo, int steps)
    {
        if (responseNo < 0) {
            return responseNo - steps;
        }
        return responseNo > 0 ? responseNo + steps : 0;
    }
} // namespace

void AddSheetArea(TSheetAreas& areas, std::unique_ptr<TSheetArea> area, TAreaNumbering& numbering)
{
    if (area->fSheet != stSheet) {
        return;
    }
    // Refers to the area itself, not to the pointer, so it stays valid after the move into the
    // list.
    const TSheetArea& first = *area;
    area->fNumber = numbering.Counter;
    int& count = numbering.Counts[area->fAreaKind];
    NameArea(*area, ++count, numbering.QuestionLabel, numbering.LegacyGradeNames);
    areas.Add(std::move(area));
    // The response rectangle moves with its area: moved by its own height it would drift out of the copies.
    const int height = first.fRect.Height();
    // With Counter 5, response number -1 and a repeat count of 3, the areas get numbers 5, 6, 7
    // and responses -1, -2, -3, and Counter ends at 8. A repeat count of 0 or 1 adds just the one
    // area.
    for (int k = 2; k <= first.fRepeatCount; ++k) {
        auto copy = std::make_unique<TSheetArea>();
        // Assign copies the id too, so an area with repeats should come in with a negative id,
        // from which each copy draws its own row when saved.
        copy->Assign(first);
        copy->fNumber = ++numbering.Counter;
        copy->fResponseNo = MovedAwayFromZero(first.fResponseNo, k - 1);
        copy->fRepeatCount = 1;
        copy->fRect = first.fRect.Translated(0, (k - 1) * height);
        if (!IsZeroRect(first.fRespRect)) {
            copy->fRespRect = first.fRespRect.Translated(0, (k - 1) * height);
        }
        NameArea(*copy, ++count, numbering.QuestionLabel, false);
        areas.Add(std::move(copy));
    }
    ++numbering.Counter;
}
