/*
 * Drives the import of people from a CSV file or workbook through the program's own windows and
 * checks what reaches the database, the status bar and the session's exam settings. The field map
 * tests open that window alone over a file, while the import tests show the candidate list and run
 * its import command from the file picker to the save. Dialogs open inside that command, so a test
 * arms its dialog handlers and message box answers before starting it. A new database, session and
 * temporary folder are made for each test, and the SQL works on examination 5.
 */
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "foundation/AnsiCodec.h"
#include "foundation/DateText.h"
#include "foundation/MemIniFile.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmPleaseWait.h"
#include "foundation/ui/frmViewFile.h"
#include "data/User.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "reporting/ui/ReportingPort.h"
#include "reporting/ui/ReportingWindows.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmFieldMap.h"
#include "shell/ui/frmOSCEMain.h"
#include "tests/shell/ui/CandidateWindowFixture.h"
#include "tests/support/PaceClock.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"

using namespace Qt::StringLiterals;
using TestSupport::TPaceClock;
using TestSupport::WhenShown;

namespace
{
    // A main window that records the status texts it is given.
    class TStatusRecorder final : public TIdleMainWindow
    {
    public:
        // The text is stored before the hook runs, so a hook that looks at Texts finds the current
        // text already there. Empty texts are stored too, which lets a test check when the status
        // bar is cleared.
        void SetStatus(const QString& text) override
        {
            Texts << text;
            if (OnText) {
                OnText(text);
            }
        }

        QStringList Texts;
        // May be empty. A hook can capture locals of the test that set it, so it must not be
        // called after that test returns: cleanup() takes the recorder off the port and init()
        // empties the hook.
        std::function<void(const QString&)> OnText;
    };

} // namespace

// The import of a candidate or examiner list from the Candidates view, and its field map.
class TTestCandImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test, and for a test with data once per
    // data row, so no test sees rows or settings of another.
    void init();
    void cleanup();
    void fieldMapMatchesDefaultNamesAndRemembersChoices();
    void fieldMapPutsTheLastChoiceBeforeTheFieldsName();
    void fieldMapChecksEveryChoiceAndShowsTheLastMessage();
    void fieldMapRereadsWhenTheFirstRowIsData();
    void importAsksMergeOrAppendAndReportsProgress();
    void importWithAnErrorSavesNothingAndOffersTheLines();
    void longImportShowsProgressAndCancelSavesNothing();
    void statusFollowsThePaceAndShowsTheLastFigures();
    void cancelWhileTheListIsReadStopsTheReading();
    void importWarnsOfRowsBelowTheEndOfTheList();
    void importAsksAboutPeopleTypedInByHand();
    void importListsNumbersZerosApartBeforeStoring();
    void manyNumbersZerosApartAreCountedAndListedInTheDetails();
    void anExportedListImportsBackAsItWas_data();
    void anExportedListImportsBackAsItWas();

private:
    QString WriteFile(const QString& name, const QByteArray& bytes);
    // Opens the field map over the file; it is shown when the test looks at it.
    void OpenMap(const QString& fileName, bool examiners = false);
    void ShowList();
    // Runs the import command choosing the file, the field map's defaults taken.
    void Import(const QString& fileName);
    // The candidates of examination 5 in the order of their reference, each as "candref candno
    // candname startstn", for example "2 12 Bob 2".
    QStringList Rows();

    std::unique_ptr<TCandidateWindowFixture> FFixture;
    std::unique_ptr<TGlobals> FSession;
    std::unique_ptr<TfrmOSCEMain> FMain;
    std::unique_ptr<TOSCE> FExam;
    std::unique_ptr<TfrmCandChild> FChild;
    std::unique_ptr<QTemporaryDir> FDir;
    // One object for the whole test, so a second OpenMap() finds the choices which OK stored in
    // the first.
    std::unique_ptr<TMemIniFile> FSettings;
    // The reader and the extra fields are plain members that live as long as the test object.
    // OpenMap() opens the reader on a new file each time, and init() clears the extra fields.
    TSpreadsheetReader FSheet;
    TExtraFields FExtraFields;
    std::unique_ptr<TfrmFieldMap> FMap;
    TStatusRecorder FStatus;
};

// The windows and the exam get raw pointers to the objects made here, so each object is made
// before the one that is given its address.
void TTestCandImport::init()
{
    // Answers and counters belong to the message box class and not to a window, so what an earlier
    // test left unused would otherwise answer a box in this one.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FFixture = std::make_unique<TCandidateWindowFixture>();
    FDir = std::make_unique<QTemporaryDir>();
    FSettings = std::make_unique<TMemIniFile>(FDir->filePath(QStringLiteral("user.ini")));
    FSession = std::make_unique<TGlobals>();
    // The audit rows are later counted under this user name.
    FSession->User().fUserName = QStringLiteral("ann");
    FSession->User().fPrivileges.fCanModifyExam = true;
    // Both folders are the temporary one: the lists to import are written there, and
    // importerrors.txt is looked for there.
    FSession->SetTempFilesDir(FDir->path());
    FSession->SetImportDir(FDir->path());
    FMain = std::make_unique<TfrmOSCEMain>();
    FExam = std::make_unique<TOSCE>(FSession.get());
    // The SQL of the tests writes the examination number out as 5, so the fixture's constant has
    // to stay the same number.
    FExam->fExamNo = TCandidateWindowFixture::ExamNo;
    FExam->fStatus = esInactive;
    FExtraFields.Clear();
    SetMainWindowPort(&FStatus);
    FStatus.Texts.clear();
    FStatus.OnText = nullptr;
}

void TTestCandImport::cleanup()
{
    // The port is cleared first, so that nothing the windows do while closing reaches a hook whose
    // captured locals are already gone.
    SetMainWindowPort(nullptr);
    // The field map goes before the settings it points to, and the list window before the main
    // window and the exam it was given. The folder goes last because its destructor deletes the
    // files in it, the settings file's place included.
    FMap.reset();
    FChild.reset();
    FMain.reset();
    FSession.reset();
    FExam.reset();
    FFixture.reset();
    FSettings.reset();
    FDir.reset();
}

// Writes the bytes as they are, so the caller chooses the line ends. A file of the same name is
// replaced, which lets a test change a list between two imports. The path is returned even when
// the file could not be opened.
QString TTestCandImport::WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = FDir->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
    return path;
}

// Shows the map without a modal loop: show() returns at once and the test works the boxes itself.
// A second call replaces the window but passes the same settings and extra fields, which is how a
// test plays the next import.
void TTestCandImport::OpenMap(const QString& fileName, bool examiners)
{
    FSheet.Open(fileName, AnsiToString);
    FMap = std::make_unique<TfrmFieldMap>();
    FMap->SetFileName(fileName);
    FMap->SetWorksheet(&FSheet);
    FMap->SetExtraFields(&FExtraFields);
    FMap->SetExaminers(examiners);
    FMap->SetUserSettings(FSettings.get());
    FMap->show();
}

// Builds the candidate list window inside the main window and waits until it is on screen. To be
// called before Import(), which uses FChild.
void TTestCandImport::ShowList()
{
    FChild = std::make_unique<TfrmCandChild>();
    FMain->SetChild(TfrmOSCEMain::cvCandidates, FChild.get());
    FChild->SetMainWindow(FMain.get());
    FChild->SetExam(FExam.get());
    FChild->SetExaminers(false);
    FChild->show();
    QVERIFY(QTest::qWaitForWindowExposed(FChild.get()));
}

// Both handlers are armed before the command because the two dialogs open while ImportList() is
// running; when it returns, the import is over and the database can be checked. Message box
// answers have to be set before this call too. The title check ties the helper to candidates.
void TTestCandImport::Import(const QString& fileName)
{
    WhenShown<QFileDialog>([fileName](QFileDialog& picker) {
        QCOMPARE(picker.windowTitle(), QStringLiteral("Import Candidate List"));
        picker.selectFile(fileName);
        // QFileDialog::accept() is protected, so the slot is called by its name.
        QMetaObject::invokeMethod(&picker, "accept");
    });
    // The fields the default names did not find start as not used: OK at once.
    WhenShown<TfrmFieldMap>([](TfrmFieldMap& map) { map.fraButtons->btnOK->click(); });
    // If a message box ends the import before the picker opens, the two handlers above are left
    // waiting; tests that cancel at the first question call ImportList() directly instead.
    FChild->ImportList();
}

// A start station that is null reads as 0 through toInt(), whereas an import without a station
// column stores -1. So "1 0007 Ann 0" is a row inserted by SQL without a station and "2 07 Bob -1"
// an imported one.
QStringList TTestCandImport::Rows()
{
    QStringList rows;
    QSqlQuery query(FFixture->Db());
    query.exec(
        QStringLiteral("SELECT candref, candno, candname, startstn FROM cands WHERE examno = 5 ORDER BY candref"));
    while (query.next()) {
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString())
                    .arg(query.value(3).toInt());
    }
    return rows;
}

void TTestCandImport::fieldMapMatchesDefaultNamesAndRemembersChoices()
{
    // The column is found by fImportField, "Sex", and not by the field's own name "Gender", which
    // is not a heading of the file.
    TExtraField& gender = FExtraFields.AddField(QStringLiteral("Gender"));
    gender.fDescription = QStringLiteral("Gender");
    gender.fImport = true;
    gender.fImportField = QStringLiteral("Sex");
    // fImport is not set on this field, so the map makes no box for it and its column stays -1.
    FExtraFields.AddField(QStringLiteral("Hidden"));
    const QString file = WriteFile(QStringLiteral("list.csv"), "Cand No,Site,Name,Sex,Other\n1,North,Ann,F,x\n");
    OpenMap(file);
    QCOMPARE(FMap->cboCandNo->currentText(), QStringLiteral("Cand No"));
    QCOMPARE(FMap->cboCandName->currentText(), QStringLiteral("Name"));
    QCOMPARE(FMap->cboCentre->currentText(), QStringLiteral("Site"));
    // The optional fields without a column of their name start as not used.
    for (QComboBox* combo : {FMap->cboCircuit, FMap->cboSession, FMap->cboStartStn, FMap->cboDate}) {
        QCOMPARE(combo->currentText(), QStringLiteral("(not used)"));
    }
    // The boxes of extra fields are looked up by object name, "cboExtra" and the field's index.
    auto* extra = FMap->findChild<QComboBox*>(QStringLiteral("cboExtra0"));
    QVERIFY(extra != nullptr);
    QVERIFY(FMap->findChild<QComboBox*>(QStringLiteral("cboExtra1")) == nullptr);
    QCOMPARE(extra->currentText(), QStringLiteral("Sex"));
    // The number must be chosen, so its box holds just the five headings. The name's box has "(not
    // used)" after them, at index 5.
    QCOMPARE(FMap->cboCandNo->count(), 5);
    QCOMPARE(FMap->cboCandName->itemText(5), QStringLiteral("(not used)"));

    // The name from another column: OK, and the next run starts from these choices.
    FMap->cboCandName->setCurrentText(QStringLiteral("Other"));
    FMap->fraButtons->btnOK->click();
    QCOMPARE(FMap->result(), int(QDialog::Accepted));
    // Columns count from 0 in the order of the file: Cand No 0, Site 1, Name 2, Sex 3, Other 4. A
    // field not used gives -1. Extra fields carry their column in fImportCol and are not part of
    // this structure.
    const TImportColumns columns = FMap->Columns();
    QCOMPARE(columns.CandNo, 0);
    QCOMPARE(columns.Centre, 1);
    QCOMPARE(columns.CandName, 4);
    QCOMPARE(columns.Date, -1);
    QCOMPARE(FExtraFields.Items(0)->fImportCol, 3);
    QCOMPARE(FExtraFields.Items(1)->fImportCol, -1);
    // The choice is stored as the heading's text and not as its position, so it can be found again
    // in a file whose columns stand in another order.
    QCOMPARE(FSettings->ReadString(QStringLiteral("Candidate Import"), QStringLiteral("Candidate Name"), QString()),
             QStringLiteral("Other"));

    // The same file in a new window: "Other" can come only from the stored choice, since the
    // default match was "Name".
    OpenMap(file);
    QCOMPARE(FMap->cboCandName->currentText(), QStringLiteral("Other"));
    QCOMPARE(FMap->cboDate->currentText(), QStringLiteral("(not used)"));
    // Examiners are remembered apart and labelled by their term.
    OpenMap(file, true);
    QCOMPARE(FMap->lblCandNo->text(), QStringLiteral("Examiner Number"));
    QCOMPARE(FMap->lblStartStn->text(), QStringLiteral("Station"));
    QCOMPARE(FMap->cboCandName->currentText(), QStringLiteral("Name"));
}

// What the last import chose comes first, "(not used)" too, even over a column of the field's own name; a column is
// looked for by name only where nothing remembered is in the file.
void TTestCandImport::fieldMapPutsTheLastChoiceBeforeTheFieldsName()
{
    // The file has no Centre column, so OK stores "(not used)" as the choice for the centre. The
    // next file does have one, and the stored choice must still win.
    OpenMap(WriteFile(QStringLiteral("first.csv"), "No,Name\n1,Ann\n"));
    QCOMPARE(FMap->cboCentre->currentText(), QStringLiteral("(not used)"));
    FMap->fraButtons->btnOK->click();
    QCOMPARE(FMap->result(), int(QDialog::Accepted));

    const QString next = WriteFile(QStringLiteral("next.csv"), "number,Name,Centre\n2,Bob,North\n");
    OpenMap(next);
    QCOMPARE(FMap->cboCentre->currentText(), QStringLiteral("(not used)"));
    QCOMPARE(FMap->cboCandName->currentText(), QStringLiteral("Name"));
    // "No" is not in this file: the number is found by name, capitals or not.
    QCOMPARE(FMap->cboCandNo->currentText(), QStringLiteral("number"));
    // Examiners remember apart: with nothing remembered, the centre is found by its name.
    OpenMap(next, true);
    QCOMPARE(FMap->cboCentre->currentText(), QStringLiteral("Centre"));
}

void TTestCandImport::fieldMapChecksEveryChoiceAndShowsTheLastMessage()
{
    // Neither heading is one of the names the map looks for, and the settings are empty, so no
    // field finds a column.
    OpenMap(WriteFile(QStringLiteral("list.csv"), "Id,Surname\n1,Lee\n"));
    // The number, which no default name found, is blank and marked as required; the rest are not used.
    QCOMPARE(FMap->cboCandNo->currentIndex(), -1);
    QCOMPARE(FMap->cboCandNo->placeholderText(), QStringLiteral("(required)"));
    QVERIFY(FMap->lblCandNo->font().bold());
    QCOMPARE(FMap->cboCandName->currentText(), QStringLiteral("(not used)"));
    FMap->fraButtons->btnOK->click();
    QVERIFY(FMap->isVisible());
    QCOMPARE(FMap->lblStatus->text(), QStringLiteral("Candidate Number field must be chosen"));
    // A new choice clears the old message at once, without waiting for the next OK.
    FMap->cboCandNo->setCurrentIndex(0);
    QCOMPARE(FMap->lblStatus->text(), QString());
    // A field left without a choice is still refused, the last check's message shown.
    FMap->cboCentre->setCurrentIndex(-1);
    // Two fields are now blank. The checks do not stop at the first failure and each message
    // replaces the one before, so the name, checked after the centre, is what the user reads. Once
    // the name is chosen, the centre's message appears.
    FMap->cboCandName->setCurrentIndex(-1);
    FMap->fraButtons->btnOK->click();
    QCOMPARE(FMap->lblStatus->text(), QStringLiteral("Candidate Name field must be chosen"));
    FMap->cboCandName->setCurrentIndex(1);
    FMap->fraButtons->btnOK->click();
    QCOMPARE(FMap->lblStatus->text(), QStringLiteral("Centre field must be chosen"));
    QVERIFY(FMap->isVisible());
    // "(not used)" is the last entry, after all the headings, and counts as a choice; it gives
    // column -1 below.
    FMap->cboCentre->setCurrentIndex(FMap->cboCentre->count() - 1);
    FMap->fraButtons->btnOK->click();
    QCOMPARE(FMap->result(), int(QDialog::Accepted));
    QCOMPARE(FMap->Columns().CandName, 1);
    QCOMPARE(FMap->Columns().Centre, -1);
}

void TTestCandImport::fieldMapRereadsWhenTheFirstRowIsData()
{
    OpenMap(WriteFile(QStringLiteral("list.csv"), "No,Name,,Later\n1,Ann\n"));
    // The names end at the first empty one.
    QCOMPARE(FMap->cboCandNo->count(), 2);
    QCOMPARE(FMap->cboCandNo->currentIndex(), 0);
    // A mouse click emits clicked() as well as toggled(), as a user's click does; setChecked()
    // would emit toggled() alone.
    QTest::mouseClick(FMap->chkFirstRow, Qt::LeftButton);
    QCOMPARE(FMap->cboCandNo->itemText(1), QStringLiteral("Column B"));
    // The selection is kept by its position.
    QCOMPARE(FMap->cboCandNo->currentIndex(), 0);
    // There are still two columns, A and B at index 0 and 1, so "(not used)" follows at index 2.
    QCOMPARE(FMap->cboCandName->itemText(2), QStringLiteral("(not used)"));
}

void TTestCandImport::importAsksMergeOrAppendAndReportsProgress()
{
    // Stations 1 and 2 must exist in the examination, because a start station without its station
    // is an import error.
    FFixture->Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language) VALUES (5, 1, -1, 0)"));
    FFixture->Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language) VALUES (5, 2, -1, 0)"));
    const QString file = WriteFile(QStringLiteral("list.csv"), "No,Name,Start Station\n7,Ann,1\n12,Bob,2\n");
    ShowList();
    Import(file);
    // Numbers are padded with zeros to the width of the longest in the list: next to 12, the 7
    // becomes 07. The references count up from 1 in the order of the file.
    QCOMPARE(Rows(), (QStringList {u"1 07 Ann 1"_s, u"2 12 Bob 2"_s}));
    // The rows are numbered as in the sheet, where the headings are row 1, so the first person is
    // row 2. All rows are read before the first is saved, which is what allows an error to stop
    // the import with nothing stored. The empty texts clear the status bar.
    QCOMPARE(FStatus.Texts,
             (QStringList {u"Reading Station List. Please Wait..."_s,
                           QString(),
                           u"Reading Row 2"_s,
                           u"Reading Row 3"_s,
                           u"Saving Candidate 07"_s,
                           u"Saving Candidate 12"_s,
                           QString()}));
    // The highest reference given out is kept in the exam settings, and only the flag for
    // candidates is set, not the one for examiners.
    QCOMPARE(FSession->ExamSettings().LastCandRef, 2);
    QVERIFY(FSession->ExamSettings().CandsImported);
    QVERIFY(!FSession->ExamSettings().ExaminersImported);

    // With rows on file the question offers Merge, Append and Cancel; Append refuses the numbers on file.
    QStringList captions;
    QString errorQuestion;
    // Append is the box's No button. The handler for the second box is armed only after the first
    // box has been answered, so that it waits for the question about errors and not for this one.
    WhenShown<QMessageBox>([&captions, &errorQuestion](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            captions << button->text();
        }
        QVERIFY(box.text().startsWith(u"Candidate list has already been imported."_s));
        box.button(QMessageBox::No)->click();
        WhenShown<QMessageBox>([&errorQuestion](QMessageBox& errors) {
            errorQuestion = errors.text();
            errors.button(QMessageBox::No)->click();
        });
    });
    Import(file);
    QCOMPARE(errorQuestion, u"Errors found in import file\r\nView them now?"_s);
    // Sorted, so the check does not depend on the order in which the box returns its buttons.
    captions.sort();
    QCOMPARE(captions, (QStringList {u"   Append   "_s, u"   Cancel   "_s, u"   Merge   "_s}));
    // Both numbers, 07 and 12, were on file already, so Append added no row.
    QCOMPARE(Rows().size(), 2);
}

void TTestCandImport::importWithAnErrorSavesNothingAndOffersTheLines()
{
    FFixture->Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language) VALUES (5, 1, -1, 0)"));
    // Only station 1 exists. Ann's row is correct, Bob's station 4 does not exist, and Cy's row
    // has two errors: a station that is no number and a number already used by Bob.
    const QString file = WriteFile(QStringLiteral("list.csv"), "No,Name,Start Station\n1,Ann,1\n2,Bob,4\n2,Cy,x\n");
    ShowList();
    // The one message box of this import asks whether to view the errors, as nobody is on file
    // yet.
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    QString shown;
    QString caption;
    // The viewer is modal inside the import, so its contents are copied here and it is then closed
    // to let the command return.
    WhenShown<TfrmViewFile>([&shown, &caption](TfrmViewFile& viewer) {
        shown = viewer.memFileView->toPlainText();
        caption = viewer.windowTitle();
        viewer.reject();
    });
    Import(file);
    // One line for each error, in the order of the rows; for Cy's row the station comes before the
    // duplicate.
    const QStringList lines {u"Candidate 2 - Invalid Station '4' - Station does not exist."_s,
                             u"Candidate 2 - Invalid Station 'x' - Not a valid number."_s,
                             u"Candidate 2 - Duplicate Candidate Number"_s};
    QCOMPARE(caption, u"Errors Importing Candidate List"_s);
    QCOMPARE(shown, lines.join(u'\n') + u'\n');
    QFile errors(FDir->filePath(QStringLiteral("importerrors.txt")));
    QVERIFY(errors.open(QIODevice::ReadOnly));
    // The file ends its lines with CR LF, while the viewer's text has LF alone, as toPlainText()
    // gives it.
    QCOMPARE(errors.readAll(), (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
    // Ann's row had no error, and still it is not stored: one bad row holds back the whole list.
    QVERIFY(Rows().isEmpty());
}

void TTestCandImport::longImportShowsProgressAndCancelSavesNothing()
{
    // Every step is shown, as on a slow machine.
    const TPaceClock clock(TPaceClock::pcTicking);
    constexpr int Count = 3000;
    QByteArray csv = "No,Name\n";
    for (int i = 1; i <= Count; ++i) {
        csv += QStringLiteral("N%1,Name %1\n").arg(i).toUtf8();
    }
    const QString file = WriteFile(QStringLiteral("long.csv"), csv);
    ShowList();
    // The bar's positions while it measures the save, and whether the window was shown at each.
    QList<int> saving;
    bool hidden = false;
    // Arms a watcher for one wait window, so it is called again before each import. The connection
    // has the window as its context and ends with it.
    const auto watch = [&saving, &hidden](bool cancelHalfway) {
        WhenShown<TfrmPleaseWait>([&saving, &hidden, cancelHalfway](TfrmPleaseWait& wait) {
            QVERIFY(wait.fraButtons->btnCancel->isVisible());
            QObject::connect(wait.ggeProgress, &QProgressBar::valueChanged, &wait, [&, cancelHalfway](int value) {
                // The bar also serves other steps with other maximums; it measures the save only
                // while its maximum is the number of people.
                if (wait.ggeProgress->maximum() != Count) {
                    return;
                }
                saving << value;
                hidden = hidden || !wait.isVisible();
                // Cancel is pressed at the first position from 1500 up. Cancelled() keeps later
                // positions from pressing it again.
                if (cancelHalfway && value >= Count / 2 && !wait.Cancelled()) {
                    wait.fraButtons->btnCancel->click();
                }
            });
        });
    };

    // The cancel comes when about half the people have gone through the save. No candidate, no
    // audit row and no changed exam setting may remain, so the save has to be undone as a whole.
    watch(true);
    Import(file);
    QVERIFY(!saving.isEmpty());
    QVERIFY(saving.last() < Count);
    QVERIFY(Rows().isEmpty());
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM audit")).toInt(), 0);
    QCOMPARE(FSession->ExamSettings().LastCandRef, 0);
    QVERIFY(!FSession->ExamSettings().CandsImported);

    saving.clear();
    watch(false);
    // No answer is set for a Merge or Append question: the cancelled run left nobody on file, so
    // none is asked.
    Import(file);
    QVERIFY(!hidden);
    QVERIFY2(saving.size() >= 50, qPrintable(QString::number(saving.size())));
    QVERIFY(std::is_sorted(saving.cbegin(), saving.cend()));
    // The last position seen may fall short of the end by one percent at most: 2970 of 3000.
    QVERIFY(saving.last() >= Count - Count / 100);
    QCOMPARE(Rows().size(), Count);
    QCOMPARE(FSession->ExamSettings().LastCandRef, Count);
    // One audit row for each person and two more for the import, 3002 in all, under the user set
    // in init().
    QCOMPARE(
        FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM audit WHERE examno = 5 AND username = 'ann'")).toInt(),
        Count + 2);
    // Pairs each person with the audit row that names them: for reference 7 the comment must begin
    // with 5,"7","N7", after a space. The quotes and commas keep reference 1 from matching 10.
    QCOMPARE(FFixture
                 ->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands c JOIN audit a ON a.comment LIKE "
                                         "' 5,\"' || c.candref || '\",\"' || c.candno || '\",%'"))
                 .toInt(),
             Count);
    // topLevelWidgets() lists hidden windows too, so this checks that the wait windows were
    // destroyed and not just hidden.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](QWidget* window) {
        return qobject_cast<TfrmPleaseWait*>(window) != nullptr;
    }));
}

// However fast the rows go, the status bar takes a figure once per interval of the pace, and the last figures of the
// reading and of the saving are shown.
void TTestCandImport::statusFollowsThePaceAndShowsTheLastFigures()
{
    // Left at its default and not pcTicking as in the long import: of 500 rows only the first and
    // the last figure of each phase are expected below.
    const TPaceClock clock;
    constexpr int Count = 500;
    QByteArray csv = "No,Name\n";
    for (int i = 1; i <= Count; ++i) {
        csv += QStringLiteral("N%1,Name %1\n").arg(i).toUtf8();
    }
    const QString file = WriteFile(QStringLiteral("paced.csv"), csv);
    ShowList();
    // -1 shows that the bar was never seen measuring the save.
    int barLast = -1;
    WhenShown<TfrmPleaseWait>([&barLast](TfrmPleaseWait& wait) {
        QObject::connect(wait.ggeProgress, &QProgressBar::valueChanged, &wait, [&barLast, &wait](int value) {
            if (wait.ggeProgress->maximum() == Count) {
                barLast = value;
            }
        });
    });
    Import(file);
    QCOMPARE(Rows().size(), Count);
    // Row 501 is the last one, 500 people below the row of headings. This list has no Start
    // Station column, and no text about the station list appears.
    QCOMPARE(FStatus.Texts,
             (QStringList {u"Reading Row 2"_s,
                           u"Reading Row %1"_s.arg(Count + 1),
                           u"Saving Candidate N1"_s,
                           u"Saving Candidate N%1"_s.arg(Count),
                           QString()}));
    // The bar ends on the last person saved.
    QCOMPARE(barLast, Count - 1);
}

// Cancel pressed while a long list is read gets through to the reading, which stops there; nothing is stored.
void TTestCandImport::cancelWhileTheListIsReadStopsTheReading()
{
    // Long enough that the reading is still far from its end when the queued click is handled. No
    // pace clock is set here.
    constexpr int Count = 100000;
    QByteArray csv = "No,Name\n";
    for (int i = 1; i <= Count; ++i) {
        csv += QStringLiteral("N%1,Name %1\n").arg(i).toUtf8();
    }
    const QString file = WriteFile(QStringLiteral("long.csv"), csv);
    ShowList();
    // The click waits in the event queue, as a user's does, from the first row read.
    bool clicked = false;
    // Runs inside the import, at each status text. The flag is set only when a visible wait window
    // was found, so if there is none yet, the next row's text tries again.
    FStatus.OnText = [&clicked](const QString& text) {
        if (clicked || !text.startsWith(u"Reading Row"_s)) {
            return;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (auto* wait = qobject_cast<TfrmPleaseWait*>(window); wait != nullptr && wait->isVisible()) {
                clicked = true;
                // Queued, so the button is not pressed inside SetStatus() but when the import next
                // lets events through. If the reading never did that, the click would not arrive
                // and the list would be read to its end.
                QMetaObject::invokeMethod(wait->fraButtons->btnCancel, &QPushButton::click, Qt::QueuedConnection);
            }
        }
    };
    Import(file);
    QVERIFY(clicked);
    // The last figure shown is the last row read: well short of the list's end.
    QStringList reading = FStatus.Texts.filter(u"Reading Row "_s);
    QVERIFY(!reading.isEmpty());
    // "Reading Row " is 12 characters long; what follows is the row number.
    const int lastRead = reading.last().mid(12).toInt();
    QVERIFY2(lastRead < Count / 2, qPrintable(reading.last()));
    // The import must stop in the reading, without starting to save the rows it already had.
    QVERIFY(FStatus.Texts.filter(u"Saving"_s).isEmpty());
    QVERIFY(Rows().isEmpty());
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM audit")).toInt(), 0);
    QVERIFY(!FSession->ExamSettings().CandsImported);
}

// The list ends at the first empty number; rows with data below it are told before anything is saved, and the user
// goes on with the rows above or cancels.
void TTestCandImport::importWarnsOfRowsBelowTheEndOfTheList()
{
    // The headings are row 1, Ann 2 and Bob 3; row 4 is empty, and Cy and Di in rows 5 and 6 are
    // the two rows the warning counts.
    const QString file = WriteFile(QStringLiteral("list.csv"), "No,Name\n1,Ann\n2,Bob\n\n4,Cy\n5,Di\n");
    ShowList();
    QString warning;
    QString goOn;
    WhenShown<QMessageBox>([&warning, &goOn](QMessageBox& box) {
        warning = box.text();
        // The Ok button carries the caption "Import", so going on is a choice by name.
        goOn = box.button(QMessageBox::Ok)->text();
        box.button(QMessageBox::Cancel)->click();
    });
    Import(file);
    QCOMPARE(warning, u"Import stops at row 4: its number is empty; 2 rows below it are not imported."_s);
    QCOMPARE(goOn, u"Import"_s);
    QVERIFY(Rows().isEmpty());
    QVERIFY(!FSession->ExamSettings().CandsImported);

    // The same file again, now going on: the two people above the gap are stored, with -1 as start
    // station because the file has no such column.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    Import(file);
    QCOMPARE(Rows(), (QStringList {u"1 1 Ann -1"_s, u"2 2 Bob -1"_s}));

    // A list that ends with its data asks nothing.
    TMessageBox::ResetCounters();
    // An empty row with no data below it is just the end of the list. The Yes answers the Merge
    // question, as Ann and Bob are on file now; a count of one box proves that no warning came.
    WriteFile(QStringLiteral("list.csv"), "No,Name\n1,Ann\n\n");
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Import(file);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY(TMessageBox::LastText().startsWith(u"Candidate list has already been imported."_s));
}

// Candidates typed in by hand were never imported: the question speaks of the candidates on file.
void TTestCandImport::importAsksAboutPeopleTypedInByHand()
{
    // Inserted by SQL and not imported, so the session's flag for imported candidates is still
    // unset while a row is on file.
    FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (5, 1, 'A1', 'Ann')"));
    const QString file = WriteFile(QStringLiteral("list.csv"), "No,Name\nB2,Bob\n");
    ShowList();
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    // Called directly because Cancel ends the command before the file picker opens; Import() would
    // leave its handlers waiting.
    FChild->ImportList();
    QVERIFY(TMessageBox::LastText().startsWith(
        u"There are already Candidates on file. Please select one of the options below:\r\n\r\nMerge - "_s));
    QCOMPARE(Rows().size(), 1);
    // No is Append: B2 is not on file, so it is added beside A1. This import sets the flag, and
    // the next question uses the other wording.
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Import(file);
    QCOMPARE(Rows().size(), 2);
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    FChild->ImportList();
    QVERIFY(TMessageBox::LastText().startsWith(u"Candidate list has already been imported."_s));
}

// A sheet tells "7" from "0007", people reading a list may not: the rows whose number is zeros apart from one on file
// are listed before anything is stored, and No (the default) stores nothing.
void TTestCandImport::importListsNumbersZerosApartBeforeStoring()
{
    FFixture->Exec(
        QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (5, 1, '0007', 'Ann')"));
    const QString file = WriteFile(QStringLiteral("list.csv"), "No,Name\n7,Bob\n12,Cy\n");
    ShowList();
    // Yes chooses Merge, and No refuses to store the listed rows.
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::No});
    Import(file);
    // The 7 was padded to 07 for the width of 12, and 07 differs from 0007 in zeros alone. Row 3,
    // number 12, resembles nothing on file and is not listed.
    QCOMPARE(TMessageBox::LastText(),
             u"These numbers differ from numbers on file only in leading zeros:\r\n\r\nRow 2: 07 (0007 on file)"
             "\r\n\r\nStore them as other Candidates?"_s);
    QCOMPARE(TMessageBox::LastDefaultButton(), QMessageBox::No);
    // No stops the whole import: 12 is not stored either, though it was not in question.
    QCOMPARE(Rows(), QStringList {u"1 0007 Ann 0"_s});
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Yes});
    Import(file);
    // After Yes, 07 is a new person with the next free reference. Merge did not take it for 0007,
    // whose row is unchanged.
    QCOMPARE(Rows(), (QStringList {u"1 0007 Ann 0"_s, u"2 07 Bob -1"_s, u"3 12 Cy -1"_s}));
}

// More numbers zeros apart than the box names: it names the first few and how many in all, and its details list
// every one.
void TTestCandImport::manyNumbersZerosApartAreCountedAndListedInTheDetails()
{
    QByteArray list = "No,Name\n";
    // Puts 0001 to 0008 on file and 1 to 8 in the list. All numbers in the list have one digit, so
    // none is padded and all eight are zeros apart from one on file.
    for (int number = 1; number <= 8; ++number) {
        FFixture->Exec(
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (5, ?, ?, 'On file')"),
            {number, QStringLiteral("000%1").arg(number)});
        list += QByteArray::number(number) + ",New\n";
    }
    const QString file = WriteFile(QStringLiteral("list.csv"), list);
    ShowList();
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::No});
    Import(file);
    // The box names the first five and counts the rest: 8 - 5 = 3 more.
    QCOMPARE(TMessageBox::LastText(),
             u"These numbers differ from numbers on file only in leading zeros:\r\n\r\nRow 2: 1 (0001 on file)\r\n"
             "Row 3: 2 (0002 on file)\r\nRow 4: 3 (0003 on file)\r\nRow 5: 4 (0004 on file)\r\n"
             "Row 6: 5 (0005 on file)\r\n... and 3 more, 8 in all: Show Details lists every one.\r\n\r\n"
             "Store them as other Candidates?"_s);
    // The details have one line for each number and no line end after the last, so the split gives
    // exactly eight parts.
    const QStringList details = TMessageBox::LastDetails().split(u'\n');
    QCOMPARE(details.size(), 8);
    QCOMPARE(details.last(), u"Row 9: 8 (0008 on file)"_s);
    // The answer No stored nothing: the eight inserted rows are all there is.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 8);
}

// Qt Test calls this first and then runs the test once for each row: both databases, each with and
// without a header station.
void TTestCandImport::anExportedListImportsBackAsItWas_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addColumn<bool>("headerStation");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite << false;
    QTest::addRow("SQLite, a header station") << TSqlDialectKind::skSQLite << true;
    QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL << false;
    QTest::addRow("PostgreSQL, a header station") << TSqlDialectKind::skPostgreSQL << true;
}

// The workbook of Export To Excel imported again with Merge, every column mapped by its title: a start station not
// given (stored as -1) reads back as not given, a start station given as the program numbers it, also where the
// examination begins with a header station, and every row stays as it was.
void TTestCandImport::anExportedListImportsBackAsItWas()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, headerStation);
    if (kind == TSqlDialectKind::skPostgreSQL) {
        if (!TestSupport::PostgresServer()) {
            QSKIP("No PostgreSQL test server");
        }
        // Emptied before the new fixture is built, since a plain assignment would make the second
        // while the first still exists. It has to happen before any row is inserted, because the
        // rows go to the fixture's database.
        FFixture.reset();
        FFixture = std::make_unique<TCandidateWindowFixture>(kind);
    }
    // Stations 1 to 3, so that the start stations 2 and 3 below exist. With a header station,
    // station 1 gets stnstyle 1 and the others 0.
    for (int station = 1; station <= 3; ++station) {
        FFixture->Exec(
            QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, stnstyle) VALUES (5, ?, -1, 0, ?)"),
            {station, station == 1 && headerStation ? 1 : 0});
    }
    const QString day = DateTimeText(QDateTime(QDate(2026, 5, 14), QTime(0, 0)));
    // Each person carries a value that could be lost on the way: no start station, the leading
    // zeros of 0009, a printed mark, and a day stored as the text "(not used)", which is also the
    // caption of an unused field in the map. All numbers have four digits, so none is padded.
    const QVariantList people[] = {
        {1, u"2007"_s, u"Ann Lee"_s, u"North"_s, day, u"AM"_s, u"Red"_s, -1, 0},
        {2, u"2008"_s, u"Bob Ray"_s, u"South"_s, u"(not used)"_s, u"PM"_s, u"Blue"_s, 2, 1},
        {3, u"0009"_s, u"Cy Dunn"_s, u"North"_s, day, u"AM"_s, u"Red"_s, -1, 0},
        {4, u"2010"_s, u"Di Hale"_s, u"South"_s, day, u"PM"_s, u"Blue"_s, 3, 0},
    };
    for (const QVariantList& person : people) {
        FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                      "circuit, startstn, printed) VALUES (5, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       person);
    }
    // Reads all nine columns as text joined by bars, so one comparison shows a change in whichever
    // column it falls.
    const auto everyRow = [this] {
        QStringList rows;
        QSqlQuery query(FFixture->Db());
        query.exec(QStringLiteral("SELECT candref, candno, candname, centre, examday, session, circuit, startstn, "
                                  "printed FROM cands WHERE examno = 5 ORDER BY candref"));
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < 9; ++i) {
                values << query.value(i).toString();
            }
            rows << values.join(u'|');
        }
        return rows;
    };
    const QStringList before = everyRow();
    // Without this, a query that failed both times would give two empty lists, and the last
    // comparison would pass.
    QCOMPARE(before.size(), 4);

    TReportingWindows reporting;
    SetReportingPort(&reporting);
    // A failed check returns from the test early, so the port is cleared by a guard. The guard is
    // declared after the port's object and so runs before that object is destroyed.
    const auto unregister = qScopeGuard([] { SetReportingPort(nullptr); });
    ShowList();
    const QString file = FDir->filePath(QStringLiteral("Candidates.xlsx"));
    WhenShown<QFileDialog>([file](QFileDialog& dialog) {
        // The filter and the folder are set first and the name last, typed into the dialog's own
        // name field.
        dialog.selectNameFilter(dialog.nameFilters().constFirst());
        dialog.setDirectory(QFileInfo(file).absolutePath());
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(file).fileName());
        // done() is protected in QFileDialog but public in QDialog, so it is called through the
        // base class; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    });
    FChild->ExportListToExcel();
    QVERIFY(QFile::exists(file));

    // Merge; the field map finds every field by the title the list gave it. Errors would be a second box, its No
    // answered in advance.
    TMessageBox::ResetCounters();
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::No});
    // Import() is not used here, as its handler presses OK at once, while this test has to look at
    // the field map first.
    WhenShown<QFileDialog>([file](QFileDialog& picker) {
        picker.selectFile(file);
        QMetaObject::invokeMethod(&picker, "accept");
    });
    QStringList unmapped;
    WhenShown<TfrmFieldMap>([&unmapped](TfrmFieldMap& map) {
        for (QComboBox* combo : {map.cboCandNo,
                                 map.cboCandName,
                                 map.cboCentre,
                                 map.cboDate,
                                 map.cboSession,
                                 map.cboCircuit,
                                 map.cboStartStn}) {
            // The number shows a missing column as no selection, the other fields as "(not used)".
            // The names are collected and OK is pressed in either case, so the import can end and
            // the failure names the fields.
            if (combo->currentIndex() < 0 || combo->currentText() == u"(not used)"_s) {
                unmapped << combo->objectName();
            }
        }
        map.fraButtons->btnOK->click();
    });
    FChild->ImportList();
    QCOMPARE(unmapped, QStringList());
    // One box means only the Merge question came. A second would be the errors question, and its
    // text is printed with the failure.
    QVERIFY2(TMessageBox::ShownCount() == 1, qPrintable(TMessageBox::LastText()));
    // Drops the No that was kept for an errors box and not needed.
    TMessageBox::SetNextAnswers({});
    QCOMPARE(everyRow(), before);
}

// The test class is declared in a .cpp file, so the code moc generates for it is included below,
// after the class definition it needs.
VT_QTEST_MAIN(TTestCandImport)
#include "TestCandImport.moc"
