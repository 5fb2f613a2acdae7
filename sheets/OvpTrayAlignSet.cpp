#include "sheets/OvpTrayAlignSet.h"

#include "foundation/Rounding.h"

namespace
{
    int Scaled(int offset, int edge, int scale)
    {
        return static_cast<int>(RoundHalfEvenToInt(static_cast<double>((qint64(offset) + edge) * scale) / 1000.0));
    }

    int Unscaled(int edge, int scale, int offset)
    {
        if (scale == 0) {
            return edge - offset;
        }
        return static_cast<int>(RoundHalfEvenToInt(static_cast<double>(qint64(edge) * 1000) / scale)) - offset;
    }

    bool IsNull(const QRect& rect)
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        rect.getCoords(&left, &top, &right, &bottom);
        return left == 0 && top == 0 && right == 0 && bottom == 0;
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

QRect TOvpTrayAlignSet::ScaleRect(const QRect& rect) const
{
    if (IsNull(rect)) {
        return rect;
    }
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    rect.getCoords(&left, &top, &right, &bottom);
    QRect result;
    result.setCoords(
        Scaled(Left, left, Across), Scaled(Top, top, Down), Scaled(Left, right, Across), Scaled(Top, bottom, Down));
    return result;
}

QRect TOvpTrayAlignSet::UnscaleRect(const QRect& rect) const
{
    if (IsNull(rect)) {
        return rect;
    }
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    rect.getCoords(&left, &top, &right, &bottom);
    QRect result;
    result.setCoords(Unscaled(left, Across, Left),
                     Unscaled(top, Down, Top),
                     Unscaled(right, Across, Left),
                     Unscaled(bottom, Down, Top));
    return result;
}

QPoint TOvpTrayAlignSet::UnscalePoint(const QPoint& point) const
{
    return QPoint(Unscaled(point.x(), Across, Left), Unscaled(point.y(), Down, Top));
}
