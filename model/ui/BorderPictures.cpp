/*
 * Draws small previews of border settings, one for the sides of a frame and one for the response
 * boxes. Both paint in palette colours on a transparent ground, so they fit the surface they are
 * shown on. The colours are fixed once drawn, so a changed palette needs new pictures.
 */
#include "model/ui/BorderPictures.h"

#include <QPainter>
#include <QPalette>

namespace
{
    constexpr int IconSize = 16;
    constexpr int BoxWidth = 12;
    constexpr int BoxHeight = 8;
    constexpr int BoxGap = 4;
    constexpr int BoxCount = 3;
} // namespace

QIcon BorderSidesIcon(TBorder sides, const QPalette& palette)
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor bold = palette.color(QPalette::ButtonText);
    const QColor faint = palette.color(QPalette::Mid);
    constexpr int low = 2;
    // The lines run from 2 to 13 of 0 to 15, which leaves two pixels free all round for the wider
    // pen.
    constexpr int high = IconSize - 3;
    const auto side = [&](TBorderStyle which, QLine line) {
        // An absent side is still drawn, thin and faint, so that the square stays recognisable.
        painter.setPen(QPen(sides.Contains(which) ? bold : faint, sides.Contains(which) ? 2 : 1));
        painter.drawLine(line);
    };
    side(bsTop, QLine(low, low, high, low));
    side(bsBottom, QLine(low, high, high, high));
    side(bsLeft, QLine(low, low, low, high));
    side(bsRight, QLine(high, low, high, high));
    return QIcon(pixmap);
}

QPixmap ResponseBoxPicture(TResponseBorderStyle style, const QPalette& palette)
{
    // 3 * 12 + 2 * 4 + 4 = 48 pixels; the last 4 are a margin of 2 on either side, where the frame
    // of rbsAll fits around the boxes.
    const int width = BoxCount * BoxWidth + (BoxCount - 1) * BoxGap + 4;
    const int height = BoxHeight + 4;
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(palette.color(QPalette::WindowText), 1));
    for (int box = 0; box < BoxCount; ++box) {
        // A 1-pixel outline covers one pixel more than the rectangle's size, hence the - 1: the
        // second box starts at 18 and ends at 29, 12 pixels wide.
        const QRect rect(2 + box * (BoxWidth + BoxGap), 2, BoxWidth - 1, BoxHeight - 1);
        if (style == rbsEach) {
            painter.drawRect(rect);
        } else if (style == rbsBottom) {
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        // Filled in for every style, so the boxes can be seen even where no border is drawn.
        painter.fillRect(rect.adjusted(3, 3, -2, -2), palette.color(QPalette::Mid));
    }
    if (style == rbsAll) {
        painter.drawRect(QRect(0, 0, width - 1, height - 1));
    }
    return pixmap;
}
