/*
 * Takes scale lists from edit grids into the exams table and back while the default locale is
 * German, once for each SQL dialect. The frames are bound by pointer to the string lists inside a
 * station detail, so reading a frame rewrites those lists, and SaveToFile then puts them into an
 * appended row. Plain SQL checks the stored text, and a second detail, loaded from the filtered
 * table, feeds a new frame to check the display. The main connection name and the default locale
 * are global, so both are set before the tables and grids are used and put back in cleanup.
 */
#include <memory>

#include <QSqlDatabase>
#include <QTableWidget>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/TwStringGrid.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"
#include "data/twTable.h"
#include "model/OSCEStationDetail.h"
#include "model/ui/fraResponseGroup.h"
#include "model/ui/fraResponseScore.h"
#include "model/ui/fraStationGrades.h"
#include "tests/model/ui/DialogControls.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// Lets addColumn and QFETCH carry the dialect through Qt's metatype system.
Q_DECLARE_METATYPE(TSqlDialectKind)

namespace
{
    // Returns the table already open and owned by the caller; destroying the pointer ends its use.
    // The filter is set before Open, so the table opens with it in force.
    std::unique_ptr<TtwTable> ExamsTable(bool onlyTheExamination)
    {
        auto table = std::make_unique<TtwTable>();
        table->SetTableName(QStringLiteral("exams"));
        if (onlyTheExamination) {
            table->SetFilter(QStringLiteral("examno='1'"));
            table->SetFiltered(true);
        }
        table->Open();
        return table;
    }
} // namespace

// Scales edited through the frames by a user whose decimal separator is the comma: stored with the fixed ".",
// shown with ",", on each dialect.
class TTestScaleRows : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void scalesKeepTheFixedSeparatorInTheRow_data();
    void scalesKeepTheFixedSeparatorInTheRow();
};

void TTestScaleRows::cleanup()
{
    // The test database is a local of the test function and is gone by now, so the global name
    // must not go on pointing to its connection.
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TTestScaleRows::scalesKeepTheFixedSeparatorInTheRow_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
    QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
}

void TTestScaleRows::scalesKeepTheFixedSeparatorInTheRow()
{
    QFETCH(TSqlDialectKind, kind);
    // The skip ends only this data row; the SQLite row still runs.
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server");
    }
    TestSupport::TTestDatabase database(kind);
    SetMainConnectionName(database.Db().connectionName());
    ExecuteSQLResource(database.Db(), QStringLiteral("CREATETABLES"));
    // Must come before the frames are filled, because the scores are turned into display text at
    // that point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Declared before the frames, so the lists they point to are destroyed after them.
    TOSCEStationDetail detail;
    detail.ScoreDetail().fStationText = QStringList {QStringLiteral("Fail"), QStringLiteral("Pass")};
    detail.ScoreDetail().fStationScore = QStringList {QStringLiteral("0"), QStringLiteral("2.5")};
    detail.ScoreDetail().fResponseText = QStringList {QStringLiteral("Half")};
    detail.ScoreDetail().fResponseScore = QStringList {QStringLiteral("0.5")};
    detail.ScoreDetail().fImportanceText = QStringList {QStringLiteral("History")};
    detail.ScoreDetail().fImportanceScore = QStringList {QStringLiteral("1.25")};
    TfraStationGrades grades;
    TfraResponseScore responses;
    TfraResponseGroup groups;
    grades.SetText(&detail.ScoreDetail().fStationText);
    grades.SetScore(&detail.ScoreDetail().fStationScore);
    responses.SetText(&detail.ScoreDetail().fResponseText);
    responses.SetScore(&detail.ScoreDetail().fResponseScore);
    groups.SetText(&detail.ScoreDetail().fImportanceText);
    groups.SetScore(&detail.ScoreDetail().fImportanceScore);
    // Row 1 is the second entry, "2.5"; the "0" in row 0 would not show which separator is used.
    QCOMPARE(CellText(grades.Grid(), 1, 1), QStringLiteral("2,5"));
    QCOMPARE(CellText(groups.Grid(), 0, 1), QStringLiteral("1,25"));

    // The user types with the comma; reading puts the lists back with the fixed separator.
    grades.Grid()->item(1, 1)->setText(QStringLiteral("1,75"));
    responses.Grid()->item(0, 1)->setText(QStringLiteral("0,25"));
    // Called for the side effect on the bound list; the returned pointer is not needed.
    grades.Score();
    responses.Score();
    // The groups were not edited, so this checks that a displayed "1,25" turns back into "1.25" by
    // reading alone.
    groups.Text();
    groups.Score();
    QCOMPARE(detail.ScoreDetail().fStationScore, QStringList({QStringLiteral("0"), QStringLiteral("1.75")}));

    {
        // The inner block destroys this table after Post, before the row is queried and opened
        // again.
        auto table = ExamsTable(false);
        table->Append();
        table->FieldByName(QStringLiteral("examno")).SetAsInteger(1);
        detail.ScoreDetail().SaveToFile(table.get());
        table->Post();
    }
    // The list is stored as one text joined by commas, so "0" and "1.75" become "0,1.75". A
    // decimal comma would give "0,1,75", which reads as three scores.
    QCOMPARE(SqlScalar(database.Db(), QStringLiteral("SELECT stationscore FROM exams WHERE examno = 1")).toString(),
             QStringLiteral("0,1.75"));
    QCOMPARE(SqlScalar(database.Db(), QStringLiteral("SELECT respscore FROM exams WHERE examno = 1")).toString(),
             QStringLiteral("0.25"));
    QCOMPARE(SqlScalar(database.Db(), QStringLiteral("SELECT importancescore FROM exams WHERE examno = 1")).toString(),
             QStringLiteral("1.25"));

    // A new detail holds nothing from the edited one, so what it shows can only come from the row.
    TOSCEStationDetail loaded;
    // The temporary table lives until the end of this statement, long enough for the load.
    loaded.ScoreDetail().LoadFromFile(ExamsTable(true).get());
    TfraStationGrades shown;
    shown.SetText(&loaded.ScoreDetail().fStationText);
    shown.SetScore(&loaded.ScoreDetail().fStationScore);
    QCOMPARE(CellText(shown.Grid(), 0, 0), QStringLiteral("Fail"));
    QCOMPARE(CellText(shown.Grid(), 1, 1), QStringLiteral("1,75"));
}

VT_QTEST_MAIN(TTestScaleRows)
#include "TestScaleRows.moc"
