#include <QFrame>
#include <QMenu>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStationChild.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The Stations view as the program opens it: a session on a database holding examination 7 with two stations,
// the main window with the station window registered as the start-up registers it, opened on the current
// examination.
class TTestStationView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnTheCurrentExaminationWithItsMenuAndToolBar();
    void lockAndUnlockTheExamination();
    void unlockAsksOnceResponsesExist();
    void closingHidesTheStationsMenu();

private:
    TAction* Command(TActionId id) const;
    int StoredStatus() const;

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TdmBNADOData> FBank;
    std::unique_ptr<TdmUser> FUsers;
    std::unique_ptr<TdmOSCEADOData> FMainData;
    std::unique_ptr<TdmOSCEData> FData;
    std::unique_ptr<TdmOSCECandData> FCand;
    std::unique_ptr<TGlobals> FGlobals;
    std::unique_ptr<TfrmOSCEMain> FWindow;
    TfrmStationChild* FStations = nullptr;
};

void TTestStationView::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO exams (examno, version, status, examname) VALUES (7, -1, 1, 'Finals')"));
    for (int number = 1; number <= 2; ++number) {
        ExecSql(FDatabase->Db(),
                QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, linkedstn) "
                               "VALUES (7, ?, 1, 0, ?, 3, 'N')"),
                {number, QStringLiteral("S%1").arg(number)});
    }
    FBank = std::make_unique<TdmBNADOData>();
    FUsers = std::make_unique<TdmUser>();
    FMainData = std::make_unique<TdmOSCEADOData>();
    FData = std::make_unique<TdmOSCEData>();
    FCand = std::make_unique<TdmOSCECandData>();
    FGlobals = std::make_unique<TGlobals>();
    TestSupport::WriteDataLink(FGlobals->UDLFileName(), FDatabase->Params());
    QVERIFY(!FGlobals->ConnectAtStartup().has_value());
    FGlobals->SetUserLevel(ulAdministrator);
    FWindow = std::make_unique<TfrmOSCEMain>();
    SetMainWindowPort(FWindow.get());
    FWindow->SetDefinitionInstaller([](const QString&) { return QStringList(); });
    FStations = new TfrmStationChild;
    FStations->setParent(FWindow.get(), Qt::Widget);
    FWindow->SetChild(TfrmOSCEMain::cvStations, FStations, [this] {
        FStations->SetMainWindow(FWindow.get());
        FStations->SetStationTable(&TdmOSCEData::Instance()->dsStation());
        FStations->SetExam(FWindow->CurrentExamObject());
    });
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    FGlobals->SetCurrentExam(7);
    FWindow->OpenStartView();
    QVERIFY2(FStations->isVisible(), qPrintable(TMessageBox::LastText()));
}

void TTestStationView::cleanup()
{
    SetMainWindowPort(nullptr);
    FWindow.reset();
    FGlobals.reset();
    FCand.reset();
    FData.reset();
    FMainData.reset();
    FUsers.reset();
    FBank.reset();
    FDatabase.reset();
    FHome.reset();
}

TAction* TTestStationView::Command(TActionId id) const
{
    return FWindow->Actions().Action(id);
}

int TTestStationView::StoredStatus() const
{
    return SqlScalar(FDatabase->Db(), QStringLiteral("SELECT status FROM exams WHERE examno = 7")).toInt();
}

void TTestStationView::opensOnTheCurrentExaminationWithItsMenuAndToolBar()
{
    QCOMPARE(FStations->StationTable()->RecordCount(), 2);
    QVERIFY(FWindow->StationsMenu()->menuAction()->isVisible());
    QVERIFY(FWindow->StationsCoolBar()->isVisible());
    QVERIFY(Command(actStationAdd)->isEnabled());
    QVERIFY(Command(actStationEdit)->isEnabled());
    QCOMPARE(Command(actStationExamLock)->text(), QStringLiteral("Lock Exam"));
    QVERIFY(!Command(actStationPrint)->isEnabled());
    QVERIFY(Command(actStationPrint)->toolTip().contains(QStringLiteral("not available")));
}

void TTestStationView::lockAndUnlockTheExamination()
{
    QVERIFY(Command(actStationExamLock)->isEnabled());
    Command(actStationExamLock)->trigger();
    QCOMPARE(StoredStatus(), int(esActive));
    QCOMPARE(FWindow->CurrentExamObject()->fStatus, esActive);
    QVERIFY(!Command(actStationAdd)->isEnabled());
    QVERIFY(Command(actStationExamUnlock)->isEnabled());
    // No responses yet: nothing is asked.
    Command(actStationExamUnlock)->trigger();
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QCOMPARE(StoredStatus(), int(esInactive));
    QVERIFY(Command(actStationAdd)->isEnabled());
}

void TTestStationView::unlockAsksOnceResponsesExist()
{
    Command(actStationExamLock)->trigger();
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (7, 1, 'A1', 'Ann')"));
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, scanned) VALUES (7, 1, 1, 1)"));
    FGlobals->UpdateExamRecords();
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Command(actStationExamUnlock)->trigger();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Are you sure you want to unlock the Exam? Making changes to an Exam after scanning "
                            "sheets may corrupt Candidate scores."));
    QCOMPARE(StoredStatus(), int(esActive));
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Command(actStationExamUnlock)->trigger();
    QCOMPARE(StoredStatus(), int(esInactive));
}

void TTestStationView::closingHidesTheStationsMenu()
{
    FWindow->CloseChildForms();
    QVERIFY(!FStations->isVisible());
    QVERIFY(!FWindow->StationsMenu()->menuAction()->isVisible());
    QVERIFY(!FWindow->StationsCoolBar()->isVisible());
}

VT_QTEST_MAIN(TTestStationView)
#include "TestStationView.moc"
