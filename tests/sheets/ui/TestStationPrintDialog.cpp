#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RTSpinEdit.h"
#include "foundation/ui/fraButtons.h"
#include "model/MainWindowPort.h"
#include "sheets/OverprintPrint.h"
#include "sheets/ui/UnfitTextsPrompt.h"
#include "sheets/ui/frmOvpAlign.h"
#include "sheets/ui/frmStationPrintDialog.h"
#include "tests/model/StandInPrinters.h"
#include "tests/sheets/StationPrintFixture.h"
#include "tests/support/QtTestMain.h"

using namespace Qt::StringLiterals;

namespace
{
    // Only HP LaserJet has a section here, so any other printer stands for one that was never
    // aligned.
    const QString StoredAlignmentSet =
        QStringLiteral("[Printer Alignment HP LaserJet]\nPrinter=HP LaserJet\nLeft Offset=5\n"
                       "Top Offset=-3\nAcross Scale=1010\nDown Scale=990\n");

    // Puts the set in the fixed order left, top, across, down, so one comparison covers all four
    // and a failure prints them together.
    QList<int> Values(const TOvpTrayAlignSet& set)
    {
        return {set.Left, set.Top, set.Across, set.Down};
    }

    // A main window with a candidate list: the merging filters leave 12 candidates, 5 once the picker set a filter.
    class TCandidateListWindow final : public TIdleMainWindow
    {
    public:
        TCandidateListWindow()
        {
            // Registers itself for its whole lifetime, so an instance made before Open is the main
            // window the dialog finds.
            SetMainWindowPort(this);
        }

        ~TCandidateListWindow() override
        {
            // Clears the registration so that a later dialog does not call into a destroyed
            // window.
            SetMainWindowPort(nullptr);
        }

        // A copy would clear the shared registration when it is destroyed while the original is
        // still in use.
        TCandidateListWindow(const TCandidateListWindow&) = delete;
        TCandidateListWindow& operator=(const TCandidateListWindow&) = delete;

        void SetStatus(const QString& text) override
        {
            Status = text;
        }

        int CurrentExam() const override
        {
            return 7;
        }

        bool CanPickCandidates() const override
        {
            return true;
        }

        bool PickCandidates(TCandidatePick& pick) override
        {
            // Notes the purpose and whether merging was on, so a test can compare the whole
            // request as one string.
            Picks << pick.Purpose + (pick.Merging ? QStringLiteral(" merging") : QString());
            pick.Filter = QStringLiteral("session = 'AM'");
            FFiltered = true;
            // The filter is filled in even when Confirm is false, so the caller has to go by the
            // return value and not by the contents of the pick.
            return Confirm;
        }

        int ApplyMergingFilters() override
        {
            return FFiltered ? 5 : 12;
        }

        QString Status;
        QStringList Picks;
        bool Confirm = true;

    private:
        bool FFiltered = false;
    };
} // namespace

// Fixtures are made fresh for each test by init, but not the dialog: Open creates it, because
// definitions and station data have to be changed before it loads them.
class TTestStationPrintDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlRules_data();
    void controlRules();
    void startsOnTheSheetOpenedLast_data();
    void startsOnTheSheetOpenedLast();
    void filterStaysDisabledWithoutACandidateList();
    void mergeCountsTheFilteredCandidates();
    void cancelledPrintDialogKeepsTheDialogOpen();
    void theChosenPrintersSetIsTaken_data();
    void theChosenPrintersSetIsTaken();
    void withoutAPrinterTheFileIsProposedInTheExportFolder_data();
    void withoutAPrinterTheFileIsProposedInTheExportFolder();
    void readOnlyFolderDisablesAligningButKeepsTheStoredSet();
    void alignPrinterOkReachesTheRun();
    void aFormWithoutTracksPerInchIsRefused();
    void textsThatDoNotFitAreListedBeforePrinting_data();
    void textsThatDoNotFitAreListedBeforePrinting();
    void labelsThatPrintAlikeAreNamedFirst();
    void aLongListBeforePrintingFitsTheScreen_data();
    void aLongListBeforePrintingFitsTheScreen();

private:
    // May be called again within a test; the new dialog then replaces the previous one. The
    // default ptAll stands for no sheet opened before.
    TfrmStationPrintDialog* Open(TPersonType defaultPerson = ptAll);
    // Looks the widget up by object name and type, and gives null when either does not match.
    template <typename T> T* Child(const char* name) const;
    void Click(const char* name);

    std::unique_ptr<TStationPrintFixture> F;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TStandInPrinters> FPrinters;
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<TfrmStationPrintDialog> FDialog;
    QString FStore;
    QStringList FChooserCalls;
    // What the replaced print window returns: no value means the user cancelled, while a printer's
    // name, or even an empty string, means a choice was made.
    std::optional<QString> FChooserAnswer;
};

void TTestStationPrintDialog::init()
{
    F = std::make_unique<TStationPrintFixture>();
    FDir = std::make_unique<QTemporaryDir>();
    FStore = FDir->filePath(QStringLiteral("tarnomr.ini"));
    QFile file(FStore);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(StoredAlignmentSet.toUtf8());
    // Closed here so that the text is on disk before the dialog reads the file.
    file.close();
    FPrinters = std::make_unique<TStandInPrinters>(
        QStringList {QStringLiteral("HP LaserJet"), QStringLiteral("Brother")}, QStringLiteral("HP LaserJet"));
    FPrinter = std::make_unique<QPrinter>();
    FChooserCalls.clear();
    FChooserAnswer = QStringLiteral("HP LaserJet");
}

void TTestStationPrintDialog::cleanup()
{
    // The dialog was built on the fixture's print run and the QPrinter, so it has to go before
    // either of them.
    FDialog.reset();
    FPrinter.reset();
    FPrinters.reset();
    FDir.reset();
    F.reset();
}

TfrmStationPrintDialog* TTestStationPrintDialog::Open(TPersonType defaultPerson)
{
    FDialog = std::make_unique<TfrmStationPrintDialog>(*F->Printer, *FPrinter);
    // The settings are made before show(), so the dialog already knows its starting sheet and its
    // alignment file when it appears.
    FDialog->SetDefaultPerson(defaultPerson);
    FDialog->SetAlignIniFile(FStore);
    // Stands in for the system's print window, which would block the test. Each request is logged,
    // so a test can tell whether the dialog got this far.
    FDialog->SetPrintChooser([this](QPrinter&, QWidget*) {
        FChooserCalls << QStringLiteral("asked");
        return FChooserAnswer;
    });
    FDialog->show();
    return FDialog.get();
}

template <typename T> T* TTestStationPrintDialog::Child(const char* name) const
{
    return FDialog->findChild<T*>(QString::fromLatin1(name));
}

void TTestStationPrintDialog::Click(const char* name)
{
    // The common base class covers push buttons, check boxes and radio buttons. click() does
    // nothing on a disabled button, which is why some tests enable a control first.
    Child<QAbstractButton>(name)->click();
}

void TTestStationPrintDialog::controlRules_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<bool>("candidates");
    QTest::addColumn<bool>("headerSheets");
    // Expected: header and documents ticked, check list, scores and skipping rest stations enabled.
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("checkList");
    QTest::addColumn<bool>("scores");
    QTest::addColumn<bool>("skipRest");
    // The rows follow four rules: the ticks go with headerSheets, the check list needs merging on
    // examiners' sheets, scores need merging to be off, and skipping rest stations needs all
    // stations. Merged examiners of one station therefore get the check list but neither scores
    // nor skipping.
    QTest::addRow("current station, examiners") << false << false << false << true << false << false << true << false;
    QTest::addRow("all stations, merged candidates with header sheets")
        << true << true << true << true << true << false << false << true;
    QTest::addRow("all stations, merged candidates without header sheets")
        << true << true << true << false << false << false << false << true;
    QTest::addRow("merged examiners") << false << true << false << true << false << true << false << false;
    QTest::addRow("all stations, unmerged candidates")
        << true << false << true << true << false << false << true << true;
}

void TTestStationPrintDialog::controlRules()
{
    QFETCH(bool, all);
    QFETCH(bool, merge);
    QFETCH(bool, candidates);
    QFETCH(bool, headerSheets);
    // Set before Open, so that the dialog is built from the changed client definition.
    F->Client().fStationHeader = headerSheets;
    Open();
    QCOMPARE(FDialog->windowTitle(), QStringLiteral("Print Spring OSCE"));
    QCOMPARE(Child<QRadioButton>("rbAll")->text(), QStringLiteral("All Stations"));
    QCOMPARE(Child<QCheckBox>("cbSkipRestStations")->text(), QStringLiteral("Skip Rest Stations"));
    QCOMPARE(Child<QCheckBox>("chkHeader")->isVisible(), headerSheets);
    // The examination of the fixture has no candidate records; merging is tried all the same.
    Child<QCheckBox>("chkMerge")->setEnabled(true);
    Click(all ? "rbAll" : "rbSingle");
    Click(candidates ? "rbCandidate" : "rbExaminer");
    // click() toggles, so the box is clicked only where the row wants merging, starting from its
    // unticked state.
    if (merge) {
        Click("chkMerge");
    }
    QFETCH(bool, ticked);
    QFETCH(bool, checkList);
    QFETCH(bool, scores);
    QFETCH(bool, skipRest);
    QCOMPARE(Child<QCheckBox>("chkHeader")->isChecked(), ticked);
    QCOMPARE(Child<QCheckBox>("chkDocuments")->isChecked(), ticked);
    QCOMPARE(Child<QCheckBox>("chkCheckList")->isEnabled(), checkList);
    QCOMPARE(Child<QCheckBox>("chkScores")->isEnabled(), scores);
    QCOMPARE(Child<QCheckBox>("cbSkipRestStations")->isEnabled(), skipRest);
    // The role players' button appears with all stations but not with the current one, as the
    // fixture's station has no such sheet.
    QCOMPARE(Child<QRadioButton>("rbRolePlayer")->isVisible(), all);
}

// The dialog starts on the sheet opened for layout last; with none opened, or one the client definition does not
// print, on the form's own default, the examiners' sheets.
void TTestStationPrintDialog::startsOnTheSheetOpenedLast_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("examinerSheet");
    QTest::addColumn<int>("person");
    QTest::addRow("none opened") << int(ptAll) << true << int(ptExaminer);
    QTest::addRow("candidates' sheet") << int(ptCandidate) << true << int(ptCandidate);
    QTest::addRow("examiners' sheet") << int(ptExaminer) << true << int(ptExaminer);
    QTest::addRow("role players' sheet of a station without one") << int(ptRolePlayer) << true << int(ptExaminer);
    QTest::addRow("candidates' sheet, no examiners' sheet") << int(ptCandidate) << false << int(ptCandidate);
    // Without an examiners' sheet the fallback moves on to the candidates' sheet.
    QTest::addRow("none opened, no examiners' sheet") << int(ptAll) << false << int(ptCandidate);
}

void TTestStationPrintDialog::startsOnTheSheetOpenedLast()
{
    QFETCH(int, opened);
    QFETCH(bool, examinerSheet);
    QFETCH(int, person);
    F->Client().fExaminerSheet = examinerSheet;
    Open(TPersonType(opened));
    QCOMPARE(int(FDialog->Choices().Person), person);
    // Compared with what was opened, not with the resulting person: in the last row Choices()
    // gives the candidates' sheet although this button is not checked.
    QCOMPARE(Child<QRadioButton>("rbCandidate")->isChecked(), opened == ptCandidate);
}

void TTestStationPrintDialog::filterStaysDisabledWithoutACandidateList()
{
    // No main window with candidates is registered here, so ticking the merge box must not be
    // enough to enable the filter.
    Open();
    Child<QCheckBox>("chkMerge")->setEnabled(true);
    Click("chkMerge");
    QVERIFY(!Child<QPushButton>("btnFilter")->isEnabled());
    Click("chkSpare");
    // The spare count becomes editable through its own check box, independently of the candidate
    // list, while the status label stays disabled.
    QVERIFY(Child<QWidget>("speSpare")->isEnabled());
    QVERIFY(!Child<QLabel>("lblStatus")->isEnabled());
}

void TTestStationPrintDialog::mergeCountsTheFilteredCandidates()
{
    // Created before Open so that the dialog finds a main window that can pick candidates.
    TCandidateListWindow window;
    Open();
    Child<QCheckBox>("chkMerge")->setEnabled(true);
    Click("chkMerge");
    QVERIFY(Child<QPushButton>("btnFilter")->isEnabled());
    // The count comes from ApplyMergingFilters, which gives 12 until the picker has run.
    QCOMPARE(Child<QLabel>("lblStatus")->text(), QStringLiteral("12 records"));
    Click("btnFilter");
    QCOMPARE(window.Picks, QStringList {QStringLiteral("FilteringCandidateSheets merging")});
    // After the pick the count is 5 and the wording changes to "filtered", because a filter is now
    // set.
    QCOMPARE(Child<QLabel>("lblStatus")->text(), QStringLiteral("5 filtered records"));
    QCOMPARE(FDialog->Choices().Filter, QStringLiteral("session = 'AM'"));
    // The picker now reports that it was cancelled, and the status text has to be emptied instead
    // of keeping the old count.
    window.Confirm = false;
    Click("btnFilter");
    QVERIFY(Child<QLabel>("lblStatus")->text().isEmpty());
}

void TTestStationPrintDialog::cancelledPrintDialogKeepsTheDialogOpen()
{
    FChooserAnswer.reset();
    Open();
    QTest::mouseClick(Child<TfraButtons>("fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(FChooserCalls.size(), 1);
    QVERIFY(FDialog->isVisible());
    // Rejected is also a QDialog's result before it is closed, so the visibility check above is
    // what shows that it stayed open.
    QCOMPARE(FDialog->result(), int(QDialog::Rejected));
}

void TTestStationPrintDialog::theChosenPrintersSetIsTaken_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QList<int>>("values");
    QTest::addRow("aligned") << QStringLiteral("HP LaserJet") << QList<int> {5, -3, 1010, 990};
    // Brother has no stored section, so it gets the neutral set: no offsets and both scales at
    // 1000.
    QTest::addRow("never aligned") << QStringLiteral("Brother") << QList<int> {0, 0, 1000, 1000};
}

void TTestStationPrintDialog::theChosenPrintersSetIsTaken()
{
    QFETCH(QString, printer);
    QFETCH(QList<int>, values);
    // Brother is selected before the dialog opens, so it starts on the neutral set. In the
    // "aligned" row the values 5, -3, 1010, 990 can then only come from the printer chosen later.
    FPrinters->SelectPrinter(QStringLiteral("Brother"));
    FChooserAnswer = printer;
    Open();
    QCOMPARE(Values(F->Printer->AlignSet()), (QList<int> {0, 0, 1000, 1000}));
    QTest::mouseClick(Child<TfraButtons>("fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QCOMPARE(FDialog->ChosenPrinter(), printer);
    QCOMPARE(Values(F->Printer->AlignSet()), values);
}

void TTestStationPrintDialog::withoutAPrinterTheFileIsProposedInTheExportFolder_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("proposed");
    // The name is the examination's file name followed by the station, or by "All Stations" when
    // all are printed.
    QTest::addRow("no printer, single station") << QStringList() << false << u"7 Spring OSCE Station 3.pdf"_s;
    QTest::addRow("no printer, all stations") << QStringList() << true << u"7 Spring OSCE All Stations.pdf"_s;
    // With a printer the window proposes the printer, not a file.
    QTest::addRow("a printer") << QStringList {u"HP LaserJet"_s} << false << QString();
}

// Without a printer the print window offers only Print to File (PDF); the file it proposes is in the user's export
// folder, where the reports go, named after the examination and the station, not in the folder the program was
// started from.
void TTestStationPrintDialog::withoutAPrinterTheFileIsProposedInTheExportFolder()
{
    QFETCH(QStringList, printers);
    QFETCH(bool, all);
    QFETCH(QString, proposed);
    FPrinters.reset();
    FPrinters = std::make_unique<TStandInPrinters>(printers, printers.value(0));
    F->Exam.fFileName = u"7 Spring OSCE"_s;
    F->Session->SetExportDir(FDir->filePath(u"exports"_s));
    FChooserAnswer = printers.value(0);
    Open();
    QString offered;
    // Replaces the callback that Open installed. It reads the output file name at the moment the
    // print window would appear, so the dialog must have set it by then.
    FDialog->SetPrintChooser([&offered](QPrinter& printer, QWidget*) {
        offered = printer.outputFileName();
        // An empty name still counts as a choice, so the dialog is accepted; only a missing value
        // would mean cancel.
        return std::optional<QString>(QString());
    });
    if (all) {
        Click("rbAll");
    }
    QTest::mouseClick(Child<TfraButtons>("fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    // Without a printer the full path is expected, such as "7 Spring OSCE Station 3.pdf" inside
    // the exports folder; with one, no file name may be set.
    QCOMPARE(offered, proposed.isEmpty() ? QString() : QDir(FDir->filePath(u"exports"_s)).filePath(proposed));
}

void TTestStationPrintDialog::readOnlyFolderDisablesAligningButKeepsTheStoredSet()
{
    // File and folder both lose their write permission, since in a writable folder a read-only
    // file could still be replaced.
    QFile::setPermissions(FStore, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(
        FDir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
    {
        // Permission bits do not hold back the superuser, so the check needs an ordinary user;
        // others keep the right to read the file and enter the folder.
        const TestSupport::TWithoutSuperuser user({});
        Open();
        QVERIFY(!Child<QPushButton>("btnAlign")->isEnabled());
        // Aligning is off, but the stored values are still read and used for the run.
        QCOMPARE(Values(F->Printer->AlignSet()), (QList<int> {5, -3, 1010, 990}));
        // Destroyed inside the block, so the dialog's whole life falls under the restricted user.
        FDialog.reset();
    }
    // Write permission is given back so that the temporary folder can be removed in cleanup.
    QFile::setPermissions(FDir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TTestStationPrintDialog::alignPrinterOkReachesTheRun()
{
    Open();
    QVERIFY(Child<QPushButton>("btnAlign")->isEnabled());
    bool seen = false;
    // The alignment window is modal and Click does not return until it closes, so the steps inside
    // it are queued beforehand and run from its event loop.
    QTimer::singleShot(0, this, [&] {
        auto* align = qobject_cast<TfrmOvpAlign*>(QApplication::activeModalWidget());
        // A failed check here leaves only the lambda, so seen stays false and the test itself
        // fails after the click.
        QVERIFY(align);
        seen = true;
        align->findChild<TRTSpinEdit*>(QStringLiteral("speXStart"))->setText(QStringLiteral("12"));
        QTest::mouseClick(align->findChild<QPushButton*>(QStringLiteral("bDone")), Qt::LeftButton);
    });
    Click("btnAlign");
    QVERIFY(seen);
    // The new offset must reach both places: the set of the current run, and the file, from which
    // the next dialog loads it.
    QCOMPARE(F->Printer->AlignSet().Left, 12);
    QFile file(FStore);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Left Offset=12")));
}

void TTestStationPrintDialog::aFormWithoutTracksPerInchIsRefused()
{
    // Zero tracks per inch makes the form unusable for overprinting, so OK must stop with a
    // message that names the client definition, before the printer is asked for.
    F->Client().fOverprint.TracksPI = 0;
    Open();
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    QTest::mouseClick(Child<TfraButtons>("fraButtons")->btnOK, Qt::LeftButton);
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral("Fixture client")));
    QVERIFY(FChooserCalls.isEmpty());
    QVERIFY(FDialog->isVisible());
}

void TTestStationPrintDialog::textsThatDoNotFitAreListedBeforePrinting_data()
{
    QTest::addColumn<bool>("printAnyway");
    QTest::addRow("print anyway") << true;
    QTest::addRow("go back") << false;
}

// A label too long for its box on the examiners' sheet: before the printer is asked for, the dialog lists it by
// station, sheet, item and response, with "Print Anyway", which goes on to the printer, and "Go Back", which leaves
// the dialog open. A station whose texts all fit goes straight on.
void TTestStationPrintDialog::textsThatDoNotFitAreListedBeforePrinting()
{
    QFETCH(bool, printAnyway);
    F->AddItems(ptExaminer, 2);
    const QString tooLong = QStringLiteral("Performed competently and safely without any prompting from the examiner");
    // Indexes start at 0 and the message counts from 1: item [1] is "Question 2" and response [0]
    // is "Response 1".
    F->Station->fItems[ptExaminer][1].Responses()[0].fTextList[1] = tooLong;
    Open();
    QVERIFY(Child<QRadioButton>("rbExaminer")->isChecked());
    TMessageBox::ResetCounters();
    // Yes stands for "Print Anyway" and No for "Go Back".
    TMessageBox::SetNextAnswers({printAnyway ? QMessageBox::Yes : QMessageBox::No});
    QTest::mouseClick(Child<TfraButtons>("fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY2(TMessageBox::LastText().contains(
                 u"Station 3 - Blood pressure, Examiners' Sheet, Question 2, Response 1: \""_s + tooLong + u'"'),
             qPrintable(TMessageBox::LastText()));
    // The first question's labels fit, so it must not be listed along with the second.
    QVERIFY(!TMessageBox::LastText().contains(QStringLiteral("Question 1")));
    QCOMPARE(FChooserCalls.size(), printAnyway ? 1 : 0);
    QCOMPARE(FDialog->isVisible(), !printAnyway);

    // Shortened, it prints without a word.
    F->Station->fItems[ptExaminer][1].Responses()[0].fTextList[1] = QStringLiteral("Performed");
    // Only the message count starts again; the chooser calls keep adding up over both halves of
    // the test.
    TMessageBox::ResetCounters();
    Open();
    QTest::mouseClick(Child<TfraButtons>("fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(TMessageBox::ShownCount(), 0);
    // This print adds one request to those before: 1 + 1 after "print anyway", 0 + 1 after "go
    // back".
    QCOMPARE(FChooserCalls.size(), printAnyway ? 2 : 1);
}

// Two labels of one response that differ but print the same in their tick boxes on the examiners' sheet: the list
// before printing names them first, together, with what both print, and then the texts that do not fit; "Go Back"
// is the default and leaves the dialog open.
void TTestStationPrintDialog::labelsThatPrintAlikeAreNamedFirst()
{
    F->AddItems(ptExaminer, 2);
    // With tick boxes on, the labels are printed in the boxes, where two long wordings can end up
    // the same.
    F->Station->StationDetail().fTickBoxEx = true;
    F->Station->StationDetail().fTickBoxHeadingsEx = {QStringLiteral("Partly"), QStringLiteral("Done")};
    const QString prompted = QStringLiteral("Performed with prompting from the examiner");
    const QString competent = QStringLiteral("Performed competently without prompting");
    // A reference into the station's own data, so the later change to labels[1] reaches the item
    // itself and the next dialog sees it.
    QStringList& labels = F->Station->fItems[ptExaminer][1].Responses()[0].fTextList;
    labels[0] = prompted;
    labels[1] = competent;
    Open();
    TMessageBox::ResetCounters();
    TMessageBox::SetNextAnswers({QMessageBox::No});
    QTest::mouseClick(Child<TfraButtons>("fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastDefaultButton(), QMessageBox::No);
    const QString text = TMessageBox::LastText();
    // Ends at the opening quote: the test fixes the two labels and their order, but not the
    // shortened text that both print.
    const QString pair = u"Station 3 - Blood pressure, Examiners' Sheet, Question 2, Response 1: \""_s + prompted
                         + u"\" and \""_s + competent + u"\" both print \""_s;
    QVERIFY2(text.startsWith(QStringLiteral("These labels print alike")), qPrintable(text));
    QVERIFY2(text.contains(pair), qPrintable(text));
    // The position in the text settles the order: labels that print alike come before the texts
    // that do not fit.
    QVERIFY2(text.indexOf(pair) < text.indexOf(QStringLiteral("do not fit whole")), qPrintable(text));
    QVERIFY(FChooserCalls.isEmpty());
    QVERIFY(FDialog->isVisible());

    // Worded apart where the boxes print them, they are not named; the long one is still listed as not fitting.
    labels[1] = QStringLiteral("Done");
    TMessageBox::ResetCounters();
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Open();
    QTest::mouseClick(Child<TfraButtons>("fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY2(!TMessageBox::LastText().contains(QStringLiteral("print alike")), qPrintable(TMessageBox::LastText()));
    // Only the pair has been resolved; the first label is as long as before and is still listed.
    QVERIFY(TMessageBox::LastText().contains(u'"' + prompted + u'"'));
}

void TTestStationPrintDialog::aLongListBeforePrintingFitsTheScreen_data()
{
    QTest::addColumn<int>("alike");
    QTest::addColumn<int>("unfit");
    // Five entries are named in the box, so the rows with 5 and 6 texts sit on either side of the
    // limit, and the last two rows mix both lists.
    QTest::addRow("40 texts") << 0 << 40;
    QTest::addRow("5 texts") << 0 << 5;
    QTest::addRow("6 texts") << 0 << 6;
    QTest::addRow("12 labels alike, 3 texts") << 12 << 3;
    QTest::addRow("7 labels alike, 300 texts") << 7 << 300;
}

// Every station at once may list hundreds: each list names its first five in the box, and how many there are in
// all, and every one of them in the details.
void TTestStationPrintDialog::aLongListBeforePrintingFitsTheScreen()
{
    QFETCH(int, alike);
    QFETCH(int, unfit);
    // Builds numbered entries such as "Station 007 - text 7"; the kind keeps the entries of the
    // two lists apart when the message is searched.
    const auto rows = [](const char* kind, int count) {
        QStringList list;
        for (int row = 1; row <= count; ++row) {
            list << QStringLiteral("Station %1 - %2 %3")
                        .arg(row, 3, 10, QLatin1Char('0'))
                        .arg(QLatin1String(kind))
                        .arg(row);
        }
        return list;
    };
    const QStringList alikeRows = rows("labels", alike);
    const QStringList unfitRows = rows("text", unfit);
    TMessageBox::ResetCounters();
    TMessageBox::SetNextAnswers({QMessageBox::No});
    // Called directly, without the dialog, so the counts can be larger than the fixture's one
    // station could give. The answer No must come back as false.
    QVERIFY(!ConfirmUnfitTexts(nullptr, alikeRows, unfitRows));
    const QString text = TMessageBox::LastText();
    QStringList details;
    // more is what exceeds the five named entries: 40 texts give "... and 35 more, 40 in all",
    // while 3 texts give -2 and no such line.
    for (const auto& [list, more] : {std::pair {alikeRows, alike - 5}, std::pair {unfitRows, unfit - 5}}) {
        for (int row = 0; row < list.size(); ++row) {
            QCOMPARE(text.contains(list.at(row)), row < 5);
        }
        const QString count =
            QStringLiteral("... and %1 more, %2 in all: Show Details lists every one.").arg(more).arg(list.size());
        // With exactly five entries more is 0, and the line must be absent instead of announcing
        // none.
        QCOMPARE(text.contains(count), more > 0);
        if (more > 0) {
            // Only a list that was cut short goes into the details. With 12 labels and 3 texts
            // that is the labels alone; with 7 and 300 it is both, a blank line apart.
            details << list.join(u'\n');
        }
    }
    QCOMPARE(TMessageBox::LastDetails(), details.join(QStringLiteral("\n\n")));
    // Counting line breaks limits the height of the message, which must hold even for 300 texts.
    QVERIFY2(text.count(u'\n') <= 24, qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("texts do not fit whole")) || unfit == 1);
    QVERIFY(text.endsWith(QStringLiteral("Print anyway, or go back and edit them?")));
}

VT_QTEST_MAIN(TTestStationPrintDialog)
#include "TestStationPrintDialog.moc"
