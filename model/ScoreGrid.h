#pragma once

#include <QString>
#include <QStringList>

class IScoreGridCells;
class TTwTupleList;

// How a score grid turns its rows into lists.
enum TScoreGridRead : int
{
    // A row with one empty cell is completed: an empty score becomes the row's number (from 1), an empty text
    // the score's text; a row with both cells empty is skipped. The filled-in cells stay in the grid.
    sgrFillIn,
    // Only rows whose text and score are both given count; nothing is filled in.
    sgrCompleteRows
};

// The rules of a score grid (a scale of texts and scores, grade bands, response groups and their proportions)
// over its cells. The lists are the caller's: the grid keeps a pointer to each, rebuilds it in place when it is
// read and never copies or frees it. Scores are kept in the lists with the fixed decimal separator and shown
// with the user's. The grid always keeps at least one row. With a change list set (response groups), every
// single-row move of Insert and Delete is recorded in it as a pair (starting row, current row), rows counting
// from 1, so that the responses can follow their group when the station is saved.
class TScoreGrid final
{
public:
    static constexpr int TextColumn = 0;
    static constexpr int ScoreColumn = 1;

    TScoreGrid(IScoreGridCells& cells, TScoreGridRead read);
    TScoreGrid(const TScoreGrid&) = delete;
    TScoreGrid& operator=(const TScoreGrid&) = delete;

    // Keeps the list and shows it in its column: one row per entry (one blank row for none or nullptr). Setting
    // the texts clears the change list.
    void SetText(QStringList* list);
    void SetScore(QStringList* list);
    // Keeps both lists and shows one row per text (one blank row for none), each with the score at the same
    // position, empty where the scores run out.
    void SetLists(QStringList* texts, QStringList* scores);
    // Rebuilds the kept list from the rows under the grid's read rule and returns it; nullptr when none is kept.
    QStringList* Text();
    QStringList* Score();

    // Not owned; nullptr records nothing.
    void SetChanges(TTwTupleList* changes);
    TTwTupleList* Changes() const;

    // Each returns the row that becomes current. Add appends an empty row; Insert puts an empty row at the row,
    // moving it and every row below down by one; Delete removes the row, moving the rows below up, and empties
    // the only row instead of removing it. A row out of range stands for the nearest row.
    int Add();
    int Insert(int row);
    int Delete(int row);

    // Column 0 of every row, empty texts included: the names offered as the default group.
    QStringList RowTexts() const;
    // The group (from 1) a row stands for among the complete rows; 0 for an incomplete row.
    int GroupOfRow(int row) const;
    // The row of a group among the complete rows; -1 when there is none.
    int RowOfGroup(int group) const;

private:
    void ShowColumn(int col, const QStringList* list);
    void ReadColumn(int col, QStringList& list);
    bool IsComplete(int row) const;
    void ClearRow(int row);
    void MoveRow(int from, int to);
    int ClampRow(int row) const;

    IScoreGridCells& FCells;
    TScoreGridRead FRead;
    QStringList* FText = nullptr;
    QStringList* FScore = nullptr;
    TTwTupleList* FChanges = nullptr;
};
