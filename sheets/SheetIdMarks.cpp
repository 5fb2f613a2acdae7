/*
 * Places and fills the black marks of a page's identification row. PrintRow leaves the choice of
 * tracks to the shared row logic, which calls back for each mark; the mark's rectangle is then
 * formed in sheet units, aligned and turned into pixels, in that order.
 */
#include "sheets/SheetIdMarks.h"

#include <QPainter>

#include "foundation/Rounding.h"
#include "foundation/TwRichText.h"
#include "model/OverprintSheet.h"
#include "sheets/OverprintPrint.h"
#include "sheets/OvpTrayAlignSet.h"

TSheetIdMarks::TSheetIdMarks(const TOverprintPrint& engine,
                             const TOvpTrayAlignSet& alignment,
                             const TTwRichText& layout,
                             QPainter& painter)
    : FEngine(engine)
    , FAlignment(alignment)
    , FLayout(layout)
    , FPainter(painter)
{}

void TSheetIdMarks::PrintRow(int omrPos, int docCode, const TSheetIdFields& fields, bool hasCandidate)
{
    TSheetIdRow::PrintRow(omrPos, docCode, fields, hasCandidate, [&](int track) { PrintSheetIdMark(omrPos, track); });
}

TSheetRect TSheetIdMarks::MarkRect(int omrPos, int track) const
{
    const int width = FEngine.OverprintSheet ? FEngine.OverprintSheet->fOMRMarkWidth : 0;
    const int height = FEngine.OverprintSheet ? FEngine.OverprintSheet->fOMRMarkHeight : 0;
    const int x = static_cast<int>(RoundHalfEvenToInt(FEngine.TracksTo100ths(track)));
    // Halves are cut to whole units, but the far edges are added from the near ones, so the size
    // stays exact: a width of 15 around 100 runs from 93 to 108.
    const int top = omrPos - height / 2;
    const int left = x - width / 2;
    return {left, top, left + width, top + height};
}

void TSheetIdMarks::PrintSheetIdMark(int omrPos, int track)
{
    const QRect edges = FLayout.RectToPixels(FAlignment.ScaleRect(MarkRect(omrPos, track)).ToEdges());
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The corners are taken as edges, so the width is right - left; QRect's own width() would
    // count one pixel more.
    edges.getCoords(&left, &top, &right, &bottom);
    // A mark of no width or height prints nothing.
    if (right > left && bottom > top) {
        FPainter.fillRect(QRect(QPoint(left, top), QSize(right - left, bottom - top)), Qt::black);
    }
}
