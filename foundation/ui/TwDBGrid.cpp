/*
 * A table view that sorts its model by a field name and marks the sorted column's title. A title
 * click runs through TitleClick, MarkSortColumn and ApplySort; the setters and InitSort enter that
 * path further along. The sort name, the direction and the list of bold columns are the shared
 * state, and the header reads them back from the grid each time it paints a title. The name is
 * looked up among the model's columns at each use, so marking and sorting have no effect on the
 * view until a model is set. The delegate hands cell styles to the form's handler and reports
 * edits that the model refused.
 */
#include "foundation/ui/TwDBGrid.h"

#include <algorithm>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "foundation/ui/MessageBox.h"

namespace
{
    // Draws the title cells: bold for the marked columns, and the sort triangle on the sort column.
    class TTwDBGridHeader final : public QHeaderView
    {
    public:
        explicit TTwDBGridHeader(TTwDBGrid* grid)
            : QHeaderView(Qt::Horizontal, grid)
            , FGrid(grid)
        {
            // A header view made by hand is not clickable by default, and without this
            // sectionClicked would not reach TitleClick. The built-in indicator stays off because
            // paintSection draws its own.
            setSectionsClickable(true);
            setSortIndicatorShown(false);
        }

    protected:
        void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
        {
            // The bold font lives only between save and restore, so the triangle code below starts
            // with the painter as it was handed in.
            painter->save();
            QFont font = painter->font();
            font.setBold(FGrid->IsColumnBold(logicalIndex));
            painter->setFont(font);
            QHeaderView::paintSection(painter, rect, logicalIndex);
            painter->restore();
            // The test for an empty name matters: a column without a field name would otherwise
            // equal an unset sort field and get a triangle.
            if (!FGrid->SortEnabled() || FGrid->SortFieldName().isEmpty()
                || FGrid->ColumnFieldName(logicalIndex) != FGrid->SortFieldName()) {
                return;
            }
            // A quarter of the title height is the margin above and below and half the triangle's
            // width. With top 0, bottom 23 and right 99, c is 5 and r is 87, so the triangle spans
            // x 87 to 97 and y 5 to 18. It points down for descending and up for ascending.
            const int c = (rect.bottom() - rect.top()) / 4;
            const int r = rect.right() - 2 * c - 2;
            QPolygon triangle;
            if (FGrid->SortDescending()) {
                triangle << QPoint(r, rect.top() + c) << QPoint(r + 2 * c, rect.top() + c)
                         << QPoint(r + c, rect.bottom() - c);
            } else {
                triangle << QPoint(r + c, rect.top() + c) << QPoint(r + 2 * c, rect.bottom() - c)
                         << QPoint(r, rect.bottom() - c);
            }
            painter->save();
            const QColor shadow = palette().color(QPalette::Dark);
            painter->setPen(shadow);
            painter->setBrush(shadow);
            painter->drawPolygon(triangle);
            painter->restore();
        }

    private:
        TTwDBGrid* FGrid;
    };

    // Lets the form change the colours and font of a data cell before its text is drawn.
    class TTwDBGridDelegate final : public QStyledItemDelegate
    {
    public:
        explicit TTwDBGridDelegate(TTwDBGrid* grid)
            : QStyledItemDelegate(grid)
            , FGrid(grid)
        {}

    protected:
        void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
        {
            // The base class fills the option from the model first, so what the handler sets wins
            // over the model's own colours and font.
            QStyledItemDelegate::initStyleOption(option, index);
            if (const auto& handler = FGrid->BeforeDrawCell()) {
                handler(*option, index.column(), index.row());
            }
        }

        // An edit the model refuses (a letter in a number column) is told, after the editor has closed.
        void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
        {
            QStyledItemDelegate::setModelData(editor, model, index);
            // The model leaves its refusal text under this role, so it can be read only after the
            // base class has tried to store the value. An empty text means there is nothing to
            // report.
            const QString error = index.data(TwEditErrorRole).toString();
            if (!error.isEmpty()) {
                // The text is captured by value because the local is gone when the queued call
                // runs. With the grid as context object, the call is dropped if the grid is
                // destroyed first.
                QMetaObject::invokeMethod(
                    FGrid, [grid = FGrid, error] { TMessageBox::Error(grid, error); }, Qt::QueuedConnection);
            }
        }

    private:
        TTwDBGrid* FGrid;
    };
} // namespace

TTwDBGrid::TTwDBGrid(QWidget* parent)
    : QTableView(parent)
{
    setHorizontalHeader(new TTwDBGridHeader(this));
    setItemDelegate(new TTwDBGridDelegate(this));
    // Must follow setHorizontalHeader, or the connection would be made to the header that is being
    // replaced.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TTwDBGrid::TitleClick);
    verticalScrollBar()->setTracking(FThumbTracking);
}

bool TTwDBGrid::SortEnabled() const
{
    return FSortEnabled;
}

// Sorts nothing by itself: it gates title clicks and the triangle, hence the repaint of the
// header. Bold titles stay as they are.
void TTwDBGrid::SetSortEnabled(bool value)
{
    FSortEnabled = value;
    horizontalHeader()->viewport()->update();
}

bool TTwDBGrid::SortDefaultStyle() const
{
    return FSortDefaultStyle;
}

// Read at the next MarkSortColumn; titles already bold are not changed here.
void TTwDBGrid::SetSortDefaultStyle(bool value)
{
    FSortDefaultStyle = value;
}

bool TTwDBGrid::SortDescending() const
{
    return FSortDescending;
}

void TTwDBGrid::SetSortDescending(bool value)
{
    FSortDescending = value;
    ApplySort();
}

QString TTwDBGrid::SortFieldName() const
{
    return FSortFieldName;
}

// Sorts at once in the current direction but does not touch the bold titles; InitSort marks the
// column of the stored name.
void TTwDBGrid::SetSortFieldName(const QString& name)
{
    FSortFieldName = name;
    ApplySort();
}

// With no sort field this gives " ASC" or " DESC", which SetSortState reads back as an empty name
// with the same direction.
QString TTwDBGrid::SortState() const
{
    return FSortFieldName + (FSortDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

// "Price DESC" gives the name "Price" and descending; "Price ASC" and plain "Price" both give
// "Price" and ascending. The match is case-sensitive and cuts at the first occurrence. The
// direction is set before ApplySort, so the model is sorted once.
void TTwDBGrid::SetSortState(const QString& state)
{
    FSortDescending = state.contains(QLatin1String(" DESC"));
    QString name = state;
    if (const qsizetype desc = state.indexOf(QLatin1String(" DESC")); desc >= 0) {
        name = state.left(desc);
    } else if (const qsizetype asc = state.indexOf(QLatin1String(" ASC")); asc >= 0) {
        name = state.left(asc);
    }
    MarkSortColumn(name);
    ApplySort();
}

bool TTwDBGrid::ThumbTracking() const
{
    return FThumbTracking;
}

void TTwDBGrid::SetThumbTracking(bool value)
{
    FThumbTracking = value;
    verticalScrollBar()->setTracking(value);
}

void TTwDBGrid::SetBeforeDrawCell(TTwDBGridBeforeDrawCellEvent handler)
{
    FBeforeDrawCell = std::move(handler);
}

const TTwDBGrid::TTwDBGridBeforeDrawCellEvent& TTwDBGrid::BeforeDrawCell() const
{
    return FBeforeDrawCell;
}

void TTwDBGrid::SetOnSetSortStyle(TTwDBGridSortStyleEvent handler)
{
    FOnSetSortStyle = std::move(handler);
}

// With a width of 80, contents needing 60 and a title needing 95, the column becomes 95; at a
// width of 100 it would stay.
void TTwDBGrid::FitColumnToContents(int column)
{
    const int fit = std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
    if (fit > columnWidth(column)) {
        setColumnWidth(column, fit);
    }
}

// Old and new name are the same in MarkSortColumn here, so no title loses its bold.
void TTwDBGrid::InitSort()
{
    MarkSortColumn(FSortFieldName);
    ApplySort();
}

QString TTwDBGrid::ColumnFieldName(int column) const
{
    if (model() == nullptr || column < 0) {
        return QString();
    }
    const QVariant name = model()->headerData(column, Qt::Horizontal, TwFieldNameRole);
    // A model that does not know the field role is served by its visible titles. A valid but empty
    // field name is kept empty, which makes TitleClick ignore the column.
    return name.isValid() ? name.toString() : model()->headerData(column, Qt::Horizontal).toString();
}

// When several columns show the same field, the first one is found.
int TTwDBGrid::ColumnOfField(const QString& name) const
{
    if (model() == nullptr) {
        return -1;
    }
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (ColumnFieldName(column) == name) {
            return column;
        }
    }
    return -1;
}

bool TTwDBGrid::IsColumnBold(int column) const
{
    return FBoldColumns.contains(column);
}

void TTwDBGrid::TitleClick(int column)
{
    if (!FSortEnabled || model() == nullptr || ColumnFieldName(column).isEmpty()) {
        return;
    }
    // A model that gives no answer for this role has its columns treated as sortable; only an
    // explicit false stops the click.
    const QVariant isData = model()->headerData(column, Qt::Horizontal, TwIsDataFieldRole);
    if (isData.isValid() && !isData.toBool()) {
        return;
    }
    const QString name = ColumnFieldName(column);
    // Compared before MarkSortColumn overwrites the stored name. Another column takes over the
    // current direction: after "A DESC", a click on B sorts by "B DESC", and a second click on B
    // gives "B ASC".
    if (name == FSortFieldName) {
        FSortDescending = !FSortDescending;
    }
    MarkSortColumn(name);
    ApplySort();
}

void TTwDBGrid::MarkSortColumn(const QString& newName)
{
    const QString oldName = FSortFieldName;
    FSortFieldName = newName;
    if (FSortDefaultStyle || FOnSetSortStyle) {
        int newColumn = ColumnOfField(newName);
        const int oldColumn = ColumnOfField(oldName);
        // An unknown name leaves the mark where it was: with the old mark on column 2, newColumn
        // becomes 2 as well and nothing is removed. The stored name is the new one all the same.
        if (newColumn < 0 && oldColumn >= 0) {
            newColumn = oldColumn;
        }
        if (FSortDefaultStyle) {
            if (oldColumn != newColumn) {
                FBoldColumns.removeAll(oldColumn);
            }
            if (newColumn >= 0 && !FBoldColumns.contains(newColumn)) {
                FBoldColumns.append(newColumn);
            }
        } else {
            // Reached only with the default style off, and the outer condition then guarantees
            // that the handler is set. While the default style is on, the handler is not called.
            FOnSetSortStyle(newColumn, oldColumn);
        }
    }
    horizontalHeader()->viewport()->update();
}

void TTwDBGrid::ApplySort()
{
    if (FSortFieldName.isEmpty() || model() == nullptr) {
        return;
    }
    const int column = ColumnOfField(FSortFieldName);
    if (column < 0) {
        return;
    }
    // The model keeps its current row across the sort when it can; a model that cannot sort ignores it.
    const QModelIndex current = currentIndex();
    // A plain index would keep the old row number; the persistent one follows its row when the
    // model moves it. If the model drops it during the sort, the current cell is not set again.
    const QPersistentModelIndex keep(current);
    model()->sort(column, FSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (keep.isValid()) {
        setCurrentIndex(keep);
    }
    horizontalHeader()->viewport()->update();
}

void TTwDBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // Grid cells count the title row and the indicator column, as the fixed cells of the grid.
        emit DoubleClick(index.isValid() ? index.column() + 1 : -1, index.isValid() ? index.row() + 1 : -1);
    }
    QTableView::mouseDoubleClickEvent(event);
}
