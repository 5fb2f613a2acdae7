#pragma once

#include <functional>

#include <QStyledItemDelegate>

#include "scanning/RespGridRules.h"

class QKeyEvent;

// Draws the cells of the responses grid by the colour rules, the box column one box per response box as it was
// marked, and keeps the cell editor to the keys the grid takes.
class TRespGridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRespGridDelegate)

public:
    using TRowView = std::function<TRespRowView(int row)>;

    TRespGridDelegate(TRowView rowView, QObject* parent);

    // The boxes drawn at least, whatever a response has.
    void SetNoOfColumns(int columns);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // True for a key the grid ignores: a printable character other than a digit, "<" or ">".
    static bool IsIgnoredKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    void PaintBoxes(QPainter* painter, const QRect& rect, const TRespRowView& row) const;

    TRowView FRowView;
    int FNoOfColumns = 0;
};

// The colour a cell's rule gives; an invalid colour for the grid's own base.
QColor RespCellColour(TRespCellColour colour, const QPalette& palette);
