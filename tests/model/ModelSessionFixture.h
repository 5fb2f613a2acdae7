#pragma once

#include <memory>

#include <QString>

#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "model/Globals.h"
#include "tests/model/SessionFixture.h"
#include "tests/support/DialectTest.h"
#include "tests/support/TestEnvironment.h"

// The session object with its data modules over a fresh database of each dialect with the program's schema; its
// data-link file names that database. Tests connect it themselves (ConnectAtStartup).
class TModelSessionTest : public TestSupport::TDialectTest, protected TSessionFixture
{
protected:
    void SetUpDatabase() override;
    void TearDown() override;

    // Writes a key of one settings root straight into the table, as another program would.
    void WriteSetting(const QString& root, const QString& section, const QString& key, const QString& value);
    QString ReadSetting(const QString& root, const QString& section, const QString& key);

    TestSupport::TTempHome FHome;
};
