/*
 * Builds a complete session around a small SQLite database and brings the main window up on its
 * Stations view. The constructor fills the database, creates the data modules and the globals, and
 * writes the data link; Open then connects through that link, creates the windows and selects the
 * examination. Anything that changes how the session connects has to happen between the two. The
 * database helpers work from construction on, the window accessors only once Open has created the
 * windows.
 */
#include "tests/shell/ui/StationViewFixture.h"

#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmBNData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStationChild.h"

TStationViewFixture::TStationViewFixture(int examStyle)
    : FDatabase(TSqlDialectKind::skSQLite)
{
    // The message box keeps its answers and counters in static state, so what an earlier test left
    // there is cleared first.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    // The inserts below need the tables of the current schema, so the upgrade comes first.
    UpgradeDatabaseIfNeeded(FDatabase.Db(), ufSilent);
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (7, -1, 1, 'Finals', ?)"),
         {examStyle});
    for (int number = 1; number <= 2; ++number) {
        Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, linkedstn) "
                            "VALUES (7, ?, 1, 0, ?, 3, 'N')"),
             {number, QStringLiteral("S%1").arg(number)});
    }
    FBank = std::make_unique<TdmBNADOData>();
    FBankData = std::make_unique<TdmBNData>();
    FUsers = std::make_unique<TdmUser>();
    FMainData = std::make_unique<TdmOSCEADOData>();
    FData = std::make_unique<TdmOSCEData>();
    FCand = std::make_unique<TdmOSCECandData>();
    FGlobals = std::make_unique<TGlobals>();
    // The globals name the link file, so they must exist by now, and Open connects through what is
    // written here.
    TestSupport::WriteDataLink(FGlobals->UDLFileName(), FDatabase.Params());
}

TStationViewFixture::~TStationViewFixture()
{
    // The port is cleared while the window still exists, so that it never points to a destroyed
    // one. The rest goes in reverse order of creation: the window before the globals, and the
    // globals before the data modules.
    SetMainWindowPort(nullptr);
    FWindow.reset();
    FGlobals.reset();
    FCand.reset();
    FData.reset();
    FMainData.reset();
    FUsers.reset();
    FBankData.reset();
    FBank.reset();
}

void TStationViewFixture::UseBankDatabase(const TestSupport::TTestDatabase& bank)
{
    TestSupport::WriteDataLink(FGlobals->BNDataLinkFile(), bank.Params());
}

TfrmStationChild* AddStationView(TfrmOSCEMain& window)
{
    auto* stations = new TfrmStationChild;
    // The main window becomes the parent and so deletes the view; the Qt::Widget flag embeds it
    // instead of leaving it a window of its own.
    stations->setParent(&window, Qt::Widget);
    // The station table and the examination are looked up when this callback runs, not when the
    // view is added, so an examination chosen in between is the one used.
    window.SetChild(TfrmOSCEMain::cvStations, stations, [stations, &window] {
        stations->SetMainWindow(&window);
        stations->SetStationTable(&TdmOSCEData::Instance()->dsStation());
        stations->SetExam(window.CurrentExamObject());
    });
    return stations;
}

bool TStationViewFixture::Open()
{
    // A value returned here means that connecting failed. qFail only records the failure and does
    // not leave the function, hence the explicit return here and below.
    if (FGlobals->ConnectAtStartup().has_value()) {
        QTest::qFail("The session did not connect.", __FILE__, __LINE__);
        return false;
    }
    FGlobals->SetUserLevel(ulAdministrator);
    FWindow = std::make_unique<TfrmOSCEMain>();
    SetMainWindowPort(FWindow.get());
    FWindow->SetDefinitionInstaller([](const QString&) { return QStringList(); });
    FStations = AddStationView(*FWindow);
    FWindow->show();
    if (!QTest::qWaitForWindowExposed(FWindow.get())) {
        QTest::qFail("The main window was not shown.", __FILE__, __LINE__);
        return false;
    }
    // Selected before the start view opens, because the station view takes the current examination
    // when it is set up. 7 is the examination the constructor stored.
    FGlobals->SetCurrentExam(7);
    FWindow->OpenStartView();
    if (!FStations->isVisible()) {
        QTest::qFail(qPrintable(QStringLiteral("The Stations view did not open: ") + TMessageBox::LastText()),
                     __FILE__,
                     __LINE__);
        return false;
    }
    return true;
}

// Needs the window that Open creates, as do Window and Stations; before that their pointers are
// null.
TAction* TStationViewFixture::Command(TActionId id) const
{
    return FWindow->Actions().Action(id);
}

TestSupport::TTestDatabase& TStationViewFixture::Database()
{
    return FDatabase;
}

QSqlDatabase& TStationViewFixture::Db()
{
    return FDatabase.Db();
}

void TStationViewFixture::Exec(const QString& sql, const QVariantList& values)
{
    ExecSql(FDatabase.Db(), sql, values);
}

QVariant TStationViewFixture::Scalar(const QString& sql, const QVariantList& values)
{
    return SqlScalar(FDatabase.Db(), sql, values);
}

TGlobals& TStationViewFixture::Session()
{
    return *FGlobals;
}

TfrmOSCEMain& TStationViewFixture::Window()
{
    return *FWindow;
}

TfrmStationChild& TStationViewFixture::Stations()
{
    return *FStations;
}

TdmBNADOData& TStationViewFixture::Bank()
{
    return *FBank;
}
