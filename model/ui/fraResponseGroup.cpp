/*
 * Edits the response groups in a grid, with a combo box that picks the default among its rows. The
 * combo box holds a copy of the row names, rebuilt when rows move, when it gets the focus and when
 * a default is set. Its index is a grid row, while callers use group numbers, so Default and
 * SetDefault convert between the two through the rows. Load the texts and scores before the
 * default, because the conversion depends on them.
 */
#include "model/ui/fraResponseGroup.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/ui/TwStringGrid.h"
#include "model/ui/ScoreGridControl.h"

TfraResponseGroup::TfraResponseGroup(QWidget* parent)
    : QFrame(parent)
    , FLabel(new QLabel(QStringLiteral("Response Grouping"), this))
    , FGrid(new TTwStringGrid(this))
    , FDefaultGroup(new QComboBox(this))
{
    setObjectName(QStringLiteral("fraResponseGroup"));
    setFrameShape(QFrame::StyledPanel);
    FLabel->setObjectName(QStringLiteral("lblResponseGrouping"));
    FGrid->setObjectName(QStringLiteral("sgdResponseGrouping"));
    FDefaultGroup->setObjectName(QStringLiteral("cbxDefaultGroup"));
    FControl = new TScoreGridControl(
        FGrid, {QStringLiteral("Description"), QStringLiteral("Proportion"), 0.40f, true}, sgrCompleteRows);
    connect(FControl, &TScoreGridControl::RowsMoved, this, &TfraResponseGroup::RebuildDefaultList);
    // Names typed into the grid do not signal the combo box; catching its focus refreshes the list
    // before the user chooses from it.
    FDefaultGroup->installEventFilter(this);

    QVBoxLayout* buttons = NewGridButtons(FControl, this, {"btnAddGroup", "btnInsertGroup", "btnDeleteGroup"});

    auto* defaultLabel = new QLabel(QStringLiteral("Default Group"), this);
    defaultLabel->setObjectName(QStringLiteral("lblDefaultGroup"));
    defaultLabel->setBuddy(FDefaultGroup);
    auto* layout = new QGridLayout(this);
    layout->addWidget(FLabel, 0, 0, 1, 2);
    layout->addWidget(FGrid, 1, 0);
    layout->addLayout(buttons, 1, 1);
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(defaultLabel);
    defaultRow->addWidget(FDefaultGroup, 1);
    layout->addLayout(defaultRow, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
}

QLabel* TfraResponseGroup::Label() const
{
    return FLabel;
}

TTwStringGrid* TfraResponseGroup::Grid() const
{
    return FGrid;
}

QStringList* TfraResponseGroup::Text()
{
    FControl->CommitEdit();
    return FControl->Rows().Text();
}

void TfraResponseGroup::SetText(QStringList* list)
{
    FControl->Rows().SetText(list);
}

QStringList* TfraResponseGroup::Score()
{
    FControl->CommitEdit();
    return FControl->Rows().Score();
}

void TfraResponseGroup::SetScore(QStringList* list)
{
    FControl->Rows().SetScore(list);
}

int TfraResponseGroup::Default()
{
    FControl->CommitEdit();
    // Rows without a proportion are not counted. If the second of three rows lacks one, choosing
    // the third gives group 2 and choosing the second gives 0.
    return FControl->Rows().GroupOfRow(FDefaultGroup->currentIndex());
}

void TfraResponseGroup::SetDefault(int value)
{
    // The combo box accepts only an index within its items, so the rows must be listed before one
    // is selected.
    RebuildDefaultList();
    FDefaultGroup->setCurrentIndex(FControl->Rows().RowOfGroup(value));
}

TTwTupleList* TfraResponseGroup::Changes() const
{
    return FControl->Rows().Changes();
}

void TfraResponseGroup::SetChanges(TTwTupleList* changes)
{
    FControl->Rows().SetChanges(changes);
}

void TfraResponseGroup::RebuildDefaultList()
{
    // Saved because clear() drops the selection. It is kept by position and not by name, so a
    // renamed row stays selected.
    const int selected = FDefaultGroup->currentIndex();
    const QStringList names = FControl->Rows().RowTexts();
    FDefaultGroup->clear();
    FDefaultGroup->addItems(names);
    // Needed even for no selection, since adding items to an emptied combo box can select the
    // first by itself. A saved index of 2 stays with three names but becomes -1 with two; a saved
    // -1 stays -1.
    FDefaultGroup->setCurrentIndex(selected < names.size() ? selected : -1);
}

bool TfraResponseGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FDefaultGroup && event->type() == QEvent::FocusIn) {
        RebuildDefaultList();
    }
    // The event is passed on and not consumed, so the combo box still handles its focus as usual.
    return QFrame::eventFilter(watched, event);
}
