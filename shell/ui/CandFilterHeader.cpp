/*
 * Paints the standard column title and adds a mark where the callback reports a filter. The
 * callback is asked at each painting, so no copy of the filter state is kept here.
 */
#include "shell/ui/CandFilterHeader.h"

#include <QPainter>

TCandFilterHeader::TCandFilterHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSortIndicatorShown(false);
}

void TCandFilterHeader::SetHasFilter(THasFilter hasFilter)
{
    FHasFilter = std::move(hasFilter);
}

void TCandFilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Keeps pen and font changes made by the base class from carrying over.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!FHasFilter || !FHasFilter(logicalIndex)) {
        return;
    }
    // An 8-pixel triangle, its top edge from 11 to 3 pixels left of the title's right edge, centred in height.
    const int right = rect.right();
    // In a section 24 pixels high with its top at 0 the triangle runs from 8 to 16.
    const int middle = rect.top() + (rect.height() - 8) / 2;
    const QPolygon triangle({QPoint(right - 11, middle), QPoint(right - 3, middle), QPoint(right - 7, middle + 8)});
    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(Qt::black);
    painter->drawPolygon(triangle);
    painter->restore();
}
