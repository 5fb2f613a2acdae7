/*
 * Maps sheet rectangles and points through one printer's offsets and scales, and back again. The
 * forward mapping adds the offset before scaling, so the inverse divides first and subtracts the
 * offset last.
 */
#include "sheets/OvpTrayAlignSet.h"

#include "foundation/Rounding.h"

namespace
{
    // With offset 10, edge 100 and scale 1010 this gives 110 x 1010 / 1000 = 111.1, so 111. The
    // 64-bit sum keeps the product from overflowing an int.
    int Scaled(int offset, int edge, int scale)
    {
        return static_cast<int>(RoundHalfEvenToInt(static_cast<double>((qint64(offset) + edge) * scale) / 1000.0));
    }

    // Edge 111 at scale 1010 gives 110 after rounding, less offset 10 is 100, the edge Scaled
    // began with.
    int Unscaled(int edge, int scale, int offset)
    {
        if (scale == 0) {
            return edge - offset;
        }
        return static_cast<int>(RoundHalfEvenToInt(static_cast<double>(qint64(edge) * 1000) / scale)) - offset;
    }
} // namespace

TOvpTrayAlignSet::TOvpTrayAlignSet(const QString& printer)
    : Printer(printer)
{}

bool TOvpTrayAlignSet::IsDefault() const
{
    return Left == 0 && Top == 0 && Across == 1000 && Down == 1000;
}

void TOvpTrayAlignSet::Assign(const TOvpTrayAlignSet& source)
{
    *this = source;
}

TSheetRect TOvpTrayAlignSet::ScaleRect(const TSheetRect& rect) const
{
    if (IsZeroRect(rect)) {
        return rect;
    }
    return {Scaled(Left, rect.Left, Across),
            Scaled(Top, rect.Top, Down),
            Scaled(Left, rect.Right, Across),
            Scaled(Top, rect.Bottom, Down)};
}

TSheetRect TOvpTrayAlignSet::UnscaleRect(const TSheetRect& rect) const
{
    if (IsZeroRect(rect)) {
        return rect;
    }
    return {Unscaled(rect.Left, Across, Left),
            Unscaled(rect.Top, Down, Top),
            Unscaled(rect.Right, Across, Left),
            Unscaled(rect.Bottom, Down, Top)};
}

QPoint TOvpTrayAlignSet::UnscalePoint(const QPoint& point) const
{
    return QPoint(Unscaled(point.x(), Across, Left), Unscaled(point.y(), Down, Top));
}
