/*
 * Checks that WalkPeopleTable visits the rows of a table in order of reference and then puts the
 * table back as it found it: order, filter, position and open state. Each test prepares a small
 * table, walks it with a callback, and compares the table and the recorded window calls
 * afterwards. The walk reports to the main window port and to the interaction, both recorders
 * here. The tests run once per database dialect.
 */
#include <utility>

#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/DatasetRoutines.h"
#include "data/twTable.h"
#include "model/MainWindowPort.h"
#include "reporting/PeopleTableWalk.h"
#include "reporting/ReportInteraction.h"
#include "RecordingReportWindows.h"
#include "tests/support/DialectTest.h"

namespace
{
    class PeopleTableWalk : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            SetMainConnectionName(Db().connectionName());
            ExecSql(Db(),
                    QStringLiteral("CREATE TABLE people (id %1, candref INTEGER, name %2)")
                        .arg(Dialect().IdentityColumnType(), Dialect().TextColumnType()));
            // Stored, by reference and by name, three orders apart.
            const std::pair<int, const char*> people[] = {{2, "Dee"}, {4, "Abe"}, {1, "Cat"}, {3, "Bo"}};
            // Inserted order is Dee, Abe, Cat, Bo; by reference it is Cat, Dee, Bo, Abe; by name
            // Abe, Bo, Cat, Dee. The sequence of names read thus tells which order was used.
            for (const auto& [ref, name] : people) {
                ExecSql(Db(),
                        QStringLiteral("INSERT INTO people (candref, name) VALUES (?, ?)"),
                        {ref, QString::fromLatin1(name)});
            }
            SetMainWindowPort(&FMainWindow);
            FTable.SetDatabaseName(Db().connectionName());
            FTable.SetTableName(QStringLiteral("people"));
            // As the candidates' table does, opening sorts by name.
            FTable.SetBeforeOpen([](TtwDataset& table) { table.SetIndexFieldNames(QStringLiteral("name")); });
        }

        void TearDown() override
        {
            SetMainWindowPort(nullptr);
            // The main connection name is global, so it goes back to Qt's default before the base
            // class tears its part down.
            SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
            TDialectTest::TearDown();
        }

        // Opens the table as a list window would: sorted by name, one row filtered out, positioned on "Bo".
        void OpenAsAWindowWould()
        {
            FTable.SetFilter(QStringLiteral("name<>'Cat'"));
            FTable.SetFiltered(true);
            FTable.Open();
            FTable.SetIndexFieldNames(QStringLiteral("name"));
            // A fatal failure here leaves only this helper; the calling test would carry on.
            ASSERT_TRUE(FTable.Locate(QStringLiteral("name"), QStringLiteral("Bo")));
        }

        // Meant for one walk per test, because the layouts, statuses and progress captions are
        // totals since the fixture was made. The current row has to be checked before First moves
        // away from it.
        void ExpectAsTheWindowLeftIt()
        {
            EXPECT_TRUE(FTable.Active());
            EXPECT_EQ(FTable.IndexFieldNames(), QStringLiteral("name"));
            EXPECT_EQ(FTable.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("Bo"));
            EXPECT_TRUE(FTable.Filtered());
            EXPECT_FALSE(FTable.ControlsDisabled());
            FTable.First();
            EXPECT_EQ(FTable.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("Abe"));
            EXPECT_EQ(FMainWindow.ColumnLayouts, 1);
            EXPECT_EQ(FMainWindow.Statuses,
                      QStringList({QStringLiteral("Building Examiner List Please Wait..."), QString()}));
            EXPECT_EQ(FInteraction.Progress, QStringList({QStringLiteral("Building Examiner List")}));
            // Zero means that the progress shown during the walk has been closed again, also when
            // a row threw.
            EXPECT_EQ(FInteraction.OpenProgress, 0);
        }

        TRecordingMainWindow FMainWindow;
        TRecordingReportWindows FInteraction;
        TtwTable FTable;
    };

    const QString Caption = QStringLiteral("Building Examiner List");
} // namespace

TEST_P(PeopleTableWalk, ReadsTheRowsByReferenceAndLeavesTheTableAsItWas)
{
    OpenAsAWindowWould();
    QStringList names;
    WalkPeopleTable(FTable, Caption, FInteraction, [&](TtwDataset& row) {
        // Controls stay disabled during the callback, so attached views do not follow the walk;
        // the helper checks that they are enabled again.
        EXPECT_TRUE(row.ControlsDisabled());
        names << row.FieldByName(QStringLiteral("name")).AsString();
    });
    // The filter of the window stays; its order, and the one the table sets on opening, do not count.
    EXPECT_EQ(names, QStringList({QStringLiteral("Dee"), QStringLiteral("Bo"), QStringLiteral("Abe")}));
    ExpectAsTheWindowLeftIt();
}

TEST_P(PeopleTableWalk, ARowThatFailsLeavesTheTableAsItWasToo)
{
    OpenAsAWindowWould();
    int rows = 0;
    EXPECT_THROW(WalkPeopleTable(FTable,
                                 Caption,
                                 FInteraction,
                                 [&](TtwDataset&) {
                                     // The second of three filtered rows fails, so the exception
                                     // leaves from the middle of the walk, when order and position
                                     // are both changed.
                                     if (++rows == 2) {
                                         throw EDatabaseError(QStringLiteral("the row could not be read"));
                                     }
                                 }),
                 EDatabaseError);
    ExpectAsTheWindowLeftIt();
}

TEST_P(PeopleTableWalk, AClosedTableIsClosedAgain)
{
    int rows = 0;
    // The table is neither open nor filtered here, so the walk has to open it itself and sees all
    // four rows. No column layout follows for a table that ends up closed.
    WalkPeopleTable(FTable, Caption, FInteraction, [&](TtwDataset&) { ++rows; });
    EXPECT_EQ(rows, 4);
    EXPECT_FALSE(FTable.Active());
    EXPECT_EQ(FMainWindow.ColumnLayouts, 0);
    EXPECT_EQ(FInteraction.OpenProgress, 0);
}

VT_INSTANTIATE_DIALECT_TESTS(PeopleTableWalk);
