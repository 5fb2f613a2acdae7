/*
 * Checks the dataset grid from SQL table to screen: each test fills a fresh SQLite database, makes
 * it the main connection, opens a TtwTable on it and puts a TDatasetTableModel between that table
 * and a TTwDBGrid. Data flows from table to model to grid, while header clicks and the current row
 * travel back the other way. The main connection name is shared by the whole process, so each test
 * sets it before opening the table and puts Qt's default name back at its end. The tests cover
 * sorting, keeping the grid's current row in step with the table's, and column widths.
 */
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/DatasetRoutines.h"
#include "data/DatasetTableModel.h"
#include "data/twTable.h"
#include "data/ui/DatasetGridRow.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"

// The sortable grid over rows of a real SQLite table, through the dataset layer's table model.
class TestDatasetGrid : public QObject
{
    Q_OBJECT

private:
    // Reads the column through the model from top to bottom, as the grid would show it, so a
    // comparison with the result checks the order of the rows as well as their texts.
    static QStringList Names(const TDatasetTableModel& model, int column)
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row) {
            names << model.index(row, column).data().toString();
        }
        return names;
    }

private slots:

    void sortsTogglesAndRefusesTheCalculatedColumn()
    {
        TestSupport::TTestDatabase database(TSqlDialectKind::skSQLite);
        SetMainConnectionName(database.Db().connectionName());
        ExecSql(database.Db(), QStringLiteral("CREATE TABLE cands (candref INTEGER PRIMARY KEY, candname TEXT)"));
        // The names go in unsorted and in mixed case. By character code "adams" would come last,
        // as 'a' is 97 and 'B' is 66; the order expected below puts it first, so the sort has to
        // ignore case.
        for (const auto& [ref, name] : {std::pair {1, "Baker"}, std::pair {2, "adams"}, std::pair {3, "Cole"}}) {
            ExecSql(database.Db(), QStringLiteral("INSERT INTO cands VALUES (?, ?)"), {ref, QString::fromLatin1(name)});
        }
        {
            // The inner block destroys grid, model and table, in that order, before the main
            // connection name changes and the database goes.
            TtwTable table;
            table.SetTableName(QStringLiteral("cands"));
            // This field has no column in the SQL table; its value is worked out for each row from
            // candname, as "B" for "Baker".
            table.AddCalculatedField(QStringLiteral("initial"), QMetaType::QString);
            table.SetOnCalcFields([](TtwDataset& dataset) {
                dataset.FieldByName(QStringLiteral("initial"))
                    .SetAsString(dataset.FieldByName(QStringLiteral("candname")).AsString().left(1));
            });
            table.Open();
            TDatasetTableModel model(&table);
            TTwDBGrid grid;
            grid.setModel(&model);
            grid.SetSortEnabled(true);
            const int nameColumn = grid.ColumnOfField(QStringLiteral("candname"));
            const int initialColumn = grid.ColumnOfField(QStringLiteral("initial"));
            QVERIFY(nameColumn >= 0);
            QVERIFY(initialColumn >= 0);

            // Emitting the header's own signal stands in for a mouse click, so the grid need not
            // be shown. The first click on a column sorts it upwards, the second turns the order
            // round.
            emit grid.horizontalHeader()->sectionClicked(nameColumn);
            QCOMPARE(grid.SortState(), QStringLiteral("candname ASC"));
            QCOMPARE(Names(model, nameColumn),
                     QStringList({QStringLiteral("adams"), QStringLiteral("Baker"), QStringLiteral("Cole")}));
            emit grid.horizontalHeader()->sectionClicked(nameColumn);
            QCOMPARE(grid.SortState(), QStringLiteral("candname DESC"));
            QCOMPARE(Names(model, nameColumn),
                     QStringList({QStringLiteral("Cole"), QStringLiteral("Baker"), QStringLiteral("adams")}));

            // A click on the calculated column must leave the earlier order in force, with the
            // bold mark still on the name column.
            emit grid.horizontalHeader()->sectionClicked(initialColumn);
            QCOMPARE(grid.SortState(), QStringLiteral("candname DESC"));
            QVERIFY(grid.IsColumnBold(nameColumn));
            table.Close();
        }
        SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    }

    // Reading the table again resets the model, which drops the grid's current row; the grid marks the table's row
    // again, except while a command has the controls disabled or a row is being added, and the window hears of it.
    void marksTheTablesRowAfterAReset_data()
    {
        // markedRow is the grid's row, counted from 0, with -1 for no current row; told says
        // whether RowMarked must have been emitted. The two are separate: an added row and an
        // emptied table mark nothing, yet are still reported.
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("markedRow");
        QTest::addColumn<bool>("told");
        QTest::addRow("refresh") << QStringLiteral("refresh") << 1 << true;
        QTest::addRow("controls disabled") << QStringLiteral("disabled") << -1 << false;
        QTest::addRow("controls enabled again") << QStringLiteral("enabled") << 1 << true;
        QTest::addRow("row being added") << QStringLiteral("append") << -1 << true;
        QTest::addRow("added row posted") << QStringLiteral("post") << 3 << true;
        QTest::addRow("last row deleted") << QStringLiteral("delete") << 1 << true;
        QTest::addRow("table emptied") << QStringLiteral("empty") << -1 << true;
    }

    void marksTheTablesRowAfterAReset()
    {
        QFETCH(QString, step);
        QFETCH(int, markedRow);
        QFETCH(bool, told);
        TestSupport::TTestDatabase database(TSqlDialectKind::skSQLite);
        SetMainConnectionName(database.Db().connectionName());
        // A failed QCOMPARE returns from the test at once, so a guard restores the name on that
        // path too. Being declared after the database, it runs before the database is destroyed.
        const auto restore =
            qScopeGuard([] { SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection)); });
        ExecSql(database.Db(), QStringLiteral("CREATE TABLE cands (candref INTEGER PRIMARY KEY, candname TEXT)"));
        for (const auto& [ref, name] : {std::pair {1, "Baker"}, std::pair {2, "Adams"}, std::pair {3, "Cole"}}) {
            ExecSql(database.Db(), QStringLiteral("INSERT INTO cands VALUES (?, ?)"), {ref, QString::fromLatin1(name)});
        }
        TtwTable table;
        table.SetTableName(QStringLiteral("cands"));
        table.Open();
        TDatasetTableModel model(&table);
        TTwDBGrid grid;
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setSelectionMode(QAbstractItemView::SingleSelection);
        grid.setModel(&model);
        auto* gridRow = new TDatasetGridRow(&grid, &model);
        // Record numbers count from 1, so record 2 is grid row 1, the row most steps expect to
        // find marked again.
        table.SetRecNo(2);
        // Both steps disable the controls here, but "enabled" enables them again before the checks
        // and "disabled" only after them.
        if (step == u"enabled" || step == u"disabled") {
            table.DisableControls();
        }
        // The new row is filled in before the spy exists, leaving just the Post to be watched. It
        // becomes the fourth record, hence grid row 3.
        if (step == u"post") {
            table.Append();
            table.FieldByName(QStringLiteral("candref")).SetAsInteger(4);
            table.FieldByName(QStringLiteral("candname")).SetAsString(QStringLiteral("Dunn"));
        }
        // Deleting record 3 of 3 leaves no following row to move to, so the table falls back to
        // record 2, grid row 1.
        if (step == u"delete") {
            table.Last();
        }
        // The rows are removed by SQL without going through the table, which finds itself empty at
        // the Refresh below.
        if (step == u"empty") {
            ExecSql(database.Db(), QStringLiteral("DELETE FROM cands"));
        }
        // The preparation may already have marked a row. Clearing both selection and current index
        // means a row found marked later was marked by the step itself.
        grid.clearSelection();
        grid.setCurrentIndex(QModelIndex());

        // Created after the preparation, so signals emitted by it are not counted.
        QSignalSpy marked(gridRow, &TDatasetGridRow::RowMarked);
        if (step == u"post") {
            table.Post();
        } else if (step == u"delete") {
            table.Delete();
        } else if (step == u"enabled") {
            table.Refresh();
            table.EnableControls();
        } else if (step == u"append") {
            table.Append();
        } else {
            table.Refresh();
        }

        // An invalid index has row -1, so the same comparison also covers the cases where no row
        // may be current.
        QCOMPARE(grid.currentIndex().row(), markedRow);
        QCOMPARE(grid.selectionModel()->isRowSelected(markedRow, QModelIndex()), markedRow >= 0);
        if (markedRow >= 0) {
            QCOMPARE(table.RecNo(), markedRow + 1);
        }
        QCOMPARE(!marked.isEmpty(), told);
        if (step == u"disabled") {
            table.EnableControls();
        }
        // The half-added row is given up before the table closes.
        if (step == u"append") {
            table.Cancel();
        }
        table.Close();
    }

    // A column is widened to show its title and the texts in view whole, and never narrowed.
    void fitsAColumnToItsContents()
    {
        TestSupport::TTestDatabase database(TSqlDialectKind::skSQLite);
        SetMainConnectionName(database.Db().connectionName());
        const auto restore =
            qScopeGuard([] { SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection)); });
        ExecSql(database.Db(), QStringLiteral("CREATE TABLE sheets (id INTEGER PRIMARY KEY, description TEXT)"));
        const QString name = QStringLiteral("Objective structured clinical examination, examiners' form B");
        ExecSql(database.Db(), QStringLiteral("INSERT INTO sheets VALUES (1, ?)"), {name});
        TtwTable table;
        table.SetTableName(QStringLiteral("sheets"));
        table.Open();
        TDatasetTableModel model(&table);
        TTwDBGrid grid;
        grid.setModel(&model);
        grid.show();
        // Fitting looks at the texts in view, so the grid must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int column = grid.ColumnOfField(QStringLiteral("description"));
        // 40 pixels is far too narrow for the long description, so the column has to grow. The
        // result must exceed the bare text width, which leaves room for the cell's margins.
        grid.setColumnWidth(column, 40);
        grid.FitColumnToContents(column);
        QVERIFY2(grid.columnWidth(column) > grid.fontMetrics().horizontalAdvance(name),
                 qPrintable(QString::number(grid.columnWidth(column))));
        const int id = grid.ColumnOfField(QStringLiteral("id"));
        // 300 pixels is more than "id" and "1" need; the width must stay exactly as it was.
        grid.setColumnWidth(id, 300);
        grid.FitColumnToContents(id);
        QCOMPARE(grid.columnWidth(id), 300);
        table.Close();
    }
};

VT_QTEST_MAIN(TestDatasetGrid)
#include "TestDatasetGrid.moc"
