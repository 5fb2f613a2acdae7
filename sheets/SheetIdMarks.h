#pragma once

#include "model/SheetIdRow.h"
#include "model/SheetRect.h"

class QPainter;
class TOverprintPrint;
class TOvpTrayAlignSet;
class TTwRichText;

// Prints the identification row of a station sheet page: each mark placed on its track by the overprint engine,
// shifted and scaled by the alignment of the printer in use, turned into device pixels by the page's rich-text
// layout and filled black. The same on a printer, a PDF and the preview.
class TSheetIdMarks final
{
public:
    // None of them owned; they must outlive the object.
    TSheetIdMarks(const TOverprintPrint& engine,
                  const TOvpTrayAlignSet& alignment,
                  const TTwRichText& layout,
                  QPainter& painter);

    // The row of a page; none on a form without one (omrPos 0). Raises EOvpErr when the form has no tracks per inch.
    void PrintRow(int omrPos, int docCode, const TSheetIdFields& fields, bool hasCandidate);
    void PrintSheetIdMark(int omrPos, int track);
    // The mark of a track on the row at omrPos, in 1/100 inch of the sheet before the alignment.
    TSheetRect MarkRect(int omrPos, int track) const;

private:
    const TOverprintPrint& FEngine;
    const TOvpTrayAlignSet& FAlignment;
    const TTwRichText& FLayout;
    QPainter& FPainter;
};
