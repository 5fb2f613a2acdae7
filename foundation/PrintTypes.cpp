/*
 * Answers questions about paper sizes from one constant table, indexed by the enumeration value or
 * searched by printer code.
 */
#include "foundation/PrintTypes.h"

#include <array>

namespace
{
    struct TPaperRow
    {
        const char* Name;
        double Width;
        double Height;
        int PrinterCode;
        // The whole page in 1/100 inch: the product of the inches with 100, truncated.
        int SheetWidth;
        int SheetHeight;
    };

    // Rows must stay in the order of TTwPaperSize, as the value is the index; at() throws for a
    // value past the last row. A change of the inches needs the sheet columns changed by hand.
    constexpr std::array<TPaperRow, 4> PaperTable = {{
        {"A4", 8.27, 11.69, 9, 826, 1168},
        {"A5", 5.85, 8.27, 11, 584, 826},
        {"Letter", 8.5, 11, 1, 850, 1100},
        {"Legal", 8.5, 14, 5, 850, 1400},
    }};
} // namespace

QString PaperSizeName(TTwPaperSize size)
{
    return QString::fromLatin1(PaperTable.at(size).Name);
}

QSizeF PaperSizeInches(TTwPaperSize size)
{
    return QSizeF(PaperTable.at(size).Width, PaperTable.at(size).Height);
}

QSize PaperSizeSheetUnits(TTwPaperSize size)
{
    return QSize(PaperTable.at(size).SheetWidth, PaperTable.at(size).SheetHeight);
}

// Code 5 matches row 3 and gives twsLegal; with an unknown code, size keeps its old value.
bool PaperSizeFromPrinterCode(int code, TTwPaperSize& size)
{
    for (std::size_t i = 0; i < PaperTable.size(); ++i) {
        if (PaperTable.at(i).PrinterCode == code) {
            size = TTwPaperSize(i);
            return true;
        }
    }
    return false;
}
