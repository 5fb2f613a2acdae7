/*
 * Runs the whole program from start-up to exit and works its windows as a user would, checking
 * what the Stations grid and the status bar say on the way. Each test hands a walk to
 * WalkWhenShown and then calls RunVantrel; the walk runs on the main window during that call. Both
 * walks begin with NewExamination, which leaves an examination open with one station. A dialog's
 * handler is set before the command that opens the dialog is triggered, since the handler is what
 * fills it in and closes it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/User.h"
#include "data/dmOSCEADOData.h"
#include "data/twDataset.h"
#include "data/twExamTable.h"
#include "model/CustomOSCEResponse.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SessionInteraction.h"
#include "sheets/ui/frmPrintPreview.h"
#include "sheets/ui/frmStationPrintDialog.h"
#include "shell/StationCreation.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/Startup.h"
#include "shell/ui/frmExamChild.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmExamNew.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmQuestionEdit.h"
#include "shell/ui/frmQuestionNew.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/sheets/StationPrintFixture.h"
#include "tests/shell/ServiceRecorder.h"
#include "tests/shell/ui/AdministratorLogOn.h"
#include "tests/shell/ui/ProgramRun.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"

namespace
{
    TAction* WindowCommand(TfrmOSCEMain& window, TActionId id)
    {
        return window.Actions().Action(id);
    }

    // The Stations grid's Modified column, row by row.
    QString ModifiedColumn(TfrmOSCEMain& window)
    {
        const auto* grid = window.findChild<TTwDBGrid*>(QStringLiteral("dbgStations"));
        const QAbstractItemModel& rows = *grid->model();
        QStringList values;
        // The column is found by its heading, so the grid's column order does not matter. Two rows
        // give a text such as "No Yes"; without a Modified column the result is empty and the
        // comparisons in Road fail.
        for (int column = 0; column < rows.columnCount(); ++column) {
            if (rows.headerData(column, Qt::Horizontal).toString() == QLatin1String("Modified")) {
                for (int row = 0; row < rows.rowCount(); ++row) {
                    values << rows.index(row, column).data().toString();
                }
            }
        }
        return values.join(u' ');
    }

    // A station whose examiners' items have no place on the sheet yet, as a bank's question or a layout changed
    // since printing leaves them.
    void AddStationToLayOut(TOSCE& exam, int number)
    {
        TOSCEStation station(&exam);
        station.fExamNo = exam.fExamNo;
        station.CreateQuestion(exam, ptCandidate);
        station.Header().fNumber = number;
        station.SetTitle(QStringLiteral("Chest examination"));
        station.StationDetail().fShortTitle = QString::number(number);
        station.StationDetail().fStnStyle = ossInteractive;
        // Two examiner items with one printed response each: "Item 1" with "Step 1", "Item 2" with
        // "Step 2". Scores and response texts come from the examination's own scoring.
        for (int i = 0; i < 2; ++i) {
            TCustomOSCEItem& item = station.AddItem(ptExaminer);
            item.CreateItem(i);
            item.fText = Rtf(QStringLiteral("Item %1").arg(i + 1));
            TCustomOSCEResponse& response = item.AddResponse();
            response.CreateResponse(0);
            response.fText = Rtf(QStringLiteral("Step %1").arg(i + 1));
            response.fPrintText = true;
            response.fScoreList = exam.ScoreDetail().fResponseScore;
            response.fTextList = exam.ScoreDetail().fResponseText;
        }
        AddSheetResponses(station, exam, 0);
        TtwExamTable stations(exam.fExamNo);
        stations.SetTableName(QStringLiteral("osce"));
        stations.Open();
        // A failed check returns from this helper only: the test is marked as failed, but Road
        // goes on with its next step.
        QVERIFY(InsertNewStation(stations, station));
    }
} // namespace

// A new user's first stations, made and printed through the program's windows on the definitions it ships: once
// printed, a station reads as laid out ("Modified" No) however its sheets were printed.
class TTestFirstStation : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup round every test function and every data row, so both
    // printing rows start from a new environment and an empty folder.
    void init();
    void cleanup();
    void aPrintedStationNoLongerReadsAsModified_data();
    void aPrintedStationNoLongerReadsAsModified();
    void theStatusBarSaysWhatTheViewShows();

private:
    void NewExamination(TfrmOSCEMain& window);
    void Road(TfrmOSCEMain& window, bool allStations);
    void StatusWalk(TfrmOSCEMain& window);

    std::unique_ptr<TScanEnvironment> FEnvironment;
    std::unique_ptr<QTemporaryDir> FFolder;
    // Made once with the test object and shared by all runs, unlike the two members above.
    TAdministratorLogOn FLogOn;
};

void TTestFirstStation::init()
{
    // Answers and counts are static, so whatever an earlier run left is cleared here.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FEnvironment = std::make_unique<TScanEnvironment>();
    FFolder = std::make_unique<QTemporaryDir>();
}

void TTestFirstStation::cleanup()
{
    FFolder.reset();
    FEnvironment.reset();
}

void TTestFirstStation::aPrintedStationNoLongerReadsAsModified_data()
{
    // The name and type must match the QFETCH in the test function.
    QTest::addColumn<bool>("allStations");
    QTest::addRow("the print dialog's defaults: the current station") << false;
    QTest::addRow("all stations") << true;
}

void TTestFirstStation::aPrintedStationNoLongerReadsAsModified()
{
    QFETCH(bool, allStations);
    TStartupOptions options = ProgramStartOptions(FEnvironment->Home(), FLogOn);
    bool ran = false;
    // The walk has to be registered before RunVantrel, which returns only when the program has
    // ended.
    WalkWhenShown(
        options, [this, allStations](TfrmOSCEMain& window) { Road(window, allStations); }, ran);
    // The start-up tells of the standard definitions it installed into the new database.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    QCOMPARE(RunVantrel(options), 0);
    // Without this a run that ended before the main window showed would pass, as none of the
    // walk's checks would have been made.
    QVERIFY(ran);
}

// A new examination opened in the Stations view, with one station made through the windows.
void TTestFirstStation::NewExamination(TfrmOSCEMain& window)
{
    TestSupport::WhenShown<TfrmExamNew>([](TfrmExamNew& chooser) {
        chooser.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Spring OSCE"));
        chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        TestSupport::WhenShown<TfrmExamEdit>(
            [](TfrmExamEdit& editor) { editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    });
    WindowCommand(window, actExamNew)->trigger();
    QVERIFY(window.CurrentExamObject() != nullptr);
    WindowCommand(window, actExamOpen)->trigger();
    TestSupport::WhenShown<TfrmQuestionNew>([](TfrmQuestionNew& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edtTitle"))->setText(QStringLiteral("History taking"));
        // Set before OK is clicked below, so that it is already waiting if the click itself brings
        // up the editor.
        TestSupport::WhenShown<TfrmQuestionEdit>(
            [](TfrmQuestionEdit& editor) { editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
        dialog.findChild<TfraButtons*>()->btnOK->click();
    });
    WindowCommand(window, actStationAdd)->trigger();
}

void TTestFirstStation::Road(TfrmOSCEMain& window, bool allStations)
{
    NewExamination(window);
    AddStationToLayOut(*window.CurrentExamObject(), 2);
    // The second station went straight into the table, not through the window. Going to the Exams
    // view and opening the examination again comes before the grid is read, so that it lists both.
    WindowCommand(window, actViewExams)->trigger();
    WindowCommand(window, actExamOpen)->trigger();
    QCOMPARE(ModifiedColumn(window), QStringLiteral("No Yes"));

    auto* grid = window.findChild<TTwDBGrid*>(QStringLiteral("dbgStations"));
    // Row 1 is the second station, the one that reads Yes. It must be the current one, because the
    // dialog's defaults print the current station only.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    const QString pdf = FFolder->filePath(QStringLiteral("sheets.pdf"));
    TestSupport::WhenShown<TfrmStationPrintDialog>([pdf, allStations](TfrmStationPrintDialog& dialog) {
        // Stands in for the system's print dialog: output goes to a PDF in the test's folder. The
        // returned optional holds an empty string, which is a value and not the same as
        // std::nullopt.
        dialog.SetPrintChooser([pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return std::optional<QString>(QString());
        });
        if (allStations) {
            dialog.findChild<QRadioButton*>(QStringLiteral("rbAll"))->click();
        }
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("rbExaminer"))->isChecked());
        dialog.accept();
    });
    WindowCommand(window, actStationPrint)->trigger();
    // If no PDF was written, the last message box's text is given as the reason.
    QVERIFY2(QFile::exists(pdf), qPrintable(TMessageBox::LastText()));
    QCOMPARE(ModifiedColumn(window), QStringLiteral("No No"));
}

// The first panel of the status bar tells of the view shown: the Candidates view's count does not stay in the
// Exams or Stations view, nor "Opening Station 1" once the station's layout window shows.
void TTestFirstStation::theStatusBarSaysWhatTheViewShows()
{
    TStartupOptions options = ProgramStartOptions(FEnvironment->Home(), FLogOn);
    bool ran = false;
    WalkWhenShown(
        options, [this](TfrmOSCEMain& window) { StatusWalk(window); }, ran);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    QCOMPARE(RunVantrel(options), 0);
    QVERIFY(ran);
}

void TTestFirstStation::StatusWalk(TfrmOSCEMain& window)
{
    NewExamination(window);
    const int examNo = window.CurrentExamObject()->fExamNo;
    QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain());
    // Candidates 1001, 1002 and 1003 are written before the Candidates view is opened, which gives
    // the "3 Candidates" expected below.
    for (int ref = 1; ref <= 3; ++ref) {
        ExecSql(db,
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (?, ?, ?, ?)"),
                {examNo, ref, QStringLiteral("100%1").arg(ref), QStringLiteral("Candidate %1").arg(ref)});
    }
    WindowCommand(window, actViewCands)->trigger();
    // Lets queued events run before the status is read; the same is done after each change of view
    // below.
    QApplication::processEvents();
    QCOMPARE(window.Status(), QStringLiteral("3 Candidates"));
    // Escape in the list goes back to the examinations, as from the Stations view; it used to close the list and
    // leave an empty view under its count.
    QTest::keyClick(window.findChild<TTwDBGrid*>(QStringLiteral("dbgCands")), Qt::Key_Escape);
    QApplication::processEvents();
    QVERIFY(window.findChild<TfrmExamChild*>()->isVisible());
    QVERIFY(WindowCommand(window, actViewExams)->isChecked());
    QCOMPARE(window.Status(), QString());
    // Back to the Candidates view to bring the count up again, so that leaving for the Stations
    // view is tried with a text there to clear.
    WindowCommand(window, actViewCands)->trigger();
    QApplication::processEvents();
    QCOMPARE(window.Status(), QStringLiteral("3 Candidates"));
    WindowCommand(window, actViewStations)->trigger();
    QApplication::processEvents();
    QCOMPARE(window.Status(), QString());
    // Print Exam's merged sheets count the candidates through the hidden list.
    QString statusWhileMerging = QStringLiteral("(Print Exam did not show)");
    // The status is read while the dialog is still open, straight after the merge box is clicked;
    // reject then closes it without printing. The text set beforehand is not empty, so the
    // comparison below also fails if the dialog never shows.
    TestSupport::WhenShown<TfrmStationPrintDialog>([&window, &statusWhileMerging](TfrmStationPrintDialog& dialog) {
        auto* merge = dialog.findChild<QCheckBox*>(QStringLiteral("chkMerge"));
        QVERIFY(merge != nullptr && merge->isEnabled());
        merge->click();
        statusWhileMerging = window.Status();
        dialog.reject();
    });
    WindowCommand(window, actStationPrint)->trigger();
    QCOMPARE(statusWhileMerging, QString());

    QString statusWhileOpen = QStringLiteral("(the layout window did not show)");
    TestSupport::WhenShown<TfrmPrintPreview>([&window, &statusWhileOpen](TfrmPrintPreview& preview) {
        statusWhileOpen = window.Status();
        preview.reject();
    });
    // Triggering a disabled action does nothing, so this tells a disabled command apart from a
    // layout window that failed to show.
    QVERIFY(WindowCommand(window, actStationOpen)->isEnabled());
    WindowCommand(window, actStationOpen)->trigger();
    QCOMPARE(statusWhileOpen, QString());
}

// The class with Q_OBJECT is declared in this source file, so its moc file has to be included
// after it.
VT_QTEST_MAIN(TTestFirstStation)
#include "TestFirstStation.moc"
