/*
 * Fills the gaps in a client definition kind by kind, adding clones of the sheet's areas so that
 * the two definitions share no area objects.
 */
#include "shell/ExamAreas.h"

#include <memory>

#include "model/ClientDef.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"

void CompleteClientAreas(TClientDef& client, const TSheetDef& sheet)
{
    // Counted once up front, so areas appended below do not affect later kinds.
    const TAreaCounts counts = client.AreaCount();
    for (int kind = akNone; kind <= akGrade; ++kind) {
        if (counts[static_cast<std::size_t>(kind)] != 0) {
            continue;
        }
        for (const auto& area : sheet.fSheetAreas) {
            if (area->fAreaKind == kind || (kind == akResponse && area->fAreaKind == akGrade)) {
                auto copy = std::make_unique<TSheetArea>();
                copy->Assign(*area);
                client.fSheetAreas.Add(std::move(copy));
            }
        }
    }
}
