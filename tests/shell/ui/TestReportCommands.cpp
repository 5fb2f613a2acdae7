/*
 * Triggers the report actions of a real main window over a temporary SQLite database holding
 * examination 7, and checks what each command asks, stores and refreshes. A test first arms
 * WhenShown callbacks that read and answer the expected dialogs, then enables and triggers the
 * action, then checks the captured values. init() puts a counting port in front of the window, so
 * the tests read refreshes and status texts there instead of from the window. Reports that ask
 * questions while running do so through a globally installed TReportWindows, which each test using
 * one removes again with a scope guard.
 */
#include <optional>
#include <stdexcept>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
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
#include "model/ClientDef.h"
#include "model/CustomReport.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/ScriptedPrompt.h"
#include "reporting/OSCEReport.h"
#include "reporting/ScoreSelection.h"
#include "reporting/ui/ReportWindows.h"
#include "reporting/ui/ReportingWindows.h"
#include "reporting/ui/frmExamSave.h"
#include "reporting/ui/frmExport.h"
#include "reporting/ui/frmExportStats.h"
#include "reporting/ui/frmFeedback.h"
#include "reporting/ui/frmFeedbackOptions.h"
#include "reporting/ui/frmMissingPapers.h"
#include "reporting/ui/frmScoreSelect.h"
#include "reporting/ui/frmSelectCands.h"
#include "reporting/ui/frmSelectExaminer.h"
#include "reporting/ui/frmSelectField.h"
#include "reporting/ui/frmSortOrder.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/ReportCommands.h"
#include "shell/ui/frmOSCEMain.h"
#include "tests/model/SessionFixture.h"
#include "tests/shell/ui/IdleReports.h"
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

    // The main window as the layers below see it, counting the refreshes of the child's commands.
    class TCountingPort final : public IMainWindowPort
    {
    public:
        // The wrapped window is borrowed, not owned: it has to outlive this port.
        explicit TCountingPort(IMainWindowPort& window)
            : FWindow(window)
        {}

        // The text is recorded before it is forwarded, so a test can look for a status that has
        // since been replaced in the window.
        void SetStatus(const QString& text) override
        {
            Statuses << text;
            FWindow.SetStatus(text);
        }

        void SetEnabled(bool enabled) override
        {
            FWindow.SetEnabled(enabled);
        }

        bool IsEnabled() const override
        {
            return FWindow.IsEnabled();
        }

        // Commands that refresh the child come through here. Tests compare the count with a
        // snapshot taken just before the trigger, since its absolute value depends on what ran
        // earlier.
        void RefreshChildActions() override
        {
            ++Refreshes;
            FWindow.RefreshChildActions();
        }

        void CloseChildForms() override
        {
            FWindow.CloseChildForms();
        }

        int CurrentExam() const override
        {
            return FWindow.CurrentExam();
        }

        void ShowCandidateColumns() override
        {
            FWindow.ShowCandidateColumns();
        }

        bool CanPickCandidates() const override
        {
            return FWindow.CanPickCandidates();
        }

        bool PickCandidates(TCandidatePick& pick) override
        {
            return FWindow.PickCandidates(pick);
        }

        int ApplyMergingFilters() override
        {
            return FWindow.ApplyMergingFilters();
        }

        int Refreshes = 0;
        QStringList Statuses;

    private:
        IMainWindowPort& FWindow;
    };

    // The report windows' port for the custom export's name: records the name asked for and runs nothing.
    class TCustomNamePort final : public TIdleReports
    {
    public:
        // The null result leaves the caller without a report to run, so the test sees the name
        // alone. The name is noted even when it is empty, which keeps one entry per call.
        std::unique_ptr<TOSCEReport> NewCustomExport(TOSCE&, const QString& customName) override
        {
            Names << customName;
            return nullptr;
        }

        QStringList Names;
    };

    // A report that only notes its run and its end.
    class TStubReport final : public TOSCEReport
    {
    public:
        // The log is held by reference and written to again by the destructor, so the list must
        // outlive the report.
        TStubReport(TOSCE* osce, QStringList& log, bool fail)
            : TOSCEReport(osce, nullptr, Globals())
            , FLog(log)
            , FFail(fail)
        {}

        ~TStubReport() override
        {
            // Logging from the destructor makes the release visible, and its place in the list
            // shows whether it came after the run.
            FLog << QStringLiteral("freed");
        }

    protected:
        void DoExecute() override
        {
            // The entry is written before the failure is raised, so a failing run leaves the same
            // two entries as a good one.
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
class TTestReportCommands : public QObject, protected TSessionFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each data row, so no row
    // sees the settings or database rows of the one before it.
    void init();
    void cleanup();
    void configureScoringStoresTheChoiceOnOkOnly();
    void aBoundReportRunsOverTheCurrentExaminationAndIsFreed();
    void aFailingReportIsFreedAndTheChildRefreshed();
    void stationScoresAsksForTheReportOptionsFirst();
    void exportAsksForTheExportOptionsFirst();
    void resultsListAsksForTheListOptionsFirst();
    void examinerExportsAskForTheExportOptionsInScoresMode();
    void customExportTakesTheNameOfTheCustomReportAtItsTag();
    void exportStatisticsReportsOnlyAWrittenFile();
    void narrativeFeedbackRunsTheChosenReportAndStoresTheChoices_data();
    void narrativeFeedbackRunsTheChosenReportAndStoresTheChoices();
    void configureFeedbackOpensTheOptions();
    void analysisReportsRunTheirReports();
    void candidateFeedbackStoresTheShowNameChoice_data();
    void candidateFeedbackStoresTheShowNameChoice();
    void comparativeReportsAskForTheFieldFirst();
    void exportToTheBankProductAsksForTheFile();
    void saveStatisticsToTheBankProductOffersTheStationsThenPointsBack();

private:
    TAction* Action(TActionId id) const;
    TReportCommands* Commands() const;
    // Runs the scoring-style dialog, choosing the histograms' axis and answering OK or Cancel.
    void ConfigureScoring(bool cardinal, bool ok);

    // The members are built in this order by init(). cleanup() releases them explicitly in the
    // reverse order instead of leaving it to the destructor, because the global ports have to be
    // cleared in between.
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TReportingWindows> FReporting;
    std::unique_ptr<TfrmOSCEMain> FWindow;
    std::unique_ptr<TCountingPort> FPort;
    // Parented to the window in init(), which makes Qt its owner; it goes with the window and must
    // not be deleted here.
    TCountingChild* FStations = nullptr;
};

// Builds the whole session afresh: home folder, database, session, reporting port, window and at
// last the counting port. The order matters because each step uses the ones before it; for
// example, the examination row must exist before the window opens examination 7.
void TTestReportCommands::init()
{
    // The message box keeps its queued answers and counters statically, so they would carry over
    // from an earlier test and spoil the checks that no box was shown.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
    // The name given here is what the stub report logs and what the last check of init() expects.
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO exams (examno, version, status, examname) VALUES (7, -1, 0, 'Finals')"));
    MakeSession(*FDatabase);
    // An empty optional is the result wanted here; a value would stop the set-up.
    QVERIFY(!FGlobals->ConnectAtStartup().has_value());
    FGlobals->SetUserLevel(ulAdministrator);
    FReporting = std::make_unique<TReportingWindows>();
    SetReportingPort(FReporting.get());
    FWindow = std::make_unique<TfrmOSCEMain>();
    // The window serves as its own port while it is being filled and opened. The counting port
    // replaces it further down, so refreshes during the set-up are not counted.
    SetMainWindowPort(FWindow.get());
    // The installer is replaced by one that does nothing and returns an empty list.
    FWindow->SetDefinitionInstaller([](const QString&) { return QStringList(); });
    FStations = new TCountingChild;
    // With the Qt::Widget flag the child is embedded in the main window instead of opening as a
    // window of its own.
    FStations->setParent(FWindow.get(), Qt::Widget);
    FWindow->SetChild(TfrmOSCEMain::cvStations, FStations);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    // The current examination is set before the start view is opened, so that the view opens on
    // examination 7.
    FGlobals->SetCurrentExam(7);
    FWindow->OpenStartView();
    FPort = std::make_unique<TCountingPort>(*FWindow);
    SetMainWindowPort(FPort.get());
    // Tests dereference the examination object without checking it, so its presence is settled
    // here.
    QVERIFY(FWindow->CurrentExamObject() != nullptr);
    QCOMPARE(FWindow->CurrentExamObject()->fName, QStringLiteral("Finals"));
}

// Takes the session down in the reverse order of init(). Each global port is cleared before the
// object it points to is destroyed, the counting port goes before the window it refers to, and the
// session is closed while its database still exists.
void TTestReportCommands::cleanup()
{
    SetMainWindowPort(nullptr);
    FPort.reset();
    FWindow.reset();
    SetReportingPort(nullptr);
    FReporting.reset();
    CloseSession();
    FDatabase.reset();
    FHome.reset();
}

TAction* TTestReportCommands::Action(TActionId id) const
{
    return FWindow->Actions().Action(id);
}

// The command object is looked up by type among the window's Qt children. The result is null if
// there is none, and callers use it unchecked.
TReportCommands* TTestReportCommands::Commands() const
{
    return FWindow->findChild<TReportCommands*>();
}

// Arms the answer first and triggers the action afterwards, so the callback is already waiting
// when the dialog appears. The radio button is picked by name: cardinal true selects rbCardinal,
// false selects rbActual.
void TTestReportCommands::ConfigureScoring(bool cardinal, bool ok)
{
    TestSupport::WhenShown<TfrmScoreSelect>([cardinal, ok](TfrmScoreSelect& dialog) {
        auto* histogram =
            dialog.findChild<QRadioButton*>(cardinal ? QStringLiteral("rbCardinal") : QStringLiteral("rbActual"));
        // Visibility is read into locals while the dialog is still open, because the click below
        // closes it and its widgets would then count as hidden.
        const bool offered = histogram != nullptr && histogram->isVisible();
        if (histogram != nullptr) {
            histogram->setChecked(true);
        }
        // Beside the axis only the marker stations are asked; the scoring style is each report's own question.
        const bool markers = dialog.findChild<QCheckBox*>(QStringLiteral("cbIncludeTest"))->isVisible();
        const bool styles = dialog.findChild<QListWidget*>(QStringLiteral("lbScoreAxis"))->isVisible();
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("btnButtons"));
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        // The checks come after the click on purpose: a failing QVERIFY returns from the callback
        // at once, and before the click that would leave the dialog open and the test waiting.
        QVERIFY2(offered, "the histograms' axis is offered");
        QVERIFY(markers);
        QVERIFY(!styles);
    });
    QAction* action = Action(actScoringSetup);
    // Qt ignores trigger() on an action that was explicitly disabled, so the tests enable each
    // action themselves and do not depend on the state the view gave it.
    action->setEnabled(true);
    action->trigger();
}

// Walks through Cancel, OK and Cancel with opposite choices. If the default is false, cancelling
// with true leaves false stored, OK with true stores true, and cancelling with false leaves true.
// The last step shows that Cancel keeps a stored choice and does not fall back to the default.
void TTestReportCommands::configureScoringStoresTheChoiceOnOkOnly()
{
    QVERIFY(Action(actScoringSetup)->HasHandler());
    const int refreshes = FPort->Refreshes;
    const bool initial = TScoreSelection().fCardinal;
    ConfigureScoring(!initial, false);
    TScoreSelection stored;
    // The selection is read back through the user's settings each time, so the comparison is with
    // what was stored and not with what the dialog held.
    stored.LoadFromUser(*FGlobals);
    QCOMPARE(stored.fCardinal, initial);

    ConfigureScoring(!initial, true);
    stored.LoadFromUser(*FGlobals);
    QCOMPARE(stored.fCardinal, !initial);

    ConfigureScoring(initial, false);
    stored.LoadFromUser(*FGlobals);
    QCOMPARE(stored.fCardinal, !initial);
    QCOMPARE(FPort->Refreshes, refreshes); // nothing is refreshed
}

void TTestReportCommands::aBoundReportRunsOverTheCurrentExaminationAndIsFreed()
{
    QStringList log;
    // Binding puts the stub factory behind an action the window already has, so the path from
    // trigger to release is tested without a real report and its dialogs.
    Commands()->BindReport(actPrintMissing,
                           [&log](TOSCE& osce) { return std::make_unique<TStubReport>(&osce, log, false); });
    const int refreshes = FPort->Refreshes;
    QAction* action = Action(actPrintMissing);
    action->setEnabled(true);
    action->trigger();
    // Comparing the whole list proves one run and one release, in that order, and over the current
    // examination.
    QCOMPARE(log, (QStringList {QStringLiteral("run on Finals"), QStringLiteral("freed")}));
    QVERIFY(FPort->Refreshes > refreshes);

    // A dialog cancelled before the report makes none; the child is still refreshed.
    Commands()->BindReport(actPrintStats, [](TOSCE&) { return std::unique_ptr<TOSCEReport>(); });
    const int before = FPort->Refreshes;
    Action(actPrintStats)->setEnabled(true);
    Action(actPrintStats)->trigger();
    QVERIFY(FPort->Refreshes > before);
}

// The stub throws out of DoExecute(). The command has to free the report, show the error and still
// refresh the child, so all three are checked.
void TTestReportCommands::aFailingReportIsFreedAndTheChildRefreshed()
{
    QStringList log;
    Commands()->BindReport(actGradeReport,
                           [&log](TOSCE& osce) { return std::make_unique<TStubReport>(&osce, log, true); });
    const int refreshes = FPort->Refreshes;
    // The answer is queued before the trigger, so the error box is answered by the script and not
    // by a user.
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Action(actGradeReport)->setEnabled(true);
    Action(actGradeReport)->trigger();
    QCOMPARE(log, (QStringList {QStringLiteral("run on Finals"), QStringLiteral("freed")}));
    QVERIFY(FPort->Refreshes > refreshes);
    QVERIFY2(TMessageBox::ShownCount() >= 1, "the error is shown, not thrown out of the event loop");
}

void TTestReportCommands::stationScoresAsksForTheReportOptionsFirst()
{
    QVERIFY(Action(actPrintStationScores)->HasHandler());
    // Cancel in the options runs no report: no scoring style is asked for.
    QString caption;
    TestSupport::WhenShown<TfrmSortOrder>([&caption](TfrmSortOrder& dialog) {
        caption = dialog.windowTitle();
        dialog.reject();
    });
    Action(actPrintStationScores)->setEnabled(true);
    Action(actPrintStationScores)->trigger();
    QCOMPARE(caption, QStringLiteral("Report Options"));
    QCOMPARE(TMessageBox::ShownCount(), 0);

    // OK makes the report, which asks for the scoring style next; its Cancel ends the run quietly.
    TReportWindows windows;
    SetReportInteraction(&windows);
    // Declared after the windows object, so on leaving the test the guard runs first and the
    // global pointer is cleared before the object is destroyed. This also holds when a failing
    // check returns early.
    const auto uninstall = qScopeGuard([] { SetReportInteraction(nullptr); });
    bool scoringAsked = false;
    // Both watches are armed before the trigger, because the second dialog can follow the first
    // within the same call.
    TestSupport::WhenShown<TfrmSortOrder>([](TfrmSortOrder& dialog) { dialog.accept(); });
    TestSupport::WhenShown<TfrmScoreSelect>([&scoringAsked](TfrmScoreSelect& dialog) {
        scoringAsked = true;
        dialog.reject();
    });
    const int refreshes = FPort->Refreshes;
    Action(actPrintStationScores)->setEnabled(true);
    Action(actPrintStationScores)->trigger();
    // QTRY_VERIFY keeps processing events until the flag is set or its time is up, so the check
    // also holds if the dialog appears only after trigger() has returned.
    QTRY_VERIFY(scoringAsked);
    QVERIFY(FPort->Refreshes > refreshes);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

// First cancels the options and expects no refresh, then accepts them with a file name that cannot
// be created. The failure must arrive as one prompt and must not be followed by a status about an
// export file.
void TTestReportCommands::exportAsksForTheExportOptionsFirst()
{
    QVERIFY(Action(actExportScores)->HasHandler());
    QString caption;
    bool columnsShown = false;
    TestSupport::WhenShown<TfrmExport>([&caption, &columnsShown](TfrmExport& dialog) {
        caption = dialog.windowTitle();
        columnsShown = dialog.findChild<QWidget*>(QStringLiteral("lvFields"))->isVisible();
        dialog.reject();
    });
    const int refreshes = FPort->Refreshes;
    Action(actExportScores)->setEnabled(true);
    Action(actExportScores)->trigger();
    QCOMPARE(caption, QStringLiteral("Export Candidates"));
    QVERIFY(columnsShown);
    QCOMPARE(FPort->Refreshes, refreshes); // the export refreshes nothing

    // OK runs the export into the file named there; a file that cannot be created leaves no status.
    QTemporaryDir folder;
    // An ordinary file named blocker takes the place of a folder. The path blocker/Finals.csv then
    // lies beneath a file, so creating it fails whatever rights the user running the test has.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TestSupport::WhenShown<TfrmExport>([&folder](TfrmExport& dialog) {
        dialog.findChild<QListWidget*>(QStringLiteral("lvFields"))->item(0)->setCheckState(Qt::Checked);
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFileName"))
            ->setText(folder.filePath(QStringLiteral("blocker/Finals.csv")));
        dialog.accept();
    });
    TScriptedPrompt prompt;
    // While the scope lives, model prompts go to the scripted prompt, which counts them and keeps
    // the last text for the checks below.
    const TPromptScope scope(prompt);
    Action(actExportScores)->setEnabled(true);
    Action(actExportScores)->trigger();
    QTRY_COMPARE(prompt.Count(), 1);
    QVERIFY(prompt.LastText().startsWith(QStringLiteral("Error creating")));
    // filter() matches part of a text, so any status mentioning an export file would fail the
    // check, whatever its exact wording.
    QVERIFY(FPort->Statuses.filter(QStringLiteral("Export File")).isEmpty());
}

void TTestReportCommands::resultsListAsksForTheListOptionsFirst()
{
    QVERIFY(Action(actResultsList)->HasHandler());
    TReportWindows windows;
    SetReportInteraction(&windows);
    const auto uninstall = qScopeGuard([] { SetReportInteraction(nullptr); });
    // Cancel in the options runs nothing: no scoring style is asked for.
    QString purpose;
    bool scoringAsked = false;
    TestSupport::WhenShown<TfrmExport>([&purpose](TfrmExport& dialog) {
        purpose = dialog.Purpose();
        dialog.reject();
    });
    // Armed once for both runs. The cancelled first run must leave it untouched, and the same
    // waiting watch then answers the scoring style in the second run.
    TestSupport::WhenShown<TfrmScoreSelect>([&scoringAsked](TfrmScoreSelect& dialog) {
        scoringAsked = true;
        dialog.reject();
    });
    int refreshes = FPort->Refreshes;
    Action(actResultsList)->setEnabled(true);
    Action(actResultsList)->trigger();
    QCOMPARE(purpose, QStringLiteral("TResultsListReport"));
    QVERIFY(!scoringAsked);
    QVERIFY(FPort->Refreshes > refreshes);

    // OK runs the results list, which asks for the scoring style; its Cancel ends the run quietly.
    TestSupport::WhenShown<TfrmExport>([](TfrmExport& dialog) { dialog.accept(); });
    refreshes = FPort->Refreshes;
    Action(actResultsList)->setEnabled(true);
    Action(actResultsList)->trigger();
    QTRY_VERIFY(scoringAsked);
    QVERIFY(FPort->Refreshes > refreshes);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestReportCommands::examinerExportsAskForTheExportOptionsInScoresMode()
{
    for (const TActionId id : {actExportExaminersScores, actExportCustom}) {
        QVERIFY(Action(id)->HasHandler());
        QString purpose;
        QString caption;
        bool scoresShown = false;
        // The callback captures locals of this loop pass by reference, so the dialog has to be
        // dealt with before the pass ends. The caption check below fails if it was not.
        TestSupport::WhenShown<TfrmExport>([&](TfrmExport& dialog) {
            purpose = dialog.Purpose();
            caption = dialog.windowTitle();
            scoresShown = dialog.findChild<QWidget*>(QStringLiteral("rgpScores"))->isVisible();
            dialog.reject();
        });
        const int refreshes = FPort->Refreshes;
        Action(id)->setEnabled(true);
        Action(id)->trigger();
        // Both exports show the same caption, so the dialog's purpose is what tells them apart.
        // The custom action asks for the station scores export here, with no custom report set up
        // for it.
        QCOMPARE(purpose,
                 id == actExportCustom ? QStringLiteral("TStationScoresExport")
                                       : QStringLiteral("TExaminerScoresExport"));
        QCOMPARE(caption, QStringLiteral("Export Examiners' Scores"));
        QVERIFY(scoresShown);
        QCOMPARE(FPort->Refreshes, refreshes); // the exports refresh nothing
        QVERIFY(FPort->Statuses.filter(QStringLiteral("Export File")).isEmpty());
    }
}

// The action's tag is a zero-based index into the custom reports. With OTHER at 0 and TELVARO at
// 1, tag 1 yields TELVARO, while -1 and 5 lie outside the list and must yield no name instead of
// failing.
void TTestReportCommands::customExportTakesTheNameOfTheCustomReportAtItsTag()
{
    TOSCE* osce = FWindow->CurrentExamObject();
    osce->fClientDef = std::make_unique<TClientDef>();
    for (const char* name : {"OTHER", "TELVARO"}) {
        auto report = std::make_unique<TCustomReport>();
        report->fCustomType = ctExport;
        report->fName = QString::fromLatin1(name);
        // Ownership of the report passes to the client definition, which belongs to the
        // examination, so nothing needs freeing here.
        osce->fClientDef->CustomReports().Add(std::move(report));
    }
    TCustomNamePort port;
    SetReportingPort(&port);
    // The recording port is a local, so the session's own reporting port is put back before it
    // goes out of scope. cleanup() still works with that one.
    const auto restore = qScopeGuard([this] { SetReportingPort(FReporting.get()); });
    TAction* action = Action(actExportCustom);
    for (const int tag : {-1, 1, 5}) {
        action->SetTag(tag);
        action->setEnabled(true);
        action->trigger();
    }
    QCOMPARE(port.Names, (QStringList {QString(), QStringLiteral("TELVARO"), QString()}));
}

// Cancels the export at two points, in its own options and in the scoring style that follows.
// Neither writes a file, so neither may show a message or a status about one.
void TTestReportCommands::exportStatisticsReportsOnlyAWrittenFile()
{
    QVERIFY(Action(actExportStats)->HasHandler());
    TReportWindows windows;
    SetReportInteraction(&windows);
    const auto uninstall = qScopeGuard([] { SetReportInteraction(nullptr); });
    QString caption;
    TestSupport::WhenShown<TfrmExportStats>([&caption](TfrmExportStats& dialog) {
        caption = dialog.windowTitle();
        dialog.reject();
    });
    Action(actExportStats)->setEnabled(true);
    Action(actExportStats)->trigger();
    QCOMPARE(caption, QStringLiteral("Export Statistics"));

    // OK runs the export, which asks for the scoring style; its Cancel writes no file and shows no status.
    bool scoringAsked = false;
    TestSupport::WhenShown<TfrmExportStats>([](TfrmExportStats& dialog) { dialog.accept(); });
    TestSupport::WhenShown<TfrmScoreSelect>([&scoringAsked](TfrmScoreSelect& dialog) {
        scoringAsked = true;
        dialog.reject();
    });
    Action(actExportStats)->setEnabled(true);
    Action(actExportStats)->trigger();
    QTRY_VERIFY(scoringAsked);
    QVERIFY(FPort->Statuses.filter(QStringLiteral("Export File")).isEmpty());
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestReportCommands::narrativeFeedbackRunsTheChosenReportAndStoresTheChoices_data()
{
    // The column ok says whether the dialog is accepted, and reportNo which report it hands back.
    // The last two rows expect no scoring dialog: number 2 selects no report, and a cancelled
    // dialog runs none.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("reportNo");
    // The feedback report offers the percentage axes only; the special report no axis at all; none runs no report.
    QTest::addColumn<QString>("scoring");
    QTest::addRow("feedback report") << true << 0 << QStringLiteral("percentage axis");
    QTest::addRow("special report") << true << 1 << QStringLiteral("no axis");
    QTest::addRow("another number") << true << 2 << QString();
    QTest::addRow("cancel") << false << 1 << QString();
}

// Seeds the feedback settings of examination 7, checks that the dialog starts from them, changes
// all four and compares what is stored afterwards. Accepted choices must be stored even when the
// number selects no report; cancelled ones must leave the seeds.
void TTestReportCommands::narrativeFeedbackRunsTheChosenReportAndStoresTheChoices()
{
    QFETCH(bool, ok);
    QFETCH(int, reportNo);
    QFETCH(QString, scoring);
    QVERIFY(Action(actFeedback)->HasHandler());
    // A reference to the session's live settings, so the assignments here and the reset further
    // down act on what the command itself uses.
    TExamSettings& settings = FGlobals->ExamSettings();
    settings.FirstSheet = false;
    settings.FeedbackReport = 0;
    settings.FeedbackSpecialCount = 3;
    settings.ShowCandName = false;
    // Writes the seeds to the database under examination 7, so that a cancelled run has stored
    // values to fall back on in the final reload.
    FGlobals->SetExamGlobals(7);
    TReportWindows windows;
    SetReportInteraction(&windows);
    const auto uninstall = qScopeGuard([] { SetReportInteraction(nullptr); });

    QStringList given;
    TestSupport::WhenShown<TfrmFeedback>([&given, ok, reportNo](TfrmFeedback& dialog) {
        // The values are captured before the callback changes them. Two flags, the report number
        // and the count give four entries, and the wait for size 4 below relies on that.
        given << QString::number(dialog.FirstSheetOnly()) << QString::number(dialog.ReportNo())
              << QString::number(dialog.SpecialCount()) << QString::number(dialog.ShowName());
        if (!ok) {
            dialog.reject();
            return;
        }
        // The choices as OK would hand them back, the report number beyond the styles offered included.
        dialog.SetFirstSheetOnly(true);
        dialog.SetReportNo(reportNo);
        dialog.SetSpecialCount(6);
        dialog.SetShowName(true);
        // done() is called directly, bypassing accept(), so no handling the dialog may do there
        // can replace the values just set.
        dialog.done(QDialog::Accepted);
    });
    QString asked;
    if (!scoring.isEmpty()) {
        // Armed only for rows that run a report. A watch that found no dialog would stay waiting
        // and could answer one in a later test.
        TestSupport::WhenShown<TfrmScoreSelect>([&asked](TfrmScoreSelect& dialog) {
            auto* axis = dialog.findChild<QWidget*>(QStringLiteral("lbScoreAxis"));
            asked =
                axis != nullptr && axis->isVisible() ? QStringLiteral("percentage axis") : QStringLiteral("no axis");
            dialog.reject();
        });
    }
    const int refreshes = FPort->Refreshes;
    Action(actFeedback)->setEnabled(true);
    Action(actFeedback)->trigger();
    QTRY_COMPARE(given.size(), 4);
    QCOMPARE(given, (QStringList {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0")}));
    if (!scoring.isEmpty()) {
        QTRY_COMPARE(asked, scoring);
    }
    QVERIFY(FPort->Refreshes > refreshes);
    QCOMPARE(TMessageBox::ShownCount(), 0);

    // The live settings go back to their defaults before the reload, so the values compared below
    // come from the database and not from memory. With ok the special count reads 6, after Cancel
    // the seeded 3.
    settings = TExamSettings();
    FGlobals->GetExamGlobals(7, {}, true);
    QCOMPARE(settings.FirstSheet, ok);
    QCOMPARE(settings.FeedbackReport, ok ? reportNo : 0);
    QCOMPARE(settings.FeedbackSpecialCount, ok ? 6 : 3);
    QCOMPARE(settings.ShowCandName, ok);
}

void TTestReportCommands::configureFeedbackOpensTheOptions()
{
    QVERIFY(Action(actFeedbackSetup)->HasHandler());
    QString caption;
    TestSupport::WhenShown<TfrmFeedbackOptions>([&caption](TfrmFeedbackOptions& dialog) {
        caption = dialog.windowTitle();
        dialog.reject();
    });
    // Unlike the scoring set-up, this command refreshes the child even when its dialog is
    // cancelled.
    const int refreshes = FPort->Refreshes;
    Action(actFeedbackSetup)->setEnabled(true);
    Action(actFeedbackSetup)->trigger();
    QCOMPARE(caption, QStringLiteral("Candidate Feedback Report Options"));
    QVERIFY(FPort->Refreshes > refreshes);
}

// Goes through the reports by the first question each one asks. The dialogs are cancelled at once,
// since the question alone shows that the action is bound to a report of the right kind.
void TTestReportCommands::analysisReportsRunTheirReports()
{
    TReportWindows windows;
    SetReportInteraction(&windows);
    const auto uninstall = qScopeGuard([] { SetReportInteraction(nullptr); });
    // Missing papers asks for its form, and its Cancel ends the run quietly.
    bool missingAsked = false;
    TestSupport::WhenShown<TfrmMissingPapers>([&missingAsked](TfrmMissingPapers& dialog) {
        missingAsked = true;
        dialog.reject();
    });
    int refreshes = FPort->Refreshes;
    Action(actPrintMissing)->setEnabled(true);
    Action(actPrintMissing)->trigger();
    QTRY_VERIFY(missingAsked);
    QVERIFY(FPort->Refreshes > refreshes);

    // The scored reports ask for the scoring style first; outside the examiners view the histograms too.
    for (const TActionId id : {actPrintStats, actBoxWhisker, actPrintHistograms, actGradeReport, actEssentialsReport}) {
        bool scoringAsked = false;
        TestSupport::WhenShown<TfrmScoreSelect>([&scoringAsked](TfrmScoreSelect& dialog) {
            scoringAsked = true;
            dialog.reject();
        });
        refreshes = FPort->Refreshes;
        Action(id)->setEnabled(true);
        Action(id)->trigger();
        // Waiting here also protects the flag: the callback refers to a local of this loop pass
        // and must have run before the next pass begins.
        QTRY_VERIFY(scoringAsked);
        QVERIFY(FPort->Refreshes > refreshes);
    }

    // In the examiners view the histograms ask for the examiners first; Cancel runs nothing.
    auto* candidates = new TCountingChild;
    candidates->setParent(FWindow.get(), Qt::Widget);
    FWindow->SetChild(TfrmOSCEMain::cvCandidates, candidates);
    Action(actViewExaminers)->setEnabled(true);
    Action(actViewExaminers)->trigger();
    // The same histogram action takes another path once this is true, so the switch has to be
    // complete before it is triggered again.
    QTRY_VERIFY(FWindow->Examiners());
    QString caption;
    TestSupport::WhenShown<TfrmSelectExaminer>([&caption](TfrmSelectExaminer& dialog) {
        caption = dialog.windowTitle();
        dialog.reject();
    });
    Action(actPrintHistograms)->setEnabled(true);
    Action(actPrintHistograms)->trigger();
    QCOMPARE(caption, QStringLiteral("Examiners Station Histograms"));
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestReportCommands::candidateFeedbackStoresTheShowNameChoice_data()
{
    // The action identifier travels as an int, a type Qt Test can hold in a column without
    // registration, and is cast back in the test.
    QTest::addColumn<int>("commandNo");
    QTest::addColumn<bool>("ok");
    // The show-name choice as the scoring style is asked for: percentile feedback stores it after its run, domain
    // feedback before.
    QTest::addColumn<bool>("storedWhileRunning");
    QTest::addRow("percentile") << int(actPercentileFeedback) << true << false;
    QTest::addRow("domain") << int(actDomainFeedback) << true << true;
    QTest::addRow("percentile cancelled") << int(actPercentileFeedback) << false << false;
    QTest::addRow("domain cancelled") << int(actDomainFeedback) << false << false;
}

// Ticks the show-name box and follows it through the run. For percentile feedback the setting is
// still false when the scoring style is asked for and true after the reload; for domain feedback
// it is true both times. After Cancel it stays false for both.
void TTestReportCommands::candidateFeedbackStoresTheShowNameChoice()
{
    QFETCH(int, commandNo);
    const auto command = static_cast<TActionId>(commandNo);
    QFETCH(bool, ok);
    QFETCH(bool, storedWhileRunning);
    QVERIFY(Action(command)->HasHandler());
    TExamSettings& settings = FGlobals->ExamSettings();
    settings.ShowCandName = false;
    FGlobals->SetExamGlobals(7);
    TReportWindows windows;
    SetReportInteraction(&windows);
    const auto uninstall = qScopeGuard([] { SetReportInteraction(nullptr); });

    QStringList shown;
    TestSupport::WhenShown<TfrmSelectCands>([&shown, ok, command](TfrmSelectCands& dialog) {
        shown << dialog.windowTitle();
        // One dialog serves both commands; the domain options must appear for domain feedback and
        // stay hidden for percentile feedback.
        QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("pnlDomainOptions"))->isVisible(),
                 command == actDomainFeedback);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkShowNames"))->setChecked(true);
        if (ok) {
            dialog.accept();
        } else {
            dialog.reject();
        }
    });
    // Empty until the scoring style is asked for, which keeps a question that never came apart
    // from one that found the setting false.
    std::optional<bool> whileRunning;
    // Only a chosen candidate list reaches the scoring style: a watch left waiting would answer a later test's.
    if (ok) {
        TestSupport::WhenShown<TfrmScoreSelect>([&whileRunning, &settings](TfrmScoreSelect& dialog) {
            whileRunning = settings.ShowCandName;
            dialog.reject();
        });
    }
    const int refreshes = FPort->Refreshes;
    Action(command)->setEnabled(true);
    Action(command)->trigger();
    QTRY_COMPARE(shown, QStringList {QStringLiteral("Select Candidates for Report")});
    if (ok) {
        QTRY_VERIFY(whileRunning.has_value());
        QCOMPARE(*whileRunning, storedWhileRunning);
    }
    QVERIFY(FPort->Refreshes > refreshes);
    QCOMPARE(TMessageBox::ShownCount(), 0);
    // Resetting the live settings first forces the comparison onto the stored value.
    settings = TExamSettings();
    FGlobals->GetExamGlobals(7, {}, true);
    QCOMPARE(settings.ShowCandName, ok);
}

// Cancelling the field selection ends the command without a message, but the child is refreshed
// all the same.
void TTestReportCommands::comparativeReportsAskForTheFieldFirst()
{
    QVERIFY(Action(actComparative)->HasHandler());
    QString caption;
    TestSupport::WhenShown<TfrmSelectField>([&caption](TfrmSelectField& dialog) {
        caption = dialog.windowTitle();
        dialog.reject();
    });
    const int refreshes = FPort->Refreshes;
    Action(actComparative)->setEnabled(true);
    Action(actComparative)->trigger();
    QTRY_COMPARE(caption, QStringLiteral("Select Report"));
    QVERIFY(FPort->Refreshes > refreshes);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestReportCommands::exportToTheBankProductAsksForTheFile()
{
    TReportWindows windows;
    SetReportInteraction(&windows);
    const auto uninstall = qScopeGuard([] { SetReportInteraction(nullptr); });
    // The proposed name is built from this file name, so Exam7 becomes Exam7 Statistics.exp. The
    // export folder set below decides where the dialog starts.
    FWindow->CurrentExamObject()->fFileName = QStringLiteral("Exam7");
    const QString folder = FHome->Path() + QStringLiteral("/exports");
    QVERIFY(QDir().mkpath(folder));
    FGlobals->SetExportDir(folder);
    QString title;
    QString proposed;
    QString started;
    QString filter;
    TestSupport::WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        // value(0) gives an empty string when nothing is selected, so a missing proposal fails the
        // comparison instead of reading past the list.
        proposed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
        started = dialog.directory().absolutePath();
        filter = dialog.nameFilters().join(u';');
        dialog.reject();
    });
    Action(actExportToBN)->setEnabled(true);
    Action(actExportToBN)->trigger();
    QTRY_COMPARE(title, QStringLiteral("Brenholt Statistics File Name"));
    QCOMPARE(proposed, QStringLiteral("Exam7 Statistics.exp"));
    QCOMPARE(started, QDir(folder).absolutePath());
    QCOMPARE(filter, QStringLiteral("Brenholt statistics files (*.exp)"));
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

    // A run that writes nothing (the examination has no candidates) shows no success.
    const QString file = QDir(folder).filePath(QStringLiteral("Stats.exp"));
    TestSupport::WhenShown<QFileDialog>([file](QFileDialog& dialog) {
        dialog.selectFile(file);
        // QFileDialog makes done() protected, hence the call through the base class. It also
        // bypasses the file dialog's own accept() and the checks made there on the chosen name.
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    });
    TestSupport::WhenShown<TfrmScoreSelect>([](TfrmScoreSelect& dialog) {
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("btnButtons"))->button(QDialogButtonBox::Ok)->click();
    });
    // Statuses from the cancelled run are dropped, so the last check covers the second run alone.
    FPort->Statuses.clear();
    Action(actExportToBN)->trigger();
    QVERIFY(!QFile::exists(file));
    QVERIFY(!FPort->Statuses.contains(QStringLiteral("Export File Created")));
}

// Saves statistics into a second database that stands for the question bank. The bank module must
// point to that database while the dialog is open and back to the examination's once it is
// cancelled, with nothing written in between.
void TTestReportCommands::saveStatisticsToTheBankProductOffersTheStationsThenPointsBack()
{
    TReportWindows windows;
    SetReportInteraction(&windows);
    const auto uninstall = qScopeGuard([] { SetReportInteraction(nullptr); });
    // One station and one candidate response give the statistics something to work on, and the
    // single station accounts for the one row expected in the dialog's table.
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle) "
                           "VALUES (7, 1, -1, 0, 'Chest pain', 4)"));
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                           "responseno, score, responses, scanned) VALUES (7, 1, 1, 1, 11, 1, 1, 1, 'A', 1)"));
    // The rows above were inserted directly through SQL, so the session's examination records are
    // brought up to date before the command runs.
    FGlobals->UpdateExamRecords();
    TestSupport::TTestDatabase bank(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(bank.Db(), ufSilent, nullptr, QString(), QStringLiteral("Brenholt")));
    ExecSql(bank.Db(), QStringLiteral("INSERT INTO banks (filename, name, status) VALUES ('GEN', 'General', 2)"));
    // The command finds the bank through this link file, so the file is written with the second
    // database's connection settings before the trigger.
    TestSupport::WriteDataLink(FGlobals->BNDataLinkFile(), bank.Params());
    TScriptedPrompt prompt;
    const TPromptScope scope(prompt);

    TestSupport::WhenShown<TfrmScoreSelect>([](TfrmScoreSelect& dialog) {
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("btnButtons"))->button(QDialogButtonBox::Ok)->click();
    });
    QString title;
    // Starts at -1 so that a dialog that never opened cannot be mistaken for one with an empty
    // table.
    int rows = -1;
    QString connectedTo;
    TestSupport::WhenShown<TfrmExamSave>([&](TfrmExamSave& dialog) {
        title = dialog.windowTitle();
        rows = dialog.findChild<QTableWidget*>(QStringLiteral("sgQuestions"))->rowCount();
        // Read while the dialog is open, because the connection is switched back once the command
        // ends.
        connectedTo = FBank->Database().databaseName();
        dialog.reject();
    });
    Action(actSaveStatsToBN)->setEnabled(true);
    Action(actSaveStatsToBN)->trigger();
    // An unexpected prompt fails the test here with its own text, which says more than the title
    // check below running out of time.
    QVERIFY2(prompt.Count() == 0, qPrintable(prompt.LastText()));
    QTRY_COMPARE(title, QStringLiteral("Save Exam Statistics"));
    QCOMPARE(rows, 1);
    QCOMPARE(connectedTo, bank.Db().databaseName());
    // Cancel writes nothing and the bank module serves the examination database again.
    QCOMPARE(FBank->Database().databaseName(), FDatabase->Db().databaseName());
    // The count is taken in the bank database itself, so it shows directly that Cancel left no
    // statistics behind.
    QCOMPARE(SqlScalar(bank.Db(), QStringLiteral("SELECT COUNT(*) FROM oscest")).toInt(), 0);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

// The test class is declared in a source file and not in a header, so the moc file has to be
// included here, after the class is complete, for its slots to be found.
VT_QTEST_MAIN(TTestReportCommands)
#include "TestReportCommands.moc"
