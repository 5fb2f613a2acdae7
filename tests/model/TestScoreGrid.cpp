/*
 * Exercises TScoreGrid, which edits a list of texts and a list of scores as rows of two cells,
 * with the cells held in memory. A test lets SetText, SetScore or SetLists write the rows, or puts
 * its own rows into the cells, and then reads through Text() and Score() or changes rows with Add,
 * Insert and Delete. Grid, cells and the caller's lists stay connected throughout, so a change
 * made in the cells reaches the lists on the next read. With sgrFillIn a read completes
 * half-filled rows, while with sgrCompleteRows it leaves them alone and skips them. The last test
 * also depends on the default QLocale, which it replaces for its own duration.
 */
#include <array>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/TwTupleList.h"
#include "model/ScoreGrid.h"
#include "model/ScoreGridCells.h"

namespace
{
    using TRow = std::pair<const char*, const char*>;

    // The grid's cells in memory, as a grid on screen keeps them.
    class TMemoryCells final : public IScoreGridCells
    {
    public:
        explicit TMemoryCells(const std::vector<TRow>& rows = {})
        {
            for (const TRow& row : rows) {
                FRows.push_back({QString::fromUtf8(row.first), QString::fromUtf8(row.second)});
            }
        }

        int RowCount() const override
        {
            return int(FRows.size());
        }

        // Shrinking drops rows from the end and growing appends rows of two empty strings. Text
        // never moves between rows here, so shifting it for an insert or delete in the middle is
        // up to the caller.
        void SetRowCount(int rows) override
        {
            FRows.resize(std::size_t(rows));
        }

        // Both at() calls throw on a bad index, and a row of -1 becomes a huge unsigned number and
        // throws as well, so a wrong index ends the test instead of reading foreign memory.
        QString Cell(int col, int row) const override
        {
            return FRows.at(std::size_t(row)).at(std::size_t(col));
        }

        void SetCell(int col, int row, const QString& text) override
        {
            FRows.at(std::size_t(row)).at(std::size_t(col)) = text;
        }

        // The rows as "text|score".
        QStringList Rows() const
        {
            QStringList rows;
            for (const auto& row : FRows) {
                rows.append(row[0] + QLatin1Char('|') + row[1]);
            }
            return rows;
        }

    private:
        std::vector<std::array<QString, 2>> FRows;
    };

    // Keeps order and empty entries, so List({"A", ""}) has two entries.
    QStringList List(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromUtf8(entry));
        }
        return list;
    }

    // Writes each pair as item then value in stored order, for example "(3,4)", so that comparing
    // the strings checks the order of the pairs too.
    QStringList Pairs(const TTwTupleList& changes)
    {
        QStringList pairs;
        for (int i = 0; i < changes.Count(); ++i) {
            pairs.append(QStringLiteral("(%1,%2)").arg(changes.GetItem(i)).arg(changes.GetValue(i)));
        }
        return pairs;
    }

    // The user's number format for one test.
    class TUserLocale
    {
    public:
        explicit TUserLocale(QLocale::Language language)
        {
            QLocale::setDefault(QLocale(language));
        }

        // Runs however the test ends, so later tests in the same process see the former number
        // format again.
        ~TUserLocale()
        {
            QLocale::setDefault(FSaved);
        }

    private:
        // Default construction copies the default locale in force at that moment. Members are
        // built before the constructor body runs, so this holds the old locale by the time
        // setDefault replaces it.
        QLocale FSaved;
    };
} // namespace

// Rows is what the cells hold before the read, Texts and Scores are what the grid must return, and
// CellsAfter is what the cells show once both columns were read.
struct TFillInCase
{
    const char* Name;
    std::vector<TRow> Rows;
    QStringList Texts;
    QStringList Scores;
    QStringList CellsAfter;
};

class ScoreGridFillIn : public testing::TestWithParam<TFillInCase>
{
};

TEST_P(ScoreGridFillIn, ReadsTheListsAndLeavesTheFilledCellsShown)
{
    const TFillInCase& c = GetParam();
    TMemoryCells cells(c.Rows);
    TScoreGrid grid(cells, sgrFillIn);
    QStringList texts;
    QStringList scores;
    grid.SetLists(&texts, &scores);
    // SetLists has just written the two empty lists over the cells, so the case's rows are put in
    // again. The grid works on this same object and meets them as if they had been typed in.
    cells = TMemoryCells(c.Rows);

    // Either list may be read first: each fills in only its own column.
    EXPECT_EQ(*grid.Score(), c.Scores);
    EXPECT_EQ(*grid.Text(), c.Texts);
    EXPECT_EQ(cells.Rows(), c.CellsAfter);
    EXPECT_EQ(*grid.Text(), c.Texts) << "a second read gives the same";
}

// A missing score becomes the row's number, counted from 1 over all rows: Good stands in the
// second row behind a blank one and gets 2, although it is the only entry returned. A missing text
// takes over the score, so an empty text with 3 reads as 3 and 3. A row with neither yields no
// entry and stays blank. The names end up in the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows,
    ScoreGridFillIn,
    testing::Values(
        TFillInCase {"complete",
                     {{"Fail", "0"}, {"Pass", "1"}},
                     List({"Fail", "Pass"}),
                     List({"0", "1"}),
                     List({"Fail|0", "Pass|1"})},
        TFillInCase {"text_without_score_takes_its_row_number",
                     {{"Fail", "0"}, {"Pass", ""}},
                     List({"Fail", "Pass"}),
                     List({"0", "2"}),
                     List({"Fail|0", "Pass|2"})},
        TFillInCase {"score_without_text_becomes_the_text", {{"", "3"}}, List({"3"}), List({"3"}), List({"3|3"})},
        TFillInCase {"empty_rows_are_skipped_but_count",
                     {{"", ""}, {"Good", ""}, {"", ""}},
                     List({"Good"}),
                     List({"2"}),
                     List({"|", "Good|2", "|"})},
        TFillInCase {"all_empty", {{"", ""}}, QStringList(), QStringList(), List({"|"})}),
    [](const testing::TestParamInfo<TFillInCase>& info) { return std::string(info.param.Name); });

TEST(ScoreGrid, ReadsTheCallersListsInPlace)
{
    TMemoryCells cells;
    TScoreGrid grid(cells, sgrFillIn);
    QStringList texts = List({"Fail", "Pass"});
    QStringList scores = List({"0", "1"});
    grid.SetText(&texts);
    grid.SetScore(&scores);
    EXPECT_EQ(cells.Rows(), List({"Fail|0", "Pass|1"}));

    // This edit tells the grid nothing. The list still holds Pass until grid.Text() reads the
    // cells, so the list may be compared only after that call.
    cells.SetCell(TScoreGrid::TextColumn, 1, QStringLiteral("Good"));
    EXPECT_EQ(grid.Text(), &texts) << "the same list comes back";
    EXPECT_EQ(texts, List({"Fail", "Good"}));
}

TEST(ScoreGrid, SettingAListGivesItsRowsAndOneBlankRowForNone)
{
    TMemoryCells cells({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    TScoreGrid grid(cells, sgrFillIn);
    QStringList texts = List({"x"});
    grid.SetText(&texts);
    // One text leaves one of the three rows. The score 1 stays, because SetText writes its own
    // column only.
    EXPECT_EQ(cells.Rows(), List({"x|1"}));
    QStringList none;
    grid.SetScore(&none);
    // An empty list does not take the last row away; it only blanks the score column.
    EXPECT_EQ(cells.Rows(), List({"x|"}));
    grid.SetText(nullptr);
    // A null list is shown like an empty one.
    EXPECT_EQ(cells.Rows(), List({"|"}));
    EXPECT_EQ(grid.Text(), nullptr) << "a missing list reads as nothing";
}

TEST(ScoreGrid, BothListsShowOneRowPerTextAndAShortScoreListAsEmptyScores)
{
    TMemoryCells cells;
    TScoreGrid grid(cells, sgrCompleteRows);
    QStringList texts = List({"A", "B", "C"});
    QStringList scores = List({"1"});
    grid.SetLists(&texts, &scores);
    // The number of rows follows the texts. Only the cells are checked, since with sgrCompleteRows
    // a read would skip B and C, which have no score.
    EXPECT_EQ(cells.Rows(), List({"A|1", "B|", "C|"}));
}

// Row counts from 0 and is not used by 'A'. CurrentAfter is the row that the operation returns as
// the new current one.
struct TRowOperationCase
{
    const char* Name;
    std::vector<TRow> Rows;
    char Operation; // 'A'dd, 'I'nsert, 'D'elete
    int Row;
    QStringList CellsAfter;
    int CurrentAfter;
};

class ScoreGridRows : public testing::TestWithParam<TRowOperationCase>
{
};

TEST_P(ScoreGridRows, KeepAtLeastOneRow)
{
    const TRowOperationCase& c = GetParam();
    TMemoryCells cells(c.Rows);
    TScoreGrid grid(cells, sgrFillIn);
    int current = -1;
    switch (c.Operation) {
    case 'A':
        current = grid.Add();
        break;
    case 'I':
        current = grid.Insert(c.Row);
        break;
    // Every letter other than 'A' and 'I' ends up here, so a new operation needs a case of its
    // own.
    default:
        current = grid.Delete(c.Row);
        break;
    }
    EXPECT_EQ(cells.Rows(), c.CellsAfter);
    EXPECT_EQ(current, c.CurrentAfter);
}

// Insert puts the blank row before the given one and returns its index; -1, for no current row,
// counts as 0. Delete returns the same index, which now holds the next row, or the new last row
// when the last was deleted: row 2 of three gives 1. The only row is blanked instead of removed.
INSTANTIATE_TEST_SUITE_P(
    Operations,
    ScoreGridRows,
    testing::Values(
        TRowOperationCase {"add", {{"a", "1"}, {"b", "2"}}, 'A', 0, List({"a|1", "b|2", "|"}), 2},
        TRowOperationCase {"add_to_single", {{"", ""}}, 'A', 0, List({"|", "|"}), 1},
        TRowOperationCase {"insert_first",
                           {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                           'I',
                           0,
                           List({"|", "a|1", "b|2", "c|3"}),
                           0},
        TRowOperationCase {"insert_middle",
                           {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                           'I',
                           1,
                           List({"a|1", "|", "b|2", "c|3"}),
                           1},
        TRowOperationCase {"insert_last",
                           {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                           'I',
                           2,
                           List({"a|1", "b|2", "|", "c|3"}),
                           2},
        TRowOperationCase {"insert_single", {{"a", "1"}}, 'I', 0, List({"|", "a|1"}), 0},
        TRowOperationCase {"insert_without_current_row", {{"a", "1"}}, 'I', -1, List({"|", "a|1"}), 0},
        TRowOperationCase {"delete_first", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, 'D', 0, List({"b|2", "c|3"}), 0},
        TRowOperationCase {"delete_middle", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, 'D', 1, List({"a|1", "c|3"}), 1},
        TRowOperationCase {"delete_last", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, 'D', 2, List({"a|1", "b|2"}), 1},
        TRowOperationCase {"delete_single_empties_it", {{"a", "1"}}, 'D', 0, List({"|"}), 0}),
    [](const testing::TestParamInfo<TRowOperationCase>& info) { return std::string(info.param.Name); });

TEST(ScoreGrid, GroupsCountCompleteRowsOnly)
{
    TMemoryCells cells({{"Named only", ""}, {"History", "2"}, {"", "1"}, {"Examination", "1,5"}});
    TScoreGrid grid(cells, sgrCompleteRows);
    QStringList texts;
    QStringList scores;
    grid.SetLists(&texts, &scores);
    // These are the rows that count, since SetLists with empty lists has overwritten the ones
    // given at construction.
    cells = TMemoryCells({{"Named only", ""}, {"History", "2"}, {"", "1"}, {"Examination", "1.5"}});

    EXPECT_EQ(*grid.Text(), List({"History", "Examination"}));
    EXPECT_EQ(*grid.Score(), List({"2", "1.5"}));
    EXPECT_EQ(cells.Rows(), List({"Named only|", "History|2", "|1", "Examination|1.5"})) << "nothing filled in";
    EXPECT_EQ(grid.RowTexts(), List({"Named only", "History", "", "Examination"}));
    // Rows count from 0 and groups from 1, over complete rows only. Rows 1 and 3 are complete, so
    // they are groups 1 and 2. A row without a group gives 0, and a group without a row gives -1.
    EXPECT_EQ(grid.GroupOfRow(0), 0) << "a group without proportion is no stored group";
    EXPECT_EQ(grid.GroupOfRow(1), 1);
    EXPECT_EQ(grid.GroupOfRow(3), 2);
    EXPECT_EQ(grid.RowOfGroup(2), 3);
    EXPECT_EQ(grid.RowOfGroup(0), -1);
    EXPECT_EQ(grid.RowOfGroup(3), -1);
}

TEST(ScoreGrid, ChangesFollowEachGroupThroughInsertAndDelete)
{
    TMemoryCells cells;
    TScoreGrid grid(cells, sgrCompleteRows);
    TTwTupleList changes;
    changes.Add(7, 8);
    grid.SetChanges(&changes);
    QStringList texts = List({"A", "B", "C"});
    QStringList scores = List({"1", "1", "1"});
    grid.SetText(&texts);
    EXPECT_EQ(changes.Count(), 0) << "setting the texts starts afresh";
    grid.SetScore(&scores);

    grid.Insert(0);
    // A pair is a group's first number and its present one, with the blank row counted too. The
    // highest comes first, so applying them in this order moves 3 to 4 before 2 needs the number
    // 3.
    EXPECT_EQ(Pairs(changes), List({"(3,4)", "(2,3)", "(1,2)"}));
    grid.Delete(0);
    EXPECT_EQ(Pairs(changes), QStringList()) << "moving back removes the pairs";
    EXPECT_EQ(cells.Rows(), List({"A|1", "B|1", "C|1"}));

    grid.Delete(0);
    // After a delete the order is ascending for the same reason: 1 is free once A is gone, then 2.
    EXPECT_EQ(Pairs(changes), List({"(2,1)", "(3,2)"})) << "the deleted group gets no pair";
}

TEST(ScoreGrid, ADeletedGroupLeavesNoPairBehindForTheGroupThatTakesItsRow)
{
    TMemoryCells cells;
    TScoreGrid grid(cells, sgrCompleteRows);
    TTwTupleList changes;
    grid.SetChanges(&changes);
    QStringList texts = List({"A", "B", "C"});
    QStringList scores = List({"1", "1", "1"});
    grid.SetText(&texts);
    grid.SetScore(&scores);

    grid.Insert(1); // A, new, B, C: B (2,3), C (3,4)
    grid.Delete(2); // B deleted: C back in row 3
    // C is back at its first number and needs no pair. Had B's (2,3) stayed behind, the next
    // delete would take it for C's and turn it into (2,2), losing the change from 3 to 2.
    EXPECT_EQ(Pairs(changes), QStringList());
    grid.Delete(1); // the new row: C moves up to row 2
    EXPECT_EQ(Pairs(changes), List({"(3,2)"})) << "C, not the deleted B, is renumbered";
    EXPECT_EQ(cells.Rows(), List({"A|1", "C|1"}));
}

TEST(ScoreGrid, ShowsAndReadsScoresInTheUsersFormat)
{
    // Needs a name to live until the end of the test. A temporary would restore the old locale
    // before the grid formats 2.5 as "2,5".
    const TUserLocale comma(QLocale::German);
    TMemoryCells cells;
    TScoreGrid grid(cells, sgrFillIn);
    QStringList texts = List({"Half", "Most"});
    QStringList scores = List({"2.5", "1"});
    grid.SetLists(&texts, &scores);
    EXPECT_EQ(cells.Rows(), List({"Half|2,5", "Most|1"}));

    cells.SetCell(TScoreGrid::ScoreColumn, 1, QStringLiteral("1,75"));
    // The lists keep a decimal point whatever the locale is, so the typed "1,75" is returned as
    // "1.75".
    EXPECT_EQ(*grid.Score(), List({"2.5", "1.75"}));
    EXPECT_EQ(cells.Rows(), List({"Half|2,5", "Most|1,75"})) << "the grid keeps showing the user's format";
}
