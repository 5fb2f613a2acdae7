#pragma once

#include <memory>

#include <QString>

class TGlobals;
class TdmBNADOData;
class TdmOSCEADOData;
class TdmOSCECandData;
class TdmOSCEData;
class TdmUser;

namespace TestSupport
{
    class TTestDatabase;
} // namespace TestSupport

// The data modules and the session object of a test or benchmark over a database it made, in the order the program
// makes them; the session's data-link file names that database, and the test connects it itself
// (ConnectAtStartup). A window test derives from it beside QObject, a database test beside its dialect fixture.
class TSessionFixture
{
protected:
    TSessionFixture();
    ~TSessionFixture();
    TSessionFixture(const TSessionFixture&) = delete;
    TSessionFixture& operator=(const TSessionFixture&) = delete;

    // The data modules and the session object over the database (the temporary home already set); the data-link
    // file names the user when one is given.
    void MakeSession(const TestSupport::TTestDatabase& database, const QString& userId = QString());
    // Releases the session and the data modules in reverse order and sets the main connection name back to the
    // default, so that the database can go next.
    void CloseSession();

    std::unique_ptr<TdmBNADOData> FBank;
    std::unique_ptr<TdmUser> FUsers;
    std::unique_ptr<TdmOSCEADOData> FMain;
    std::unique_ptr<TdmOSCEData> FData;
    std::unique_ptr<TdmOSCECandData> FCand;
    std::unique_ptr<TGlobals> FGlobals;
};
