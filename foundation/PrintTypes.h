#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

// The print and export set-up shared by the report and sheet printing code. The order of each enumeration is
// stored in settings.

enum TTwPaperSize
{
    twsA4,
    twsA5,
    twsLetter,
    twsLegal,
};

enum TTwOutputDevice
{
    sodNone,
    sodPreview,
    sodPrinter,
    sodFile,
    sodExport,
    sodExcel,
};

enum TTwOutputFileType
{
    ftNone,
    ftPDF,
    ftHTML,
    ftRTF,
    ftText,
    ftExcel,
    ftCSV,
};

// "A4", "A5", "Letter", "Legal".
QString PaperSizeName(TTwPaperSize size);
// Width x height in inches, from the table (8.27 x 11.69, 5.85 x 8.27, 8.5 x 11, 8.5 x 14).
QSizeF PaperSizeInches(TTwPaperSize size);
// The whole page in 1/100 inch, as sheet layouts have always measured it: the inches times 100, truncated in
// extended precision (A4 826 x 1168, A5 584 x 826, Letter 850 x 1100, Legal 850 x 1400), not rounded.
QSize PaperSizeSheetUnits(TTwPaperSize size);
// The printer paper size codes 9, 11, 1 and 5; other codes give nothing.
bool PaperSizeFromPrinterCode(int code, TTwPaperSize& size);
