#include <QHeaderView>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/DatasetRoutines.h"
#include "data/DatasetTableModel.h"
#include "data/twTable.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"

// The sortable grid over rows of a real SQLite table, through the dataset layer's table model.
class TestDatasetGrid : public QObject
{
    Q_OBJECT

private:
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
        for (const auto& [ref, name] : {std::pair {1, "Baker"}, std::pair {2, "adams"}, std::pair {3, "Cole"}}) {
            ExecSql(database.Db(), QStringLiteral("INSERT INTO cands VALUES (?, ?)"), {ref, QString::fromLatin1(name)});
        }
        {
            TtwTable table;
            table.SetTableName(QStringLiteral("cands"));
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

            emit grid.horizontalHeader()->sectionClicked(nameColumn);
            QCOMPARE(grid.SortState(), QStringLiteral("candname ASC"));
            QCOMPARE(Names(model, nameColumn),
                     QStringList({QStringLiteral("adams"), QStringLiteral("Baker"), QStringLiteral("Cole")}));
            emit grid.horizontalHeader()->sectionClicked(nameColumn);
            QCOMPARE(grid.SortState(), QStringLiteral("candname DESC"));
            QCOMPARE(Names(model, nameColumn),
                     QStringList({QStringLiteral("Cole"), QStringLiteral("Baker"), QStringLiteral("adams")}));

            emit grid.horizontalHeader()->sectionClicked(initialColumn);
            QCOMPARE(grid.SortState(), QStringLiteral("candname DESC"));
            QVERIFY(grid.IsColumnBold(nameColumn));
            table.Close();
        }
        SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    }
};

VT_QTEST_MAIN(TestDatasetGrid)
#include "TestDatasetGrid.moc"
