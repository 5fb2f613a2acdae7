#include "tests/model/ModelSessionFixture.h"

#include "foundation/DatabaseIniFile.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "model/Globals.h"

void TModelSessionTest::SetUpDatabase()
{
    ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent));
    FBank = std::make_unique<TdmBNADOData>();
    FUsers = std::make_unique<TdmUser>();
    FMain = std::make_unique<TdmOSCEADOData>();
    FData = std::make_unique<TdmOSCEData>();
    FCand = std::make_unique<TdmOSCECandData>();
    FGlobals = std::make_unique<TGlobals>();
    TestSupport::WriteDataLink(FGlobals->UDLFileName(), Database().Params());
}

void TModelSessionTest::TearDown()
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

void TModelSessionTest::WriteSetting(const QString& root,
                                     const QString& section,
                                     const QString& key,
                                     const QString& value)
{
    TDatabaseIniFile ini(Db());
    ini.ChangeRoot(root, true);
    ini.WriteString(section, key, value);
    ini.UpdateFile();
}

QString TModelSessionTest::ReadSetting(const QString& root, const QString& section, const QString& key)
{
    TDatabaseIniFile ini(Db());
    ini.ChangeRoot(root, true);
    return ini.ReadString(section, key, QString());
}
