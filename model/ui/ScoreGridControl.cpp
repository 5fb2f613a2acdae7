/*
 * Connects a two-column grid widget to the row rules of TScoreGrid, which reach the cells through
 * a small adapter. Insert and Delete first commit an open editor, then let the rules change the
 * rows, move the cursor to the row number they return and emit RowsMoved. Event filters on the
 * grid and its viewport keep the column widths in proportion and limit the keys accepted in the
 * score column. Leaving the grid runs the score check.
 */
#include "model/ui/ScoreGridControl.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/NumberKeyFilter.h"
#include "foundation/ui/TwStringGrid.h"
#include "model/ScoreGridCells.h"
#include "model/ui/ScoreChecks.h"

namespace
{
    // The grid's items as the cells of the rules.
    class TGridCells final : public IScoreGridCells
    {
    public:
        explicit TGridCells(TTwStringGrid* grid)
            : FGrid(grid)
        {}

        int RowCount() const override
        {
            return FGrid->rowCount();
        }

        void SetRowCount(int rows) override
        {
            FGrid->setRowCount(rows);
        }

        QString Cell(int col, int row) const override
        {
            // The rules name the column first, Qt the row first, so the arguments swap here. A
            // cell that has no item yet reads as empty text.
            const QTableWidgetItem* item = FGrid->item(row, col);
            return item != nullptr ? item->text() : QString();
        }

        void SetCell(int col, int row, const QString& text) override
        {
            if (QTableWidgetItem* item = FGrid->item(row, col)) {
                item->setText(text);
            } else {
                // The grid takes ownership of the new item.
                FGrid->setItem(row, col, new QTableWidgetItem(text));
            }
        }

    private:
        TTwStringGrid* FGrid;
    };
} // namespace

// The key filter asks for the current column at each use, so one filter can serve the grid and all
// its editors while acting only in the score column. The grid is the parent and deletes this
// object.
TScoreGridControl::TScoreGridControl(TTwStringGrid* grid, const TLayout& layout, TScoreGridRead read)
    : QObject(grid)
    , FGrid(grid)
    , FScoreFraction(layout.ScoreFraction)
    , FCells(std::make_unique<TGridCells>(grid))
    , FKeys(new TNumberKeyFilter(this, [grid] { return grid->currentColumn() == TScoreGrid::ScoreColumn; }))
{
    FGrid->setColumnCount(2);
    FGrid->setHorizontalHeaderLabels({layout.TextHeader, layout.ScoreHeader});
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setSectionResizeMode(layout.ResizableColumns ? QHeaderView::Interactive
                                                                            : QHeaderView::Fixed);
    FGrid->horizontalHeader()->setStretchLastSection(false);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // CurrentChanged opens an editor as soon as a cell becomes current, so typed text is often
    // still in an editor and not yet in its cell.
    FGrid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed
                           | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    FGrid->setTabKeyNavigation(true);
    // Made once the grid has its two columns. FCells is declared before FRows and so is destroyed
    // after it.
    FRows = std::make_unique<TScoreGrid>(*FCells, read);

    // Qt calls the filter installed last first, so FKeys sees the grid's events before this object
    // does.
    FGrid->installEventFilter(this);
    FGrid->installEventFilter(FKeys);
    // Cell editors are children of the viewport: each gets the key filter when it is made.
    FGrid->viewport()->installEventFilter(this);
    OnFocusLeft(FGrid, [this] { CheckScores(); });
}

// Defined here because the header only declares IScoreGridCells, and unique_ptr needs the full
// type to delete it.
TScoreGridControl::~TScoreGridControl() = default;

TScoreGrid& TScoreGridControl::Rows()
{
    return *FRows;
}

TTwStringGrid* TScoreGridControl::Grid() const
{
    return FGrid;
}

void TScoreGridControl::CommitEdit()
{
    const auto editors = FGrid->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* editor : editors) {
        // A closed editor is hidden at once but deleted later, so hidden ones are passed over.
        if (editor->isVisible()) {
            // commitData is a protected slot of the view; the view finds the cell of the editor itself.
            QMetaObject::invokeMethod(FGrid, "commitData", Q_ARG(QWidget*, editor));
        }
    }
}

bool TScoreGridControl::CheckScores()
{
    // The check reads the cells, so text still in an editor must be put there first.
    CommitEdit();
    return ValidateScoreGrid(FGrid);
}

void TScoreGridControl::Add()
{
    GoTo(FRows->Add());
}

void TScoreGridControl::Insert()
{
    // The commit must come before the rows move, or the text could land in the wrong row. The
    // current row is -1 when no cell is current and is passed on as it is.
    CommitEdit();
    GoTo(FRows->Insert(FGrid->currentRow()));
    emit RowsMoved();
}

void TScoreGridControl::Delete()
{
    CommitEdit();
    GoTo(FRows->Delete(FGrid->currentRow()));
    // Emitted last, so that receivers find the cursor already on its new row.
    emit RowsMoved();
}

void TScoreGridControl::GoTo(int row)
{
    FGrid->setCurrentCell(row, TScoreGrid::TextColumn);
    FGrid->setFocus();
}

void TScoreGridControl::SizeColumns()
{
    // The 0.0 leaves the text column the remainder: with a fraction of 0.25 and 400 pixels to
    // share, the score column gets about 100 and the text column about 300.
    SetGridColumnWidths(FGrid, {0.0f, FScoreFraction}, false);
}

bool TScoreGridControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FGrid && event->type() == QEvent::Resize) {
        SizeColumns();
    } else if (watched == FGrid->viewport() && event->type() == QEvent::ChildAdded) {
        // The child may still be under construction when this event arrives, so it is used only as
        // a QObject and not cast to an editor type.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            child->installEventFilter(FKeys);
        }
    }
    return QObject::eventFilter(watched, event);
}

// The names go by position: Add, Insert, Delete. The layout is returned without a parent, so the
// caller has to place it.
QVBoxLayout* NewGridButtons(TScoreGridControl* control, QWidget* parent, const std::array<const char*, 3>& names)
{
    using TSlot = void (TScoreGridControl::*)();
    const std::array<std::pair<QString, TSlot>, 3> buttons {{{QStringLiteral("Add"), &TScoreGridControl::Add},
                                                             {QStringLiteral("Insert"), &TScoreGridControl::Insert},
                                                             {QStringLiteral("Delete"), &TScoreGridControl::Delete}}};
    auto* column = new QVBoxLayout;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons.at(i).first, parent);
        button->setObjectName(QString::fromLatin1(names.at(i)));
        // Keeps Enter in a dialog from pressing one of these buttons.
        button->setAutoDefault(false);
        column->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, control, buttons.at(i).second);
    }
    column->addStretch(1);
    return column;
}
