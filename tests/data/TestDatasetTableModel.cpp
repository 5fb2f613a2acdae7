/*
 * Checks a TDatasetTableModel laid over an open TtwExamTable, in both directions: what is set
 * through the model must reach the database, and what is done to the dataset must show in the
 * model's rows and signals. The tests are run for the SQL dialects of the fixture. In each one the
 * table is opened before the model is built on its address, and is declared first, so that it
 * outlives the model. Separate SQL statements, not the dataset, confirm what was stored or change
 * rows behind its back.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "foundation/GridRoles.h"
#include "data/DatasetTableModel.h"
#include "data/twExamTable.h"
#include "tests/data/DatasetFixture.h"

namespace
{
    class TDatasetGridModel : public TDatasetTest
    {
    };

    // One long run in which each step builds on the rows and the order the last one left: the row
    // count goes 2, 3, 2, 3, 2, 3.
    TEST_P(TDatasetGridModel, ShowsEditsAndSortsTheRowsThroughTheDataset)
    {
        // The table below is made for examination 1, so the third candidate must stay out and the
        // count is 2, not 3.
        AddCand(1, 10, QStringLiteral("Carter"));
        AddCand(1, 11, QStringLiteral("Adams"));
        AddCand(2, 12, QStringLiteral("Other examination"));
        TtwExamTable table(1);
        table.SetTableName(QStringLiteral("cands"));
        table.SetFieldVisible(QStringLiteral("photo"), false); // before opening, as a BeforeOpen handler does
        table.Open();
        // Hidden after opening, where photo was hidden before it: either way the field must have
        // no column in the model.
        table.FieldByName(QStringLiteral("id")).SetVisible(false);
        table.FieldByName(QStringLiteral("candname")).SetDisplayLabel(QStringLiteral("Name"));
        TDatasetTableModel model(&table);
        // Watches the model's signals and indexes for the rest of the test. In Warning mode a
        // broken rule is logged and does not fail the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

        ASSERT_EQ(model.rowCount(), 2);
        const int name = model.ColumnOf(QStringLiteral("candname"));
        ASSERT_GE(name, 0);
        EXPECT_EQ(model.ColumnOf(QStringLiteral("id")), -1) << "hidden fields have no column";
        EXPECT_EQ(model.ColumnOf(QStringLiteral("photo")), -1);
        EXPECT_EQ(model.headerData(name, Qt::Horizontal).toString(), QStringLiteral("Name"));
        EXPECT_EQ(model.index(0, name).data().toString(), QStringLiteral("Carter"));
        EXPECT_TRUE(model.flags(model.index(0, name)).testFlag(Qt::ItemIsEditable));

        // Row 1 is Adams, candref 11. The edit is posted at once: the query that follows finds the
        // new name without any Post here.
        EXPECT_TRUE(model.setData(model.index(1, name), QStringLiteral("Abbott")));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT candname FROM cands WHERE candref = 11")).toString(),
                  QStringLiteral("Abbott"));

        // The names are now Carter and Abbott, so each direction must bring a different one to the
        // top.
        model.sort(name, Qt::AscendingOrder);
        EXPECT_EQ(model.index(0, name).data().toString(), QStringLiteral("Abbott"));
        model.sort(name, Qt::DescendingOrder);
        EXPECT_EQ(model.index(0, name).data().toString(), QStringLiteral("Carter"));

        // A post made elsewhere through the dataset shows in the grid at once.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The descending sort still holds, so the first record is Carter, the model's row 0. Cole
        // also sorts after Abbott, so the row stays at the top once renamed.
        table.First();
        table.Edit();
        table.FieldByName(QStringLiteral("candname")).SetAsString(QStringLiteral("Cole"));
        table.Post();
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(model.index(0, name).data().toString(), QStringLiteral("Cole"));

        table.Append();
        EXPECT_EQ(model.rowCount(), 3) << "the row being inserted shows";
        table.Cancel();
        EXPECT_EQ(model.rowCount(), 2);

        // Added by SQL behind the dataset, so it takes a Refresh for the row to be seen.
        AddCand(1, 13, QStringLiteral("Dunn"));
        table.Refresh();
        EXPECT_EQ(model.rowCount(), 3);
        table.Delete();
        EXPECT_EQ(model.rowCount(), 2);

        // With the controls disabled the grid hears nothing until they are enabled again.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The calls nest: two to disable need two to enable. The first EnableControls must give no
        // reset, the second exactly one, which brings in the row posted meanwhile.
        table.DisableControls();
        table.DisableControls();
        table.Append();
        table.FieldByName(QStringLiteral("examno")).SetAsInteger(1);
        table.Post();
        table.EnableControls();
        EXPECT_EQ(resets.count(), 0);
        table.EnableControls();
        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(model.rowCount(), 3);
    }

    TEST_P(TDatasetGridModel, AFailedEditIsReportedNotThrown)
    {
        AddCand(1, 10, QStringLiteral("Carter"));
        TtwExamTable table(1);
        table.SetTableName(QStringLiteral("cands"));
        table.Open();
        TDatasetTableModel model(&table);
        // Empties the table under the open dataset. The model still shows row 0, but the edit has
        // no record left to change; it must return false with a message and leave the dataset
        // browsing, not stuck in an edit.
        Exec(QStringLiteral("DELETE FROM cands"));
        EXPECT_FALSE(model.setData(model.index(0, model.ColumnOf(QStringLiteral("candname"))), QStringLiteral("X")));
        EXPECT_FALSE(model.LastError().isEmpty());
        EXPECT_EQ(table.State(), dsBrowse);
    }

    // A cell editor hands back text: a number column takes it only as a number, and text that is none is refused
    // with the row left as it was (SQLite would have kept the letters in the number column).
    TEST_P(TDatasetGridModel, ANumberColumnTakesOnlyANumberTyped)
    {
        AddCand(1, 10, QStringLiteral("Carter"));
        TtwExamTable table(1);
        table.SetTableName(QStringLiteral("cands"));
        table.Open();
        TDatasetTableModel model(&table);
        const int column = model.ColumnOf(QStringLiteral("candref"));
        ASSERT_GE(column, 0);
        const QModelIndex start = model.index(0, column);
        // Counts by name and number together, so a result of 1 shows both that the number is
        // stored and that the rest of the row is untouched.
        const QString stored = QStringLiteral("SELECT COUNT(*) FROM cands WHERE candname = 'Carter' AND candref = ?");

        // Blanks around the number are allowed: the 10 becomes 4.
        ASSERT_TRUE(model.setData(start, QStringLiteral(" 4 "))) << model.LastError().toStdString();
        EXPECT_EQ(Scalar(stored, {4}).toInt(), 1);
        EXPECT_FALSE(model.setData(start, QStringLiteral("abc")));
        EXPECT_EQ(model.LastError(), QStringLiteral("'abc' is not a valid integer value"));
        EXPECT_EQ(start.data(TwEditErrorRole).toString(), model.LastError()) << "what the grid tells";
        EXPECT_EQ(Scalar(stored, {4}).toInt(), 1);
        EXPECT_EQ(table.State(), dsBrowse);
        // A null text empties the cell: the column becomes NULL, and is not refused as text that
        // is no number.
        ASSERT_TRUE(model.setData(start, QString()));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands WHERE candref IS NULL")).toInt(), 1);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatasetGridModel);
} // namespace
