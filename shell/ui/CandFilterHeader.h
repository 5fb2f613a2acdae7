#pragma once

#include <functional>

#include <QHeaderView>

// The column titles of the candidate list: a click opens the column's filter list, and a column that has a
// filter shows a filled black triangle pointing down at the right of its title.
class TCandFilterHeader final : public QHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCandFilterHeader)

public:
    // Whether the column (section) has a filter.
    using THasFilter = std::function<bool(int section)>;

    explicit TCandFilterHeader(QWidget* parent = nullptr);

    void SetHasFilter(THasFilter hasFilter);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    THasFilter FHasFilter;
};
