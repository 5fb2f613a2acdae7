/*
 * Drives the examination dialogs, the examination list and the main window as a user would, on a
 * temporary database, and checks the outcome in the widgets, the model objects and the SQL rows.
 * Each test gets its own home folder, SQLite database and session from init, which cleanup takes
 * down in reverse. Dialogs and message boxes block their caller, so a test queues the message box
 * answers and registers its handlers for coming dialogs before the click or command that opens
 * them. Main window and reporting ports are global, so a test that sets one clears it through a
 * scope guard. Bank tests add a second database, reached through a data-link file.
 */
#include <cmath>
#include <functional>
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/TwStringGrid.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmPleaseWait.h"
#include "foundation/ui/frmViewFile.h"
#include "data/DatasetRoutines.h"
#include "data/DatasetTableModel.h"
#include "data/SqlUtilities.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twTable.h"
#include "model/ClientDef.h"
#include "model/ClientDefs.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEScoreDetail.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetDef.h"
#include "model/SheetDefs.h"
#include "model/ui/fraOSCEGrade.h"
#include "model/ui/fraResponseGroup.h"
#include "model/ui/fraScoreScale.h"
#include "model/ui/frmQnScores.h"
#include "model/ui/frmRespScores.h"
#include "reporting/OSCEReport.h"
#include "reporting/ui/ReportingPort.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/ExamArchiveCommands.h"
#include "shell/ui/SideBar.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmExamChild.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmExamMerge.h"
#include "shell/ui/frmExamNew.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmQuestionEdit.h"
#include "shell/ui/frmSelBank.h"
#include "shell/ui/frmSelExam.h"
#include "shell/ui/frmStationChild.h"
#include "shell/ui/frmStyleChild.h"
#include "tests/model/SessionFixture.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/shell/ui/GridPopup.h"
#include "tests/shell/ui/IdleReports.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"
#include "tests/support/WorkbookReader.h"

using namespace Qt::StringLiterals;

namespace
{
    // The reports as far as the examination list uses them: archives recorded, answered as told.
    class TArchiveReports final : public TIdleReports
    {
    public:
        bool OffersExamArchives() const override
        {
            return true;
        }

        // Records the call as text, such as "export /tmp/finals.vte 7", and reports success
        // without writing a file.
        bool ExportExamArchive(const QString& fileName, int examNo) override
        {
            Calls << QStringLiteral("export %1 %2").arg(fileName).arg(examNo);
            return true;
        }

        // The call is recorded before the failure is considered, so a failed import still counts
        // in Calls. A test that runs one good and one failing import therefore finds two entries.
        int ImportExamArchive(const QString& fileName) override
        {
            Calls << QStringLiteral("import %1").arg(fileName);
            if (!Failure.isEmpty()) {
                throw ETwError(Failure);
            }
            return Imported;
        }

        QStringList Calls;
        // A non-empty text makes the next imports throw it as an error, whatever Imported holds.
        QString Failure;
        // The examination number a successful import returns.
        int Imported = 0;
    };

    // Answers the next file dialog with the file, after noting the name it proposed and the folder it started in.
    void WhenChoosing(const QString& path, QString* proposed = nullptr, QString* folder = nullptr)
    {
        // The handler runs later, from inside the dialog, so it captures the two result pointers
        // by value. What they point to must still exist when the command that opens the dialog
        // runs.
        TestSupport::WhenShown<QFileDialog>([path, proposed, folder](QFileDialog& dialog) {
            // The proposed name is read before selectFile below replaces the selection. With
            // nothing selected, value(0) gives an empty path and so an empty name.
            if (proposed != nullptr) {
                *proposed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            }
            if (folder != nullptr) {
                *folder = dialog.directory().absolutePath();
            }
            dialog.selectFile(path);
            // QFileDialog makes done protected while QDialog has it public. The call through the
            // base reference still reaches the file dialog's own override, because done is
            // virtual.
            static_cast<QDialog&>(dialog).done(QDialog::Accepted);
        });
    }
} // namespace

// The examination dialogs and the examination list on a SQLite session with examination 7 (unlocked), 8 (locked)
// and 9 (deleted), the template, one sheet type and one examination type of the OSCE style.
class TTestExamWindows : public QObject, protected TSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editorCaptions_data();
    void editorCaptions();
    void statusListOnlyForAdministrators_data();
    void statusListOnlyForAdministrators();
    void resultMethodEnabling_data();
    void resultMethodEnabling();
    void readOnlyEditorOnlyCloses();
    void essayStyleSwitchesTheTermsOfANewExamination();
    void okStoresTheControlsAndRefusesABadNumber();
    void okStoresTheScalesTypedIntoTheGrids();
    void saveAsTemplateAfterAFailedCheckWritesNothing();
    void numberBoxesRefusePastedTextOnOK_data();
    void numberBoxesRefusePastedTextOnOK();
    void newExamProposesTheNextNumberAndRefusesAUsedOne();
    void newExamReinstatesADeletedExamination();
    void listHidesTheTemplateAndShowsDeletedRowsInRed();
    void listKeepsMarkingTheCurrentExaminationWhenReadAgain();
    void leavingAnExaminationKeepsItCurrent_data();
    void leavingAnExaminationKeepsItCurrent();
    void lockAndUnlockShowInTheStatusBarAtOnce();
    void listExportsTheNamesItShows();
    void styleTreeFiltersTheListByStyle();
    void exportProposesTheArchiveNameAndAudits();
    void importAuditsTheNumberOrShowsTheError();
    void archiveCommandsNeedTheReports();
    void mergeRefusesABadNumberOrName();
    void mergeListsTheDifferences();
    void mergeProgressGoesAfterAnError();
    void examPickerListsABanksExaminations_data();
    void examPickerListsABanksExaminations();
    void importFromBankOverwritesOrCreates_data();
    void importFromBankOverwritesOrCreates();
    void aCancelledBankCommandLeavesOneConnection_data();
    void aCancelledBankCommandLeavesOneConnection();

private:
    void Exec(const QString& sql);
    // Gives back an object even when the number has no row. It is then left as constructed,
    // without the loading step.
    std::unique_ptr<TOSCE> LoadExam(int examNo);
    // A bank database of the dialect with the bank examinations 40 "Spring finals" and 41 "Retired" (deleted),
    // reached through its data-link file; skips the test without a PostgreSQL server.
    QString StartBank(TSqlDialectKind kind);
    // The exams table as one text per row, in number order, so that a whole table state can be
    // compared at once.
    QStringList ExamRows();
    // The bank module serves the examination database through the main connection, with no connection of its own.
    bool BankModuleOnTheExamDatabase();

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    // Set by StartBank only, and empty in the tests that use no bank.
    std::unique_ptr<TestSupport::TTestDatabase> FBankDatabase;
};

// Builds the state every test starts from. A QVERIFY that fails here ends init early, and Qt Test
// then leaves out the test function itself.
void TTestExamWindows::init()
{
    // Answers and counts are static in TMessageBox, so what an earlier test left over is cleared
    // first. Otherwise an unused answer could answer a box of this test, and ShownCount would not
    // start at 0.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
    // Number 0 is the template's row. It lives in the same table as the real examinations, so
    // counts over the whole table include it: four rows after init.
    Exec(QStringLiteral(
        "INSERT INTO exams (examno, version, status, examname, style) VALUES (0, -1, 1, 'Template', 2)"));
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (7, -1, 1, 'Finals', 2)"));
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (8, -1, 2, 'Locked', 2)"));
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (9, -1, 4, 'Gone', 2)"));
    MakeSession(*FDatabase);
    // An empty optional is the good outcome of the start-up connection; a value fails the set-up.
    QVERIFY(!FGlobals->ConnectAtStartup().has_value());
    // Administrator is the starting level, and the tests about rights lower it themselves.
    FGlobals->SetUserLevel(ulAdministrator);
    // Auditing is off so that ordinary tests write no audit rows. The archive tests switch it on
    // and then count exactly one row.
    FGlobals->Options().AuditEnabled = false;
    auto sheet = std::make_unique<TSheetDef>();
    sheet->fFileName = QStringLiteral("omr-a4");
    sheet->fDescription = QStringLiteral("OMR A4");
    // The name is copied before the call that moves the sheet away. Function arguments have no
    // fixed order of evaluation, so reading the description from the pointer inside the same call
    // could find it already empty. The client definition below is handled the same way.
    const QString sheetName = sheet->fDescription;
    FGlobals->SheetList().AddObject(sheetName, std::move(sheet));
    auto client = std::make_unique<TClientDef>();
    client->fFileName = QStringLiteral("osce-std");
    client->fDescription = QStringLiteral("Standard OSCE");
    client->fExamStyle = osOSCE;
    const QString clientName = client->fDescription;
    FGlobals->ClientList(osOSCE).AddObject(clientName, std::move(client));
    // Opened here because the tests hand this dataset straight to the dialogs and to TOSCE.
    FData->dsExam().Open();
}

void TTestExamWindows::cleanup()
{
    // Qt Test runs cleanup even after an init that stopped early, when the session and its bank
    // module may not exist yet.
    if (FBank != nullptr) {
        FBank->CloseDatabase();
    }
    // The bank database goes only after the bank module has closed its connection to it. In the
    // same way the session closes before the examination database goes, and the home folder goes
    // last.
    FBankDatabase.reset();
    CloseSession();
    FDatabase.reset();
    FHome.reset();
}

void TTestExamWindows::Exec(const QString& sql)
{
    ExecSql(FDatabase->Db(), sql);
}

std::unique_ptr<TOSCE> TTestExamWindows::LoadExam(int examNo)
{
    auto exam = std::make_unique<TOSCE>(FGlobals.get(), &FData->dsExam());
    // Callers keep the object in a local declared before the dialog. Locals are destroyed in
    // reverse order, so the dialog, which was given a plain pointer, is gone before the
    // examination it points to.
    if (exam->Find(examNo, true)) {
        exam->LoadFromFile();
    }
    return exam;
}

void TTestExamWindows::editorCaptions_data()
{
    QTest::addColumn<int>("examNo");
    QTest::addColumn<bool>("examTemplate");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("templateButtons");
    // A numbered examination offers the two template buttons. The template row hides them, since
    // there the dialog is already editing the template.
    QTest::addRow("numbered") << 7 << false << QStringLiteral("Exam 7 - Finals Properties") << true;
    QTest::addRow("template") << 0 << true << QStringLiteral("Template - Define Default Exam Properties") << false;
}

void TTestExamWindows::editorCaptions()
{
    QFETCH(int, examNo);
    QFETCH(bool, examTemplate);
    QFETCH(QString, caption);
    QFETCH(bool, templateButtons);
    const auto exam = LoadExam(examNo);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.SetExamTemplate(examTemplate);
    editor.show();
    QCOMPARE(editor.windowTitle(), caption);
    QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("btnSaveAsTemplate"))->isVisible(), templateButtons);
    QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("btnDefaults"))->isVisible(), templateButtons);
    // The number box shows for examination 7 and is hidden for the template, whose number 0 is
    // fixed. isVisibleTo asks about the box relative to the dialog and does not depend on the
    // dialog itself being on screen.
    QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->isVisibleTo(&editor), examNo > 0);
    QCOMPARE(editor.findChild<QRadioButton*>(QStringLiteral("rbCount"))->text(),
             QStringLiteral("Exam Result calculated on Stations Passed"));
}

void TTestExamWindows::statusListOnlyForAdministrators_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("editStatus");
    QTest::addColumn<bool>("enabled");
    // The status list needs both the administrator level and the option. Each of the other two
    // rows takes one of them away and expects it disabled.
    QTest::addRow("administrator with the option") << int(ulAdministrator) << true << true;
    QTest::addRow("administrator without it") << int(ulAdministrator) << false << false;
    QTest::addRow("supervisor with the option") << int(ulSupervisor) << true << false;
}

void TTestExamWindows::statusListOnlyForAdministrators()
{
    QFETCH(int, level);
    QFETCH(bool, editStatus);
    QFETCH(bool, enabled);
    // Level and option are set before the editor is created, so that the state it shows is worked
    // out from them.
    FGlobals->SetUserLevel(static_cast<TUserLevel>(level));
    FGlobals->Options().EditStatus = editStatus;
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.show();
    auto* status = editor.findChild<QComboBox*>(QStringLiteral("cbxStatus"));
    QCOMPARE(status->isEnabled(), enabled);
    // Even when disabled the list shows the status: examination 7 is stored with status 1, which
    // reads "Unlocked".
    QCOMPARE(status->currentText(), QStringLiteral("Unlocked"));
}

void TTestExamWindows::resultMethodEnabling_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addRow("editable") << false;
    QTest::addRow("read-only") << true;
}

void TTestExamWindows::resultMethodEnabling()
{
    QFETCH(bool, readOnly);
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.SetFormReadOnly(readOnly);
    editor.show();
    auto* passMarkScore = editor.findChild<QComboBox*>(QStringLiteral("cbxPassMarkScore"));
    auto* single = editor.findChild<QWidget*>(QStringLiteral("seSingleStations"));
    // Examination 7 starts on the total score method, so the pass mark choice is usable and the
    // number of single stations is not. Choosing the count method below must swap the two.
    QCOMPARE(passMarkScore->isEnabled(), !readOnly);
    QVERIFY(!single->isEnabled());
    editor.findChild<QRadioButton*>(QStringLiteral("rbCount"))->click();
    if (readOnly) {
        // Read-only radio buttons take no click.
        QVERIFY(!single->isEnabled());
        QVERIFY(!passMarkScore->isEnabled());
        return;
    }
    // The two methods exclude each other: choosing the count method has to release the total one.
    QVERIFY(!editor.findChild<QRadioButton*>(QStringLiteral("rbTotal"))->isChecked());
    QVERIFY(single->isEnabled());
    QVERIFY(!passMarkScore->isEnabled());
}

void TTestExamWindows::readOnlyEditorOnlyCloses()
{
    const auto exam = LoadExam(8);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.SetFormReadOnly(true);
    editor.show();
    // Read-only mode takes the OK button away altogether, so nothing can be stored, and turns
    // Cancel into "&Close". The boxes are read-only rather than disabled.
    QVERIFY(!editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->isVisible());
    QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("&Close"));
    QVERIFY(editor.findChild<QDateEdit*>(QStringLiteral("dtpFirstDate"))->isReadOnly());
    QVERIFY(editor.findChild<QLineEdit*>(QStringLiteral("edtName"))->isReadOnly());
}

void TTestExamWindows::essayStyleSwitchesTheTermsOfANewExamination()
{
    // Built by hand without Find or a load, as a new examination has no row yet. Number 20 is used
    // by no row of init.
    TOSCE exam(FGlobals.get(), &FData->dsExam());
    exam.fExamNo = 20;
    exam.fStyle = osOSCE;
    TfrmExamEdit editor;
    editor.SetExam(&exam);
    editor.SetNewExam(true);
    editor.show();
    // The terms are kept in the global settings, not in the dialog. Showing an OSCE examination
    // sets them to "Station".
    QCOMPARE(FGlobals->ExamSettings().StationLabel, QStringLiteral("Station"));
    auto* style = editor.findChild<QComboBox*>(QStringLiteral("cbxStyle"));
    // findText gives -1 for a text that is not in the list: this style is not offered.
    QCOMPARE(style->findText(QStringLiteral("Extended Matching")), -1);
    // The entry is found by the style value stored with it, not by its text or position. Changing
    // the index makes the dialog react at once, so the global labels differ before OK is pressed.
    style->setCurrentIndex(style->findData(int(osEssay)));
    QCOMPARE(FGlobals->ExamSettings().StationLabel, QStringLiteral("Question"));
    QCOMPARE(FGlobals->ExamSettings().QuestionLabel, QStringLiteral("Item"));
    QCOMPARE(editor.SelectedStyle(), osEssay);
}

void TTestExamWindows::okStoresTheControlsAndRefusesABadNumber()
{
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.show();
    auto* number = editor.findChild<QLineEdit*>(QStringLiteral("edtNumber"));
    auto* ok = editor.findChild<QPushButton*>(QStringLiteral("btnOK"));
    // Three attempts on the same open dialog: 0 is refused as invalid, 9 as in use, and 12 is
    // accepted. The refused ones must leave the examination's number at 7.
    number->setText(QStringLiteral("0"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ok->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Exam number is not valid."));
    QVERIFY(editor.isVisible());
    QCOMPARE(exam->fExamNo, 7);
    // A number in use: Retry keeps the dialog open on the number.
    number->setText(QStringLiteral("9"));
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    ok->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Exam number 9 already on file."));
    QVERIFY(editor.isVisible());
    number->setText(QStringLiteral("12"));
    // An emptied score box is taken as 0 and does not stop OK, which the bonus score check further
    // down relies on.
    editor.findChild<QLineEdit*>(QStringLiteral("edtStnBonusScore"))->clear();
    editor.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Finals 2027"));
    ok->click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(exam->fExamNo, 12);
    QCOMPARE(exam->fName, QStringLiteral("Finals 2027"));
    QCOMPARE(exam->fStnBonusScore, 0.0F);
    // The sheet and examination type come from the single entries init put into the two lists; the
    // test itself chooses neither.
    QCOMPARE(exam->SheetDesc(), QStringLiteral("OMR A4"));
    QCOMPARE(exam->ClientDesc(), QStringLiteral("Standard OSCE"));
}

// Every scale of the examination is typed into a grid; OK must take what the grids hold, not the lists shown at load.
void TTestExamWindows::okStoresTheScalesTypedIntoTheGrids()
{
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.show();
    // Fills the first row of a two-column scale: the text in column 0 and the score in column 1.
    // The grid takes ownership of the items. They go straight into the grid without a notice to
    // the dialog, so only a dialog that reads its grids on OK can store them.
    const auto type = [](TTwStringGrid* grid, const QString& text, const QString& score) {
        grid->setItem(0, 0, new QTableWidgetItem(text));
        grid->setItem(0, 1, new QTableWidgetItem(score));
    };
    // The three score scales share one frame class and differ only by object name. The grade and
    // response group frames have classes of their own and are looked up directly.
    const auto scale = [&editor](const char* name) {
        return editor.findChild<TfraScoreScale*>(QString::fromLatin1(name))->Grid();
    };
    type(editor.findChild<TfraOSCEGrade*>(QStringLiteral("fraOSCEGrade"))->Grid(),
         QStringLiteral("Pass"),
         QStringLiteral("55"));
    type(scale("fraStationGrades"), QStringLiteral("Weak"), QStringLiteral("1"));
    type(scale("fraQuestionGrades"), QStringLiteral("Poor"), QStringLiteral("0"));
    type(scale("fraResponseScores"), QStringLiteral("Missed"), QStringLiteral("0"));
    type(editor.findChild<TfraResponseGroup*>(QStringLiteral("fraResponseGroup"))->Grid(),
         QStringLiteral("History"),
         QStringLiteral("50"));
    editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));

    const TOSCEScoreDetail& scores = exam->ScoreDetail();
    // Each pair holds a stored list and the text its first entry must have. The lists are copied
    // here, after OK, so they show what the dialog stored.
    const std::pair<QStringList, QString> stored[] = {{exam->fOSCEGradeText, QStringLiteral("Pass")},
                                                      {exam->fOSCEGradeScore, QStringLiteral("55")},
                                                      {scores.fStationText, QStringLiteral("Weak")},
                                                      {scores.fStationScore, QStringLiteral("1")},
                                                      {scores.fGradeText, QStringLiteral("Poor")},
                                                      {scores.fResponseText, QStringLiteral("Missed")},
                                                      {scores.fImportanceText, QStringLiteral("History")},
                                                      {scores.fImportanceScore, QStringLiteral("50")}};
    for (const auto& [list, first] : stored) {
        // Checked first because first() must not be called on an empty list. The expected text is
        // the failure message and so tells which scale was lost.
        QVERIFY2(!list.isEmpty(), qPrintable(first));
        QCOMPARE(list.first(), first);
    }
}

void TTestExamWindows::saveAsTemplateAfterAFailedCheckWritesNothing()
{
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.show();
    editor.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("New template"));
    // Number 8 belongs to another examination, so the check that runs before saving has to fail.
    editor.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->setText(QStringLiteral("8"));
    auto* saveAsTemplate = editor.findChild<QPushButton*>(QStringLiteral("btnSaveAsTemplate"));
    // Two boxes come up in turn: Yes confirms saving as the template, and Retry answers the
    // complaint about the number.
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Retry});
    saveAsTemplate->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Exam number 8 already on file."));
    // The database is asked directly, since the dialog still shows the new name in either case.
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT examname FROM exams WHERE examno = 0")).toString(),
             QStringLiteral("Template"));
    // Once the checks pass the template takes the values; the examination keeps its number.
    editor.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->setText(QStringLiteral("7"));
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    saveAsTemplate->click();
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT examname FROM exams WHERE examno = 0")).toString(),
             QStringLiteral("New template"));
    // The template's row was updated in place and no second row with number 0 was added.
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 0")).toInt(), 1);
    QCOMPARE(exam->fExamNo, 7);
}

// Builds three groups of rows: 21 boxes that refuse a word, 9 boxes times 5 numbers out of range,
// and 8 boxes times 4 accepted texts, 98 rows in all.
void TTestExamWindows::numberBoxesRefusePastedTextOnOK_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    // The value stored from the box; none when the text is refused.
    QTest::addColumn<QVariant>("stored");
    // Boxes by dialog. A name with a slash is a path: the frame's object name, then the box inside
    // it. Frames and dialogs reuse box names, so the plain name would not be enough.
    const std::pair<const char*, std::initializer_list<const char*>> boxes[] = {
        {"Exam Properties",
         {"edtMaxScore",
          "edtLowWeight",
          "edtStnMaxScore",
          "edtStnPassMark",
          "fraQuestionScores/edtWeightedScore",
          "fraStationGrades/edBorderlineRating"}},
        {"Station Properties",
         {"edtOSCEMaxScore",
          "edtOSCEBonusScore",
          "edtOSCEWeightedScore",
          "edtOSCEPassMark",
          "edtOSCEPredictedMark",
          "fraQuestionScores/edtMaxScore",
          "fraQuestionScores/edtPassMark",
          "fraStationGrades/edBorderlineRating"}},
        {"Question Scores", {"edtMaxScore", "edtBonus", "edtWeightedScore", "edtPassMark"}},
        {"Response Scores", {"edtInitial", "edtThreshold"}},
        {"New Examination", {"edtScore"}},
    };
    // A refused row has no locale of its own and an invalid QVariant as its stored value. The
    // invalid value is what tells the test to expect a refusal.
    const auto refuse = [](const char* dialog, const char* name, const char* text) {
        QTest::addRow("%s: %s: %s", dialog, name, text) << QString::fromLatin1(dialog) << QString::fromLatin1(name)
                                                        << QString::fromLatin1(text) << QString() << QVariant();
    };
    for (const auto& [dialog, names] : boxes) {
        for (const char* name : names) {
            refuse(dialog, name, "twelve");
        }
    }
    // Numbers a float cannot hold, which one check refuses for every box: NaN would be stored as "not set", the
    // others as infinity.
    const std::pair<const char*, const char*> floatBoxes[] = {
        {"Station Properties", "edtOSCEMaxScore"},
        {"Station Properties", "fraStationGrades/edBorderlineRating"},
        {"Question Scores", "edtMaxScore"},
        {"Question Scores", "edtBonus"},
        {"Question Scores", "edtWeightedScore"},
        {"Question Scores", "edtPassMark"},
        {"Response Scores", "edtInitial"},
        {"Response Scores", "edtThreshold"},
        {"New Examination", "edtScore"}};
    for (const auto& [dialog, name] : floatBoxes) {
        // The largest float is about 3.4e38, so 1e39 and -1e39 fit a double but become infinite as
        // a float. The three words are forms that number parsers commonly accept.
        for (const char* text : {"nan", "inf", "Infinity", "1e39", "-1e39"}) {
            refuse(dialog, name, text);
        }
    }
    // What is taken, and the value each box stores (the new examination's box only passes its check).
    const std::pair<const char*, const char*> takers[] = {{"Station Properties", "edtOSCEPassMark"},
                                                          {"Question Scores", "edtMaxScore"},
                                                          {"Question Scores", "edtBonus"},
                                                          {"Question Scores", "edtWeightedScore"},
                                                          {"Question Scores", "edtPassMark"},
                                                          {"Response Scores", "edtInitial"},
                                                          {"Response Scores", "edtThreshold"},
                                                          {"New Examination", "edtScore"}};

    // A text, the locale it is typed in (empty for the current one) and the float it must become.
    struct TTaken
    {
        const char* Text;
        const char* Locale;
        float Value;
    };

    // A number too small for a float is 0, as -0 is.
    const TTaken taken[] = {{"-0", "", 0.0f}, {"1e-50", "", 0.0f}, {"  12  ", "", 12.0f}, {"12,5", "de_DE", 12.5f}};
    for (const auto& [dialog, name] : takers) {
        for (const TTaken& row : taken) {
            QTest::addRow("%s: %s: '%s' %s", dialog, name, row.Text, row.Locale)
                << QString::fromLatin1(dialog) << QString::fromLatin1(name) << QString::fromLatin1(row.Text)
                << QString::fromLatin1(row.Locale) << QVariant(row.Value);
        }
    }
}

// Text pasted past a number box's key filter that is no number a float holds is refused on OK with the box's own
// message, the box brought forward on its page, and nothing stored: a station's maximum score stays its own. A
// number is taken with blanks around it and in the user's own format.
void TTestExamWindows::numberBoxesRefusePastedTextOnOK()
{
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(QVariant, stored);
    // A default-constructed QLocale copies the present default. The guard puts it back on every
    // way out, including the early return of a failed check, so a German row does not affect the
    // rows after it.
    const QLocale userLocale;
    const auto restoreLocale = qScopeGuard([&userLocale] { QLocale::setDefault(userLocale); });
    if (!locale.isEmpty()) {
        QLocale::setDefault(QLocale(locale));
    }
    // The examination, station, response and other model objects are declared before the window.
    // They are destroyed after it, so the pointers the window holds stay valid for its whole life.
    const auto exam = LoadExam(7);
    TOSCEStation station(exam.get());
    station.Header().fNumber = 1;
    // Known starting values, 12 here and 7 for the response below. A refused text must leave them
    // as they are, which the last checks compare.
    station.SetMaxScore(12);
    TOSCEStationDetail detail;
    TCustomItemList<TCustomOSCEItem> items;
    TCustomOSCEResponse response;
    response.fInitialScore = 7;
    response.fThreshold = 7;
    std::unique_ptr<QDialog> window;
    // What the box stored after OK; none where the dialog keeps no value of its own.
    std::function<std::optional<float>()> value = [] { return std::optional<float>(); };
    if (dialog == QLatin1String("Exam Properties")) {
        auto editor = std::make_unique<TfrmExamEdit>();
        editor->SetExam(exam.get());
        window = std::move(editor);
    } else if (dialog == QLatin1String("Station Properties")) {
        auto editor = std::make_unique<TfrmQuestionEdit>();
        editor->SetOSCE(exam.get());
        editor->SetQuestion(&station);
        window = std::move(editor);
        // Reads the pass mark, as that is the one box of this dialog among the accepted rows.
        value = [&station] { return std::optional<float>(station.PassMark()); };
    } else if (dialog == QLatin1String("Question Scores")) {
        auto scores = std::make_unique<TfrmQnScores>();
        // Maps each box name to the getter that returns its value, so one loop can pick the right
        // one for the row.
        const std::pair<const char*, float (TfrmQnScores::*)() const> getters[] = {
            {"edtMaxScore", &TfrmQnScores::MaxScore},
            {"edtBonus", &TfrmQnScores::BonusMarks},
            {"edtWeightedScore", &TfrmQnScores::Weighted},
            {"edtPassMark", &TfrmQnScores::PassMark}};
        for (const auto& [name, getter] : getters) {
            if (box == QLatin1String(name)) {
                // The plain pointer is captured before the dialog moves into window. Moving the
                // unique_ptr passes on ownership but leaves the object where it is, so the pointer
                // stays good.
                value = [form = scores.get(), getter] { return std::optional<float>((form->*getter)()); };
            }
        }
        window = std::move(scores);
    } else if (dialog == QLatin1String("Response Scores")) {
        auto scores = std::make_unique<TfrmRespScores>();
        scores->SetResponse(&response);
        scores->SetStationDetail(&detail);
        scores->SetStationItems(&items);
        window = std::move(scores);
        // A pointer to the member the row's box writes. The lambda below applies it to the
        // response after OK, when the new value is there.
        const float TCustomOSCEResponse::*field =
            box == QLatin1String("edtInitial") ? &TCustomOSCEResponse::fInitialScore : &TCustomOSCEResponse::fThreshold;
        value = [&response, field] { return std::optional<float>(response.*field); };
    } else {
        // The function keeps its default here and gives no value, so an accepted row checks only
        // that the dialog was accepted.
        window = std::make_unique<TfrmExamNew>();
    }
    window->show();
    // Key events and the focus check below need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (auto* panel = window->findChild<QWidget*>(QStringLiteral("pnlScore"))) {
        // The new examination's default score shows for the styles that use it.
        panel->show();
    }
    // Walks the path one frame at a time. "fraQuestionScores/edtMaxScore" first finds the frame,
    // then searches only inside it; a plain name leaves the path empty and searches the whole
    // window.
    QWidget* parent = window.get();
    QStringList path = box.split(u'/');
    const QString name = path.takeLast();
    for (const QString& frame : path) {
        parent = parent->findChild<QWidget*>(frame);
        QVERIFY(parent != nullptr);
    }
    auto* edit = parent->findChild<QLineEdit*>(name);
    QVERIFY(edit != nullptr);
    QApplication::clipboard()->setText(text);
    edit->selectAll();
    // A real paste by keyboard replaces the selected text in one go, and the comparison after it
    // proves that the text reached the box unchanged, blanks included. Without that proof a
    // filtered text could make the refusal rows pass or fail for the wrong reason.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), text);

    // Queued for every row, though only a refusal shows a box to use it.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    window->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    if (stored.isValid()) {
        QCOMPARE(window->result(), int(QDialog::Accepted));
        if (const std::optional<float> kept = value()) {
            QCOMPARE(*kept, stored.toFloat());
            // -0 and 0 compare as equal, so the sign is checked separately: the text "-0" has to
            // be stored as plain 0.
            QVERIFY(!std::signbit(*kept));
        }
        return;
    }
    // The refused case: the dialog stays open, the offending box is visible and focused even if it
    // sits on another page, and the model still holds the starting values.
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score box"));
    QVERIFY(window->isVisible());
    QVERIFY(window->result() != QDialog::Accepted);
    QVERIFY(edit->isVisible());
    QCOMPARE(window->focusWidget(), edit);
    QCOMPARE(station.StationDetail().ScoreDetail().fMaxScore, 12.0f);
    QCOMPARE(response.fInitialScore, 7.0f);
    QCOMPARE(response.fThreshold, 7.0f);
}

void TTestExamWindows::newExamProposesTheNextNumberAndRefusesAUsedOne()
{
    TfrmExamNew chooser;
    chooser.SetExamTable(&FData->dsExam());
    chooser.show();
    auto* number = chooser.findChild<QLineEdit*>(QStringLiteral("edtNumber"));
    // The highest number in the table is 9, and the deleted examination that has it counts too, so
    // the proposal is 10.
    QCOMPARE(number->text(), QStringLiteral("10"));
    QCOMPARE(chooser.findChild<QLineEdit*>(QStringLiteral("edtName"))->text(), QStringLiteral("New Exam"));
    auto* sheet = chooser.findChild<QComboBox*>(QStringLiteral("cbxSheet"));
    QCOMPARE(sheet->currentText(), QStringLiteral("OMR A4"));
    // init registered a single sheet type. It is already chosen, and the list is disabled.
    QVERIFY(!sheet->isEnabled());
    number->setText(QStringLiteral("7"));
    // Retry and Cancel answer the same question differently: Retry leaves the dialog open for
    // another number, while Cancel closes it as rejected.
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Exam number 7 already exists."));
    QVERIFY(chooser.isVisible());
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
}

void TTestExamWindows::newExamReinstatesADeletedExamination()
{
    TfrmExamNew chooser;
    chooser.SetExamTable(&FData->dsExam());
    chooser.show();
    chooser.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->setText(QStringLiteral("9"));
    // The number of a deleted examination brings up an offer instead of a plain refusal, and Yes
    // accepts it.
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    // Rejected although the user said yes: the caller has no new examination to create, because
    // the old row was revived. Its status goes from 4 to inactive and the table keeps its four
    // rows.
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT status FROM exams WHERE examno = 9")).toInt(),
             int(esInactive));
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM exams")).toInt(), 4);
}

void TTestExamWindows::listHidesTheTemplateAndShowsDeletedRowsInRed()
{
    TfrmExamChild list;
    list.show();
    TtwDataset* table = list.DataSet();
    QVERIFY(table != nullptr);
    // Of the four rows the template and the deleted examination are filtered out, leaving 7 and 8.
    // Once deleted ones are visible there are three, as the template stays hidden.
    QCOMPARE(table->RecordCount(), 2);
    FGlobals->SetDeletedVisible(true);
    list.RefreshData(nullptr);
    QCOMPARE(table->RecordCount(), 3);
    TTwDBGrid* grid = list.Grid();
    // ValueAt wants a position, so the field's place is looked up by the name the dataset itself
    // reports for it.
    const int examNo = int(table->FieldNames().indexOf(table->FieldByName(QStringLiteral("examno")).FieldName()));
    for (int row = 0; row < table->RecordCount(); ++row) {
        QStyleOptionViewItem cell;
        cell.palette = grid->palette();
        // The drawing hook is called directly with an empty cell that has the grid's palette, so
        // the colour can be read without painting anything.
        grid->BeforeDrawCell()(cell, 0, row);
        const bool deleted = table->ValueAt(row, examNo).toInt() == 9;
        // Both sides are booleans, so this checks both ways: examination 9 is red, and the others
        // are not.
        QCOMPARE(cell.palette.color(QPalette::Text) == QColor(Qt::red), deleted);
    }
    // Docked, Escape does not close the list.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(list.isVisible());
}

// Commands read the examination table again (lock, unlock, delete, a report); the grid goes on marking the
// examination the commands act on.
void TTestExamWindows::listKeepsMarkingTheCurrentExaminationWhenReadAgain()
{
    TfrmExamChild list;
    list.show();
    TtwDataset* table = list.DataSet();
    TTwDBGrid* grid = list.Grid();
    QVERIFY(table->Locate(QStringLiteral("examno"), 8));
    // RecNo counts from 1 and model rows from 0, hence the subtraction. Grid and dataset are put
    // on the same examination before the refresh.
    grid->setCurrentIndex(grid->model()->index(table->RecNo() - 1, 0));
    // Reading again rebuilds the rows, which could move the position back to the first one. The
    // dataset, the grid's current row and the visible selection must all still be on examination
    // 8.
    table->Refresh();
    QCOMPARE(table->FieldByName(QStringLiteral("examno")).AsInteger(), 8);
    QCOMPARE(grid->currentIndex().row(), table->RecNo() - 1);
    QVERIFY(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), QModelIndex()));
}

void TTestExamWindows::leavingAnExaminationKeepsItCurrent_data()
{
    QTest::addColumn<QString>("sortColumn");
    QTest::addColumn<QString>("way");
    // No column: the list's own order, by number.
    for (const QString& column : {QString(), u"examname"_s}) {
        for (const QString& way : {u"side bar"_s, u"Escape"_s, u"Candidates and back"_s}) {
            QTest::addRow("sorted by %s, %s", column.isEmpty() ? "number" : qPrintable(column), qPrintable(way))
                << column << way;
        }
    }
}

// The examination opened stays the session's examination when the user goes back to the list, however the list is
// sorted: the list marks it, the status bar names it and the Stations view opens it again.
void TTestExamWindows::leavingAnExaminationKeepsItCurrent()
{
    QFETCH(QString, sortColumn);
    QFETCH(QString, way);
    // Examination 10 is named "Autumn" so that order by name differs from order by number. Without
    // it 7 "Finals" and 8 "Locked" would stand in the same order both ways.
    Exec(
        QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (10, -1, 1, 'Autumn', 2)"));
    TfrmOSCEMain main;
    SetMainWindowPort(&main);
    // Declared after the main window, so it runs first on the way out and the global port does not
    // point to a destroyed window.
    const auto unregister = qScopeGuard([] { SetMainWindowPort(nullptr); });
    // An installer that installs nothing and reports nothing.
    main.SetDefinitionInstaller([](const QString&) { return QStringList(); });
    auto* stations = new TfrmStationChild;
    stations->setParent(&main, Qt::Widget);
    // The callback prepares the view. It asks the main window for its current examination each
    // time it runs, so it picks up the one chosen by then and not the one at registration. The
    // view belongs to the main window as its Qt child and is deleted with it.
    main.SetChild(TfrmOSCEMain::cvStations, stations, [&main, stations] {
        stations->SetMainWindow(&main);
        stations->SetStationTable(&TdmOSCEData::Instance()->dsStation());
        stations->SetExam(main.CurrentExamObject());
    });
    auto* cands = new TfrmCandChild;
    cands->setParent(&main, Qt::Widget);
    main.SetChild(TfrmOSCEMain::cvCandidates, cands, [&main, cands] {
        cands->SetMainWindow(&main);
        cands->SetExam(main.CurrentExamObject());
        cands->SetExaminers(main.Examiners());
    });
    auto* list = new TfrmExamChild;
    list->setParent(&main, Qt::Widget);
    main.SetChild(TfrmOSCEMain::cvExams, list, [&main, list] { list->SetMainWindow(&main); });
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // A failure to open the list would have been told in a message box, so its text serves as the
    // explanation.
    QVERIFY2(list->isVisible(), qPrintable(TMessageBox::LastText()));

    TTwDBGrid* grid = list->Grid();
    // Reads the number through the grid's model and the field's current column, so the result
    // follows what the user sees after sorting.
    const auto examOfRow = [grid](int row) {
        return grid->model()->index(row, grid->ColumnOfField(u"examno"_s)).data().toInt();
    };
    const auto rowOfExam = [grid, &examOfRow](int examNo) {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (examOfRow(row) == examNo) {
                return row;
            }
        }
        return -1;
    };
    if (!sortColumn.isEmpty()) {
        // Sorted by a click on the column's title.
        QHeaderView* header = grid->horizontalHeader();
        const int column = grid->ColumnOfField(sortColumn);
        // A click a few pixels inside the left edge of the section, halfway down the header. The
        // position comes from the header itself because the column's place and width are not
        // fixed.
        QTest::mouseClick(header->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }
    // By number the order is 7, 8, 10, so 8 is in row 1. By name it is Autumn, Finals, Locked,
    // which is 10, 7, 8, so 8 is in row 2.
    QCOMPARE(examOfRow(0), sortColumn.isEmpty() ? 7 : 10);
    QCOMPARE(rowOfExam(8), sortColumn.isEmpty() ? 1 : 2);
    // Kept to show later that coming back did not reset the user's sorting.
    const QString sortState = grid->SortState();

    grid->setCurrentIndex(grid->model()->index(rowOfExam(8), 0));
    // Moving the row is enough to make the examination current for the session; nothing has been
    // opened yet.
    QCOMPARE(FGlobals->CurrentExam(), 8);
    main.Actions().Action(actExamOpen)->trigger();
    QVERIFY(stations->isVisible());
    QCOMPARE(main.CurrentExam(), 8);
    QCOMPARE(main.ExamStatus(), u"Exam 8 Locked"_s);

    if (way == u"side bar"_s) {
        // Button 0 returns to the examination list and button 2 opens the candidates.
        main.SideBar()->Button(0)->click();
    } else if (way == u"Escape"_s) {
        QTest::keyClick(stations->findChild<TTwDBGrid*>(u"dbgStations"_s), Qt::Key_Escape);
    } else {
        main.SideBar()->Button(2)->click();
        QVERIFY(cands->isVisible());
        QCOMPARE(main.CurrentExam(), 8);
        main.SideBar()->Button(0)->click();
    }
    QVERIFY(list->isVisible());
    // Events still queued by the change of view are handled first, so the checks see the settled
    // state and not one that a late event would alter.
    QApplication::processEvents();
    QCOMPARE(grid->SortState(), sortState);
    QVERIFY(grid->currentIndex().isValid());
    QCOMPARE(examOfRow(grid->currentIndex().row()), 8);
    QVERIFY(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), QModelIndex()));
    QCOMPARE(FGlobals->CurrentExam(), 8);
    QCOMPARE(main.CurrentExam(), 8);
    QCOMPARE(main.ExamStatus(), u"Exam 8 Locked"_s);

    // Both views are opened from the list afterwards, without choosing a row again, to prove that
    // the examination kept is the one they really use.
    main.Actions().Action(actViewStations)->trigger();
    QVERIFY(stations->isVisible());
    QCOMPARE(main.CurrentExam(), 8);
    main.Actions().Action(actViewCands)->trigger();
    QVERIFY(cands->isVisible());
    QCOMPARE(main.CurrentExam(), 8);
}

void TTestExamWindows::lockAndUnlockShowInTheStatusBarAtOnce()
{
    // Set before the main window exists, so that it starts with examination 7 as its current one.
    FGlobals->SetCurrentExam(7);
    TfrmOSCEMain main;
    SetMainWindowPort(&main);
    const auto unregister = qScopeGuard([] { SetMainWindowPort(nullptr); });
    main.SetDefinitionInstaller([](const QString&) { return QStringList(); });
    auto* list = new TfrmExamChild;
    list->setParent(&main, Qt::Widget);
    main.SetChild(TfrmOSCEMain::cvExams, list, [&main, list] { list->SetMainWindow(&main); });
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The program opens on the Stations view of the current examination; this window has none.
    main.Actions().Action(actViewExams)->setEnabled(true);
    main.Actions().Action(actViewExams)->trigger();
    QVERIFY2(list->isVisible(), qPrintable(TMessageBox::LastText()));
    QCOMPARE(main.CurrentExam(), 7);
    QVERIFY(!main.ExamStatus().endsWith(QStringLiteral(" Locked")));

    main.Actions().Action(actExamLock)->trigger();
    // Locking is checked in three places that could drift apart: the stored row, the examination
    // object in memory and the text in the status bar.
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT status FROM exams WHERE examno = 7")).toInt(),
             int(esActive));
    QCOMPARE(main.CurrentExamObject()->fStatus, esActive);
    QVERIFY2(main.ExamStatus().endsWith(QStringLiteral(" Locked")), qPrintable(main.ExamStatus()));

    // No responses yet: nothing is asked.
    main.Actions().Action(actExamUnlock)->trigger();
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QCOMPARE(main.CurrentExamObject()->fStatus, esInactive);
    QVERIFY2(!main.ExamStatus().endsWith(QStringLiteral(" Locked")), qPrintable(main.ExamStatus()));

    // Sheets read since the examination was chosen (by another user, say): unlocking asks, and No keeps it locked.
    main.Actions().Action(actExamLock)->trigger();
    // The row goes into the database behind the program's back, after the examination object was
    // loaded. Unlocking asks only if it counts the responses afresh.
    Exec(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, scanned) VALUES (7, 1, 1, 1)"));
    TMessageBox::SetNextAnswers({QMessageBox::No});
    main.Actions().Action(actExamUnlock)->trigger();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY2(TMessageBox::LastText().startsWith(QStringLiteral("Are you sure you want to unlock the Exam?")),
             qPrintable(TMessageBox::LastText()));
    // The answer No must leave the stored status as locked.
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT status FROM exams WHERE examno = 7")).toInt(),
             int(esActive));
}

void TTestExamWindows::listExportsTheNamesItShows()
{
    // The date is set before the list opens, so the list reads it with its first load.
    Exec(QStringLiteral("UPDATE exams SET examdate = '2026-03-14' WHERE examno = 7"));
    const TGridExportHook hook;
    QTemporaryDir folder;
    TfrmOSCEMain main;
    TfrmExamChild list;
    // The list is a local here and not a Qt child of the main window. It is declared after the
    // window and so destroyed before it.
    main.SetChild(TfrmOSCEMain::cvExams, &list);
    list.SetMainWindow(&main);
    list.show();
    TTwDBGrid* grid = list.Grid();
    const QStringList items = GridPopupItems(list, *grid, QStringLiteral("mnuPopUp"));
    QCOMPARE(items.mid(items.size() - 2), (QStringList {QStringLiteral("-"), QStringLiteral("Export to Excel")}));
    // The menu is opened a second time to see that the export entry is not added again at each
    // opening.
    QCOMPARE(GridPopupItems(list, *grid, QStringLiteral("mnuPopUp")), items);

    // The workbook holds the columns in the list's order with the texts it draws: names, not stored codes.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("exams.xlsx"));
    // The handler must be waiting before the menu item is triggered, because the export opens its
    // file dialog inside that call.
    WhenChoosing(path);
    TMessageBox::SetNextAnswers({QMessageBox::No});
    GridExportItem(*grid)->trigger();
    const QStringList rows = TestSupport::ReadWorkbook(path);
    // One line ahead of the titles, the title line, and the two visible examinations.
    QCOMPARE(rows.size(), 1 + 1 + 2);
    const QStringList titles = rows.at(1).split(u'|');
    QCOMPARE(titles.mid(0, 4),
             (QStringList {QStringLiteral("s:Number"),
                           QStringLiteral("s:Date"),
                           QStringLiteral("s:Style"),
                           QStringLiteral("s:Status")}));
    QCOMPARE(titles.constLast(), QStringLiteral("s:Exam Name"));
    QStringList finals;
    QStringList locked;
    for (const QString& row : rows.mid(2)) {
        (row.startsWith(QStringLiteral("s:7|")) ? finals : locked) = row.split(u'|');
    }
    QCOMPARE(finals.at(2), QStringLiteral("s:OSCE"));
    QCOMPARE(finals.at(3), QStringLiteral("s:Unlocked"));
    // The date as the list draws it, in the session's format.
    TtwDataset& table = *list.DataSet();
    const int examNo = table.FieldByName(QStringLiteral("examno")).Index();
    // Only two rows are listed, so examination 7 is in row 0 or else in row 1.
    const int row = table.ValueAt(0, examNo).toInt() == 7 ? 0 : 1;
    QStyleOptionViewItem cell;
    // The drawing hook puts the formatted date into the cell's text. Comparing with that keeps the
    // check free of any particular date format; only the four-digit year is required.
    grid->BeforeDrawCell()(cell, static_cast<TDatasetTableModel*>(grid->model())->ColumnOf(u"examdate"_s), row);
    QVERIFY(cell.text.contains(u"2026"_s));
    QCOMPARE(finals.at(1), u"s:"_s + cell.text);
    QCOMPARE(finals.constLast(), QStringLiteral("s:Finals"));
    QCOMPARE(locked.at(3), QStringLiteral("s:Locked"));
}

void TTestExamWindows::styleTreeFiltersTheListByStyle()
{
    // An essay examination, style 1, gives the style filter something to leave out.
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (11, -1, 1, 'Essay', 1)"));
    TfrmStyleChild styles;
    styles.show();
    QTreeWidget* tree = styles.Tree();
    // Only styles with examination types get a node.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("All Exams"));
    QCOMPARE(root->childCount(), 1);
    QCOMPARE(root->child(0)->text(0), QStringLiteral("OSCE"));
    // The session's own examination dataset. The tree filters this shared table, so its record
    // count shows the effect directly.
    TtwDataset& table = FData->dsExam();
    QCOMPARE(table.RecordCount(), 3);
    tree->setCurrentItem(root->child(0));
    QCOMPARE(styles.Style(), osOSCE);
    // The style condition is added to the standing filter for the template and deleted rows and
    // does not replace it. It leaves 7 and 8 of the three examinations; going back to the root
    // brings number 11 in again.
    QCOMPARE(table.Filter(), QStringLiteral("(examno <> 0) and (status <> 4) AND (Style = 2)"));
    QCOMPARE(table.RecordCount(), 2);
    tree->setCurrentItem(root);
    QCOMPARE(styles.Style(), osNone);
    QCOMPARE(table.RecordCount(), 3);
}

void TTestExamWindows::exportProposesTheArchiveNameAndAudits()
{
    // The folder and the extension of a database file are dropped, then the word and number are
    // added. In the second case the colon disappears, as it cannot stand in a file name on every
    // platform.
    QCOMPARE(
        ProposedArchiveName(QStringLiteral("/home/ann/.local/share/Vantrel/vantrel.db"), QStringLiteral("Exam"), 7),
        QStringLiteral("vantrel Exam 7.vte"));
    QCOMPARE(ProposedArchiveName(QStringLiteral("finals:2026"), QStringLiteral("Test"), 12),
             QStringLiteral("finals2026 Test 12.vte"));
    // Declared before the guard that clears the port, so the port is cleared while the object
    // still exists.
    TArchiveReports reports;
    SetReportingPort(&reports);
    const auto unregister = qScopeGuard([] { SetReportingPort(nullptr); });
    QTemporaryDir folder;
    TfrmExamChild list;
    list.show();
    // Showing the list reads the settings again.
    FGlobals->SetExportDir(folder.path());
    FGlobals->Options().AuditEnabled = true;
    // The list opens on its first row, so the export below acts on examination 7 without a
    // selection.
    QCOMPARE(list.DataSet()->FieldByName(QStringLiteral("examno")).AsInteger(), 7);
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("finals.vte"));
    QString proposed;
    QString started;
    WhenChoosing(chosen, &proposed, &started);
    list.ExportExamToFile();
    // The dialog has to start in the export folder from the settings and propose the name built
    // from the current database.
    QCOMPARE(started, QDir(folder.path()).absolutePath());
    QCOMPARE(proposed, ProposedArchiveName(GetCurrentDatabase(FDatabase->Db()), QStringLiteral("Exam"), 7));
    QCOMPARE(reports.Calls, QStringList {QStringLiteral("export %1 7").arg(chosen)});
    QCOMPARE(SqlScalar(FDatabase->Db(),
                       QStringLiteral("SELECT COUNT(*) FROM audit WHERE examno = 7 AND comment = ?"),
                       {QStringLiteral("Exported Exam 7 to file %1").arg(chosen)})
                 .toInt(),
             1);
}

void TTestExamWindows::importAuditsTheNumberOrShowsTheError()
{
    TArchiveReports reports;
    SetReportingPort(&reports);
    const auto unregister = qScopeGuard([] { SetReportingPort(nullptr); });
    QTemporaryDir folder;
    FGlobals->Options().AuditEnabled = true;
    const QString archive = QDir(folder.path()).filePath(QStringLiteral("in.vte"));
    // An empty file is enough: it only has to exist to be chosen, as the recording reports do not
    // open it.
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TfrmExamChild list;
    list.show();

    reports.Imported = 7;
    WhenChoosing(archive);
    list.ImportExamFromFile();
    QCOMPARE(SqlScalar(FDatabase->Db(),
                       QStringLiteral("SELECT COUNT(*) FROM audit WHERE examno = 7 AND comment = ?"),
                       {QStringLiteral("Imported Exam 7 from file %1").arg(archive)})
                 .toInt(),
             1);

    // From here on the import throws. The error must reach the user with its own text after the
    // words "Error importing: ".
    reports.Failure = QStringLiteral("Cannot open the archive: Not a zip archive");
    TMessageBox::SetNextAnswers({QMessageBox::No});
    WhenChoosing(archive);
    list.ImportExamFromFile();
    QVERIFY(TMessageBox::LastText().startsWith(
        QStringLiteral("Error importing: Cannot open the archive: Not a zip archive")));
    // The second attempt did reach the reports, yet the number of audit rows stays at one, so a
    // failed import is not audited.
    QCOMPARE(reports.Calls.size(), 2);
    QCOMPARE(
        SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment LIKE 'Imported%'")).toInt(),
        1);
}

void TTestExamWindows::archiveCommandsNeedTheReports()
{
    TfrmExamChild list;
    list.show();
    // No reporting port is set in this test. Export then answers false and import answers 0, the
    // value that stands for no examination.
    QVERIFY(!ExportExamToFile(&list, 7));
    QCOMPARE(ImportExamFromFile(&list), 0);
    // Makes sure the loop below has something to look at; with no top-level widgets it would pass
    // without checking anything.
    QVERIFY(QApplication::topLevelWidgets().size() > 0);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY(qobject_cast<QFileDialog*>(widget) == nullptr || !widget->isVisible());
    }
}

void TTestExamWindows::mergeRefusesABadNumberOrName()
{
    TfrmExamMerge merge;
    merge.SetExam1(7, QStringLiteral("Finals"));
    merge.show();
    QCOMPARE(merge.windowTitle(), QStringLiteral("Merge Exams"));
    QCOMPARE(merge.edtMergedNo->text(), QStringLiteral("10"));
    QCOMPARE(merge.edtMergedName->text(), QStringLiteral("Merged Exam"));
    // OK stays disabled until the second examination is known, since there is nothing to merge
    // before that.
    QVERIFY(!merge.fraButtons->btnOK->isEnabled());
    merge.SetExam2(8, QStringLiteral("Locked"));
    QVERIFY(merge.fraButtons->btnOK->isEnabled());

    // The number is checked before the name: the last case has both wrong and gets the number's
    // message. A name of blanks counts as empty, and 9 is taken although that examination is
    // deleted.
    const struct
    {
        const char* Number;
        const char* Name;
        const char* Message;
    } cases[] {{"0", "Merged", "Please choose a number for the merged Exam"},
               {"-3", "Merged", "Please choose a number for the merged Exam"},
               {"12", "  ", "Please choose a name for the merged Exam"},
               {"9", "Merged", "Exam number 9 already exists"},
               {"0", "", "Please choose a number for the merged Exam"}};

    for (const auto& c : cases) {
        merge.edtMergedNo->setText(QString::fromLatin1(c.Number));
        merge.edtMergedName->setText(QString::fromLatin1(c.Name));
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        merge.fraButtons->btnOK->click();
        QCOMPARE(TMessageBox::LastText(), QString::fromLatin1(c.Message));
        QVERIFY(merge.isVisible());
    }
}

void TTestExamWindows::mergeListsTheDifferences()
{
    // Gives examination 8 one station while 7 has none, so the two cannot be merged.
    Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version) VALUES (8, 1, -1)"));
    TfrmExamMerge merge;
    merge.SetExam1(7, QStringLiteral("Finals"));
    merge.SetExam2(8, QStringLiteral("Locked"));
    merge.show();
    QString title;
    QStringList lines;
    TestSupport::WhenShown<TfrmViewFile>([&title, &lines](TfrmViewFile& viewer) {
        title = viewer.windowTitle();
        // The text is taken inside the handler because the viewer is closed right after it.
        // value() on the lines gives an empty text for a missing one, so a short list fails a
        // comparison and does not crash.
        lines = viewer.memFileView->toPlainText().split(u'\n');
        viewer.reject();
    });
    merge.fraButtons->btnOK->click();
    QCOMPARE(title, QStringLiteral("Errors Merging Exams"));
    QCOMPARE(lines.value(0), QStringLiteral("Station counts do not match"));
    QCOMPARE(lines.value(2), QStringLiteral("  Exam 8 - Locked - 1 Stations."));
    QVERIFY(merge.isVisible());
}

void TTestExamWindows::mergeProgressGoesAfterAnError()
{
    // A trigger lets SQLite itself refuse the row for number 20. The merge passes its own checks
    // and then fails in the middle of its work, after the progress window has come up.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON exams WHEN NEW.examno = 20 BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"));
    TRecordingMainWindow window;
    SetMainWindowPort(&window);
    const auto unregister = qScopeGuard([] { SetMainWindowPort(nullptr); });
    TfrmExamMerge merge;
    merge.SetExam1(7, QStringLiteral("Finals"));
    merge.SetExam2(8, QStringLiteral("Locked"));
    merge.show();
    merge.edtMergedNo->setText(QStringLiteral("20"));
    TMessageBox::SetNextAnswers({QMessageBox::No});
    merge.fraButtons->btnOK->click();
    QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("The Exams could not be merged.")));
    // The second, empty status is what clears the waiting text. It has to come even though the
    // merge ended with an error.
    QCOMPARE(window.Statuses, (QStringList {QStringLiteral("Merging. Please Wait..."), QString()}));
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY(qobject_cast<TfrmPleaseWait*>(widget) == nullptr || !widget->isVisible());
    }
    // An error in the database closes the dialog, unlike a bad number or name, which leaves it
    // open for correction.
    QVERIFY(!merge.isVisible());
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 20")).toInt(), 0);
}

QString TTestExamWindows::StartBank(TSqlDialectKind kind)
{
    // An empty result tells the caller to skip its test, and it must check for that before using
    // the path.
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        return {};
    }
    // Held by the fixture so that the bank outlives this function; cleanup removes it.
    FBankDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    QSqlDatabase& bank = FBankDatabase->Db();
    // Made by the bank product: a database of another product is refused.
    if (!UpgradeDatabaseIfNeeded(bank, ufSilent, nullptr, QString(), QStringLiteral("Brenholt"))) {
        return {};
    }
    // A bank examination's style is a question style.
    ExecSql(bank,
            QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES "
                           "(40, -1, 1, 'Spring finals', ?), (41, -1, 4, 'Retired', ?)"),
            {int(qsOSCE), int(qsOSCE)});
    // The link file lies in the bank database's temporary folder and holds the parameters needed
    // to reach it.
    const QString dataLink = FBankDatabase->TempPath() + QStringLiteral("/bank.udl");
    TestSupport::WriteDataLink(dataLink, FBankDatabase->Params());
    return dataLink;
}

QStringList TTestExamWindows::ExamRows()
{
    // COALESCE turns a missing bank number into 0, so an examination that never came from a bank
    // reads "7:Finals:1:0" and one taken from bank examination 40 ends in ":40".
    QSqlQuery rows =
        ExecSql(FDatabase->Db(),
                QStringLiteral("SELECT examno, examname, status, COALESCE(bnexamno, 0) FROM exams ORDER BY examno"));
    QStringList exams;
    while (rows.next()) {
        exams << QStringLiteral("%1:%2:%3:%4")
                     .arg(rows.value(0).toString(),
                          rows.value(1).toString(),
                          rows.value(2).toString(),
                          rows.value(3).toString());
    }
    return exams;
}

bool TTestExamWindows::BankModuleOnTheExamDatabase()
{
    // QSqlDatabase is a handle that shares its connection, so this local copy opens nothing new.
    QSqlDatabase bank = FBank->Database();
    // Four conditions together: the module is connected, it uses the main connection's name, its
    // own connection is no longer registered with Qt, and both sides report the same database. The
    // name alone would not show that a second connection is still around.
    return FBank->Connected() && FBank->ConnectionName() == MainConnectionName()
           && !QSqlDatabase::contains(TdmBNADOData::dbADOMain())
           && GetCurrentDatabase(bank) == GetCurrentDatabase(FDatabase->Db());
}

void TTestExamWindows::examPickerListsABanksExaminations_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("SQLite bank") << int(TSqlDialectKind::skSQLite);
    QTest::newRow("PostgreSQL bank") << int(TSqlDialectKind::skPostgreSQL);
}

void TTestExamWindows::examPickerListsABanksExaminations()
{
    QFETCH(int, kind);
    const QString dataLink = StartBank(TSqlDialectKind(kind));
    if (dataLink.isEmpty()) {
        QSKIP("No PostgreSQL test server");
    }
    // Reads the numbers from the picker's model. A grid without a dataset model gives an empty
    // list, the same as one without rows.
    const auto listed = [](TfrmSelExam& picker) {
        auto* model = qobject_cast<TDatasetTableModel*>(picker.dbgExams->model());
        QList<int> numbers;
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            numbers << model->index(row, model->ColumnOf(QStringLiteral("examno"))).data().toInt();
        }
        return numbers;
    };
    for (const bool showDeleted : {false, true}) {
        TfrmSelExam picker;
        picker.SetConnectionString(dataLink, QStringLiteral("Brenholt"));
        picker.SetShowDeleted(showDeleted);
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("Select Exam"));
        // Examination 41 is deleted in the bank and shows only when asked for. 40 comes first and
        // is the one chosen in both rounds.
        QCOMPARE(listed(picker), showDeleted ? (QList<int> {40, 41}) : (QList<int> {40}));
        QCOMPARE(picker.ExamNo(), 40);
        // Pointed back, it lists nothing, and the bank module serves the examination database again.
        picker.PointBack();
        QCOMPARE(listed(picker), QList<int> {});
        QVERIFY(BankModuleOnTheExamDatabase());
    }
    // The bank module's examinations keep no filter of the picker's.
    QVERIFY(!FBank->dsADOExam().Filtered());

    // A bank that cannot be reached lists nothing.
    TfrmSelExam picker;
    const QString damaged = FBankDatabase->TempPath() + QStringLiteral("/damaged.db");
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 4096 letters are no SQLite header, so the file exists and can be opened but is not a
    // database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString damagedLink = FBankDatabase->TempPath() + QStringLiteral("/damaged.udl");
    TSqlConnectionParams params;
    params.DataSource = damaged;
    TestSupport::WriteDataLink(damagedLink, params);
    // Whatever the connection shows about the file is answered.
    TMessageBox::SetNextAnswers({QMessageBox::Ok, QMessageBox::Ok});
    QVERIFY_THROWS_EXCEPTION(std::exception, picker.SetConnectionString(damagedLink, QStringLiteral("Brenholt")));
    // Takes back the answers that were not used, so they cannot answer a later box unseen.
    TMessageBox::SetNextAnswers({});
    picker.show();
    QCOMPARE(listed(picker), QList<int> {});
    QCOMPARE(picker.ExamNo(), 0);
}

void TTestExamWindows::importFromBankOverwritesOrCreates_data()
{
    QTest::addColumn<int>("kind");
    // The examination that imported bank examination 40 before (0: none), its answer, and the rows afterwards.
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("rows");
    // The rows when examination 7 came from bank examination 40 earlier. The last number of each
    // is the bank number, and the cases below change only the entries they expect to differ.
    const QStringList before {QStringLiteral("0:Template:1:0"),
                              QStringLiteral("7:Finals:1:40"),
                              QStringLiteral("8:Locked:2:0"),
                              QStringLiteral("9:Gone:4:0")};
    for (const auto kind : {TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL}) {
        const char* bank = kind == TSqlDialectKind::skSQLite ? "SQLite bank" : "PostgreSQL bank";
        // Nothing was imported before, so examination 7 has no bank number. The import adds
        // examination 10, the next free number, without a question.
        QStringList created = before;
        created[1] = QStringLiteral("7:Finals:1:0");
        created << QStringLiteral("10:Spring finals:1:40");
        QTest::addRow("%s, first import", bank) << int(kind) << 0 << int(QMessageBox::NoButton) << created;
        // Yes puts the bank's content into examination 7 and adds no row.
        QStringList overwritten = before;
        overwritten[1] = QStringLiteral("7:Spring finals:1:40");
        QTest::addRow("%s, overwrite", bank) << int(kind) << 7 << int(QMessageBox::Yes) << overwritten;
        // No keeps examination 7 with its link and adds examination 10 with the same one, so two
        // examinations now point to bank examination 40.
        QStringList another = before;
        another << QStringLiteral("10:Spring finals:1:40");
        QTest::addRow("%s, create new", bank) << int(kind) << 7 << int(QMessageBox::No) << another;
        QTest::addRow("%s, cancel", bank) << int(kind) << 7 << int(QMessageBox::Cancel) << before;
        // The earlier copy is the deleted examination 9. It is used again without a question: its
        // status goes from 4 to 1 and it takes the bank's name.
        QStringList revived = before;
        revived[1] = QStringLiteral("7:Finals:1:0");
        revived[3] = QStringLiteral("9:Spring finals:1:40");
        QTest::addRow("%s, deleted copy", bank) << int(kind) << 9 << int(QMessageBox::NoButton) << revived;
    }
}

void TTestExamWindows::importFromBankOverwritesOrCreates()
{
    QFETCH(int, kind);
    QFETCH(int, earlier);
    QFETCH(int, answer);
    QFETCH(QStringList, rows);
    const QString dataLink = StartBank(TSqlDialectKind(kind));
    if (dataLink.isEmpty()) {
        QSKIP("No PostgreSQL test server");
    }
    // QFile::copy does not replace an existing file, so one that is already there is removed
    // first.
    QFile::remove(FGlobals->BNDataLinkFile());
    QVERIFY(QFile::copy(dataLink, FGlobals->BNDataLinkFile()));
    if (earlier > 0) {
        Exec(QStringLiteral("UPDATE exams SET bnexamno = 40 WHERE examno = %1").arg(earlier));
    }
    TfrmExamChild list;
    list.show();
    // Accepts what the picker opens on, which is bank examination 40.
    TestSupport::WhenShown<TfrmSelExam>([](TfrmSelExam& picker) { picker.fraButtons->btnOK->click(); });
    bool dialogShown = false;
    // After Cancel the new examination dialog must not come up. No handler is registered for it
    // then, and dialogShown has to stay false.
    if (answer != QMessageBox::Cancel) {
        TestSupport::WhenShown<TfrmExamNew>([&dialogShown](TfrmExamNew& chooser) {
            dialogShown = true;
            chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
    if (answer != QMessageBox::NoButton) {
        TMessageBox::SetNextAnswers({QMessageBox::StandardButton(answer)});
    }
    list.ImportExamFromBank();
    QCOMPARE(ExamRows(), rows);
    // Compared as two booleans, so the test also fails when the question appears in a case that
    // should not ask.
    QCOMPARE(TMessageBox::LastText() == QStringLiteral("Exam already exists, do you want to overwrite it?"),
             answer != QMessageBox::NoButton);
    QCOMPARE(dialogShown, answer != QMessageBox::Cancel);
    // After each outcome, cancelled ones included, the bank module must be back on the examination
    // database.
    QVERIFY(BankModuleOnTheExamDatabase());
}

// A bank command cancelled in its picker leaves the bank module on the main connection, as at start-up: no second
// connection stays open for the rest of the session.
void TTestExamWindows::aCancelledBankCommandLeavesOneConnection_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("save");
    for (const auto kind : {TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL}) {
        const char* bank = kind == TSqlDialectKind::skSQLite ? "SQLite bank" : "PostgreSQL bank";
        QTest::addRow("%s, Save to Bank", bank) << int(kind) << true;
        QTest::addRow("%s, Load from Bank", bank) << int(kind) << false;
    }
}

void TTestExamWindows::aCancelledBankCommandLeavesOneConnection()
{
    QFETCH(int, kind);
    QFETCH(bool, save);
    const QString dataLink = StartBank(TSqlDialectKind(kind));
    if (dataLink.isEmpty()) {
        QSKIP("No PostgreSQL test server");
    }
    QFile::remove(FGlobals->BNDataLinkFile());
    QVERIFY(QFile::copy(dataLink, FGlobals->BNDataLinkFile()));
    // The state before the command is checked too, so that the same check at the end means it was
    // restored.
    QVERIFY(BankModuleOnTheExamDatabase());
    TfrmExamChild list;
    list.show();
    // The picker is on the bank database, on a connection of its own.
    bool onBankDatabase = false;
    if (save) {
        TestSupport::WhenShown<TfrmSelBank>([&onBankDatabase](TfrmSelBank& picker) {
            // Read while the picker is open, since the module is pointed back once the command
            // ends. Without it the test would also pass if the command had not connected to the
            // bank at all.
            onBankDatabase = TdmBNADOData::Instance()->ConnectionName() == TdmBNADOData::dbADOMain();
            picker.reject();
        });
        list.SaveExamToBank();
    } else {
        // Loading shows the examination picker where saving shows the bank picker, so each command
        // needs the handler for its own dialog class.
        TestSupport::WhenShown<TfrmSelExam>([&onBankDatabase](TfrmSelExam& picker) {
            onBankDatabase = TdmBNADOData::Instance()->ConnectionName() == TdmBNADOData::dbADOMain();
            picker.reject();
        });
        list.ImportExamFromBank();
    }
    QVERIFY(onBankDatabase);
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QVERIFY(BankModuleOnTheExamDatabase());
    // It serves the examination database there: its examinations are the examination database's.
    FBank->dsADOExam().Open();
    // Four is the examination database's count, template and deleted row included; the bank has
    // only two.
    QCOMPARE(FBank->dsADOExam().RecordCount(), 4);
}

// The class with Q_OBJECT is declared in a source file and not in a header, so the code moc
// generates for it has to be included after it.
VT_QTEST_MAIN(TTestExamWindows)
#include "TestExamWindows.moc"
