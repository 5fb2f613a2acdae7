#pragma once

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
// The printer paper size codes 9, 11, 1 and 5; other codes give nothing.
bool PaperSizeFromPrinterCode(int code, TTwPaperSize& size);
