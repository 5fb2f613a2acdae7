/*
 * Brings the test's database to the program's schema through the upgrade routine, builds the
 * session over it, and reads and writes settings through a separate ini object on the same
 * connection. TearDown closes the session before the base class does its own teardown.
 */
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
    // A failed upgrade returns from here, so no session is made over a half-built schema.
    ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent));
    MakeSession(Database());
}

void TModelSessionTest::TearDown()
{
    CloseSession();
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
