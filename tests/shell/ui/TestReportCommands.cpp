#include <stdexcept>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmBaseChild.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "reporting/OSCEReport.h"
#include "reporting/ScoreSelection.h"
#include "reporting/ui/ReportingWindows.h"
#include "reporting/ui/frmScoreSelect.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/ReportCommands.h"
#include "shell/ui/frmOSCEMain.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

namespace
{
    // A child list window that counts how often its commands are re-evaluated.
    class TCountingChild final : public TfrmBaseChild
    {
    public:
        int SetActionsCalls = 0;

        void SetActions() override
        {
            ++SetActionsCalls;
        }
    };

    // A report that only notes its run and its end.
    class TStubReport final : public TOSCEReport
    {
    public:
        TStubReport(TOSCE* osce, QStringList& log, bool fail)
            : TOSCEReport(osce, nullptr)
            , FLog(log)
            , FFail(fail)
        {}

        ~TStubReport() override
        {
            FLog << QStringLiteral("freed");
        }

    protected:
        void DoExecute() override
        {
            FLog << QStringLiteral("run on ") + fOSCE->fName;
            if (FFail) {
                throw std::runtime_error("the report failed");
            }
        }

    private:
        QStringList& FLog;
        bool FFail = false;
    };
} // namespace

// The report commands of the main window over a SQLite database holding one examination, the current one.
class TTestReportCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void configureScoringStoresTheChoiceOnOkOnly();
    void aBoundReportRunsOverTheCurrentExaminationAndIsFreed();
    void aFailingReportIsFreedAndTheChildRefreshed();
    void unboundReportCommandsStayDisabled();

private:
    TAction* Action(TActionId id) const;
    TReportCommands* Commands() const;
    // Runs the scoring-style dialog, choosing the row and answering OK or Cancel.
    void ConfigureScoring(int row, bool ok);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TdmBNADOData> FBank;
    std::unique_ptr<TdmUser> FUsers;
    std::unique_ptr<TdmOSCEADOData> FMain;
    std::unique_ptr<TdmOSCEData> FData;
    std::unique_ptr<TdmOSCECandData> FCand;
    std::unique_ptr<TGlobals> FGlobals;
    std::unique_ptr<TReportingWindows> FReporting;
    std::unique_ptr<TfrmOSCEMain> FWindow;
    TCountingChild* FStations = nullptr;
};

void TTestReportCommands::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
    ExecSql(FDatabase->Db(), QStringLiteral("INSERT INTO exams (examno, status, examname) VALUES (7, 0, 'Finals')"));
    FBank = std::make_unique<TdmBNADOData>();
    FUsers = std::make_unique<TdmUser>();
    FMain = std::make_unique<TdmOSCEADOData>();
    FData = std::make_unique<TdmOSCEData>();
    FCand = std::make_unique<TdmOSCECandData>();
    FGlobals = std::make_unique<TGlobals>();
    TestSupport::WriteDataLink(FGlobals->UDLFileName(), FDatabase->Params());
    QVERIFY(!FGlobals->ConnectAtStartup().has_value());
    FGlobals->SetUserLevel(ulAdministrator);
    FReporting = std::make_unique<TReportingWindows>();
    SetReportingPort(FReporting.get());
    FWindow = std::make_unique<TfrmOSCEMain>();
    SetMainWindowPort(FWindow.get());
    FWindow->SetDefinitionInstaller([](const QString&) { return QStringList(); });
    FStations = new TCountingChild;
    FStations->setParent(FWindow.get(), Qt::Widget);
    FWindow->SetChild(TfrmOSCEMain::cvStations, FStations);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    FGlobals->SetCurrentExam(7);
    FWindow->OpenStartView();
    QVERIFY(FWindow->CurrentExamObject() != nullptr);
    QCOMPARE(FWindow->CurrentExamObject()->fName, QStringLiteral("Finals"));
}

void TTestReportCommands::cleanup()
{
    SetMainWindowPort(nullptr);
    FWindow.reset();
    SetReportingPort(nullptr);
    FReporting.reset();
    FGlobals.reset();
    FCand.reset();
    FData.reset();
    FMain.reset();
    FUsers.reset();
    FBank.reset();
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    FDatabase.reset();
    FHome.reset();
}

TAction* TTestReportCommands::Action(TActionId id) const
{
    return FWindow->Actions().Action(id);
}

TReportCommands* TTestReportCommands::Commands() const
{
    return FWindow->findChild<TReportCommands*>();
}

void TTestReportCommands::ConfigureScoring(int row, bool ok)
{
    TestSupport::WhenShown<TfrmScoreSelect>([row, ok](TfrmScoreSelect& dialog) {
        auto* axes = dialog.findChild<QListWidget*>(QStringLiteral("lbScoreAxis"));
        QVERIFY2(axes->isVisible(), "the axis choice is offered");
        axes->setCurrentRow(row);
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("btnButtons"));
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    QAction* action = Action(actScoringSetup);
    action->setEnabled(true);
    action->trigger();
}

void TTestReportCommands::configureScoringStoresTheChoiceOnOkOnly()
{
    QVERIFY(Action(actScoringSetup)->HasHandler());
    const int refreshes = FStations->SetActionsCalls;
    ConfigureScoring(1, false);
    TScoreSelection stored;
    stored.LoadFromFile();
    QCOMPARE(stored.fScoreAxis, TScoreSelection().fScoreAxis);

    ConfigureScoring(1, true);
    stored.LoadFromFile();
    QVERIFY(stored.fScoreAxis != TScoreSelection().fScoreAxis);
    const TScoreAxis chosen = stored.fScoreAxis;

    ConfigureScoring(0, false);
    stored.LoadFromFile();
    QCOMPARE(stored.fScoreAxis, chosen);
    QCOMPARE(FStations->SetActionsCalls, refreshes); // nothing is refreshed
}

void TTestReportCommands::aBoundReportRunsOverTheCurrentExaminationAndIsFreed()
{
    QStringList log;
    Commands()->BindReport(actPrintMissing,
                           [&log](TOSCE& osce) { return std::make_unique<TStubReport>(&osce, log, false); });
    const int refreshes = FStations->SetActionsCalls;
    QAction* action = Action(actPrintMissing);
    action->setEnabled(true);
    action->trigger();
    QCOMPARE(log, (QStringList {QStringLiteral("run on Finals"), QStringLiteral("freed")}));
    QVERIFY(FStations->SetActionsCalls > refreshes);

    // A dialog cancelled before the report makes none; the child is still refreshed.
    Commands()->BindReport(actPrintStats, [](TOSCE&) { return std::unique_ptr<TOSCEReport>(); });
    const int before = FStations->SetActionsCalls;
    Action(actPrintStats)->setEnabled(true);
    Action(actPrintStats)->trigger();
    QVERIFY(FStations->SetActionsCalls > before);
}

void TTestReportCommands::aFailingReportIsFreedAndTheChildRefreshed()
{
    QStringList log;
    Commands()->BindReport(actGradeReport,
                           [&log](TOSCE& osce) { return std::make_unique<TStubReport>(&osce, log, true); });
    const int refreshes = FStations->SetActionsCalls;
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Action(actGradeReport)->setEnabled(true);
    Action(actGradeReport)->trigger();
    QCOMPARE(log, (QStringList {QStringLiteral("run on Finals"), QStringLiteral("freed")}));
    QVERIFY(FStations->SetActionsCalls > refreshes);
    QVERIFY2(TMessageBox::ShownCount() >= 1, "the error is shown, not thrown out of the event loop");
}

void TTestReportCommands::unboundReportCommandsStayDisabled()
{
    FWindow->Actions().Update();
    for (const TActionId id : {actPrintMissing, actResultsList, actExportScores, actBoxWhisker}) {
        QVERIFY(!Action(id)->HasHandler());
        FWindow->Actions().SetEnabled(id, true);
        QVERIFY(!Action(id)->isEnabled());
    }
}

VT_QTEST_MAIN(TTestReportCommands)
#include "TestReportCommands.moc"
