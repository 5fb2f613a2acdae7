/*
 * A text grid with two separate mechanisms. For painting, the delegate asks DrawBackground to run
 * the form's hooks, and then draws either the text alone or the whole standard cell. For change
 * notices, the grid remembers the position and text of the cell that was entered, and compares the
 * text when the current cell changes or focus leaves the grid. A stay in the grid's own cell
 * editor does not count as leaving.
 */
#include "foundation/ui/TwStringGrid.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

namespace
{
    class TTwStringGridDelegate final : public QStyledItemDelegate
    {
    public:
        explicit TTwStringGridDelegate(TTwStringGrid* grid)
            : QStyledItemDelegate(grid)
            , FGrid(grid)
        {}

        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            const bool selected = option.state.testFlag(QStyle::State_Selected);
            const QColor base = option.palette.color(QPalette::Base);
            // False means that no hook is set and nothing was painted, so the standard drawing
            // below does the whole cell.
            if (FGrid->DrawBackground(painter, option.rect, selected, index.column(), index.row(), base)) {
                // The hooks drew the background: draw the text alone on top of it.
                QStyleOptionViewItem textOption(option);
                textOption.state &= ~QStyle::State_Selected;
                textOption.backgroundBrush = Qt::NoBrush;
                // Fetches the cell's text and also sets the background brush from the model, which
                // is why the brush is cleared again afterwards.
                initStyleOption(&textOption, index);
                textOption.backgroundBrush = Qt::NoBrush;
                textOption.palette.setColor(QPalette::Base, Qt::transparent);
                painter->save();
                // Uses the local flag because the selected state has been removed from the option
                // by now.
                painter->setPen(textOption.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
                painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, textOption.text);
                painter->restore();
                return;
            }
            QStyledItemDelegate::paint(painter, option, index);
        }

    private:
        TTwStringGrid* FGrid;
    };
} // namespace

TTwStringGrid::TTwStringGrid(QWidget* parent)
    : QTableWidget(parent)
{
    setItemDelegate(new TTwStringGridDelegate(this));
}

void TTwStringGrid::SetBeforeDrawBackground(TTwStringGridDrawBackgroundEvent handler)
{
    FBeforeDrawBackground = std::move(handler);
}

void TTwStringGrid::SetOnDrawBackground(TTwStringGridDrawBackgroundEvent handler)
{
    FOnDrawBackground = std::move(handler);
}

void TTwStringGrid::SetAfterDrawBackground(TTwStringGridDrawBackgroundEvent handler)
{
    FAfterDrawBackground = std::move(handler);
}

int TTwStringGrid::RememberedCol() const
{
    return FCol;
}

int TTwStringGrid::RememberedRow() const
{
    return FRow;
}

bool TTwStringGrid::DrawBackground(QPainter* painter,
                                   const QRect& rect,
                                   bool selected,
                                   int col,
                                   int row,
                                   const QColor& base)
{
    if (!FBeforeDrawBackground && !FOnDrawBackground && !FAfterDrawBackground) {
        return false;
    }
    // The hooks receive this colour by reference, so a change made by the first one is seen by the
    // fill and by the later hooks. For a selected cell the fill uses the highlight colour and
    // ignores it.
    QColor color = selected ? QColor() : base;
    if (FBeforeDrawBackground) {
        FBeforeDrawBackground(this, painter, rect, color, selected, col, row);
    }
    if (FOnDrawBackground) {
        FOnDrawBackground(this, painter, rect, color, selected, col, row);
    } else if (selected) {
        painter->fillRect(rect, palette().color(QPalette::Highlight));
    } else {
        painter->fillRect(rect, color);
    }
    if (FAfterDrawBackground) {
        FAfterDrawBackground(this, painter, rect, color, selected, col, row);
    }
    return true;
}

void TTwStringGrid::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    // Sent after the base class has finished its painting.
    emit AfterPaint();
}

QString TTwStringGrid::CellText(int col, int row) const
{
    // The grid's methods take column before row, Qt's item takes row before column. A cell without
    // an item reads as empty text.
    const QTableWidgetItem* cell = item(row, col);
    return cell != nullptr ? cell->text() : QString();
}

void TTwStringGrid::CheckRememberedCell()
{
    // Rows or columns may have been removed since the cell was entered, so the position is checked
    // against the present size.
    if (FCol >= 0 && FRow >= 0 && FRow < rowCount() && FCol < columnCount() && CellText(FCol, FRow) != FCellValue) {
        emit CellChanged(FCol, FRow);
    }
}

// The column of -1 makes CheckRememberedCell stop before it compares, so the placeholder text is
// not mistaken for a cell's content.
void TTwStringGrid::Forget()
{
    FCol = -1;
    FRow = -1;
    FCellValue = QStringLiteral(" ");
}

void TTwStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    // Returning for the same cell keeps the text from when it was entered; storing it again would
    // lose an edit made since.
    if (!current.isValid() || (current.column() == FCol && current.row() == FRow)) {
        return;
    }
    // Must run before the fields are overwritten. If column 1, row 2 was entered with "5" and now
    // holds "7", moving to column 1, row 3 emits CellChanged(1, 2), and then row 3 is remembered.
    CheckRememberedCell();
    FCol = current.column();
    FRow = current.row();
    FCellValue = CellText(FCol, FRow);
}

void TTwStringGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    if (FInOwnEditor) {
        // Back from the grid's own cell editor: the grid was never left.
        FInOwnEditor = false;
        return;
    }
    // Entering the grid starts afresh, but the cell it lands on counts as entered now.
    Forget();
    // Focus can return to a cell that is already current, in which case currentChanged does not
    // run, so the cell is remembered here.
    if (currentIndex().isValid()) {
        FCol = currentIndex().column();
        FRow = currentIndex().row();
        FCellValue = CellText(FCol, FRow);
    }
}

void TTwStringGrid::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    // Focus moving into the grid's own cell editor is not leaving the grid.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && isAncestorOf(focus)) {
        FInOwnEditor = true;
        return;
    }
    // The check comes before Forget, which erases what it compares.
    CheckRememberedCell();
    Forget();
}
