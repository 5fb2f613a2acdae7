/*
 * Runs the data modules against an examination database, with the SQL dialect as the test
 * parameter. The fixture brings the schema up to date, writes a data-link file and creates four
 * modules; connecting the main one then carries the bank and user modules along, although nothing
 * hands them to it. That works through process-wide state, the main connection name and the
 * connect interaction, which has to be put back after each test. Rows are inserted through the
 * test's own connection and read through the modules' datasets, so expected values come from what
 * was stored. The plain tests at the end need no database and cover the link file and its
 * settings.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/sql/SqlExec.h"
#include "foundation/StandardFolders.h"
#include "foundation/UdlFile.h"
#include "data/ConnectInteraction.h"
#include "data/ConnectionString.h"
#include "data/DataLinkSettings.h"
#include "data/DatasetRoutines.h"
#include "data/ExtraFieldSource.h"
#include "data/SqlUtilities.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmBNData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "data/twTable.h"
#include "model/ModelDefs.h"
#include "tests/support/DialectTest.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Answers the connection's questions from a list and counts them.
    class TScriptedConnect final : public IConnectInteraction
    {
    public:
        // Fixed at no; what varies between tests is the list of answers.
        bool EditRequested() override
        {
            return false;
        }

        // Leaves the link file as it is, so a link that failed before the edit fails again after
        // it.
        void EditDataLink(const QString&) override
        {
            ++Edits;
        }

        // Answers are taken from the front, so a test lists them in the order the questions come.
        // Once the list is empty the answer is caEnd: takeFirst() must not be called on an empty
        // list, and one question too many shows up in the count.
        TConnectAnswer AskConnectFailed(const QString&) override
        {
            // Counted before the answer is picked, so questions beyond the end of the list count
            // too.
            ++Questions;
            return Answers.isEmpty() ? caEnd : Answers.takeFirst();
        }

        // Set by the test before each connection attempt and used up by it.
        QList<TConnectAnswer> Answers;
        // Not reset between attempts: a test that connects twice sees the running total.
        int Questions = 0;
        int Edits = 0;
    };
} // namespace

// The examination database with the program's schema, its data-link file, and the data modules connected to it.
class TDataModulesTest : public TestSupport::TDialectTest
{
protected:
    // The schema has to be in place before a module connects, since the connection checks it.
    // Nothing is connected here; a test can still spoil the link file or the data first and then
    // call Connect itself.
    void SetUpDatabase() override
    {
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent));
        FDataLink = QDir(Database().TempPath()).filePath(QStringLiteral("exam.udl"));
        TestSupport::WriteDataLink(FDataLink, Database().Params());
        // The bank and user modules exist before the main module connects, because its Connect
        // binds them. TearDown releases all four in the reverse order.
        FBank = std::make_unique<TdmBNADOData>();
        FUser = std::make_unique<TdmUser>();
        FMain = std::make_unique<TdmOSCEADOData>();
        FData = std::make_unique<TdmOSCEData>();
        // Sets the name only. Connect reads the file, so a test may rewrite or delete it up to
        // then.
        FMain->SetDataLinkFileName(FDataLink);
    }

    // The modules go first, in reverse order of creation, so that none still uses a connection
    // when the base class clears up the database.
    void TearDown() override
    {
        // A scripted interaction is a local of the test body and is already destroyed here, so the
        // global pointer to it must be dropped before anything could ask a question.
        SetConnectInteraction(nullptr);
        FData.reset();
        FMain.reset();
        FUser.reset();
        FBank.reset();
        // The name outlives the fixture; left as it was, the next test would start with the main
        // connection of this one.
        SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
        TDialectTest::TearDown();
    }

    // Connect does not bind FData here, so it is given the connection by name afterwards. A failed
    // assertion leaves only this helper, not the test that called it.
    void ConnectAll()
    {
        ASSERT_TRUE(FMain->Connect());
        FData->SetConnection(TdmOSCEADOData::dbOSCEMain());
    }

    // Writes through the test's own connection, not through the one the modules read from. A
    // dataset that is already open therefore has to be refreshed or reopened to show the new row.
    void Exec(const QString& sql, const QVariantList& values = {})
    {
        ExecSql(Db(), sql, values);
    }

    // Adds the exams row alone, without candidates or stations; number 1 becomes "Exam 1".
    void AddExam(int examNo)
    {
        Exec(QStringLiteral("INSERT INTO exams (examno, examname) VALUES (?, ?)"),
             {examNo, QStringLiteral("Exam %1").arg(examNo)});
    }

    // Declared first, so it is destroyed after the modules below.
    TestSupport::TTempHome FHome;
    // Full path of the link file in the test database's temporary folder; the tests about failed
    // connections overwrite or remove it.
    QString FDataLink;
    std::unique_ptr<TdmBNADOData> FBank;
    std::unique_ptr<TdmUser> FUser;
    std::unique_ptr<TdmOSCEADOData> FMain;
    std::unique_ptr<TdmOSCEData> FData;
};

// Only FMain and FData are told to connect. That FBank and FUser follow, both on opening and on
// closing, is the point of the test.
TEST_P(TDataModulesTest, ConnectBindsBankConnectionAndUserModuleToTheExaminationDatabase)
{
    ConnectAll();
    EXPECT_TRUE(FMain->Connected());
    EXPECT_TRUE(FBank->Connected());
    // The fixture had already created the schema, so the database does not count as new.
    EXPECT_FALSE(FBank->NewDatabase());
    EXPECT_EQ(FUser->Connection(), TdmOSCEADOData::dbOSCEMain());
    EXPECT_TRUE(FUser->Active());
    EXPECT_EQ(MainConnectionName(), TdmOSCEADOData::dbOSCEMain());
    EXPECT_TRUE(FBank->dsADOUser().Active());

    // Closing the main module alone has to take the other two down with it.
    FMain->CloseDatabase();
    EXPECT_FALSE(FMain->Connected());
    EXPECT_FALSE(FBank->Connected());
    EXPECT_FALSE(FUser->Active());
}

// The two databases differ in one user, 'examonly', who exists in the examination database alone.
// Finding or missing that row tells which database a dataset really reads, whatever its connection
// name says.
TEST_P(TDataModulesTest, UserModuleStaysOnTheExaminationDatabaseWhileTheBankConnectionMoves)
{
    ConnectAll();
    TestSupport::TTestDatabase bankDatabase(Kind());
    ASSERT_TRUE(UpgradeDatabaseIfNeeded(bankDatabase.Db(), ufSilent));
    Exec(QStringLiteral("INSERT INTO admin (username, level, description) VALUES ('examonly', 2, 'Exam only')"));
    const QString bankLink = QDir(Database().TempPath()).filePath(QStringLiteral("bank.udl"));
    TestSupport::WriteDataLink(bankLink, bankDatabase.Params());

    FBank->SetDatabase(DataLinkConnection(bankLink), QString(), QString());

    EXPECT_EQ(FUser->Connection(), TdmOSCEADOData::dbOSCEMain());
    // The dataset was opened before 'examonly' was inserted. Switching it off and on reads the
    // rows again over whichever connection the module has now.
    FUser->SetActive(false);
    FUser->SetActive(true);
    EXPECT_TRUE(FUser->dsADOUser().Locate(QStringLiteral("username"), QStringLiteral("examonly")));
    EXPECT_FALSE(FBank->dsADOUser().Locate(QStringLiteral("username"), QStringLiteral("examonly")));
    // bankDatabase is a local and goes away at the end of the test, before TearDown, so the module
    // must let go of it here.
    FBank->CloseDatabase();
}

TEST_P(TDataModulesTest, RefusedDatabaseRaisesErrorConnectingToDatabase)
{
    ConnectAll();
    TestSupport::TTestDatabase other(Kind());
    ASSERT_TRUE(UpgradeDatabaseIfNeeded(other.Db(), ufSilent));
    // A database in which another product is registered is refused.
    ExecSql(other.Db(), QStringLiteral("INSERT INTO version (module, version) VALUES ('OtherProduct', 1)"));
    const QString link = QDir(Database().TempPath()).filePath(QStringLiteral("other.udl"));
    TestSupport::WriteDataLink(link, other.Params());
    // Written out instead of EXPECT_THROW because the message text is checked as well; ADD_FAILURE
    // reports the case where nothing is thrown.
    try {
        FBank->SetDatabase(DataLinkConnection(link), QString(), QString());
        ADD_FAILURE() << "the database was accepted";
    } catch (const EDatabaseError& error) {
        EXPECT_STREQ(error.what(), "Error connecting to database.");
    }
    // The bank module was connected by ConnectAll. After the refusal it is closed; it does not
    // fall back to the examination database.
    EXPECT_FALSE(FBank->Connected());
}

// Follows the bank module through its two states: sharing the main connection while it serves the
// examination database, and owning a connection while it serves a bank. Each step checks the
// connection name, the dataset's connection and the database behind them.
TEST_P(TDataModulesTest, BankModuleServesTheExaminationDatabaseThroughTheMainConnection)
{
    ConnectAll();
    // No second connection reads the same database's schema again.
    EXPECT_EQ(FBank->ConnectionName(), TdmOSCEADOData::dbOSCEMain());
    // While the connection is shared, the module's own name must not even be registered with Qt.
    EXPECT_FALSE(QSqlDatabase::contains(TdmBNADOData::dbADOMain()));
    EXPECT_EQ(FBank->dsADOUser().DatabaseName(), TdmOSCEADOData::dbOSCEMain());
    QSqlDatabase examDatabase = Db();
    EXPECT_EQ(FBank->DatabaseName(), GetCurrentDatabase(examDatabase));

    // Pointed at a bank, the module has a connection of its own.
    TestSupport::TTestDatabase bankDatabase(Kind());
    ASSERT_TRUE(UpgradeDatabaseIfNeeded(bankDatabase.Db(), ufSilent));
    const QString bankLink = QDir(Database().TempPath()).filePath(QStringLiteral("bank.udl"));
    TestSupport::WriteDataLink(bankLink, bankDatabase.Params());
    FBank->SetDatabase(DataLinkConnection(bankLink), QString(), QString());
    EXPECT_EQ(FBank->ConnectionName(), TdmBNADOData::dbADOMain());
    EXPECT_TRUE(FBank->dsADOUser().Active());
    EXPECT_EQ(FBank->dsADOUser().DatabaseName(), TdmBNADOData::dbADOMain());
    // Kept for the comparison after the reconnect below.
    const QString bankName = GetCurrentDatabase(bankDatabase.Db());

    // The program connects again while the bank command's window is open: the module is on its bank database
    // again, not moved under the command onto the examination database.
    ASSERT_TRUE(FMain->Connect());
    EXPECT_EQ(FBank->ConnectionName(), TdmBNADOData::dbADOMain());
    // The name alone would not be enough: the same connection name could have been reopened on the
    // examination database.
    EXPECT_EQ(FBank->DatabaseName(), bankName);
    ASSERT_TRUE(FBank->dsADOUser().Active());
    EXPECT_EQ(FBank->dsADOUser().DatabaseName(), TdmBNADOData::dbADOMain());

    // The command done, the module serves the examination database through the main connection again, its own
    // connection closed; a later reconnect keeps it there.
    ServeBankSideFromMainConnection();
    EXPECT_EQ(FBank->ConnectionName(), TdmOSCEADOData::dbOSCEMain());
    EXPECT_FALSE(QSqlDatabase::contains(TdmBNADOData::dbADOMain()));
    EXPECT_EQ(FBank->DatabaseName(), GetCurrentDatabase(examDatabase));
    EXPECT_TRUE(FBank->dsADOUser().Active());
    ASSERT_TRUE(FMain->Connect());
    EXPECT_EQ(FBank->ConnectionName(), TdmOSCEADOData::dbOSCEMain());
    EXPECT_FALSE(QSqlDatabase::contains(TdmBNADOData::dbADOMain()));

    // Closed, it leaves the main connection open.
    FBank->CloseDatabase();
    // Connected() tells the module's own state: it is false here although the shared connection is
    // still open.
    EXPECT_FALSE(FBank->Connected());
    EXPECT_FALSE(FBank->dsADOUser().Active());
    EXPECT_TRUE(FMain->Connected());
    EXPECT_TRUE(FUser->Active());
}

// When a connection is removed while queries still use it, Qt does not fail but logs a warning
// that it is "still in use". The test therefore collects Qt's messages during the reconnect and
// looks for that text.
TEST_P(TDataModulesTest, ConnectingAgainLetsTheBankDatasetsGoBeforeTheMainConnection)
{
    ConnectAll();
    ASSERT_TRUE(FBank->dsADOUser().Active());
    const QString lostTable = QStringLiteral("still in use");
    // Qt takes a plain function pointer as handler, so the lambda cannot capture and needs a
    // static list. The list survives from one dialect's run to the next, hence the clear().
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    // The result is only stored here, and asserted after the old handler is back; an assertion in
    // between could leave the test with the collecting handler still installed.
    const bool connected = FMain->Connect();
    qInstallMessageHandler(previous);
    ASSERT_TRUE(connected);
    EXPECT_TRUE(warnings.filter(lostTable).isEmpty()) << warnings.join(u'\n').toStdString();
    // The datasets reopen on the new connection and read from it.
    TtwTable& users = FBank->dsADOUser();
    ASSERT_TRUE(users.Active());
    // Added after the dataset was reopened, so the row can only be found if Refresh() really reads
    // over the new connection.
    Exec(QStringLiteral("INSERT INTO admin (username, level, description) VALUES ('later', 2, 'Added')"));
    users.Refresh();
    EXPECT_TRUE(users.Locate(QStringLiteral("username"), QStringLiteral("later")));
}

// The link itself is good here; it is the contents of the database that get it refused. The
// outcome is the same as for a failed connection: a question, and after caEnd an exception.
TEST_P(TDataModulesTest, RefusedExaminationDatabaseIsAskedAboutAndLeavesNoConnection)
{
    // A database in which another product is registered is refused by the schema check on the main connection.
    Exec(QStringLiteral("INSERT INTO version (module, version) VALUES ('OtherProduct', 1)"));
    TScriptedConnect interaction;
    SetConnectInteraction(&interaction);
    interaction.Answers = {IConnectInteraction::caEnd};
    EXPECT_THROW(FMain->Connect(), EConnectionAbandoned);
    EXPECT_EQ(interaction.Questions, 1);
    EXPECT_FALSE(FMain->Connected());
    EXPECT_FALSE(FBank->Connected());
    // Neither connection name may stay registered after the refusal.
    EXPECT_FALSE(QSqlDatabase::contains(TdmBNADOData::dbADOMain()));
    EXPECT_FALSE(QSqlDatabase::contains(TdmOSCEADOData::dbOSCEMain()));
}

// Three answers, three outcomes: caUpgrade makes Connect return false, caConfigure opens the
// editor and tries again, caEnd throws.
TEST_P(TDataModulesTest, FailedConnectionAsksAndEndsOrReportsUpgrade)
{
    // The file now names a provider and nothing else, no server and no database, so each attempt
    // fails.
    TUdlFile broken;
    broken.SetProviderName(QStringLiteral("SQLOLEDB.1"));
    broken.SaveToFile(FDataLink);
    TScriptedConnect interaction;
    SetConnectInteraction(&interaction);

    interaction.Answers = {IConnectInteraction::caUpgrade};
    EXPECT_FALSE(FMain->Connect());
    EXPECT_EQ(interaction.Questions, 1);

    // The first failure is answered with caConfigure. The scripted edit changes nothing, so the
    // second attempt fails too and takes caEnd.
    interaction.Answers = {IConnectInteraction::caConfigure, IConnectInteraction::caEnd};
    EXPECT_THROW(FMain->Connect(), EConnectionAbandoned);
    // A running total: one question from the upgrade attempt and two from this one.
    EXPECT_EQ(interaction.Questions, 3);
    EXPECT_EQ(interaction.Edits, 1);
    EXPECT_FALSE(FMain->Connected());
    // Whoever started the program must be able to tell this ending from a normal one, for which
    // the exit code is 0.
    EXPECT_NE(EConnectionAbandoned::ExitCode, 0);
}

// No interaction is installed, so there is nobody to ask; Connect must throw rather than wait or
// return false.
TEST_P(TDataModulesTest, FailedConnectionWithoutWindowsEndsTheProgram)
{
    QFile::remove(FDataLink);
    EXPECT_THROW(FMain->Connect(), EConnectionAbandoned);
}

// ExamRecords returns flags combined with OR, and the comparison is exact, so a flag too many
// fails as well as one missing. Examination 7 has a candidate and a response, examination 8 only
// an examiner.
TEST_P(TDataModulesTest, ExamRecordsTellWhichTablesHoldRows)
{
    ConnectAll();
    Exec(QStringLiteral("INSERT INTO cands (examno, candref, candname) VALUES (7, 3, 'Ann')"));
    Exec(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, itemnumber, scanned) "
                        "VALUES (7, 3, 1, 0, 0, 1)"));
    Exec(QStringLiteral("INSERT INTO examiners (examno, candref, candname) VALUES (8, 1, 'Dr Who')"));

    const struct
    {
        // 0 stands for all examinations: {0, 0} finds the rows of 7 and 8 together and gives all
        // three flags.
        int ExamNo;
        // 0 leaves the candidate open. With a number only that candidate's rows count, so {7, 3}
        // gives two flags and {7, 4} none.
        int CandRef;
        int Expected;
    } rows[] = {{0, 0, TdmOSCEData::HasCands | TdmOSCEData::HasCandResps | TdmOSCEData::HasExaminers},
                {7, 0, TdmOSCEData::HasCands | TdmOSCEData::HasCandResps},
                {7, 3, TdmOSCEData::HasCands | TdmOSCEData::HasCandResps},
                {7, 4, 0},
                {8, 0, TdmOSCEData::HasExaminers},
                {9, 0, 0}};

    for (const auto& row : rows) {
        EXPECT_EQ(FData->ExamRecords(row.ExamNo, row.CandRef), row.Expected)
            << "examination " << row.ExamNo << ", candidate " << row.CandRef;
    }
}

// Examination 1 gets data for every calculated column. Examination 2 stays empty, to show what the
// columns hold when there is nothing to count.
TEST_P(TDataModulesTest, ExamListCountsAndPercentComplete)
{
    ConnectAll();
    AddExam(1);
    AddExam(2);
    for (int candRef : {1, 2}) {
        Exec(QStringLiteral("INSERT INTO cands (examno, candref, candname) VALUES (1, ?, ?)"),
             {candRef, QStringLiteral("Cand %1").arg(candRef)});
    }
    // Two stations with items; station 1 has items in two languages.
    Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, language) VALUES (1, 1, 0)"));
    Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, language) VALUES (1, 2, 0)"));
    Exec(QStringLiteral("INSERT INTO osceit (examno, qnnumber, language, itemnumber) VALUES (1, 1, 0, 0)"));
    Exec(QStringLiteral("INSERT INTO osceit (examno, qnnumber, language, itemnumber) VALUES (1, 1, 1, 0)"));
    Exec(QStringLiteral("INSERT INTO osceit (examno, qnnumber, language, itemnumber) VALUES (1, 2, 0, 1)"));
    // Languages below 1 count as 1, so there are two station-language pairs; two candidates make four expected
    // sheet sets, of which three are present (sheet type 0 counts as 1).
    const int sets[][3] = {{1, 1, 0}, {1, 2, 1}, {2, 1, 1}};
    // Each set is candidate, station, sheet type. Present are candidate 1 at stations 1 and 2 and
    // candidate 2 at station 1; candidate 2 at station 2 is missing, so 3 of 4 gives 75 percent.
    for (const auto& set : sets) {
        Exec(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, itemnumber, scanned) "
                            "VALUES (1, ?, ?, ?, 0, 1)"),
             {set[0], set[1], set[2]});
    }
    Exec(QStringLiteral("INSERT INTO examiners (examno, candref, candname) VALUES (1, 1, 'Dr Who')"));

    TtwTable& exams = FData->dsExam();
    exams.Open();
    ASSERT_TRUE(exams.Locate(QStringLiteral("examno"), 1));
    EXPECT_EQ(exams.FieldByName(QStringLiteral("stncount")).Value().toInt(), 2);
    EXPECT_EQ(exams.FieldByName(QStringLiteral("candcount")).Value().toInt(), 2);
    EXPECT_EQ(exams.FieldByName(QStringLiteral("examinercount")).Value().toInt(), 1);
    EXPECT_DOUBLE_EQ(exams.FieldByName(QStringLiteral("complete")).Value().toDouble(), 75.0);
    ASSERT_TRUE(exams.Locate(QStringLiteral("examno"), 2));
    EXPECT_EQ(exams.FieldByName(QStringLiteral("candcount")).Value().toInt(), 0);
    // Without candidates no sheets are expected, and a percentage of nothing is null, not 0.
    EXPECT_TRUE(exams.FieldByName(QStringLiteral("complete")).Value().isNull());
}

// The two stations are opposites in every flag. Station 1 also has its flags in lower case, which
// the linked column accepts and the double column does not.
TEST_P(TDataModulesTest, StationListFlagsAndModifiedColumn)
{
    ConnectAll();
    // A station's stnstyle is a position in this list counted from 0, so 1 reads "Header" and 2
    // reads "Prep".
    FMain->SetStationStyleNames({QStringLiteral("None"), QStringLiteral("Header"), QStringLiteral("Prep")});
    Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, language, stnstyle, linkedstn, doublestn) "
                        "VALUES (4, 1, 0, 1, 'y', 'y')"));
    Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, language, stnstyle, linkedstn, doublestn) "
                        "VALUES (4, 2, 0, 2, 'N', 'Y')"));
    Exec(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, language, itemnumber, firstresp, lastresp) "
                        "VALUES (4, 1, 0, 0, 1, 2)"));
    Exec(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, language, itemnumber, firstresp, lastresp) "
                        "VALUES (4, 2, 0, 0, 1, NULL)"));
    // The station table shows the rows of this one examination.
    FData->SetExamNo(4);
    TtwExamTable& stations = FData->dsStation();
    stations.Open();
    ASSERT_EQ(stations.RecordCount(), 2);
    ASSERT_TRUE(stations.Locate(QStringLiteral("qnnumber"), 1));
    EXPECT_EQ(stations.FieldByName(QStringLiteral("stylename")).Value().toString(), QStringLiteral("Header"));
    EXPECT_EQ(stations.FieldByName(QStringLiteral("linked")).Value().toString(), QStringLiteral("Yes"));
    // Only an exact "Y" makes a double station.
    EXPECT_EQ(stations.FieldByName(QStringLiteral("double")).Value().toString(), QStringLiteral("No"));
    // Its only response has both numbers, 1 and 2.
    EXPECT_EQ(stations.FieldByName(QStringLiteral("modified")).Value().toString(), QStringLiteral("No"));
    ASSERT_TRUE(stations.Locate(QStringLiteral("qnnumber"), 2));
    EXPECT_EQ(stations.FieldByName(QStringLiteral("stylename")).Value().toString(), QStringLiteral("Prep"));
    EXPECT_EQ(stations.FieldByName(QStringLiteral("linked")).Value().toString(), QStringLiteral("No"));
    EXPECT_EQ(stations.FieldByName(QStringLiteral("double")).Value().toString(), QStringLiteral("Yes"));
    // firstresp is 1 but lastresp is NULL; one missing number is enough.
    EXPECT_EQ(stations.FieldByName(QStringLiteral("modified")).Value().toString(), QStringLiteral("Yes"));
}

// What the sheet layout leaves behind: every response of an item gets its response numbers, a grade keeps the
// numbers it is pinned to, and a station's own specials never get any. A printed station with specials must read
// as not modified; a station with a response the layout has not numbered must still read as modified.
TEST_P(TDataModulesTest, ModifiedColumnLeavesOutTheSpecialsTheLayoutNeverNumbers)
{
    // One osceresp row as the layout would leave it.
    struct TLayoutRow
    {
        // -1 marks a row that belongs to the station itself; from 0 on it is the number of an
        // item.
        int ItemNumber;
        TResponseType Kind;
        QVariant FirstResp;
        QVariant LastResp;
    };

    // A QVariant without a value is stored as NULL.
    const QVariant none;

    // A number of 0 counts as missing just as NULL does: an item response with 1 and 0 reads
    // "Yes". Station specials are left out either way, with 0 or with NULL. The exception hangs on
    // the item number and not on the kind alone, as the last case shows: a special response of
    // item 0 without numbers still reads "Yes".
    const struct
    {
        // Printed when a check fails, since the station number alone says little.
        const char* Case;
        QList<TLayoutRow> Rows;
        const char* Modified;
    } cases[] = {
        {"printed, with a special", {{0, rtNormal, 1, 2}, {-1, rtSpecial, none, none}}, "No"},
        {"printed, with a special and a grade",
         {{0, rtNormal, 3, 3}, {-1, rtSpecial, 0, 0}, {-1, rtGrade, 5, 5}},
         "No"},
        {"only specials", {{-1, rtSpecial, none, none}, {-1, rtSpecial, none, none}}, "No"},
        {"unprinted item beside a special",
         {{0, rtNormal, 1, 2}, {1, rtNormal, none, none}, {-1, rtSpecial, none, none}},
         "Yes"},
        {"item response without its last number", {{0, rtNormal, 1, 0}, {-1, rtSpecial, none, none}}, "Yes"},
        {"grade without its number", {{0, rtNormal, 1, 1}, {-1, rtGrade, none, none}}, "Yes"},
        {"item response of the special kind unnumbered", {{0, rtSpecial, none, none}}, "Yes"},
    };

    ConnectAll();
    // Case n becomes station n. Both loops count from 1 in the same order, so the expected text
    // meets the station that was made for it.
    int station = 0;
    for (const auto& c : cases) {
        ++station;
        Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, language, stnstyle) VALUES (6, ?, 0, 0)"), {station});
        // Starts again for each station and keeps apart rows that share item number -1, such as
        // two specials.
        int responseNo = 0;
        for (const TLayoutRow& row : c.Rows) {
            Exec(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, language, itemnumber, responseno, kind, "
                                "pageno, firstresp, lastresp) VALUES (6, ?, 0, ?, ?, ?, 1, ?, ?)"),
                 {station, row.ItemNumber, ++responseNo, static_cast<int>(row.Kind), row.FirstResp, row.LastResp});
        }
    }
    FData->SetExamNo(6);
    TtwExamTable& stations = FData->dsStation();
    stations.Open();
    station = 0;
    for (const auto& c : cases) {
        ++station;
        // Must stop the test: after a failed Locate the checks would read some other station's
        // row.
        ASSERT_TRUE(stations.Locate(QStringLiteral("qnnumber"), station)) << c.Case;
        EXPECT_EQ(stations.FieldByName(QStringLiteral("modified")).Value().toString(), QString::fromLatin1(c.Modified))
            << c.Case;
    }
}

TEST_P(TDataModulesTest, CandidatesShowTheExtraFieldsOfTheClientDefinition)
{
    // Extra fields kept as "name=value" pairs separated by "|" for this test.
    class TPairs final : public IExtraFieldSource
    {
    public:
        // The flag makes Grade a numeric column, so "12" reads as 12 and "n/a" as null; Site keeps
        // its text.
        QList<TColumn> Columns() const override
        {
            return {{QStringLiteral("Grade"), true}, {QStringLiteral("Site"), false}};
        }

        // Returns one value for each entry of Columns(), in the same order, and an empty one where
        // the text has no such pair.
        QStringList Values(const QString& extraFields) const override
        {
            QStringList values {QString(), QString()};
            for (const QString& pair : extraFields.split(QLatin1Char('|'))) {
                // Whatever does not start with "Grade=" goes to the Site slot. An empty text
                // splits into one empty piece, which leaves that slot empty.
                const int index = pair.startsWith(QStringLiteral("Grade=")) ? 0 : 1;
                // Takes everything after the first "=", so "Grade=12" gives "12".
                values[index] = pair.section(QLatin1Char('='), 1);
            }
            return values;
        }
    };

    ConnectAll();
    // The module is given this object's address, so the source is declared first and destroyed
    // after it.
    TPairs source;
    TdmOSCECandData cand;
    cand.SetExtraFieldSource(&source);
    cand.SetConnection(TdmOSCEADOData::dbOSCEMain());
    cand.SetExamNo(3);
    Exec(QStringLiteral("INSERT INTO cands (examno, candref, candname, extrafields) VALUES (3, 1, 'Bob', ?)"),
         {QStringLiteral("Grade=12|Site=North")});
    Exec(QStringLiteral("INSERT INTO cands (examno, candref, candname, extrafields) VALUES (3, 2, 'Ann', ?)"),
         {QStringLiteral("Grade=n/a|Site=South")});
    Exec(QStringLiteral("INSERT INTO examiners (examno, candref, candname, extrafields) VALUES (3, 1, 'Dr Who', '')"));

    TtwExamTable& cands = cand.dsCand();
    cands.Open();
    cands.First();
    // Ann was inserted second and has candref 2, yet comes first: here the rows follow the name.
    EXPECT_EQ(cands.FieldByName(QStringLiteral("candname")).Value().toString(), QStringLiteral("Ann"));
    EXPECT_TRUE(cands.FieldByName(QStringLiteral("Grade")).Value().isNull());
    EXPECT_EQ(cands.FieldByName(QStringLiteral("Site")).Value().toString(), QStringLiteral("South"));
    cands.Next();
    EXPECT_EQ(cands.FieldByName(QStringLiteral("Grade")).Value().toInt(), 12);
    EXPECT_EQ(cands.FieldByName(QStringLiteral("Site")).Value().toString(), QStringLiteral("North"));

    TtwExamTable& examiners = cand.dsExaminer();
    examiners.Open();
    EXPECT_EQ(examiners.RecordCount(), 1);
    // The extra columns belong to the candidates; the examiners' table stays without them although
    // it comes from the same module and source.
    EXPECT_FALSE(examiners.HasField(QStringLiteral("Grade")));
}

VT_INSTANTIATE_DIALECT_TESTS(TDataModulesTest);

TEST(DataLinkFile, NameWithoutFolderIsPlacedInTheCommonDataFolder)
{
    TestSupport::TTempHome home;
    TdmOSCEADOData module;
    // A bare name, so the folder has to come from the module.
    module.SetDataLinkFileName(QStringLiteral("exam.udl"));
    EXPECT_EQ(QDir::cleanPath(module.DataLinkFileName()),
              QDir::cleanPath(GetCommonAppDataDir(true) + QStringLiteral("/exam.udl")));
    EXPECT_EQ(module.Connection(), QStringLiteral("File Name=") + module.DataLinkFileName());

    // The folder "elsewhere" is never created: a name that has a folder is kept as given, whether
    // or not the path exists.
    const QString withFolder = QDir(home.Path()).filePath(QStringLiteral("elsewhere/exam.udl"));
    module.SetDataLinkFileName(withFolder);
    EXPECT_EQ(module.DataLinkFileName(), withFolder);
}

TEST(DataLinkFile, ServerAndDatabaseNamesAreReadFromTheFileEachTime)
{
    TestSupport::TTempHome home;
    const QString fileName = QDir(home.Path()).filePath(QStringLiteral("exam.udl"));
    WriteUdlFile(fileName,
                 QStringLiteral("Provider=PostgreSQL;Data Source=db.example.org:5433;Initial Catalog=osce;"
                                "User ID=staff"));
    TdmOSCEADOData module;
    module.SetDataLinkFileName(fileName);
    // The data source is returned whole, with the port.
    EXPECT_EQ(module.ServerName(), QStringLiteral("db.example.org:5433"));
    EXPECT_EQ(module.DatabaseName(), QStringLiteral("osce"));

    // The name is not set again. The new values can only appear if each call reads the file anew.
    WriteUdlFile(fileName, QStringLiteral("Provider=SQLite;Data Source=/data/exams.db"));
    EXPECT_EQ(module.ServerName(), QStringLiteral("/data/exams.db"));
    // This link has no Initial Catalog, which gives an empty name and not an error.
    EXPECT_EQ(module.DatabaseName(), QString());

    QFile::remove(fileName);
    // A missing file does raise an error, so it cannot be mistaken for a link without a server.
    EXPECT_THROW(module.ServerName(), ETwError);
}

TEST(DataLinkSettings, SavesWhatTheDialogShowsAndNeverAPassword)
{
    TestSupport::TTempHome home;
    const QString fileName = QDir(home.Path()).filePath(QStringLiteral("exam.udl"));
    // The earlier file holds a password, to show that saving does not carry over keys the settings
    // do not have.
    WriteUdlFile(fileName, QStringLiteral("Provider=SQLite;Data Source=/old.db;Password=secret"));

    TDataLinkSettings settings;
    settings.Kind = TSqlDialectKind::skPostgreSQL;
    settings.Host = QStringLiteral("db.example.org");
    settings.Port = 5433;
    settings.Database = QStringLiteral("osce");
    settings.User = QStringLiteral("staff");
    // An empty text means nothing is missing.
    EXPECT_EQ(settings.Check(), QString());
    settings.Save(fileName);

    const TDataLinkSettings read = TDataLinkSettings::Load(fileName);
    EXPECT_EQ(read.Kind, TSqlDialectKind::skPostgreSQL);
    EXPECT_EQ(read.Host, QStringLiteral("db.example.org"));
    EXPECT_EQ(read.Port, 5433);
    EXPECT_EQ(read.Database, QStringLiteral("osce"));
    EXPECT_EQ(read.User, QStringLiteral("staff"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The link file is UTF-16, two bytes to a code unit. Searching the raw bytes for "secret"
    // would miss it, so the text is converted first.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    // Not even an empty Password key may remain, in whatever case it is written.
    EXPECT_FALSE(text.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
    const TSqlConnectionParams params = ConnectionParamsOf(QStringLiteral("File Name=") + fileName);
    // Settings keep host and port apart; the connection parameters join them with a colon.
    EXPECT_EQ(params.DataSource, QStringLiteral("db.example.org:5433"));
}

// A semicolon separates the keys of a connection string. Unprotected, the path would be cut off at
// "/srv/exams", so it is read back both through Load and through the connection parameters.
TEST(DataLinkSettings, AFileNameWithASemicolonOpensThatFileAgain)
{
    TestSupport::TTempHome home;
    const QString fileName = QDir(home.Path()).filePath(QStringLiteral("exam.udl"));
    TDataLinkSettings settings;
    settings.FileName = QStringLiteral("/srv/exams;2026/finals.db");
    settings.Save(fileName);
    EXPECT_EQ(TDataLinkSettings::Load(fileName).FileName, settings.FileName);
    EXPECT_EQ(ConnectionParamsOf(QStringLiteral("File Name=") + fileName).DataSource, settings.FileName);
}

// Check reports one thing at a time, the first that is missing. Default settings ask for a
// database file; PostgreSQL settings ask for the server before the database.
TEST(DataLinkSettings, CheckNamesWhatIsMissing)
{
    TDataLinkSettings sqlite;
    EXPECT_EQ(sqlite.Check(), QStringLiteral("Please choose the database file."));
    TDataLinkSettings postgres;
    postgres.Kind = TSqlDialectKind::skPostgreSQL;
    EXPECT_EQ(postgres.Check(), QStringLiteral("Please enter the server."));
    postgres.Host = QStringLiteral("localhost");
    EXPECT_EQ(postgres.Check(), QStringLiteral("Please enter the database."));
}
