/*
 * Checks the station commands for scanning, reports and sheets by triggering their actions and
 * comparing what the recording services, the message box and the database hold afterwards. A test
 * calls OpenView first, then registers the ports it needs and calls SetActions, because the
 * enabled state is worked out there and not when a port is set. The ports are global and take
 * plain pointers, while the fixture object owns the recorders. For that reason cleanup unregisters
 * the ports before it destroys anything.
 */
#include <QScopeGuard>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmViewFile.h"
#include "data/Lock.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/ScriptedPrompt.h"
#include "model/SheetDef.h"
#include "scanning/OMRIniFile.h"
#include "sheets/ui/SheetWindows.h"
#include "shell/ui/Action.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStationChild.h"
#include "tests/shell/ui/RecordingStationPorts.h"
#include "tests/shell/ui/StationViewFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"

namespace
{
    // A decode of one R line; the reader's checksum goes into its columns 20 to 24.
    const QString DecodeLine = QStringLiteral("R 1  1  0  0  0  40     0 ");
    // The station picker's answer that cancels it.
    constexpr int PickerCancelled = -2;
} // namespace

// The Stations view's commands that reach the scanning windows and the reports, against recording stand-ins of
// both: examination 7 locked for scanning, with one candidate, its stations' candidate responses placed on the
// printed sheets.
class TTestStationCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachCommandWaitsForItsService_data();
    void eachCommandWaitsForItsService();
    void scanningRunsTheReaderAndKeepsWhatItFound_data();
    void scanningRunsTheReaderAndKeepsWhatItFound();
    void aScanFindsCandidatesTheListsFilterHides();
    void aCancelledSummaryScansNothing();
    void aLayoutChangedSincePrintingIsWarnedAbout();
    void aDecodeThatCannotBeReadIsShownAndNothingScanned();
    void aWrittenExaminationScansTheStationPicked_data();
    void aWrittenExaminationScansTheStationPicked();
    void passMarksAreProposedThenStored_data();
    void passMarksAreProposedThenStored();
    void aStationHeldElsewhereKeepsItsPassMark();
    void invalidStatisticsChangeNothing();
    void theStationListIsPrintedByTheReports();

private:
    // Builds the fixture with this style, adds the printed items and responses, and opens the
    // view. FView is empty until this has run, so it comes before the other helpers. The style is
    // a parameter because the written examination needs osWritten when the fixture is built.
    void OpenView(int examStyle = 2);
    // Locks the examination and gives it a candidate, as scanning needs.
    void ReadyForScanning();
    // Gives the scan its service and the sheet definition a decode; the summary is not shown.
    void ReadyToScan();
    // Writes firstresp as 3 for a placed response and 0 for one without a place on the sheets.
    // Scanning a station whose response has no place ends in the layout warning.
    void PlaceResponse(int station, bool placed);
    // The stored pass marks of stations 1 and 2 ("-" for none).
    QString PassMarks();
    // Answers the pass-mark proposal (OK or Cancel) and gives its text.
    static void AnswerProposal(bool confirm, QString* text);

    // Made by OpenView rather than init, since the style differs between tests.
    std::unique_ptr<TStationViewFixture> FView;
    std::unique_ptr<TScriptedPrompt> FPrompt;
    // Refers to the object in FPrompt, so it is made after it and released before it.
    std::unique_ptr<TPromptScope> FPromptScope;
    // Handed to SetScanningPort as a plain pointer; ownership stays here, so the port has to be
    // cleared before this is reset.
    std::unique_ptr<TRecordingScanning> FScanning;
    std::unique_ptr<TRecordingReports> FReports;
};

// QtTest runs this before each test function and each data row, so the recorded calls start out
// empty. No port is registered here: the tests start with the services absent, which the waiting
// test depends on.
void TTestStationCommands::init()
{
    FScanning = std::make_unique<TRecordingScanning>();
    FReports = std::make_unique<TRecordingReports>();
    FPrompt = std::make_unique<TScriptedPrompt>();
    FPromptScope = std::make_unique<TPromptScope>(*FPrompt);
}

void TTestStationCommands::cleanup()
{
    // The ports go first, because they still point at the recorders released further down, and the
    // view may be using them until it is gone.
    SetScanningPort(nullptr);
    SetReportingPort(nullptr);
    SetSheetsPort(nullptr);
    FView.reset();
    // The scope refers to the prompt and must end before the prompt is destroyed.
    FPromptScope.reset();
    FPrompt.reset();
    FReports.reset();
    FScanning.reset();
    ResetOMRIniFileName();
}

void TTestStationCommands::OpenView(int examStyle)
{
    FView = std::make_unique<TStationViewFixture>(examStyle);
    // The reader's settings file of this test's home.
    ResetOMRIniFileName();
    // Stations 1 and 2 get one item and one response each, with firstresp and lastresp 3 on page
    // 1. Both therefore count as placed until a test calls PlaceResponse with false. The rows go
    // in before the view is opened.
    for (int number = 1; number <= 2; ++number) {
        FView->Exec(QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) "
                                   "VALUES (7, ?, 1, 0, 0)"),
                    {number});
        FView->Exec(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, "
                                   "responseno, pageno, firstresp, lastresp) VALUES (7, ?, 1, 0, 0, 0, 1, 3, 3)"),
                    {number});
    }
    QVERIFY(FView->Open());
}

void TTestStationCommands::ReadyForScanning()
{
    FView->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (7, 1, 'A1', 'Ann')"));
    // The lock is set through the command itself, so the session, the examination object and the
    // stored status go through the program's own path.
    FView->Command(actStationExamLock)->trigger();
    // The candidate was inserted by plain SQL behind the session's back. The records are refreshed
    // before SetActions, which decides on scanning from whether there are candidates.
    FView->Session().UpdateExamRecords();
    FView->Stations().SetActions();
}

void TTestStationCommands::ReadyToScan()
{
    SetScanningPort(FScanning.get());
    FView->Stations().SetActions();
    // The sheet definition belongs to the current examination object, so these changes reach the
    // scan without being stored first. The file name is the key by which the test later finds the
    // saved decode in the sheets table.
    TSheetDef& sheet = *FView->Window().CurrentExamObject()->fSheetDef;
    sheet.fFileName = QStringLiteral("OSCE1");
    sheet.fDecode = QStringList {DecodeLine};
    // Makes the recorder answer that the summary is not to be shown again; the scanning test
    // expects the session's ShowScanSummary option to be off afterwards.
    FScanning->SummaryHidden = true;
}

void TTestStationCommands::PlaceResponse(int station, bool placed)
{
    FView->Exec(QStringLiteral("UPDATE osceresp SET firstresp = ? WHERE examno = 7 AND qnnumber = ?"),
                {placed ? 3 : 0, station});
}

// The service name selects which port the test registers, and a name other than sheets or scanning
// falls to the reports. The action ids travel as int and are cast back in the test.
void TTestStationCommands::eachCommandWaitsForItsService_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("service");
    QTest::addRow("open sheet") << int(actStationOpen) << "sheets";
    QTest::addRow("examiners' sheet") << int(actStationExaminer) << "sheets";
    QTest::addRow("print") << int(actStationPrint) << "sheets";
    QTest::addRow("scan") << int(actStationScan) << "scanning";
    QTest::addRow("pass marks") << int(actStationSetPassMarks) << "reports";
    QTest::addRow("station list") << int(actStationList) << "reports";
}

// Looks at the same action twice, without its service and with it. The tooltip is checked as well
// as the state, so that an action disabled for another reason does not pass as one waiting for its
// service.
void TTestStationCommands::eachCommandWaitsForItsService()
{
    QFETCH(int, command);
    QFETCH(QString, service);
    OpenView();
    // Without an examiners' sheet in the definition that command would have a second reason to be
    // off, and the missing service could not be told apart from it.
    FView->Window().CurrentExamObject()->fClientDef->fExaminerSheet = true;
    // Scanning asks for a locked examination with candidates, pass marks for an unlocked one.
    if (command == actStationScan) {
        ReadyForScanning();
    }
    FView->Stations().SetActions();
    TAction* action = FView->Command(TActionId(command));
    QVERIFY(!action->isEnabled());
    QVERIFY2(action->toolTip().contains(QStringLiteral("not available")), qPrintable(action->toolTip()));

    // A local object, so its port has to be cleared before the function ends. The last line does
    // that, and cleanup repeats it when a failed check returns early.
    TSheetWindows sheets;
    if (service == QStringLiteral("sheets")) {
        SetSheetsPort(&sheets);
    } else if (service == QStringLiteral("scanning")) {
        SetScanningPort(FScanning.get());
    } else {
        SetReportingPort(FReports.get());
    }
    FView->Stations().SetActions();
    QVERIFY(action->isEnabled());
    QVERIFY2(!action->toolTip().contains(QStringLiteral("not available")), qPrintable(action->toolTip()));
    SetSheetsPort(nullptr);
}

void TTestStationCommands::scanningRunsTheReaderAndKeepsWhatItFound_data()
{
    QTest::addColumn<bool>("readerFails");
    QTest::addRow("run completed") << false;
    QTest::addRow("reader failed") << true;
}

// Runs a whole scan twice, once with a reader that fails during execution. The checks on the port,
// the option and the decode apply to both rows: what was found before the failure has to be kept.
void TTestStationCommands::scanningRunsTheReaderAndKeepsWhatItFound()
{
    QFETCH(bool, readerFails);
    OpenView();
    ReadyForScanning();
    ReadyToScan();
    FScanning->Detected = TDetectedPort {4, 9600};
    FScanning->DecodeChecksum = 321;
    FScanning->ReaderFails = readerFails;
    QVERIFY(FView->Command(actStationScan)->isEnabled());
    // The Ok is queued for both rows, though only the failing one goes on to check the text of the
    // message.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FView->Command(actStationScan)->trigger();

    // The calls are compared as a list, so the order counts too: sheet, summary, then execute. A
    // failing reader still reaches execute, because it fails inside that step.
    QCOMPARE(FScanning->Calls,
             (QStringList {QStringLiteral("sheet"), QStringLiteral("summary"), QStringLiteral("execute")}));
    if (readerFails) {
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("The reader stopped answering."));
    }
    // The summary is not shown again, the port found is the reader's port from now on, and the definition keeps
    // the decode with the reader's checksum.
    QVERIFY(!FView->Session().Options().ShowScanSummary);
    // A fresh object has nothing left over from the run, so port 4 and 9600 baud can only come
    // from what the scan stored.
    TComParams stored;
    stored.GetParams();
    QCOMPARE(stored.Port, 4);
    QCOMPARE(stored.Baud, 9600);
    QCOMPARE(stored.Com(), QStringLiteral("COM4"));
    // The stored text is the decode line in double quotes, with 321 where the line had a 0 after
    // the 40.
    QCOMPARE(FView->Scalar(QStringLiteral("SELECT decode FROM sheets WHERE filename = 'OSCE1'")).toString(),
             QStringLiteral("\"R 1  1  0  0  0  40  321  \""));
    // The command has to be usable again after the run, also when the reader failed.
    QVERIFY(FView->Command(actStationScan)->isEnabled());
}

// A sheet's candidate is found by number in the candidates' table that the Candidates view filters: a candidate the
// filter hid was refused as not on file, or, where missing candidates are added, added again under the same number.
void TTestStationCommands::aScanFindsCandidatesTheListsFilterHides()
{
    OpenView();
    ReadyForScanning();
    FView->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (7, 2, 'B2', 'Bo')"));
    // This is the shared candidates' table that the scan searches too, so a filter set here is in
    // force when the scan starts.
    TtwExamTable& candidates = TdmOSCECandData::Instance()->dsCand();
    if (!candidates.Active()) {
        candidates.Open();
    }
    candidates.SetFilter(QStringLiteral("candno = 'A1'"));
    // Proves that the filter works before the scan: two candidates are stored and one is visible.
    QCOMPARE(candidates.RecordCount(), 1);
    ReadyToScan();
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FView->Command(actStationScan)->trigger();

    QVERIFY(FScanning->Calls.contains(QStringLiteral("execute")));
    // The order in which candidates are met is not part of the test, so the list is sorted before
    // it is compared.
    FScanning->CandidatesSeen.sort();
    QCOMPARE(FScanning->CandidatesSeen, QStringList({QStringLiteral("A1"), QStringLiteral("B2")}));
    // The scan takes the filter off and leaves it off.
    QVERIFY(!candidates.Filtered());
}

// Cancelling stops the run between summary and execute. The option to show the summary stays on,
// no message appears and the command remains available. ReadyToScan is not used, because it would
// set the answer that hides the summary.
void TTestStationCommands::aCancelledSummaryScansNothing()
{
    OpenView();
    ReadyForScanning();
    SetScanningPort(FScanning.get());
    FView->Stations().SetActions();
    FScanning->SummaryConfirmed = false;
    FScanning->Detected = TDetectedPort {4, 9600};
    FView->Command(actStationScan)->trigger();
    QCOMPARE(FScanning->Calls, (QStringList {QStringLiteral("sheet"), QStringLiteral("summary")}));
    QVERIFY(FView->Session().Options().ShowScanSummary);
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QVERIFY(FView->Command(actStationScan)->isEnabled());
}

void TTestStationCommands::aLayoutChangedSincePrintingIsWarnedAbout()
{
    OpenView();
    ReadyForScanning();
    SetScanningPort(FScanning.get());
    FView->Stations().SetActions();
    // One unplaced station out of two is enough to stop an examination of this style, which is
    // scanned as a whole.
    PlaceResponse(2, false);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FView->Command(actStationScan)->trigger();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("There have been Station changes since the Candidate sheets were printed. This may affect "
                            "the sheet layout.\r\n\r\nPlease check the sheets thoroughly, then print at least one "
                            "merged set of sheets for all Stations before scanning again."));
    // The layout is checked before the scanning service is asked for anything, so not even the
    // sheet step is recorded.
    QVERIFY(FScanning->Calls.isEmpty());
}

void TTestStationCommands::aDecodeThatCannotBeReadIsShownAndNothingScanned()
{
    OpenView();
    ReadyForScanning();
    SetScanningPort(FScanning.get());
    FView->Stations().SetActions();
    // A line the decode reader rejects. The message counts lines from 1 and arrives through the
    // scripted prompt, not through TMessageBox.
    FView->Window().CurrentExamObject()->fSheetDef->fDecode = QStringList {QStringLiteral("P 1")};
    FView->Command(actStationScan)->trigger();
    QCOMPARE(FPrompt->LastText(), QStringLiteral("The decode file is invalid on line 1"));
    QVERIFY(FScanning->Calls.isEmpty());
}

// The picker answers with a station number, -1 for all stations, or nothing when cancelled. Only
// the stations picked are checked for layout changes: station 2 scans although station 1 has
// changed, while -1 includes station 1 and ends in the warning.
void TTestStationCommands::aWrittenExaminationScansTheStationPicked_data()
{
    QTest::addColumn<int>("picked");
    QTest::addColumn<QStringList>("scan");
    QTest::addColumn<QString>("warning");
    // Station 1's layout changed after printing; station 2 is current.
    const QString changed = QStringLiteral("There have been");
    QTest::addRow("cancelled") << PickerCancelled << QStringList() << QString();
    QTest::addRow("station 2") << 2
                               << QStringList {QStringLiteral("sheet"),
                                               QStringLiteral("summary"),
                                               QStringLiteral("execute")}
                               << QString();
    QTest::addRow("station 1") << 1 << QStringList() << changed;
    QTest::addRow("all stations") << -1 << QStringList() << changed;
}

void TTestStationCommands::aWrittenExaminationScansTheStationPicked()
{
    QFETCH(int, picked);
    QFETCH(QStringList, scan);
    QFETCH(QString, warning);
    OpenView(osWritten);
    ReadyForScanning();
    SetScanningPort(FScanning.get());
    FView->Stations().SetActions();
    // Without the reports' station picker a written examination cannot choose what to scan.
    QVERIFY(!FView->Command(actStationScan)->isEnabled());
    // A written examination needs two services before it can scan: the reports for the picker and
    // the scanning port for the run.
    SetReportingPort(FReports.get());
    FView->Stations().SetActions();
    QVERIFY(FView->Command(actStationScan)->isEnabled());

    PlaceResponse(1, false);
    // The table's current station is what the picker suggests, hence the 2 in front of the list
    // "1,2" in the recorded call.
    FView->Stations().StationTable()->Locate(QStringLiteral("qnnumber"), 2);
    // PickerCancelled exists only in the data rows; the recorder expresses a cancelled picker as
    // an empty optional.
    FReports->PickedStation = picked == PickerCancelled ? std::nullopt : std::optional<int>(picked);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FView->Command(actStationScan)->trigger();
    QCOMPARE(FReports->Calls, QStringList {QStringLiteral("pick Scan Station Sheets ScanStationSheets 2 from 1,2")});
    QCOMPARE(FScanning->Calls, scan);
    // Rows without a warning are decided by the count of 0, and the text check after it matters
    // for the others.
    QCOMPARE(TMessageBox::ShownCount(), warning.isEmpty() ? 0 : 1);
    QVERIFY(TMessageBox::LastText().startsWith(warning));
}

// Reads the marks from the database rather than the view. A NULL becomes "-" and numbers lose
// trailing zeros, so marks of 12.5 and 8 give "12.5 8".
QString TTestStationCommands::PassMarks()
{
    QStringList marks;
    for (int number = 1; number <= 2; ++number) {
        const QVariant mark =
            FView->Scalar(QStringLiteral("SELECT passmark FROM osce WHERE examno = 7 AND qnnumber = ?"), {number});
        marks << (mark.isNull() ? QStringLiteral("-") : QString::number(mark.toDouble()));
    }
    return marks.join(u' ');
}

// Call this before triggering the command, since it arranges what happens once the viewer appears.
// The text is written at that moment, so the string must outlive the trigger. Lines are joined
// with "|", which makes an empty line show up as "||".
void TTestStationCommands::AnswerProposal(bool confirm, QString* text)
{
    TestSupport::WhenShown<TfrmViewFile>([confirm, text](TfrmViewFile& viewer) {
        *text = viewer.Strings().join(u'|');
        (confirm ? viewer.btnOK : viewer.btnCancel)->click();
    });
}

void TTestStationCommands::passMarksAreProposedThenStored_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("stored");
    // Station 2 has no grades in the statistics: it keeps its mark.
    QTest::addRow("confirmed") << true << "12.5 8";
    QTest::addRow("cancelled") << false << "- 8";
}

void TTestStationCommands::passMarksAreProposedThenStored()
{
    QFETCH(bool, confirm);
    QFETCH(QString, stored);
    OpenView();
    FView->Exec(QStringLiteral("UPDATE osce SET passmark = 8 WHERE qnnumber = 2"));
    SetReportingPort(FReports.get());
    FView->Stations().SetActions();
    // Only station 1 has a mark here, so the proposal leaves out station 2 and its stored 8
    // survives a confirmation.
    FReports->PassMarks = {{1, 12.5F}};
    QVERIFY(FView->Command(actStationSetPassMarks)->isEnabled());
    QString proposal;
    AnswerProposal(confirm, &proposal);
    FView->Command(actStationSetPassMarks)->trigger();
    // Station 1 has no stored mark at this point, yet the proposal names 10 as its current one.
    // The cancelled row shows that this 10 is not written: the mark stays "-".
    QCOMPARE(proposal,
             QStringLiteral("This operation will overwrite the Pass Mark|in following Exam Stations:||"
                            "Station 1: 12.5 (currently 10)||Would you like to continue?"));
    QCOMPARE(PassMarks(), stored);
}

// Confirms marks for both stations while another holder has station 1 locked. The locks work per
// station: station 1 brings one message and keeps its empty mark, and station 2 still gets 14.
void TTestStationCommands::aStationHeldElsewhereKeepsItsPassMark()
{
    OpenView();
    SetReportingPort(FReports.get());
    FView->Stations().SetActions();
    FReports->PassMarks = {{1, 12.5F}, {2, 14.0F}};
    // Another program edits station 1 on its own connection.
    QSqlDatabase other = FView->Database().OpenConnection();
    // The key "7_1" is examination 7, station 1. It has to match the key the command uses, or the
    // two locks would not meet.
    TLock held(other,
               QStringLiteral("osce"),
               QStringLiteral("7_1"),
               QStringLiteral("Other"),
               QDateTime(),
               QStringLiteral("Station"));
    QVERIFY(held.Obtain());
    QString proposal;
    AnswerProposal(true, &proposal);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FView->Command(actStationSetPassMarks)->trigger();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY2(TMessageBox::LastText().contains(QStringLiteral("You will not be able to make any changes.")),
             qPrintable(TMessageBox::LastText()));
    QCOMPARE(PassMarks(), QStringLiteral("- 14"));
    // The command must have released the lock it took on station 2; the one held by Other is left
    // out of the count.
    QCOMPARE(FView->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks WHERE lockedby <> 'Other'")).toInt(), 0);
}

void TTestStationCommands::invalidStatisticsChangeNothing()
{
    OpenView();
    SetReportingPort(FReports.get());
    FView->Stations().SetActions();
    FReports->StatisticsValid = false;
    // A mark is supplied on purpose, so that the invalid statistics are the one thing that
    // prevents a proposal.
    FReports->PassMarks = {{1, 12.5F}};
    bool shown = false;
    // The viewer should not appear. Should it do so, it is rejected at once so the test fails on
    // the flag instead of waiting on an open dialog.
    TestSupport::WhenShown<TfrmViewFile>([&shown](TfrmViewFile& viewer) {
        shown = true;
        viewer.reject();
    });
    FView->Command(actStationSetPassMarks)->trigger();
    QVERIFY(!shown);
    // The command asks for the statistics and stops there.
    QCOMPARE(FReports->Calls, QStringList {QStringLiteral("statistics")});
    QCOMPARE(PassMarks(), QStringLiteral("- -"));
}

void TTestStationCommands::theStationListIsPrintedByTheReports()
{
    OpenView();
    SetReportingPort(FReports.get());
    FView->Stations().SetActions();
    FView->Command(actStationList)->trigger();
    // Exact comparison: one trigger makes one call, and nothing else is asked of the reports.
    QCOMPARE(FReports->Calls, QStringList {QStringLiteral("station list")});
}

// The test class has Q_OBJECT and is defined in a .cpp, so the moc file named after it has to be
// included below.
VT_QTEST_MAIN(TTestStationCommands)
#include "TestStationCommands.moc"
