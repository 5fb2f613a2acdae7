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
    };

    constexpr std::array<TPaperRow, 4> PaperTable = {{
        {"A4", 8.27, 11.69, 9},
        {"A5", 5.85, 8.27, 11},
        {"Letter", 8.5, 11, 1},
        {"Legal", 8.5, 14, 5},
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
