#pragma once

#include <QPoint>
#include <QRect>

// A rectangle of a sheet in 1/100 inch from the paper's top-left corner, as the sheet definitions store it:
// four edges. Unlike QRect the right and bottom are edges, not the last unit inside, so the width is
// Right - Left and a point on the right or bottom edge lies outside.
struct TSheetRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const
    {
        return Right - Left;
    }

    constexpr int Height() const
    {
        return Bottom - Top;
    }

    // Left and top inclusive, right and bottom exclusive.
    constexpr bool Contains(const QPoint& point) const
    {
        return point.x() >= Left && point.x() < Right && point.y() >= Top && point.y() < Bottom;
    }

    constexpr TSheetRect Translated(int dx, int dy) const
    {
        return {Left + dx, Top + dy, Right + dx, Bottom + dy};
    }

    // The same edges in the form the rich-text layout takes (QRect::setCoords).
    constexpr QRect ToEdges() const
    {
        return QRect(QPoint(Left, Top), QPoint(Right, Bottom));
    }

    constexpr bool operator==(const TSheetRect&) const = default;
};

// All four coordinates are 0: the rectangle is not set.
bool IsZeroRect(const TSheetRect& rect);
void ClearRect(TSheetRect& rect);
