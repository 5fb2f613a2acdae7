#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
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
#include "model/Globals.h"
#include "tests/support/DialectTest.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    const QString Config = QStringLiteral("Config");
    const QString Exams = QStringLiteral("Exams");
} // namespace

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
    EXPECT_EQ(TGlobals::DateFormatOf(QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(TGlobals::DateFormatOf(QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(TGlobals::DateFormatOf(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("dd.mm.yyyy"));
}

TEST(GlobalsMachineConfig, DatabaseFoldersStopAtTheFirstGap)
{
    TestSupport::TTempHome home;
    TGlobals globals;
    TMemIniFile config(globals.GlobalConfigFileName());
    config.WriteInteger(Config, QStringLiteral("Database Type"), 0);
    config.WriteString(Config, QStringLiteral("Database"), QStringLiteral("/srv/osce/main"));
    config.WriteString(QStringLiteral("Database Folders"), QStringLiteral("1"), QStringLiteral("/srv/osce/one"));
    config.WriteString(QStringLiteral("Database Folders"), QStringLiteral("2"), QStringLiteral("x=/srv/osce/two"));
    config.WriteString(QStringLiteral("Database Folders"), QStringLiteral("4"), QStringLiteral("/srv/osce/four"));
    config.UpdateFile();

    globals.GetGlobals(false, false);
    EXPECT_EQ(globals.DatabaseType(), dtParadox);
    EXPECT_EQ(globals.DatabaseDir(), QStringLiteral("/srv/osce/main/"));
    EXPECT_EQ(
        globals.DatabaseList(),
        QStringList(
            {QStringLiteral("/srv/osce/one"), QStringLiteral("/srv/osce/two"), QStringLiteral("/srv/osce/main/")}));

    // Once the type is known the file is not read again; the list alone is read again when asked for.
    globals.GetGlobals(false, false);
    EXPECT_EQ(globals.DatabaseDir(), QString());
    EXPECT_EQ(globals.DatabaseList(), QStringList({QStringLiteral("/srv/osce/one"), QStringLiteral("/srv/osce/two")}));
}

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
    TdmBNADOData bank;
    TdmUser users;
    TdmOSCEADOData main;
    TGlobals globals;
    WriteUdlFile(globals.UDLFileName(), QStringLiteral("Provider=SQLOLEDB.1;Data Source=.;Initial Catalog=OSCE"));
    const std::optional<int> exitCode = globals.ConnectAtStartup();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_NE(*exitCode, 0);
    EXPECT_FALSE(globals.Connected());
}

// The session object connected to a fresh database of each dialect with the program's schema.
class TGlobalsTest : public TestSupport::TDialectTest
{
protected:
    void SetUpDatabase() override
    {
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent));
        FBank = std::make_unique<TdmBNADOData>();
        FUsers = std::make_unique<TdmUser>();
        FMain = std::make_unique<TdmOSCEADOData>();
        FData = std::make_unique<TdmOSCEData>();
        FCand = std::make_unique<TdmOSCECandData>();
        FGlobals = std::make_unique<TGlobals>();
        const TSqlConnectionParams& params = Database().Params();
        TUdlFile udl;
        udl.SetProviderName(SqlDialect(params.Kind).ProviderName());
        udl.SetDataSource(params.DataSource);
        udl.SetInitialCatalog(params.InitialCatalog);
        udl.SetUserId(params.UserId);
        udl.SaveToFile(FGlobals->UDLFileName());
    }

    void TearDown() override
    {
        FGlobals.reset();
        FCand.reset();
        FData.reset();
        FMain.reset();
        FUsers.reset();
        FBank.reset();
        SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
        TDialectTest::TearDown();
    }

    // Writes a key of one settings root straight into the table, as another program would.
    void WriteSetting(const QString& root, const QString& section, const QString& key, const QString& value)
    {
        TDatabaseIniFile ini(Db());
        ini.ChangeRoot(root, true);
        ini.WriteString(section, key, value);
        ini.UpdateFile();
    }

    QString ReadSetting(const QString& root, const QString& section, const QString& key)
    {
        TDatabaseIniFile ini(Db());
        ini.ChangeRoot(root, true);
        return ini.ReadString(section, key, QString());
    }

    TestSupport::TTempHome FHome;
    std::unique_ptr<TdmBNADOData> FBank;
    std::unique_ptr<TdmUser> FUsers;
    std::unique_ptr<TdmOSCEADOData> FMain;
    std::unique_ptr<TdmOSCEData> FData;
    std::unique_ptr<TdmOSCECandData> FCand;
    std::unique_ptr<TGlobals> FGlobals;
};

TEST_P(TGlobalsTest, ConnectingOpensTheStoresAndReadsTheSettings)
{
    WriteSetting(GetProductName(), Config, QStringLiteral("Show Styles"), QStringLiteral("1"));
    WriteSetting(GetProductName(), Config, QStringLiteral("Logon"), QStringLiteral("931"));
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    EXPECT_TRUE(FGlobals->Connected());
    ASSERT_NE(FGlobals->AppIni(), nullptr);
    ASSERT_NE(FGlobals->ExamIni(), nullptr);
    EXPECT_EQ(FGlobals->ExamIni()->Template(), FGlobals->TemplateIni());
    EXPECT_EQ(FGlobals->TemplateIni()->Root(), QStringLiteral("exam0"));
    EXPECT_TRUE(FGlobals->ShowStyles);
    EXPECT_FALSE(FGlobals->Logon());
    EXPECT_TRUE(FGlobals->AuditEnabled);
    EXPECT_EQ(FGlobals->User().UserName(), QStringLiteral("Administrator"));
    EXPECT_EQ(FGlobals->ExamSort, QStringLiteral("examno ASC"));
    EXPECT_EQ(FData->Connection(), TdmOSCEADOData::dbOSCEMain());
    EXPECT_EQ(FCand->Connection(), TdmOSCEADOData::dbOSCEMain());

    FGlobals->SetLogon(true);
    FGlobals->SetGlobals(true);
    EXPECT_EQ(ReadSetting(GetProductName(), Config, QStringLiteral("Logon")), QStringLiteral("410"));
    FGlobals->SetLogon(false);
    FGlobals->SetGlobals(true);
    EXPECT_EQ(ReadSetting(GetProductName(), Config, QStringLiteral("Logon")), QStringLiteral("931"));
}

TEST_P(TGlobalsTest, LogOnSwitchedOffIsWrittenToTheAuditLogEachTime)
{
    WriteSetting(GetProductName(), Config, QStringLiteral("Logon"), QStringLiteral("931"));
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(FGlobals->LoginUser(false));
        EXPECT_EQ(FGlobals->UserLevel(), ulAdministrator);
    }
    EXPECT_EQ(SqlScalar(Db(),
                        QStringLiteral("SELECT COUNT(*) FROM audit WHERE username = ? AND comment LIKE ?"),
                        {QStringLiteral("Administrator"), QStringLiteral("Log-on is switched off%")})
                  .toInt(),
              2);
    EXPECT_FALSE(FUsers->Active());
}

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
    const QString user = FGlobals->User().UserName();
    ExecSql(Db(), QStringLiteral("INSERT INTO cands (examno, candref, candname) VALUES (5, 1, 'Ann')"));
    FGlobals->SetCurrentExam(5);
    EXPECT_EQ(ReadSetting(user, Exams, QStringLiteral("Current")), QStringLiteral("5"));
    EXPECT_EQ(FGlobals->ExamIni()->Root(), QStringLiteral("exam5"));
    EXPECT_TRUE(FGlobals->ExamRecords().Contains(erCands));

    // Another program changes the stored number; setting the same examination again writes nothing.
    WriteSetting(user, Exams, QStringLiteral("Current"), QStringLiteral("9"));
    ExecSql(Db(), QStringLiteral("INSERT INTO examiners (examno, candref, candname) VALUES (5, 1, 'Dr Who')"));
    FGlobals->SetCurrentExam(5);
    EXPECT_EQ(ReadSetting(user, Exams, QStringLiteral("Current")), QStringLiteral("9"));
    EXPECT_FALSE(FGlobals->ExamRecords().Contains(erExaminers));

    FGlobals->SetCurrentExam(6);
    EXPECT_EQ(ReadSetting(user, Exams, QStringLiteral("Current")), QStringLiteral("6"));
    EXPECT_TRUE(FGlobals->ExamRecords().IsEmpty());
}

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
        FGlobals->SetDeletedVisible(true);
    }
}

VT_INSTANTIATE_DIALECT_TESTS(TGlobalsTest);
