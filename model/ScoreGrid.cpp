/*
 * Keeps a two-column grid and the caller's lists in step. The Set methods write lists into the
 * cells; Text and Score rebuild the lists from the cells, so edits reach a list only when its
 * getter is called. Insert and Delete work on the cells alone and pass each shifted row through
 * MoveRow, which also keeps the change list. GroupOfRow and RowOfGroup translate between grid rows
 * and the numbering of the complete rows.
 */
#include "model/ScoreGrid.h"

#include <algorithm>

#include "foundation/NumberFormat.h"
#include "foundation/TwTupleList.h"
#include "model/ScoreGridCells.h"

namespace
{
    // Rows of the change list count from 1, as the groups they stand for.
    std::intptr_t GroupNumber(int row)
    {
        return row + 1;
    }
} // namespace

TScoreGrid::TScoreGrid(IScoreGridCells& cells, TScoreGridRead read)
    : FCells(cells)
    , FRead(read)
{
    // ClampRow needs at least one row, because std::clamp is undefined when its upper bound lies
    // below its lower one.
    if (FCells.RowCount() < 1) {
        FCells.SetRowCount(1);
    }
}

void TScoreGrid::SetText(QStringList* list)
{
    // The pairs describe moves of the rows shown before; the new texts start at their own
    // positions.
    if (FChanges != nullptr) {
        FChanges->Clear();
    }
    FText = list;
    ShowColumn(TextColumn, list);
}

void TScoreGrid::SetScore(QStringList* list)
{
    FScore = list;
    ShowColumn(ScoreColumn, list);
}

void TScoreGrid::SetLists(QStringList* texts, QStringList* scores)
{
    FText = texts;
    FScore = scores;
    const int count = texts != nullptr ? int(texts->size()) : 0;
    const int scoreCount = scores != nullptr ? int(scores->size()) : 0;
    // The texts alone set the number of rows, so scores beyond the last text are not shown.
    FCells.SetRowCount(std::max(1, count));
    for (int row = 0; row < FCells.RowCount(); ++row) {
        FCells.SetCell(TextColumn, row, row < count ? texts->at(row) : QString());
        FCells.SetCell(ScoreColumn, row, row < scoreCount ? ConvertDecimalSeparator(scores->at(row), true) : QString());
    }
}

void TScoreGrid::ShowColumn(int col, const QStringList* list)
{
    const int count = list != nullptr ? int(list->size()) : 0;
    // The row count follows this one list, so after SetText and SetScore it is that of the list
    // set last.
    FCells.SetRowCount(std::max(1, count));
    for (int row = 0; row < FCells.RowCount(); ++row) {
        QString text;
        if (row < count) {
            text = col == ScoreColumn ? ConvertDecimalSeparator(list->at(row), true) : list->at(row);
        }
        FCells.SetCell(col, row, text);
    }
}

QStringList* TScoreGrid::Text()
{
    if (FText != nullptr) {
        ReadColumn(TextColumn, *FText);
    }
    return FText;
}

QStringList* TScoreGrid::Score()
{
    if (FScore != nullptr) {
        ReadColumn(ScoreColumn, *FScore);
        // The cells hold the user's separator, so the list is converted back after it is rebuilt.
        ConvertDecimalSeparators(*FScore, false);
    }
    return FScore;
}

void TScoreGrid::ReadColumn(int col, QStringList& list)
{
    list.clear();
    for (int row = 0; row < FCells.RowCount(); ++row) {
        // Both cells are read whichever column is wanted, so that Text and Score keep or skip the
        // same rows and their entries stay paired by position.
        const QString text = FCells.Cell(TextColumn, row);
        const QString score = FCells.Cell(ScoreColumn, row);
        if (FRead == sgrCompleteRows) {
            if (!text.isEmpty() && !score.isEmpty()) {
                list.append(FCells.Cell(col, row));
            }
            continue;
        }
        if (text.isEmpty() && score.isEmpty()) {
            continue;
        }
        if (col == ScoreColumn && score.isEmpty()) {
            // Uses the grid row, skipped rows included: a text in the third row gets score 3 even
            // when the second row is blank.
            FCells.SetCell(ScoreColumn, row, QString::number(row + 1));
        } else if (col == TextColumn && text.isEmpty()) {
            FCells.SetCell(TextColumn, row, score);
        }
        list.append(FCells.Cell(col, row));
    }
}

void TScoreGrid::SetChanges(TTwTupleList* changes)
{
    FChanges = changes;
}

TTwTupleList* TScoreGrid::Changes() const
{
    return FChanges;
}

int TScoreGrid::Add()
{
    // No existing row moves, so nothing is recorded in the change list.
    const int row = FCells.RowCount();
    FCells.SetRowCount(row + 1);
    ClearRow(row);
    return row;
}

int TScoreGrid::Insert(int row)
{
    row = ClampRow(row);
    const int last = FCells.RowCount();
    FCells.SetRowCount(last + 1);
    // From the bottom up, so that each move finds the pair of the group it moves.
    for (int from = last - 1; from >= row; --from) {
        MoveRow(from, from + 1);
    }
    ClearRow(row);
    return row;
}

int TScoreGrid::Delete(int row)
{
    row = ClampRow(row);
    const int count = FCells.RowCount();
    if (FChanges != nullptr) {
        // The deleted group's own pair would otherwise stay behind with a current row that the group below now
        // takes, and a later move of that group would change the stale pair instead of its own.
        const int index = FChanges->IndexOfValue(GroupNumber(row));
        if (index >= 0) {
            FChanges->Delete(index);
        }
    }
    // Top down, the reverse of Insert, so that each row is copied before the next one overwrites
    // it.
    for (int from = row + 1; from < count; ++from) {
        MoveRow(from, from - 1);
    }
    if (count < 2) {
        ClearRow(count - 1);
    } else {
        // The last row's content has already moved up, or was the deleted row itself.
        FCells.SetRowCount(count - 1);
    }
    // Deleting the last of 4 rows returns 2, the new last row; otherwise the row that moved up
    // becomes current.
    return std::min(row, FCells.RowCount() - 1);
}

// The pair is looked up by its current row, so a group keeps one pair through several moves.
// Inserting at row 0 of two rows records (2, 3) and then (1, 2); a second insert there turns them
// into (2, 4) and (1, 3).
void TScoreGrid::MoveRow(int from, int to)
{
    FCells.SetCell(TextColumn, to, FCells.Cell(TextColumn, from));
    FCells.SetCell(ScoreColumn, to, FCells.Cell(ScoreColumn, from));
    if (FChanges == nullptr) {
        return;
    }
    const int index = FChanges->IndexOfValue(GroupNumber(from));
    if (index < 0) {
        FChanges->Add(GroupNumber(from), GroupNumber(to));
    } else if (FChanges->GetItem(index) == GroupNumber(to)) {
        // The group is back where it started, so no change is left to record.
        FChanges->Delete(index);
    } else {
        FChanges->PutValue(index, GroupNumber(to));
    }
}

void TScoreGrid::ClearRow(int row)
{
    FCells.SetCell(TextColumn, row, QString());
    FCells.SetCell(ScoreColumn, row, QString());
}

int TScoreGrid::ClampRow(int row) const
{
    return std::clamp(row, 0, FCells.RowCount() - 1);
}

bool TScoreGrid::IsComplete(int row) const
{
    return !FCells.Cell(TextColumn, row).isEmpty() && !FCells.Cell(ScoreColumn, row).isEmpty();
}

QStringList TScoreGrid::RowTexts() const
{
    QStringList texts;
    for (int row = 0; row < FCells.RowCount(); ++row) {
        texts.append(FCells.Cell(TextColumn, row));
    }
    return texts;
}

// With rows complete, incomplete, complete, row 2 is group 2 and row 1 gives 0. The numbers match
// positions, from 1, in lists read with sgrCompleteRows.
int TScoreGrid::GroupOfRow(int row) const
{
    if (row < 0 || row >= FCells.RowCount() || !IsComplete(row)) {
        return 0;
    }
    int group = 0;
    for (int r = 0; r <= row; ++r) {
        group += IsComplete(r) ? 1 : 0;
    }
    return group;
}

int TScoreGrid::RowOfGroup(int group) const
{
    int seen = 0;
    for (int row = 0; row < FCells.RowCount() && group > 0; ++row) {
        // The count rises only on complete rows, because && skips the increment otherwise. A group
        // below 1 never enters the loop.
        if (IsComplete(row) && ++seen == group) {
            return row;
        }
    }
    return -1;
}
