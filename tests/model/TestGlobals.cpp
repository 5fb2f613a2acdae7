/*
 * Checks the TGlobals session object: its static conversions, the machine-wide ini file, the
 * connection at startup, and the settings, topics and definition lists it serves once connected.
 * The first tests build their own TGlobals in a temporary home and need no working database, while
 * the TGlobalsTest cases use the fixture's objects. Those usually plant rows or settings first and
 * then call ConnectAtStartup, because connecting is what reads them. Settings are addressed by a
 * root (product name, user name or "exam" with a number), a section and a name, so a test can
 * compare the session's getters with the stored text directly.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"
#include "foundation/UdlFile.h"
#include "data/ConnectInteraction.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twTable.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/SessionInteraction.h"
#include "model/SheetDefs.h"
#include "model/TopicList.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/support/DialectTest.h"
#include "tests/support/ReadCut.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    const QString Config = QStringLiteral("Config");
    const QString Exams = QStringLiteral("Exams");
} // namespace

// The stored number is compared for equality with 931, so 0, the neighbour 930 and -931 all leave
// log-on required. Writing is narrower than reading: a stored 0 reads as on, but on is written as
// 410.
TEST(GlobalsLogonKey, OnlyNineThirtyOneSwitchesTheLogOnOff)
{
    const struct
    {
        int Stored;
        bool Logon;
    } rows[] = {{0, true}, {410, true}, {931, false}, {930, true}, {-931, true}};

    for (const auto& row : rows) {
        EXPECT_EQ(TGlobals::LogonFromKey(row.Stored), row.Logon) << row.Stored;
    }
    EXPECT_EQ(TGlobals::LogonKeyValue(true), 410);
    EXPECT_EQ(TGlobals::LogonKeyValue(false), 931);
}

TEST(GlobalsDateFormat, MonthFirstAndDayFirstLocales)
{
    // Order and separator come from the locale, while in these three cases day and month have two
    // letters and the year four.
    EXPECT_EQ(TGlobals::DateFormatOf(QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(TGlobals::DateFormatOf(QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(TGlobals::DateFormatOf(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("dd.mm.yyyy"));
}

TEST(GlobalsMachineConfig, DatabaseFoldersStopAtTheFirstGap)
{
    TestSupport::TTempHome home;
    TGlobals globals;
    TMemIniFile config(globals.GlobalConfigFileName());
    // 0 is the number that reads back as dtParadox.
    config.WriteInteger(Config, QStringLiteral("Database Type"), 0);
    config.WriteString(Config, QStringLiteral("Database"), QStringLiteral("/srv/osce/main"));
    config.WriteString(QStringLiteral("Database Folders"), QStringLiteral("1"), QStringLiteral("/srv/osce/one"));
    // The part up to the equals sign is dropped on reading, so this entry is listed as
    // /srv/osce/two.
    config.WriteString(QStringLiteral("Database Folders"), QStringLiteral("2"), QStringLiteral("x=/srv/osce/two"));
    // Folders are read from key 1 upwards. Key 3 does not exist, so reading ends there and the
    // folder under key 4 is not listed.
    config.WriteString(QStringLiteral("Database Folders"), QStringLiteral("4"), QStringLiteral("/srv/osce/four"));
    // GetGlobals is not given this ini object and sees only what is on disk, so the values must be
    // written out first.
    config.UpdateFile();

    globals.GetGlobals(false, false);
    EXPECT_EQ(globals.DatabaseType(), dtParadox);
    // The main folder gains a trailing slash, and with it is appended after the numbered folders,
    // which are listed as stored.
    EXPECT_EQ(globals.DatabaseDir(), QStringLiteral("/srv/osce/main/"));
    EXPECT_EQ(
        globals.DatabaseList(),
        QStringList(
            {QStringLiteral("/srv/osce/one"), QStringLiteral("/srv/osce/two"), QStringLiteral("/srv/osce/main/")}));

    // Once the type is known the file is not read again; the list alone is read again when asked for.
    globals.GetGlobals(false, false);
    // The second call leaves the main folder empty, and its entry at the end of the list goes with
    // it.
    EXPECT_EQ(globals.DatabaseDir(), QString());
    EXPECT_EQ(globals.DatabaseList(), QStringList({QStringLiteral("/srv/osce/one"), QStringLiteral("/srv/osce/two")}));
}

// Without a configuration file the type falls to dtMSDE, and reading must not create the file as a
// side effect.
TEST(GlobalsMachineConfig, MissingFileMeansTheSqlDatabase)
{
    TestSupport::TTempHome home;
    TGlobals globals;
    globals.GetGlobals(false, false);
    EXPECT_EQ(globals.DatabaseType(), dtMSDE);
    EXPECT_FALSE(QFile::exists(globals.GlobalConfigFileName()));
}

TEST(GlobalsStartup, FailedConnectionEndsWithANonZeroExitCode)
{
    TestSupport::TTempHome home;
    // The data modules are declared before the session object, so they are destroyed after it.
    TdmBNADOData bank;
    TdmUser users;
    TdmOSCEADOData main;
    TGlobals globals;
    // The link points at a SQL Server database that the test does not provide, and the test
    // registers no interaction that could answer the failure.
    WriteUdlFile(globals.UDLFileName(), QStringLiteral("Provider=SQLOLEDB.1;Data Source=.;Initial Catalog=OSCE"));
    const std::optional<int> exitCode = globals.ConnectAtStartup();
    // ConnectAtStartup returns an exit code only when the program should end; an empty result
    // means that it may go on. The assertion must precede the dereference, which is undefined on
    // an empty optional.
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_NE(*exitCode, 0);
    EXPECT_FALSE(globals.Connected());
}

// The session object connected to a fresh database of each dialect with the program's schema.
class TGlobalsTest : public TModelSessionTest
{
};

TEST_P(TGlobalsTest, ConnectingOpensTheStoresAndReadsTheSettings)
{
    // Both values go under the product name and must be stored before the connection, which reads
    // them.
    WriteSetting(GetProductName(), Config, QStringLiteral("Show Styles"), QStringLiteral("1"));
    WriteSetting(GetProductName(), Config, QStringLiteral("Logon"), QStringLiteral("931"));
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    EXPECT_TRUE(FGlobals->Connected());
    ASSERT_NE(FGlobals->AppIni(), nullptr);
    ASSERT_NE(FGlobals->ExamIni(), nullptr);
    // The store of the examination falls back on the template store, which is the one for
    // examination 0.
    EXPECT_EQ(FGlobals->ExamIni()->Template(), FGlobals->TemplateIni());
    EXPECT_EQ(FGlobals->TemplateIni()->Root(), QStringLiteral("exam0"));
    EXPECT_TRUE(FGlobals->Options().ShowStyles);
    EXPECT_FALSE(FGlobals->Logon());
    // This test plants no value for auditing, the user or the sort order, so these lines pin what
    // a session starts with.
    EXPECT_TRUE(FGlobals->Options().AuditEnabled);
    EXPECT_EQ(FGlobals->User().fUserName, QStringLiteral("Administrator"));
    EXPECT_EQ(FGlobals->Options().ExamSort, QStringLiteral("examno ASC"));
    // The fixture's data modules end up on the main connection's name and not on connections of
    // their own.
    EXPECT_EQ(FData->Connection(), TdmOSCEADOData::dbOSCEMain());
    EXPECT_EQ(FCand->Connection(), TdmOSCEADOData::dbOSCEMain());

    // SetLogon changes the session's flag; the store is checked after SetGlobals(true), which
    // writes the flag as its key, 410 for on and 931 for off.
    FGlobals->SetLogon(true);
    FGlobals->SetGlobals(true);
    EXPECT_EQ(ReadSetting(GetProductName(), Config, QStringLiteral("Logon")), QStringLiteral("410"));
    FGlobals->SetLogon(false);
    FGlobals->SetGlobals(true);
    EXPECT_EQ(ReadSetting(GetProductName(), Config, QStringLiteral("Logon")), QStringLiteral("931"));
}

namespace
{
    // "Upgrade" at the failed connection, then a conversion that puts its database into the data-link file.
    class TConvertingSession final : public ISessionInteraction, public IConnectInteraction
    {
    public:
        // Refuses any log-on, so the test cannot succeed by way of a user being asked.
        bool LogOn(TUser&, TtwDataset&, bool) override
        {
            return false;
        }

        void ShowAuditLog(TExamAudit&) override {}

        // Stands for a successful conversion: it points the data-link file at the working database
        // and records that it was called, and with which argument.
        bool RunDatabaseConversion(bool fromConnect) override
        {
            ++Conversions;
            FromConnect = fromConnect;
            WriteUdlFile(DataLinkFile, Converted);
            return true;
        }

        bool EditRequested() override
        {
            return false;
        }

        void EditDataLink(const QString&) override {}

        // Chooses the upgrade until a conversion has run and the end after that, so a second
        // failed connection ends the startup instead of asking for ever.
        TConnectAnswer AskConnectFailed(const QString&) override
        {
            return Conversions == 0 ? caUpgrade : caEnd;
        }

        // The test fills in the path and the connection string before startup; the conversion only
        // copies the one into the other.
        QString DataLinkFile;
        QString Converted;
        int Conversions = 0;
        bool FromConnect = false;
    };
} // namespace

// The path taken is: the bad link fails, AskConnectFailed answers caUpgrade,
// RunDatabaseConversion(true) rewrites the link, and the session connects with the new one.
TEST_P(TGlobalsTest, AConversionAtTheFailedConnectionIsConnectedToAfterwards)
{
    // The working connection string has to be saved here, before the same file is overwritten with
    // the bad link.
    TUdlFile converted;
    converted.LoadFromFile(FGlobals->UDLFileName());
    TConvertingSession session;
    session.DataLinkFile = FGlobals->UDLFileName();
    session.Converted = converted.ConnectionString();
    WriteUdlFile(FGlobals->UDLFileName(), QStringLiteral("Provider=SQLOLEDB.1;Data Source=.;Initial Catalog=OSCE"));
    SetSessionInteraction(&session);
    SetConnectInteraction(&session);
    // The guard also runs when an ASSERT leaves the test early. It is declared after the session
    // object and so runs before that local is destroyed, which keeps the registered pointers from
    // outliving it.
    const auto unset = qScopeGuard([] {
        SetConnectInteraction(nullptr);
        SetSessionInteraction(nullptr);
    });

    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    EXPECT_EQ(session.Conversions, 1);
    EXPECT_TRUE(session.FromConnect);
    EXPECT_TRUE(FGlobals->Connected());
    EXPECT_TRUE(FMain->Connected()) << "the session works on the converted database, not on a closed connection";
    EXPECT_EQ(FGlobals->User().fUserName, QStringLiteral("Administrator"));
}

// With log-on off, LoginUser succeeds without asking anyone and gives administrator rights. The
// audit row is written per call, not per session, so two calls must leave two rows.
TEST_P(TGlobalsTest, LogOnSwitchedOffIsWrittenToTheAuditLogEachTime)
{
    WriteSetting(GetProductName(), Config, QStringLiteral("Logon"), QStringLiteral("931"));
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(FGlobals->LoginUser(false));
        EXPECT_EQ(FGlobals->UserLevel(), ulAdministrator);
    }
    // The pattern fixes only the start of the comment, so text after it may change without
    // breaking the count.
    EXPECT_EQ(SqlScalar(Db(),
                        QStringLiteral("SELECT COUNT(*) FROM audit WHERE username = ? AND comment LIKE ?"),
                        {QStringLiteral("Administrator"), QStringLiteral("Log-on is switched off%")})
                  .toInt(),
              2);
    // Nobody was looked up, and the users module is not left active.
    EXPECT_FALSE(FUsers->Active());
}

// No log-on key is stored, so log-on is required, but this test registers no interaction to ask
// for a name. The attempt must fail and leave the level at ulNone, although connecting alone has
// succeeded.
TEST_P(TGlobalsTest, LogOnWithoutWindowsIsRefused)
{
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    EXPECT_TRUE(FGlobals->Logon());
    EXPECT_FALSE(FGlobals->LoginUser(false));
    EXPECT_EQ(FGlobals->UserLevel(), ulNone);
}

TEST_P(TGlobalsTest, UnchangedCurrentExamDoesNothing)
{
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    // The current examination is a setting of the user and not of the program, so the name is
    // needed as the root.
    const QString user = FGlobals->User().fUserName;
    // The candidate has to exist before the examination is chosen, because that is when the
    // session notes which kinds of record it has.
    ExecSql(Db(), QStringLiteral("INSERT INTO cands (examno, candref, candname) VALUES (5, 1, 'Ann')"));
    FGlobals->SetCurrentExam(5);
    EXPECT_EQ(ReadSetting(user, Exams, QStringLiteral("Current")), QStringLiteral("5"));
    EXPECT_EQ(FGlobals->ExamIni()->Root(), QStringLiteral("exam5"));
    EXPECT_TRUE(FGlobals->ExamRecords().Contains(erCands));

    // Another program changes the stored number; setting the same examination again writes nothing.
    WriteSetting(user, Exams, QStringLiteral("Current"), QStringLiteral("9"));
    ExecSql(Db(), QStringLiteral("INSERT INTO examiners (examno, candref, candname) VALUES (5, 1, 'Dr Who')"));
    // Setting 5 again returns early. The planted 9 shows that nothing was written, and the
    // unnoticed examiner shows that the record kinds were not read again.
    FGlobals->SetCurrentExam(5);
    EXPECT_EQ(ReadSetting(user, Exams, QStringLiteral("Current")), QStringLiteral("9"));
    EXPECT_FALSE(FGlobals->ExamRecords().Contains(erExaminers));

    // A real change does both: 6 replaces the planted 9, and the record kinds are read afresh,
    // giving none as examination 6 has no rows.
    FGlobals->SetCurrentExam(6);
    EXPECT_EQ(ReadSetting(user, Exams, QStringLiteral("Current")), QStringLiteral("6"));
    EXPECT_TRUE(FGlobals->ExamRecords().IsEmpty());
}

// Both reading and changing the flag depend on the level. For ulViewer the flag reads false, the
// attempt to clear it is ignored, and back at ulAdministrator it still reads true. For
// ulAdministrator it reads true, is cleared and then reads false.
TEST_P(TGlobalsTest, DeletedVisibleOnlyForAnAdministrator)
{
    const struct
    {
        TUserLevel Level;
        bool Visible;
    } rows[] = {{ulNone, false}, {ulViewer, false}, {ulAuthor, false}, {ulSupervisor, false}, {ulAdministrator, true}};

    WriteSetting(QStringLiteral("Administrator"), Config, QStringLiteral("DeletedVisible"), QStringLiteral("1"));
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    for (const auto& row : rows) {
        FGlobals->SetUserLevel(row.Level);
        EXPECT_EQ(FGlobals->DeletedVisible(), row.Visible) << row.Level;
        FGlobals->SetDeletedVisible(false);
        FGlobals->SetUserLevel(ulAdministrator);
        // A lower level could not clear the stored flag.
        EXPECT_EQ(FGlobals->DeletedVisible(), !row.Visible) << row.Level;
        // Restores the stored flag for the next row. This works only because the level was put
        // back to ulAdministrator above.
        FGlobals->SetDeletedVisible(true);
    }
}

TEST_P(TGlobalsTest, TheCurrentExaminationsSettingsComeWithTheSession)
{
    // The number under the user's name decides which examination's store is opened on connecting,
    // here exam5.
    WriteSetting(QStringLiteral("Administrator"), Exams, QStringLiteral("Current"), QStringLiteral("5"));
    // Bank is stored only for the template and Station only for examination 5, so the two checks
    // below show the fallback and the examination's own value.
    WriteSetting(QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Bank"), QStringLiteral("Library"));
    WriteSetting(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Station"), QStringLiteral("Booth"));
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    EXPECT_EQ(FGlobals->CurrentExam(), 5);
    EXPECT_EQ(FGlobals->ExamSettings().StationLabel, QStringLiteral("Booth"));
    EXPECT_EQ(FGlobals->ExamSettings().BankLabel, QStringLiteral("Library"));

    // The template written for examination 0 is what an examination without its own value reads at once.
    FGlobals->ExamSettings().ExamLabel = QStringLiteral("Assessment");
    FGlobals->SetExamGlobals(0);
    EXPECT_EQ(ReadSetting(QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Exam")),
              QStringLiteral("Assessment"));
    // Puts another label in memory, so that "Assessment" can come back only from the store.
    FGlobals->ExamSettings().ExamLabel = QStringLiteral("Exam");
    // Nothing is stored under exam7, so its label is found through the template. CurrentExam is
    // not set here, only the settings are read.
    FGlobals->GetExamGlobals(7, {}, false);
    EXPECT_EQ(FGlobals->ExamSettings().ExamLabel, QStringLiteral("Assessment"));
    EXPECT_EQ(FGlobals->ExamSettings().StationLabel, QStringLiteral("Booth"));

    // The session writes the settings when its store has moved away from the current examination.
    FGlobals->ExamSettings().StationLabel = QStringLiteral("Room");
    FGlobals->SetGlobals(true);
    EXPECT_EQ(ReadSetting(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Station")),
              QStringLiteral("Room"));
    EXPECT_EQ(FGlobals->ExamIni()->Root(), QStringLiteral("exam5"));
}

TEST_P(TGlobalsTest, TopicsOfTheTemplateAndOfAnExamination)
{
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    TTopicList topics;
    // The equals sign in the name must survive storing, and the numbers 3 and 1 show that the list
    // keeps the order of adding and does not sort.
    topics.AddTopic(3, QStringLiteral("History = taking"));
    topics.AddTopic(1, QStringLiteral("Examination"));
    FGlobals->SetTopics(topics, 0, QStringLiteral("Topics"));
    TTopicList read;
    FGlobals->GetTopics(read, 0, QStringLiteral("Topics"));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Objects(0)->fNumber, 3);
    EXPECT_EQ(read.Objects(0)->fName, QStringLiteral("History = taking"));
    EXPECT_EQ(read.Strings(1), QStringLiteral("Examination"));

    FGlobals->SetTopics(topics, 6, QStringLiteral("Categories"));
    // Writing topics for another examination also makes that examination the current one.
    EXPECT_EQ(FGlobals->CurrentExam(), 6);
    // A topic is stored with its number as the key and its name as the value.
    EXPECT_EQ(ReadSetting(QStringLiteral("exam6"), QStringLiteral("Categories"), QStringLiteral("1")),
              QStringLiteral("Examination"));

    // A key that is not a number cannot become a topic number, so reading must raise instead of
    // leaving the entry out.
    WriteSetting(QStringLiteral("exam6"), QStringLiteral("Topics"), QStringLiteral("two"), QStringLiteral("x"));
    // The row was written past the session's own store, which therefore has to be refreshed to see
    // it.
    FGlobals->ExamIni()->Refresh();
    EXPECT_THROW(FGlobals->GetTopics(read, 6, QStringLiteral("Topics")), EConvertError);
}

// The definition lists read again while a sheet's areas cannot be read, a damaged page met part-way: the read raises
// and the session keeps the lists it had, whole, never the definitions read before the damage.
TEST_P(TGlobalsTest, DefinitionListsReadAgainCutShortStayAsTheyWere)
{
    if (Kind() != TSqlDialectKind::skSQLite) {
        GTEST_SKIP() << "a damaged page is SQLite's";
    }
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    TtwTable sheets;
    sheets.SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
    sheets.SetTableName(QStringLiteral("sheets"));
    // File name and description are made alike so that either identifies the definition. The row's
    // id is returned because the area rows refer to it.
    const auto save = [&sheets](TSheetDef& definition, const char* fileName) {
        definition.fFileName = QString::fromLatin1(fileName);
        definition.fDescription = QString::fromLatin1(fileName);
        definition.SaveToDatabase(sheets, {ssoFields});
        QSqlDatabase db = sheets.Database();
        return SqlScalar(
            db, QStringLiteral("SELECT id FROM sheets WHERE filename = ?"), {QString::fromLatin1(fileName)});
    };
    TSheetDef first;
    const QVariant firstId = save(first, "first");
    TClientDef client;
    client.fExamStyle = osOSCE;
    save(client, "client");
    TSheetDef second;
    const QVariant secondId = save(second, "second");
    // The first sheet's one area on the table's first page, the second's many on the pages after it.
    constexpr int Areas = 400;
    ExecSql(Db(), QStringLiteral("INSERT INTO areas (id, sheetid, number) VALUES (1, ?, 1)"), {firstId});
    // Generates n from 1 to 400 and stores each as id n + 1, since id 1 belongs to the first
    // sheet. Names of 90 characters add up to 36,000, which spreads the rows over many pages.
    ExecSql(Db(),
            QStringLiteral("INSERT INTO areas (id, sheetid, number, name) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                           "SELECT n + 1 FROM s WHERE n < ?) SELECT n + 1, ?, n, ? FROM s"),
            {Areas, secondId, QString(90, u'x')});
    // This undamaged load provides the lists that the failed one must leave in place.
    FGlobals->LoadSheets();
    ASSERT_EQ(FGlobals->SheetList().Count(), 2);
    ASSERT_EQ(FGlobals->ClientList(osOSCE).Count(), 1);

    // The file is changed behind the connection, so the connection is closed first and opened
    // again afterwards; pages it had cached could otherwise hide the damage.
    Db().close();
    // The false argument fetches the connection without opening it again.
    QSqlDatabase main = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
    ASSERT_TRUE(TestSupport::DamageMiddleLeafPage(main, QStringLiteral("areas")));
    ASSERT_TRUE(Db().open());
    EXPECT_THROW(FGlobals->LoadSheets(), ETwError);
    ASSERT_EQ(FGlobals->SheetList().Count(), 2);
    EXPECT_EQ(FGlobals->SheetList().Strings(1), QStringLiteral("second"));
    // All 400 areas must still be there, not just those that could be read before the damaged
    // page.
    EXPECT_EQ(FGlobals->SheetList().Objects(1)->fSheetAreas.Count(), Areas);
    EXPECT_EQ(FGlobals->ClientList(osOSCE).Count(), 1);
}

TEST_P(TGlobalsTest, DefinitionListsAndLookUps)
{
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    FGlobals->ExamSettings().QuestionLabel = QStringLiteral("Task");
    TtwTable sheets;
    sheets.SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
    sheets.SetTableName(QStringLiteral("sheets"));
    // Client definitions pass through the same parameter as sheets, and both kinds are stored in
    // the one table.
    const auto save = [&sheets](TSheetDef& definition, const char* fileName, const char* description) {
        definition.fFileName = QString::fromLatin1(fileName);
        definition.fDescription = QString::fromLatin1(description);
        definition.SaveToDatabase(sheets, {ssoFields});
    };
    TSheetDef plain;
    save(plain, "plain", "Plain paper");
    TClientDef osce;
    osce.fExamStyle = osOSCE;
    save(osce, "osce", "OSCE client");
    TClientDef unknown;
    // 9 lies outside the range from osNone to osWritten, so this client must not turn up in any of
    // the lists, nor among the sheets.
    unknown.fExamStyle = static_cast<TOSCEStyle>(9);
    save(unknown, "unknown", "No style");

    FGlobals->LoadSheets();
    ASSERT_EQ(FGlobals->SheetList().Count(), 1);
    EXPECT_EQ(FGlobals->SheetList().Strings(0), QStringLiteral("Plain paper"));
    // The label is taken from the examination settings changed at the top of the test, not from
    // the saved definition.
    EXPECT_EQ(FGlobals->SheetList().Objects(0)->QuestionLabel(), QStringLiteral("Task"));
    for (int style = osNone; style <= osWritten; ++style) {
        const TClientDefs& list = FGlobals->ClientList(static_cast<TOSCEStyle>(style));
        EXPECT_EQ(list.Count(), style == osOSCE ? 1 : 0) << style;
    }

    TClientDef client;
    // The look-up ignores case: OSCE finds the definition saved as osce.
    client.fFileName = QStringLiteral("OSCE");
    EXPECT_TRUE(FGlobals->LoadClient(client));
    EXPECT_EQ(client.fDescription, QStringLiteral("OSCE client"));
    EXPECT_EQ(client.fConnection, TdmOSCEADOData::dbOSCEMain());

    // Saved after the lists were loaded: found in the table.
    TSheetDef later;
    save(later, "later", "Later sheet");
    TSheetDef found;
    found.fFileName = QStringLiteral("LATER");
    EXPECT_TRUE(FGlobals->LoadSheet(found));
    EXPECT_EQ(found.fDescription, QStringLiteral("Later sheet"));
    EXPECT_TRUE(found.LoadOptions().Contains(sloDetails));

    TSheetDef missing;
    // A failed look-up returns false and leaves the definition's own fields alone, but still sets
    // its connection.
    missing.fFileName = QStringLiteral("none");
    missing.fTitle = QStringLiteral("Kept");
    EXPECT_FALSE(FGlobals->LoadSheet(missing));
    EXPECT_EQ(missing.fTitle, QStringLiteral("Kept"));
    EXPECT_EQ(missing.fConnection, TdmOSCEADOData::dbOSCEMain());
    // A sheet definition is no client definition.
    TClientDef notClient;
    notClient.fFileName = QStringLiteral("plain");
    EXPECT_FALSE(FGlobals->LoadClient(notClient));
}

// TEST_P only defines the cases; without an instantiation none of them would run.
VT_INSTANTIATE_DIALECT_TESTS(TGlobalsTest);
