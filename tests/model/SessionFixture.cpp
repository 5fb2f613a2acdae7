/*
 * Holds the data modules and the session object in unique pointers, fills them in a fixed order
 * and empties them in reverse. Closing also resets the main connection name and the application
 * name, which would otherwise outlast the test.
 */
#include "tests/model/SessionFixture.h"

#include <QSqlDatabase>

#include "platform/sql/SqlDialect.h"
#include "data/DatasetRoutines.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "model/Globals.h"
#include "tests/support/TestDatabase.h"

TSessionFixture::TSessionFixture() = default;

// Defined here because the header only forward declares the modules, and deleting them needs their
// full types.
TSessionFixture::~TSessionFixture() = default;

void TSessionFixture::MakeSession(const TestSupport::TTestDatabase& database, const QString& userId)
{
    FBank = std::make_unique<TdmBNADOData>();
    FUsers = std::make_unique<TdmUser>();
    FMain = std::make_unique<TdmOSCEADOData>();
    FData = std::make_unique<TdmOSCEData>();
    FCand = std::make_unique<TdmOSCECandData>();
    FGlobals = std::make_unique<TGlobals>();
    TestSupport::WriteDataLink(FGlobals->UDLFileName(), database.Params(), userId);
}

void TSessionFixture::CloseSession()
{
    // Resetting an empty pointer does nothing, so this also works when MakeSession never ran.
    FGlobals.reset();
    FCand.reset();
    FData.reset();
    FMain.reset();
    FUsers.reset();
    FBank.reset();
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    // The next test's connections are named by its own log-on.
    SetSqlApplicationName(QString());
}
