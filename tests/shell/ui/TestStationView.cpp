/*
 * Drives the Stations window through its actions, from opening and locking the examination to
 * printing sheets, opening layouts and returning from the tools dialogs. The fixture is opened
 * afresh before each test with no sheets service. A test that needs one registers its own
 * ISheetsPort and calls SetActions: the real windows for printing into a PDF, a port whose printer
 * fails, or one that records previews. These ports are local objects, and a scope guard declared
 * after them clears the global pointer before they are destroyed. Results are read from the
 * database, the status text, the message box and the PDF.
 */
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "foundation/TwRichText.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmPleaseWait.h"
#include "data/Lock.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/SheetArea.h"
#include "sheets/StationPrint.h"
#include "sheets/StnPrintJob.h"
#include "sheets/ui/SheetWindows.h"
#include "sheets/ui/frmStationPrintDialog.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmStationChild.h"
#include "tests/sheets/StationPrintFixture.h"
#include "tests/shell/ui/StationViewFixture.h"
#include "tests/support/PaceClock.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

namespace
{
    // A print job into a PDF file whose page breaks fail: the printer stops after the first sheet.
    class TStoppingJob final : public IStnPrintJob
    {
    public:
        // The count is kept by reference in the caller, because the job is gone by the time the
        // test looks at it.
        TStoppingJob(const QString& fileName, int& ended)
            : FWriter(fileName)
            , FEnded(ended)
        {}

        bool Running() const override
        {
            // The painter doubles as the state of the job: it exists from Begin to End.
            return FPainter != nullptr;
        }

        QPainter& Begin(const QString&) override
        {
            // Painting on the writer starts with the painter, and the first page is there without
            // a call to newPage. The title passed in is ignored.
            FPainter = std::make_unique<QPainter>(&FWriter);
            return *FPainter;
        }

        void End() override
        {
            // The painter is destroyed first, which finishes the PDF. The count goes up even when
            // no job was running, so a second End would show in the test.
            FPainter.reset();
            ++FEnded;
        }

        QPagedPaintDevice& Device() override
        {
            return FWriter;
        }

        QString PrinterName() const override
        {
            return QStringLiteral("Stopping");
        }

    private:
        class TWriter final : public QPdfWriter
        {
        public:
            using QPdfWriter::QPdfWriter;

            // Qt's page break is virtual, so the printing code reaches this version through
            // QPagedPaintDevice. The first sheet goes out without a break; the exception comes
            // when the second one is begun.
            bool newPage() override
            {
                throw ETwError(QStringLiteral("The printer stopped."));
            }
        };

        // Declared before the painter and so destroyed after it, since a painter must not outlive
        // the device it paints on.
        TWriter FWriter;
        int& FEnded;
        std::unique_ptr<QPainter> FPainter;
    };

    // The audit entry of one sheet merged with a candidate.
    QRegularExpression SheetEntry()
    {
        // Matches entries that begin with spaces and a quoted text, such as ' "A1", Station 2 in
        // Exam 7'. The run's own entry "Printing Station sheets in Exam 7" has no leading space
        // and no quotes, so it is not counted as a sheet. One digit is enough for two stations.
        return QRegularExpression(QStringLiteral("^ +\".*\", Station \\d in Exam 7$"));
    }

    // Print Exam confirmed at once for plain sheets of every station, on the stopping job.
    class TStoppingRun final : public IStationPrintRun
    {
    public:
        // The printer works on the examination and station passed in and on the run's own rich
        // text, so the first two must outlive the run.
        TStoppingRun(TOSCE& osce, TOSCEStation& station, const QString& fileName, int& ended)
            : FPrinter(FRichEdit, osce.Session())
            , FJob(fileName, ended)
        {
            FPrinter.SetOSCE(&osce);
            FPrinter.Station = &station;
            // With two stations this gives two sheets, and so the page break at which the job
            // fails. One sheet would print without an error.
            FChoices.AllStations = true;
        }

        bool Execute() override
        {
            // True stands for a confirmed dialog, so the command goes straight on to print without
            // showing a window.
            return true;
        }

        const TPrintExamChoices& Choices() const override
        {
            return FChoices;
        }

        // The choices are fixed by the constructor, so what the command offers for the person and
        // the stations is ignored.
        void SetDefaultPerson(TPersonType) override {}

        void SetAllStations(TStationsLoader) override {}

        TStationPrint& Printer() override
        {
            return FPrinter;
        }

        IStnPrintJob& Job() override
        {
            return FJob;
        }

    private:
        // Declared ahead of the printer, which is constructed with it and must be destroyed first.
        TTwRichText FRichEdit;
        TStationPrint FPrinter;
        TStoppingJob FJob;
        TPrintExamChoices FChoices;
    };

    // Hands out runs that fail on their second page and counts how many jobs were ended. The port
    // has to outlive its runs, as they count into its EndedJobs.
    class TStoppingSheets final : public ISheetsPort
    {
    public:
        explicit TStoppingSheets(QString fileName)
            : FFileName(std::move(fileName))
        {}

        std::unique_ptr<IStationPrintRun> CreateStationPrint(TOSCE& osce, TOSCEStation& station, QWidget*) override
        {
            return std::make_unique<TStoppingRun>(osce, station, FFileName, EndedJobs);
        }

        // Previews and the definition list play no part in the printing test.
        void PreviewStation(TOSCE&, TOSCEStation&, TStationPreview&, QWidget*) override {}

        void ShowDefinitionList(QWidget*) override {}

        int EndedJobs = 0;

    private:
        QString FFileName;
    };

    // Sheet layouts shown as they are asked for: the preview writes down the request and, when told to, edits the
    // station's title as the layout window would edit its layout.
    class TPreviewRecorder final : public ISheetsPort
    {
    public:
        // Returns no run, so the print command must not be triggered while this port is
        // registered. The tests that use it trigger only the two commands that open sheets.
        std::unique_ptr<IStationPrintRun> CreateStationPrint(TOSCE&, TOSCEStation&, QWidget*) override
        {
            return nullptr;
        }

        void PreviewStation(TOSCE&, TOSCEStation& station, TStationPreview& preview, QWidget*) override
        {
            // Gives for example "0 open 1": the person as a number, whether the layout may be
            // changed, and the station's number.
            Requests << QStringLiteral("%1 %2 %3")
                            .arg(int(preview.Person))
                            .arg(preview.Locked ? QStringLiteral("locked") : QStringLiteral("open"))
                            .arg(station.Header().fNumber);
            // The title is changed even when the preview is locked. That is deliberate: the locked
            // rows then show that the view itself refuses to store the change.
            if (!NewTitle.isEmpty()) {
                station.Header().fTitle = NewTitle;
            }
        }

        void ShowDefinitionList(QWidget*) override {}

        QStringList Requests;
        // When empty, the station is left as it is, which stands for a layout window closed
        // without changes.
        QString NewTitle;
    };
} // namespace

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
    void printingFollowsTheSheetsService();
    void mergedSheetsPrintIntoAPdfFromTheStationsWindow();
    void cancellingStopsBeforeTheNextPageAndSaysWhatWasPrinted();
    void aPrinterStoppingMidJobLeavesTheMainWindowEnabled();
    void openingASheetSavesOnlyAChangedLayoutItMayChange_data();
    void openingASheetSavesOnlyAChangedLayoutItMayChange();
    void theExaminersSheetBecomesThePopupDefault();
    void oneOpenShowsWhateverTheCommandGoesThrough_data();
    void oneOpenShowsWhateverTheCommandGoesThrough();
    void theCommandsComeBackAfterTheToolsDialogs_data();
    void theCommandsComeBackAfterTheToolsDialogs();

private:
    // Shorthand for the fixture's lookup, which the tests use for triggering as well as for
    // checking states.
    TAction* Command(TActionId id) const;
    int StoredStatus() const;
    // Examination 7's form prints "Sheet <station> for <candidate>" in its header; candidates A1 and A2 start at
    // station 2.
    void PrepareMergedSheets();
    // Prints every station merged with the candidates into the PDF file through the sheets service; the progress
    // bar's positions while the run printed, Cancel pressed once it reached cancelAt.
    QList<int> PrintMergedSheets(const QString& pdf, int cancelAt = -1);
    QStringList AuditTexts();

    // Replaced for each test and each data row, so locks, menus and stored rows do not carry over.
    std::unique_ptr<TStationViewFixture> FView;
};

void TTestStationView::init()
{
    // No sheets port is set at this point. The view therefore opens with its print command off,
    // which the opening test checks.
    FView = std::make_unique<TStationViewFixture>();
    QVERIFY(FView->Open());
}

void TTestStationView::cleanup()
{
    FView.reset();
}

TAction* TTestStationView::Command(TActionId id) const
{
    return FView->Command(id);
}

int TTestStationView::StoredStatus() const
{
    // Read from the database, so that a status changed only in the examination object does not
    // pass.
    return SqlScalar(FView->Db(), QStringLiteral("SELECT status FROM exams WHERE examno = 7")).toInt();
}

void TTestStationView::opensOnTheCurrentExaminationWithItsMenuAndToolBar()
{
    QCOMPARE(FView->Stations().StationTable()->RecordCount(), 2);
    QVERIFY(FView->Window().StationsMenu()->menuAction()->isVisible());
    QVERIFY(FView->Window().StationsCoolBar()->isVisible());
    QVERIFY(Command(actStationAdd)->isEnabled());
    QVERIFY(Command(actStationEdit)->isEnabled());
    QCOMPARE(Command(actStationExamLock)->text(), QStringLiteral("Lock Exam"));
    // The command is off for want of the sheets service, and its tooltip says so.
    QVERIFY(!Command(actStationPrint)->isEnabled());
    QVERIFY(Command(actStationPrint)->toolTip().contains(QStringLiteral("not available")));
}

// Goes through lock and unlock by the commands. Locking has to reach the stored row and the object
// in memory alike, and it turns off Add; unlocking without responses asks nothing and brings Add
// back.
void TTestStationView::lockAndUnlockTheExamination()
{
    QVERIFY(Command(actStationExamLock)->isEnabled());
    Command(actStationExamLock)->trigger();
    QCOMPARE(StoredStatus(), int(esActive));
    QCOMPARE(FView->Window().CurrentExamObject()->fStatus, esActive);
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
    // A candidate alone is not the condition: it is the scanned response in candresps that makes
    // unlocking ask. Both are inserted by SQL, so the session's records are refreshed before the
    // command is triggered.
    ExecSql(FView->Db(),
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (7, 1, 'A1', 'Ann')"));
    ExecSql(FView->Db(),
            QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, scanned) VALUES (7, 1, 1, 1)"));
    FView->Session().UpdateExamRecords();
    // No must leave the examination active. The second trigger asks again and is answered with
    // Yes, which unlocks it.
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

// The station window is hidden and not destroyed, so it can still be asked for its visibility. Its
// menu and tool bar in the main window have to go with it.
void TTestStationView::closingHidesTheStationsMenu()
{
    FView->Window().CloseChildForms();
    QVERIFY(!FView->Stations().isVisible());
    QVERIFY(!FView->Window().StationsMenu()->menuAction()->isVisible());
    QVERIFY(!FView->Window().StationsCoolBar()->isVisible());
}

void TTestStationView::printingFollowsTheSheetsService()
{
    QVERIFY(!Command(actStationPrint)->isEnabled());
    TSheetWindows sheets;
    SetSheetsPort(&sheets);
    // Declared after the port, so it runs first at the end of the scope and also when a failed
    // check returns early. The global pointer thus does not outlast the object.
    const auto unregister = qScopeGuard([] { SetSheetsPort(nullptr); });
    // Registering the port does not by itself update the commands; the view has to apply its rules
    // again.
    FView->Stations().SetActions();
    QVERIFY(Command(actStationPrint)->isEnabled());
    QVERIFY(!Command(actStationPrint)->toolTip().contains(QStringLiteral("not available")));
}

void TTestStationView::PrepareMergedSheets()
{
    // A form whose header prints the station and the candidate on every sheet.
    TOSCE& exam = *FView->Window().CurrentExamObject();
    auto area = std::make_unique<TSheetArea>();
    area->fPerson = ptAll;
    area->fAreaKind = akHeader;
    area->fRect = {60, 20, 780, 45};
    // The two fields are filled in as each sheet prints. For station 2 and candidate A1 the page
    // reads "Sheet S2 for A1", which identifies every page in the PDF.
    area->fText = Rtf(QStringLiteral("Sheet &StationName for &CandNo"));
    area->fRepeatCount = 1;
    // Ownership of the area passes to the form's definition.
    exam.fClientDef->AddArea(std::move(area));
    // Both candidates start at station 2, so a pack has to wrap round to station 1. They begin
    // with printed at 0, so the tests can count who was marked by the run.
    for (int ref = 1; ref <= 2; ++ref) {
        ExecSql(FView->Db(),
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, startstn, printed) "
                               "VALUES (7, ?, ?, ?, 2, 0)"),
                {ref, QStringLiteral("A%1").arg(ref), QStringLiteral("Name %1").arg(ref)});
    }
    // The candidates went in by SQL, and merging needs the session to know of them.
    FView->Session().UpdateExamRecords();
}

// Sets up the answers to both windows first and then triggers the command, which returns when
// printing is over. The port lives only as long as this call, so the view's commands are checked
// afterwards in the state the run left them.
QList<int> TTestStationView::PrintMergedSheets(const QString& pdf, int cancelAt)
{
    // Every page's step is shown, as on a slow printer.
    const TestSupport::TPaceClock clock(TestSupport::TPaceClock::pcTicking);
    TSheetWindows sheets;
    SetSheetsPort(&sheets);
    const auto unregister = qScopeGuard([] { SetSheetsPort(nullptr); });
    FView->Stations().SetActions();
    TestSupport::WhenShown<TfrmStationPrintDialog>([pdf](TfrmStationPrintDialog& dialog) {
        // Replaces the system's print dialog, so the run needs no printer and writes to the given
        // file.
        dialog.SetPrintChooser([pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return std::optional<QString>(QString());
        });
        // The controls are found by object name. Renaming them in the form makes findChild return
        // null and breaks this call.
        dialog.findChild<QRadioButton*>(QStringLiteral("rbAll"))->click();
        dialog.findChild<QCheckBox*>(QStringLiteral("chkMerge"))->click();
        dialog.accept();
    });
    // The bar's positions as the pages go out, each taken while the window is shown and has its Cancel.
    QList<int> progress;
    TestSupport::WhenShown<TfrmPleaseWait>([&progress, cancelAt](TfrmPleaseWait& wait) {
        // The window is the connection's context object, so the connection ends with it. The list
        // is captured by reference, which holds because the window's work is done before this
        // function returns.
        QObject::connect(wait.ggeProgress, &QProgressBar::valueChanged, &wait, [&progress, &wait, cancelAt](int value) {
            // Changes made while the window is being set up or taken down are left out; what
            // counts is a step the user could see and cancel.
            if (wait.MaxValue() == 0 || !wait.isVisible() || !wait.fraButtons->btnCancel->isVisible()) {
                return;
            }
            QVERIFY2(wait.pnlMessage->text().startsWith(QStringLiteral("Printing Station ")),
                     qPrintable(wait.pnlMessage->text()));
            // Recorded before the Cancel below, so the position at which the run is cancelled is
            // the last in the list.
            progress << value;
            // The default of -1 matches none of the positions, and the run goes through to its
            // end.
            if (value == cancelAt) {
                wait.fraButtons->btnCancel->click();
            }
        });
    });
    // Runs the dialog and the printing to completion; both handlers above are called from within
    // this line.
    Command(actStationPrint)->trigger();
    const QWidgetList windows = QApplication::topLevelWidgets();
    // QVERIFY leaves its function with a plain return, which does not compile in one that returns
    // a list. The lambda, called on the spot, gives it a function without a result.
    [&windows] {
        // The progress window must not be left on the screen, whether the run was completed or
        // cancelled.
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](QWidget* window) {
            return qobject_cast<TfrmPleaseWait*>(window) != nullptr && window->isVisible();
        }));
    }();
    return progress;
}

QStringList TTestStationView::AuditTexts()
{
    // Ordered by id, so the last text is the latest entry, as the tests on the end of a run
    // assume.
    QSqlQuery query = ExecSql(FView->Db(), QStringLiteral("SELECT comment FROM audit ORDER BY id"));
    QStringList texts;
    while (query.next()) {
        texts << query.value(0).toString();
    }
    return texts;
}

// Two candidates at two stations make four pages. The test follows a complete run from the bar's
// steps through the PDF to what is stored: the examination is frozen, both candidates are marked
// as printed, and the audit has one entry per sheet.
void TTestStationView::mergedSheetsPrintIntoAPdfFromTheStationsWindow()
{
    PrepareMergedSheets();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheets.pdf"));
    const QList<int> progress = PrintMergedSheets(pdf);
    QCOMPARE(progress, (QList<int> {1, 2, 3, 4}));

    // If there is no file, the last message shown usually tells why, so it is given as the reason
    // of the failure.
    QVERIFY2(QFile::exists(pdf), qPrintable(TMessageBox::LastText()));
    const QStringList pages = PdfPageTexts(pdf);
    // An empty list means no page texts are available. The text comparison is then skipped, and
    // the other checks still apply.
    if (!pages.isEmpty()) {
        // Each pack starts at the candidate's start station and wraps round.
        const QStringList expected {QStringLiteral("S2 for A1"),
                                    QStringLiteral("S1 for A1"),
                                    QStringLiteral("S2 for A2"),
                                    QStringLiteral("S1 for A2")};
        QCOMPARE(pages.size(), expected.size());
        for (int i = 0; i < pages.size(); ++i) {
            // Spacing taken from a PDF varies, so runs of white space are reduced to single blanks
            // before the search.
            QVERIFY2(pages[i].simplified().contains(expected[i]), qPrintable(pages[i]));
        }
    }
    QCOMPARE(SqlScalar(FView->Db(), QStringLiteral("SELECT frozen FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("T"));
    QCOMPARE(SqlScalar(FView->Db(), QStringLiteral("SELECT COUNT(*) FROM cands WHERE printed = 1")).toInt(), 2);
    QCOMPARE(FView->Window().Status(), QStringLiteral("Printing Complete"));
    QVERIFY(FView->Window().IsEnabled());
    QVERIFY(Command(actStationPrint)->isEnabled());
    // Every sheet is audited, before the run's last entry.
    const QStringList audit = AuditTexts();
    QVERIFY(audit.contains(QStringLiteral("Printing Station sheets in Exam 7")));
    QVERIFY2(audit.filter(SheetEntry()).size() == 4, qPrintable(audit.join(u'\n')));
    // The closing entry comes last, so a sheet audited after it would be noticed.
    QCOMPARE(audit.last(), QStringLiteral("Finish printing Station sheets."));
}

// Cancel is pressed while the bar stands at 2 of 4. Page 2 still counts as printed and page 3 is
// not started, which leaves A1's pack of two complete and A2's untouched.
void TTestStationView::cancellingStopsBeforeTheNextPageAndSaysWhatWasPrinted()
{
    PrepareMergedSheets();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheets.pdf"));
    // Answers the message that reports how far the printing got.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    const QList<int> progress = PrintMergedSheets(pdf, 2);
    QCOMPARE(progress, (QList<int> {1, 2}));
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Printing cancelled after 2 of 4 pages; the last one printed was Station 1 for Candidate "
                            "A1. The other 2 pages were not printed."));
    QCOMPARE(FView->Window().Status(), QStringLiteral("Printing Cancelled"));
    // The pages printed went out; the first candidate's pack is whole, the second's was never begun.
    const QStringList pages = PdfPageTexts(pdf);
    if (!pages.isEmpty()) {
        QCOMPARE(pages.size(), 2);
        // Index 1 is the second and last page: A1 started at station 2 and ended with station 1.
        QVERIFY2(pages[1].simplified().contains(QStringLiteral("S1 for A1")), qPrintable(pages[1]));
    }
    // Candidates are marked pack by pack, not at the end of the run: A1 is marked although the run
    // was cancelled. The count that follows makes sure A1 is the only one.
    QCOMPARE(SqlScalar(FView->Db(), QStringLiteral("SELECT candno FROM cands WHERE printed = 1")).toString(),
             QStringLiteral("A1"));
    QCOMPARE(SqlScalar(FView->Db(), QStringLiteral("SELECT COUNT(*) FROM cands WHERE printed = 1")).toInt(), 1);
    // Freezing belongs to a complete run; a cancelled one must not set it.
    QVERIFY(SqlScalar(FView->Db(), QStringLiteral("SELECT frozen FROM exams WHERE examno = 7")).toString()
            != QStringLiteral("T"));
    QVERIFY(FView->Window().IsEnabled());
    QVERIFY(Command(actStationPrint)->isEnabled());
    const QStringList audit = AuditTexts();
    // The entry for a finished run is replaced by the one for the cancellation, which must be the
    // last.
    QVERIFY(!audit.contains(QStringLiteral("Finish printing Station sheets.")));
    QCOMPARE(audit.last(), QStringLiteral("Printing cancelled after 2 of 4 pages."));
    const QStringList sheets = audit.filter(SheetEntry());
    QCOMPARE(sheets.size(), 2);
    // Both sheet entries have to name A1; an entry for A2 would mean a page audited without being
    // printed.
    QVERIFY2(sheets.filter(QStringLiteral("A1")).size() == 2, qPrintable(sheets.join(u'\n')));
}

// Lets an exception from the page break travel through the printing code. It has to arrive as a
// message, with the job ended once, the main window enabled again and the print command usable. An
// exception that skipped the clean-up would leave the window disabled.
void TTestStationView::aPrinterStoppingMidJobLeavesTheMainWindowEnabled()
{
    QTemporaryDir folder;
    TStoppingSheets sheets(folder.filePath(QStringLiteral("stopped.pdf")));
    SetSheetsPort(&sheets);
    const auto unregister = qScopeGuard([] { SetSheetsPort(nullptr); });
    FView->Stations().SetActions();
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    Command(actStationPrint)->trigger();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("The printer stopped."));
    QCOMPARE(sheets.EndedJobs, 1);
    QVERIFY(FView->Window().IsEnabled());
    QVERIFY(Command(actStationPrint)->isEnabled());
    // The condition is that the value is not 'T', so an empty value passes as well as 'F'.
    QCOMPARE(SqlScalar(FView->Db(), QStringLiteral("SELECT frozen FROM exams WHERE examno = 7")).toString()
                 == QStringLiteral("T"),
             false);
}

// The request is the preview's person, state and station, as the recorder writes them. Only the
// first row may store the new title; in the others the title stays S1 and the status gives the
// reason. Some status texts start with a blank, which is part of the comparison.
void TTestStationView::openingASheetSavesOnlyAChangedLayoutItMayChange_data()
{
    QTest::addColumn<QString>("newTitle");
    QTest::addColumn<bool>("examLocked");
    QTest::addColumn<bool>("heldByOther");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("storedTitle");
    QTest::addRow("changed") << "Changed" << false << false << "0 open 1"
                             << "Saved."
                             << "Changed";
    QTest::addRow("unchanged") << "" << false << false << "0 open 1"
                               << " No changes."
                               << "S1";
    QTest::addRow("examination locked") << "Changed" << true << false << "0 locked 1"
                                        << " Exam is locked."
                                        << "S1";
    QTest::addRow("station held") << "Changed" << false << true << "0 locked 1"
                                  << " Station is locked."
                                  << "S1";
}

void TTestStationView::openingASheetSavesOnlyAChangedLayoutItMayChange()
{
    QFETCH(QString, newTitle);
    QFETCH(bool, examLocked);
    QFETCH(bool, heldByOther);
    QFETCH(QString, request);
    QFETCH(QString, status);
    QFETCH(QString, storedTitle);
    // The examination is locked through its command, so that the view and the stored status agree
    // before the sheet is opened.
    if (examLocked) {
        Command(actStationExamLock)->trigger();
    }
    // Starts from a frozen examination, because the saved layout is expected to turn 'T' into 'F'
    // and the other rows to leave it alone.
    ExecSql(FView->Db(), QStringLiteral("UPDATE exams SET frozen = 'T' WHERE examno = 7"));
    // Built for every row but without effect until Obtain is called, which happens only in the row
    // with the station held. The key "7_1" stands for examination 7, station 1.
    TLock other(FView->Db(),
                QStringLiteral("osce"),
                QStringLiteral("7_1"),
                QStringLiteral("Other"),
                QDateTime(),
                QStringLiteral("Station"));
    if (heldByOther) {
        QVERIFY(other.Obtain());
        // Answers the message that tells the user the station is held by somebody else.
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
    }
    TPreviewRecorder sheets;
    sheets.NewTitle = newTitle;
    SetSheetsPort(&sheets);
    const auto unregister = qScopeGuard([] { SetSheetsPort(nullptr); });
    FView->Stations().SetActions();
    // Open stays available in the locked rows too, since a locked layout may still be looked at.
    QVERIFY(Command(actStationOpen)->isEnabled());
    Command(actStationOpen)->trigger();
    QCOMPARE(sheets.Requests, QStringList {request});
    QCOMPARE(FView->Window().Status(), status);
    QCOMPARE(
        SqlScalar(FView->Db(), QStringLiteral("SELECT title FROM osce WHERE examno = 7 AND qnnumber = 1")).toString(),
        storedTitle);
    // A saved layout no longer matches the printed sheets.
    QCOMPARE(SqlScalar(FView->Db(), QStringLiteral("SELECT frozen FROM exams WHERE examno = 7")).toString(),
             status == QStringLiteral("Saved.") ? QStringLiteral("F") : QStringLiteral("T"));
    // The view must give back its own lock after the preview, whatever the outcome. The other
    // holder's lock is still there and is left out.
    QCOMPARE(SqlScalar(FView->Db(), QStringLiteral("SELECT COUNT(*) FROM locks WHERE lockedby <> 'Other'")).toInt(), 0);
}

// Opens the examiners' sheet, requested as person 1, and expects the grid's popup to remember it:
// the second entry of its Open submenu becomes the default.
void TTestStationView::theExaminersSheetBecomesThePopupDefault()
{
    TOSCE& exam = *FView->Window().CurrentExamObject();
    // The command depends on the definition having an examiners' sheet, so this is set before
    // SetActions.
    exam.fClientDef->fExaminerSheet = true;
    TPreviewRecorder sheets;
    SetSheetsPort(&sheets);
    const auto unregister = qScopeGuard([] { SetSheetsPort(nullptr); });
    FView->Stations().SetActions();
    QVERIFY(Command(actStationExaminer)->isEnabled());
    Command(actStationExaminer)->trigger();
    QCOMPARE(sheets.Requests, QStringList {QStringLiteral("1 open 1")});
    auto* open = FView->Stations().findChild<QMenu*>(QStringLiteral("pupStationOpen"));
    QVERIFY(open != nullptr);
    QCOMPARE(open->defaultAction(), open->actions().at(1));
}

void TTestStationView::oneOpenShowsWhateverTheCommandGoesThrough_data()
{
    QTest::addColumn<bool>("examinerSheet");
    QTest::addRow("candidate sheet only") << false;
    QTest::addRow("with an examiner sheet") << true;
}

// Open is either the submenu of the sheets or the single item, in the Stations menu and in the grid's popup, and
// stays so when the command is switched off and on again (as while a sheet prints).
void TTestStationView::oneOpenShowsWhateverTheCommandGoesThrough()
{
    QFETCH(bool, examinerSheet);
    // Set before SetActions, which decides from it whether the submenu or the single item is
    // shown.
    FView->Window().CurrentExamObject()->fClientDef->fExaminerSheet = examinerSheet;
    TPreviewRecorder sheets;
    SetSheetsPort(&sheets);
    const auto unregister = qScopeGuard([] { SetSheetsPort(nullptr); });
    auto* submenu = FView->Window().StationsMenu()->findChild<QMenu*>(QStringLiteral("mnuStationOpenSheets"));
    // The single Open item is the default of the Stations menu, and it is found that way instead
    // of by name.
    QAction* single = FView->Window().StationsMenu()->defaultAction();
    auto* popupSubmenu = FView->Stations().findChild<QMenu*>(QStringLiteral("pupStationOpen"));
    QVERIFY(submenu != nullptr && single != nullptr && popupSubmenu != nullptr);
    // The submenu's parent is the grid's popup itself, whose default action is its single Open
    // item.
    auto* popup = qobject_cast<QMenu*>(popupSubmenu->parentWidget());
    QVERIFY(popup != nullptr && popup->defaultAction() != nullptr);
    QAction* popupSingle = popup->defaultAction();
    // Each menu must show exactly one of its two forms. The label names the moment of the check,
    // so a failure tells which step upset the menus.
    const auto check = [&](const char* when) {
        const QByteArray what = QByteArray(when) + (examinerSheet ? " with an examiner sheet" : "");
        QVERIFY2(submenu->menuAction()->isVisible() == examinerSheet, what.constData());
        QVERIFY2(single->isVisible() == !examinerSheet, what.constData());
        QVERIFY2(popupSubmenu->menuAction()->isVisible() == examinerSheet, what.constData());
        QVERIFY2(popupSingle->isVisible() == !examinerSheet, what.constData());
    };
    FView->Stations().SetActions();
    check("after the view's rules");
    // Disabling may grey out the item but must not change which of the two is visible.
    Command(actStationOpen)->setEnabled(false);
    check("with the command off");
    Command(actStationOpen)->setEnabled(true);
    // The registry's update pass looks at all the commands again, and it must not bring back the
    // hidden form.
    FView->Window().Actions().Update();
    check("after an update pass");
}

void TTestStationView::theCommandsComeBackAfterTheToolsDialogs_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("accept");
    QTest::addRow("Options cancelled") << int(actToolsOptions) << false;
    QTest::addRow("Options accepted") << int(actToolsOptions) << true;
    QTest::addRow("Exam Template Options cancelled") << int(actToolsExamTemplateOptions) << false;
    QTest::addRow("Exam Template Options accepted") << int(actToolsExamTemplateOptions) << true;
}

// Opens a tools dialog, closes it by accepting or cancelling, and expects the view to return with
// its commands enabled. Both tools are answered through the same dialog class, TfrmOptions.
void TTestStationView::theCommandsComeBackAfterTheToolsDialogs()
{
    QFETCH(int, tool);
    QFETCH(bool, accept);
    TSheetWindows sheets;
    SetSheetsPort(&sheets);
    const auto unregister = qScopeGuard([] { SetSheetsPort(nullptr); });
    const TActionId commands[] = {actStationAdd, actStationDelete, actStationOpen, actStationEdit, actStationPrint};
    FView->Stations().SetActions();
    // Confirms the starting point, so that a command found disabled later was switched off by the
    // dialog.
    for (const TActionId id : commands) {
        QVERIFY2(Command(id)->isEnabled(), qPrintable(Command(id)->text()));
    }
    // Twice: each dialog reopens the view, and a second reopening must not stack on the first.
    for (int round = 0; round < 2; ++round) {
        // Arranged anew in each round and before the trigger, because the dialog is answered while
        // the trigger is running.
        TestSupport::WhenShown<TfrmOptions>([accept](TfrmOptions& dialog) {
            if (accept) {
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
        TAction* command = Command(TActionId(tool));
        // In the second round this also shows that the tool's own command survived the first.
        QVERIFY(command->isEnabled());
        command->trigger();
        // The view has to be open again when the trigger returns, before its commands are looked
        // at.
        QVERIFY(FView->Stations().isVisible());
        for (const TActionId id : commands) {
            QVERIFY2(Command(id)->isEnabled(), qPrintable(Command(id)->text()));
        }
    }
}

VT_QTEST_MAIN(TTestStationView)
#include "TestStationView.moc"
