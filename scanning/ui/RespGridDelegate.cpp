/*
 * Paints the cells of the responses grid and filters the keys typed into its editors. For each
 * cell, paint asks the row callback for the row's data, fills the background by the colour rule,
 * and then draws either the display text or, in column 1, the boxes of the response. The number of
 * columns set beforehand gives the least number of boxes a row is divided into.
 */
#include "scanning/ui/RespGridDelegate.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>

#include "foundation/NumberFormat.h"
#include "scanning/RespList.h"

namespace
{
    const QColor Silver(192, 192, 192);
} // namespace

QColor RespCellColour(TRespCellColour colour, const QPalette& palette)
{
    switch (colour) {
    case rccError:
        return {255, 192, 192};
    case rccCorrected:
        return {192, 255, 192};
    case rccGradeChanged:
        return {220, 192, 219};
    case rccNotScanned:
        return {160, 160, 160};
    case rccScoreDiffers:
        return {255, 255, 128};
    case rccFixed:
        return palette.color(QPalette::Button);
    case rccScanned:
    case rccHeader:
        return palette.color(QPalette::ToolTipBase);
    case rccEditable:
        // Leaves the switch for the palette's Base colour, which is also the result for a value
        // outside the cases.
        break;
    }
    return palette.color(QPalette::Base);
}

TRespGridDelegate::TRespGridDelegate(TRowView rowView, QObject* parent)
    : QStyledItemDelegate(parent)
    , FRowView(std::move(rowView))
{}

void TRespGridDelegate::SetNoOfColumns(int columns)
{
    FNoOfColumns = columns;
}

void TRespGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TRespRowView row = FRowView(index.row());
    // The view paints its cells with one painter, so pen, brush and font are put back at the end.
    painter->save();
    painter->fillRect(option.rect, RespCellColour(CellColour(row, index.column()), option.palette));
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        // The pen is 2 wide and is centred on the line, so the frame is moved in by 1 to stay
        // inside the cell.
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
    if (index.column() == 1 && row.Item != nullptr) {
        PaintBoxes(painter, option.rect, row);
    } else {
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 0, -2, 0),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

void TRespGridDelegate::PaintBoxes(QPainter* painter, const QRect& rect, const TRespRowView& row) const
{
    const TCandRespItem& item = *row.Item;
    const int own = item.BoxCount();
    // A row with 3 boxes of its own in a grid of 5 columns gets 5 boxes, the last 2 in silver and
    // without a score; one with 6 gets 6 narrower ones.
    const int boxes = std::max(own, FNoOfColumns);
    if (boxes <= 0) {
        return;
    }
    const bool older = !IsCurrentResponsesFormat(item.Responses);
    const bool tooMany = own > FNoOfColumns;
    // Hatching replaces marks and scores in responses of the older format that are just ">" or
    // have more boxes than the grid has columns; the latter get a red outline.
    const bool hatched = older && (item.Responses.trimmed() == QLatin1String(">") || tooMany);
    const double width = double(rect.width()) / boxes;
    QFont bold = painter->font();
    bold.setBold(true);
    painter->setFont(bold);
    for (int box = 0; box < boxes; ++box) {
        QRectF cell(rect.left() + box * width, rect.top(), width, rect.height());
        // The margins scale with the cell: a box 16 wide in a row 24 high loses 1 at each side and
        // 2 above and below.
        cell.adjust(width / 16, rect.height() / 12.0, -width / 16, -rect.height() / 12.0);
        const bool ownBox = box < own;
        const QColor ink = ownBox ? QColor(Qt::black) : Silver;
        if (hatched && ownBox) {
            painter->setPen(tooMany ? QColor(Qt::red) : ink);
            painter->setBrush(QBrush(Qt::gray, Qt::BDiagPattern));
            painter->drawRect(cell);
            continue;
        }
        const bool marked = ownBox && IsBoxMarked(item.Responses, box, own);
        painter->setPen(ink);
        painter->setBrush(marked ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
        painter->drawRect(cell);
        if (ownBox) {
            painter->setPen(marked ? Qt::white : Qt::black);
            // ScoreList needs an entry for each of the response's own boxes, as at() does not
            // accept an index past the end.
            painter->drawText(cell, Qt::AlignCenter, ConvertDecimalSeparator(item.ScoreList.at(box).trimmed(), true));
        }
    }
}

bool TRespGridDelegate::IsIgnoredKey(const QKeyEvent& event)
{
    const QString text = event.text();
    // Keys without text, such as the arrows, and control characters must reach the editor, or it
    // could not be navigated or corrected.
    if (text.isEmpty() || event.key() == Qt::Key_Backspace || !text.at(0).isPrint()) {
        return false;
    }
    return !IsAcceptedGridChar(text.at(0));
}

bool TRespGridDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsIgnoredKey(*static_cast<QKeyEvent*>(event))) {
        // True ends the event here, before the editor sees it; other events get the base class's
        // handling, which commits or closes the editor.
        return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
