#pragma once

#include <memory>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "shell/ActionCatalogue.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

class QSqlDatabase;
class TAction;
class TGlobals;
class TdmBNADOData;
class TdmBNData;
class TdmOSCEADOData;
class TdmOSCECandData;
class TdmOSCEData;
class TdmUser;
class TfrmOSCEMain;
class TfrmStationChild;

// Gives the main window its station window, on the current examination as the program sets it when the view shows.
TfrmStationChild* AddStationView(TfrmOSCEMain& window);

// The Stations view as the program opens it: a session on a SQLite database holding examination 7 (of the style
// given) with stations 1 and 2, logged on as administrator, the main window showing the station window on the
// current examination. Build it in a test's init; Open returns false (with a test failure) when the view did not
// open.
class TStationViewFixture final
{
public:
    explicit TStationViewFixture(int examStyle = 2);
    ~TStationViewFixture();
    TStationViewFixture(const TStationViewFixture&) = delete;
    TStationViewFixture& operator=(const TStationViewFixture&) = delete;

    // Written before the session connects: the bank's data-link file names that database.
    void UseBankDatabase(const TestSupport::TTestDatabase& bank);
    bool Open();

    TAction* Command(TActionId id) const;
    TestSupport::TTestDatabase& Database();
    QSqlDatabase& Db();
    void Exec(const QString& sql, const QVariantList& values = {});
    QVariant Scalar(const QString& sql, const QVariantList& values = {});
    TGlobals& Session();
    TfrmOSCEMain& Window();
    TfrmStationChild& Stations();
    TdmBNADOData& Bank();

private:
    TestSupport::TTempHome FHome;
    TestSupport::TTestDatabase FDatabase;
    std::unique_ptr<TdmBNADOData> FBank;
    std::unique_ptr<TdmBNData> FBankData;
    std::unique_ptr<TdmUser> FUsers;
    std::unique_ptr<TdmOSCEADOData> FMainData;
    std::unique_ptr<TdmOSCEData> FData;
    std::unique_ptr<TdmOSCECandData> FCand;
    std::unique_ptr<TGlobals> FGlobals;
    std::unique_ptr<TfrmOSCEMain> FWindow;
    TfrmStationChild* FStations = nullptr;
};
