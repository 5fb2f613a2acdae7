/*
 * Drives the real options dialog through its named widgets and checks what reaches the session and
 * the database-backed ini store. A test calls Start for a fresh database and session, Open for a
 * shown dialog, then Control to find widgets, and reads results back with Stored. Scanning is
 * replaced by an object that logs the calls it gets, and file, font, colour and data-link pickers
 * are replaced by lambdas where a test needs them. Message boxes take their answers from a queue
 * that has to be filled before the click that raises them. Global state changed along the way is
 * put back after each run.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "foundation/PictureSizePolicy.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/MessageBox.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "scanning/OSCESheet.h"
#include "scanning/ui/ScanningPort.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmOptions.h"
#include "tests/model/SessionFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Scanning pages that record what the dialog asks of them; one page can be told to refuse.
    class TRecordingPages final : public IScanOptionPages
    {
    public:
        // Both arguments are references into the owning TOptionsScanning, so the log can still be
        // read through the port after the dialog has dropped these pages, and a change to the
        // failing page takes effect at the next confirmation. The port object has to outlive the
        // pages.
        explicit TRecordingPages(QStringList& calls, std::optional<TPage>& failing)
            : FCalls(calls)
            , FFailing(failing)
        {}

        void Initialize() override
        {
            FCalls << QStringLiteral("initialize");
        }

        void ConfirmPage(TPage page) override
        {
            // The call is logged before the possible throw, so a refused page still appears in the
            // log. The page is written as its enum number, which gives entries such as "confirm
            // 0".
            FCalls << QStringLiteral("confirm %1").arg(page);
            // An empty optional compares unequal to every page, so nothing is refused unless a
            // test sets one.
            if (FFailing == page) {
                throw ETwError(QStringLiteral("Invalid number of heads."));
            }
        }

        void StoreTakenPages() override
        {
            FCalls << QStringLiteral("store");
        }

    private:
        QStringList& FCalls;
        std::optional<TPage>& FFailing;
    };

    // Stands in for the scanning module through SetScanningPort. Only the option pages do any work
    // here; the other methods return false or null, as these tests need nothing from them.
    class TOptionsScanning final : public IScanningPort
    {
    public:
        std::unique_ptr<IScanOptionPages>
        CreateOptionPages(QWidget* port, QWidget* scanner, QWidget* errors, const TScanOptionsStore& store) override
        {
            // Logs the object names of the three host widgets, so a test can tell that the dialog
            // passed the right group boxes in the right order. The root of the options store comes
            // last, and the page test matches only the part before it.
            Calls << QStringLiteral("create %1 %2 %3 %4")
                         .arg(port->objectName(), scanner->objectName(), errors->objectName(), store.Root);
            return std::make_unique<TRecordingPages>(Calls, Failing);
        }

        bool ViewResponses(QWidget*, const TResponsesRequest&) override
        {
            return false;
        }

        std::unique_ptr<TOSCESheet> NewSheet(const TScanOptionsStore&) override
        {
            return nullptr;
        }

        std::unique_ptr<IScanWindow> NewScanWindow(QWidget*) override
        {
            return nullptr;
        }

        bool ShowScanSummary(QWidget*, const TScanOptionsStore&, bool&) override
        {
            return false;
        }

        QStringList Calls;
        std::optional<IScanOptionPages::TPage> Failing;
    };

    // Shared by the data functions of tests that run once for each database kind. Each row gets
    // its own init and cleanup, hence its own database.
    void AddDialects()
    {
        QTest::addColumn<TSqlDialectKind>("kind");
        QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
        QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
    }
} // namespace

// The options dialog over a session whose current examination is 5, with the scanning pages recorded.
class TTestOptions : public QObject, protected TSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void treeListsThePagesOfTheMode_data();
    void treeListsThePagesOfTheMode();
    void okSavesEveryKindOfPage_data();
    void okSavesEveryKindOfPage();
    void defaultsReloadOnlyTheActivePage();
    void hiddenRolePlayerGroupsSaveTheirValuesUnchanged();
    void examinerRuleAndLogonBox();
    void failingScanningPageKeepsTheDialogOpenAndCancelKeepsNothing_data();
    void failingScanningPageKeepsTheDialogOpenAndCancelKeepsNothing();
    void configureMarksTheMainWindowWhileTheEditorIsOpen();

private:
    // Returns false only when PostgreSQL is asked for and no test server is available; the caller
    // then skips the row.
    bool Start(TSqlDialectKind kind);
    QString Stored(const QString& root, const QString& section, const QString& key);
    void WriteStored(const QString& root, const QString& section, const QString& key, const QString& value);
    std::unique_ptr<TfrmOptions> Open(bool withExam, bool editTemplate = false);
    template <class T> T* Control(const char* name);
    void ShowPage(TOptionPage page);

    // The home directory comes first because the database is created after it and dropped before
    // it; cleanup resets these members explicitly in the reverse of the order in which Start fills
    // them.
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    TOptionsScanning FScanning;
    std::unique_ptr<TOSCE> FExam;
    // Non-owning pointer to the dialog most recently returned by Open. It is valid only while the
    // test keeps that unique_ptr alive, and Control and ShowPage depend on it.
    TfrmOptions* FDialog = nullptr;
    // Copy of the global PictureSizePolicy from before the test, since confirming the dialog can
    // change the global.
    TPictureSizePolicy FSavedPolicy;
};

void TTestOptions::init()
{
    // Message box answers and counters are global, so leftovers from an earlier test are cleared
    // before anything can raise a box.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FSavedPolicy = PictureSizePolicy;
    // The port receives a plain pointer to a member of this object, which is why cleanup sets it
    // back to null.
    SetScanningPort(&FScanning);
    FScanning.Calls.clear();
    FScanning.Failing.reset();
}

void TTestOptions::cleanup()
{
    SetScanningPort(nullptr);
    FDialog = nullptr;
    // The examination was built with a pointer to the session's globals, so it goes before the
    // session closes. The session in turn works on the database, so that is released afterwards,
    // and the temporary home last.
    FExam.reset();
    CloseSession();
    FDatabase.reset();
    FHome.reset();
    PictureSizePolicy = FSavedPolicy;
}

// Builds the whole environment in dependency order: home, database, schema, stored settings,
// session, and finally an examination that matches the stored number 5.
bool TTestOptions::Start(TSqlDialectKind kind)
{
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        return false;
    }
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    // QVERIFY contains a bare return, which does not compile in a function returning bool, so it
    // sits in a void lambda. A failure is recorded but leaves only the lambda, and Start carries
    // on.
    [&] { QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent)); }();
    // Written before the session exists, so that the current examination is already 5 when the
    // session connects and reads its settings.
    WriteStored(
        QStringLiteral("Administrator"), QStringLiteral("Exams"), QStringLiteral("Current"), QStringLiteral("5"));
    MakeSession(*FDatabase);
    [&] { QVERIFY(!FGlobals->ConnectAtStartup().has_value()); }();
    FGlobals->SetUserLevel(ulAdministrator);
    // The right to edit users affects the log-on box; the test for that box takes it away again
    // before opening the dialog.
    FGlobals->User().fPrivileges.fCanEditUser = true;
    FExam = std::make_unique<TOSCE>(FGlobals.get());
    FExam->fExamNo = 5;
    FExam->fClientDef = std::make_unique<TClientDef>();
    FExam->fSheetDef = std::make_unique<TSheetDef>();
    FExam->fClientDef->fStationHeader = true;
    FExam->fClientDef->fExamHeader = true;
    // Role players are switched on by default here. The test for hidden groups clears this flag
    // before opening the dialog.
    FExam->fClientDef->fRolePlayerSheet = true;
    FExam->fSheetDef->fExaminerNoLength = 2;
    return true;
}

// Reads through a new ini object on the test database instead of asking the session, so a match
// shows that the value was really stored. A key that does not exist comes back as a null string,
// which the cancel test uses to show that nothing was written.
QString TTestOptions::Stored(const QString& root, const QString& section, const QString& key)
{
    TDatabaseIniFile ini(FDatabase->Db());
    ini.ChangeRoot(root, true);
    return ini.ReadString(section, key, QString());
}

// Puts a value in the store behind the session's back. A session that is already running has to
// reload its globals before it can see the change.
void TTestOptions::WriteStored(const QString& root, const QString& section, const QString& key, const QString& value)
{
    TDatabaseIniFile ini(FDatabase->Db());
    ini.ChangeRoot(root, true);
    ini.WriteString(section, key, value);
    ini.UpdateFile();
}

// The mode and the examination are set before the dialog is shown. Showing it matters to the
// tests, because isVisible on a child widget is true only when its ancestors are visible too. The
// caller owns the result, while FDialog only aliases it.
std::unique_ptr<TfrmOptions> TTestOptions::Open(bool withExam, bool editTemplate)
{
    auto dialog = std::make_unique<TfrmOptions>();
    dialog->SetEditTemplate(editTemplate);
    dialog->SetOSCE(withExam ? FExam.get() : nullptr);
    dialog->show();
    FDialog = dialog.get();
    return dialog;
}

template <class T> T* TTestOptions::Control(const char* name)
{
    // Searches the whole dialog by object name and type, so controls on pages that are not current
    // are found as well. A wrong name or type yields null, and the warning tells which lookup
    // failed.
    T* control = FDialog->findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) {
        qWarning() << "no control" << name;
    }
    return control;
}

void TTestOptions::ShowPage(TOptionPage page)
{
    FDialog->SetActivePage(page);
}

void TTestOptions::treeListsThePagesOfTheMode_data()
{
    QTest::addColumn<bool>("withExam");
    QTest::addColumn<bool>("editTemplate");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("focus");
    const QStringList application {QStringLiteral("Application Options"),
                                   QStringLiteral("Folders"),
                                   QStringLiteral("Security"),
                                   QStringLiteral("Exams"),
                                   QStringLiteral("Statistics"),
                                   QStringLiteral("Scanner"),
                                   QStringLiteral("Communications"),
                                   QStringLiteral("Error Handling")};
    const QStringList examPages {QStringLiteral("Questions"),
                                 QStringLiteral("Fonts"),
                                 QStringLiteral("Names"),
                                 QStringLiteral("Header Sheet"),
                                 QStringLiteral("Cover Sheet"),
                                 QStringLiteral("Examiners"),
                                 QStringLiteral("General")};
    // Expected nodes are a flat list with each root followed by its children. With an examination
    // that makes 8 application entries, the "Exam 5 Options" root and its 7 pages, 16 in all.
    // Template mode drops the application branch, so it starts on the questions page instead of
    // the folders page.
    QTest::addRow("no examination") << false << false << application << QStringLiteral("tbsFolders");
    QTest::addRow("examination 5") << true << false
                                   << application + QStringList {QStringLiteral("Exam 5 Options")} + examPages
                                   << QStringLiteral("tbsFolders");
    QTest::addRow("template") << false << true << QStringList {QStringLiteral("Exam Options")} + examPages
                              << QStringLiteral("tsQuestions");
}

void TTestOptions::treeListsThePagesOfTheMode()
{
    QFETCH(bool, withExam);
    QFETCH(bool, editTemplate);
    QFETCH(QStringList, nodes);
    QFETCH(QString, focus);
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    const auto dialog = Open(withExam, editTemplate);
    auto* tree = Control<QTreeWidget>("tvOptions");
    QStringList shown;
    // Flattens the tree depth first, parent before children, to match the order of the expected
    // list. Two levels are enough, as the tree has only roots and pages.
    for (int root = 0; root < tree->topLevelItemCount(); ++root) {
        shown << tree->topLevelItem(root)->text(0);
        for (int child = 0; child < tree->topLevelItem(root)->childCount(); ++child) {
            shown << tree->topLevelItem(root)->child(child)->text(0);
        }
    }
    QCOMPARE(shown, nodes);
    QCOMPARE(Control<QStackedWidget>("pgcConfigure")->currentWidget()->objectName(), focus);
    QCOMPARE(dialog->GetHashSuffix(nullptr), focus);
    QVERIFY(FScanning.Calls.contains(QStringLiteral("initialize")));
    // Creation has to be the first thing asked of the scanning port; the prefix check leaves out
    // the store root that follows the widget names.
    QVERIFY(FScanning.Calls.first().startsWith(QStringLiteral("create gbPort gbScanner gbErrorHandling")));

    // "Defaults" shows on an examination's page outside template mode only.
    dialog->SetActivePage(opgNames);
    QCOMPARE(Control<QPushButton>("btnDefaults")->isVisible(), withExam && !editTemplate);
    QCOMPARE(dialog->ActiveTemplateOption(), etoNames);
    dialog->SetActivePage(opgStatistics);
    QVERIFY(!Control<QPushButton>("btnDefaults")->isVisible());
}

void TTestOptions::okSavesEveryKindOfPage_data()
{
    AddDialects();
}

void TTestOptions::okSavesEveryKindOfPage()
{
    QFETCH(TSqlDialectKind, kind);
    if (!Start(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    // No page is selected before its controls are used: click works on a widget that is hidden, as
    // long as it is enabled.
    const auto dialog = Open(true);
    QFont chosen(QStringLiteral("Courier"));
    chosen.setPointSize(36);
    chosen.setBold(true);
    // The pickers are replaced before any button is clicked, so fixed answers come back instead of
    // modal dialogs that would wait for a user.
    dialog->Pickers().Font = [&chosen](QWidget*, const QFont&) { return std::optional<QFont>(chosen); };
    dialog->Pickers().Folder = [](QWidget*, const QString&, const QString&) { return QStringLiteral("/srv/in"); };
    dialog->Pickers().Colour = [](QWidget*, const QColor&) { return QColor(0x12, 0x34, 0x56); };

    // Folders, security, examinations, statistics.
    Control<QPushButton>("btnImportDir")->click();
    // The picker returned the folder without a trailing slash; the dialog adds it, and the same
    // form is later found in the store.
    QCOMPARE(Control<QLineEdit>("edImportDir")->text(), QStringLiteral("/srv/in/"));
    Control<QCheckBox>("cbAudit")->setChecked(false);
    QVERIFY(!Control<QPushButton>("btnViewLog")->isEnabled());
    Control<QCheckBox>("cbCompress")->setChecked(true);
    Control<QComboBox>("cbCompressAction")->setCurrentIndex(2);
    Control<QDoubleSpinBox>("seCompressSize")->setValue(2.5);
    Control<QCheckBox>("cbShowDeleted")->setChecked(true);
    Control<QPushButton>("btnDesignerColour")->click();
    Control<QSlider>("tbShading")->setValue(128);
    Control<QCheckBox>("cbPointMeasure")->setChecked(false);
    // The examination's pages: a term, a font, a question option, an examiner action.
    Control<QLineEdit>("edName0")->setText(QStringLiteral("Test"));
    Control<QPushButton>("btnFont0")->click();
    QCOMPARE(Control<QLineEdit>("edFont0")->text(), QStringLiteral("36 pt. Courier Bold"));
    // The sample in the edit is drawn at 24 points although 36 were chosen. The text beside it and
    // the saved value keep 36, so the sample's font must not be taken as the setting.
    QCOMPARE(Control<QLineEdit>("edFont0")->font().pointSize(), 24);
    Control<QCheckBox>("cbKeepTogether")->setChecked(true);
    Control<QRadioButton>("rbMultipleExaminers")->click();
    Control<QComboBox>("cbExaminerAction")->setCurrentIndex(2);
    Control<QCheckBox>("cbLegacyDesigner")->setChecked(false);

    Control<QPushButton>("btnOK")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->NewDataType(), dtMSDE);
    QCOMPARE(dialog->NewDatabase(), dialog->OldDatabase());
    // Looks at the last four calls only, since creation and initialisation come earlier. All three
    // pages are confirmed before the single store, so a refusal can still stop the saving.
    QCOMPARE(FScanning.Calls.mid(FScanning.Calls.size() - 4),
             QStringList({QStringLiteral("confirm 0"),
                          QStringLiteral("confirm 1"),
                          QStringLiteral("confirm 2"),
                          QStringLiteral("store")}));

    // Settings are spread over several roots: the product name for shared ones, the computer name
    // for folders, the user name for personal ones and "exam5" for the examination. Looking under
    // the wrong root would find nothing.
    const QString app = GetProductName();
    const QString machine = FGlobals->ComputerName();
    const QString exam = QStringLiteral("exam5");
    QCOMPARE(Stored(machine, QStringLiteral("Config"), QStringLiteral("Import Folder")), QStringLiteral("/srv/in/"));
    QCOMPARE(Stored(app, QStringLiteral("Config"), QStringLiteral("AuditEnabled")), QStringLiteral("0"));
    // The list index is zero-based and the stored action one-based, so index 2 becomes 3. The
    // examiner action below follows the same rule.
    QCOMPARE(Stored(app, QStringLiteral("Compress"), QStringLiteral("Action")), QStringLiteral("3"));
    // The spin box value is multiplied by 1024 on its way to the store: 2.5 becomes 2560.
    QCOMPARE(Stored(app, QStringLiteral("Compress"), QStringLiteral("Size")), QStringLiteral("2560"));
    QCOMPARE(Stored(QStringLiteral("Administrator"), QStringLiteral("Config"), QStringLiteral("DeletedVisible")),
             QStringLiteral("1"));
    // The colour is stored with red in the lowest byte. Red 0x12, green 0x34 and blue 0x56
    // therefore give 0x563412, the reverse of the usual RGB notation.
    QCOMPARE(Stored(QStringLiteral("Administrator"), QStringLiteral("Config"), QStringLiteral("DesignerColor")),
             QString::number(0x563412));
    // The slider's 128 is used for all three channels: 0x808080 is 8421504 in decimal.
    QCOMPARE(Stored(app, QStringLiteral("Config"), QStringLiteral("ShadingColor")), QStringLiteral("8421504"));
    QCOMPARE(Stored(app, QStringLiteral("Config"), QStringLiteral("PointMeasure")), QStringLiteral("0"));
    QCOMPARE(Stored(exam, QStringLiteral("Labels"), QStringLiteral("Exam")), QStringLiteral("Test"));
    QCOMPARE(Stored(exam, QStringLiteral("Default Font"), QStringLiteral("Name")), QStringLiteral("Courier"));
    QCOMPARE(Stored(exam, QStringLiteral("Default Font"), QStringLiteral("Size")), QStringLiteral("36"));
    QCOMPARE(Stored(exam, QStringLiteral("Config"), QStringLiteral("Keep Together")), QStringLiteral("1"));
    QCOMPARE(Stored(exam, QStringLiteral("Examiners"), QStringLiteral("Multiple")), QStringLiteral("1"));
    QCOMPARE(Stored(exam, QStringLiteral("Examiners"), QStringLiteral("Action")), QStringLiteral("3"));
    QCOMPARE(Stored(exam, QStringLiteral("Config"), QStringLiteral("LegacyDesigner")), QStringLiteral("0"));
    // The session keeps the real size of the font.
    QCOMPARE(FGlobals->ExamSettings().Font.Font.pointSize(), 36);
    QCOMPARE(FGlobals->ExamSettings().ExamLabel, QStringLiteral("Test"));
}

void TTestOptions::defaultsReloadOnlyTheActivePage()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    // The root "exam0" supplies the defaults and "exam5" the current settings. The label "Exam"
    // differs between them, so the test can tell which one a control was filled from.
    WriteStored(QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Exam"), QStringLiteral("Test"));
    WriteStored(QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Title"), QStringLiteral("Head"));
    WriteStored(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Exam"), QStringLiteral("OSCE"));
    // The session started before these values were written, so it has to read them again before
    // the dialog is opened.
    FGlobals->GetGlobals(true, true);
    const auto dialog = Open(true);
    Control<QLineEdit>("edName1")->setText(QStringLiteral("Booth"));
    Control<QLineEdit>("edHeader0")->setText(QStringLiteral("Typed"));

    ShowPage(opgNames);
    // Answering No must leave the typed "Booth" alone; only the second click, answered with Yes,
    // resets the page.
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Control<QPushButton>("btnDefaults")->click();
    QCOMPARE(Control<QLineEdit>("edName1")->text(), QStringLiteral("Booth"));
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Control<QPushButton>("btnDefaults")->click();
    QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("Are you sure you want to reset current settings")));
    QCOMPARE(Control<QLineEdit>("edName0")->text(), QStringLiteral("Test"));
    // Nothing was written to "exam0" for this term, so the reset falls back to "Station", whereas
    // the first name comes from the stored "Test".
    QCOMPARE(Control<QLineEdit>("edName1")->text(), QStringLiteral("Station"));
    // The header page keeps what was typed; the session and the store keep their own until OK.
    QCOMPARE(Control<QLineEdit>("edHeader0")->text(), QStringLiteral("Typed"));
    QCOMPARE(FGlobals->ExamSettings().ExamLabel, QStringLiteral("OSCE"));
    // Leaving without OK must drop the reset as well: the store still holds "OSCE", not the "Test"
    // that the page was showing.
    dialog->reject();
    QCOMPARE(Stored(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Exam")), QStringLiteral("OSCE"));
}

void TTestOptions::hiddenRolePlayerGroupsSaveTheirValuesUnchanged()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    WriteStored(QStringLiteral("exam5"), QStringLiteral("RolePlayers"), QStringLiteral("Action"), QStringLiteral("4"));
    WriteStored(
        QStringLiteral("exam5"), QStringLiteral("RolePlayers"), QStringLiteral("Multiple"), QStringLiteral("1"));
    WriteStored(
        QStringLiteral("exam5"), QStringLiteral("ExaminersRolePlayers"), QStringLiteral("Action"), QStringLiteral("6"));
    // Loads the values just written into the session, because the dialog saves what it was filled
    // with. Without the reload, OK could write older values over 4, 1 and 6.
    FGlobals->GetExamGlobals(5, {}, true);
    FExam->fClientDef->fRolePlayerSheet = false;
    const auto dialog = Open(true);
    // The examiners page has to be current, or every group on it would count as invisible and the
    // two negative checks would prove nothing. The visible examiner group confirms that the page
    // is really showing.
    ShowPage(opgExaminers);
    QVERIFY(Control<QGroupBox>("gbExaminer")->isVisible());
    QVERIFY(!Control<QGroupBox>("gbRolePlayer")->isVisible());
    QVERIFY(!Control<QGroupBox>("gbExaminerRolePlayer")->isVisible());
    Control<QPushButton>("btnOK")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(Stored(QStringLiteral("exam5"), QStringLiteral("RolePlayers"), QStringLiteral("Action")),
             QStringLiteral("4"));
    QCOMPARE(Stored(QStringLiteral("exam5"), QStringLiteral("RolePlayers"), QStringLiteral("Multiple")),
             QStringLiteral("1"));
    QCOMPARE(Stored(QStringLiteral("exam5"), QStringLiteral("ExaminersRolePlayers"), QStringLiteral("Action")),
             QStringLiteral("6"));
}

void TTestOptions::examinerRuleAndLogonBox()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    // Taken away before the dialog opens, as the state of the log-on box is to be checked for a
    // user without this right.
    FGlobals->User().fPrivileges.fCanEditUser = false;
    auto dialog = Open(true);
    ShowPage(opgExaminers);
    auto* read = Control<QCheckBox>("cbReadExaminerNo");
    auto* scoring = Control<QGroupBox>("gbScoring");
    auto* examinerActions = Control<QComboBox>("cbExaminerAction");
    auto* rolePlayerActions = Control<QComboBox>("cbRolePlayerAction");
    // Clicks only if needed, so that the steps below start from a checked box whatever the session
    // supplied.
    if (!read->isChecked()) {
        read->click();
    }
    // Each action list follows its own choice: with a single examiner and several role players,
    // only the role players' list is enabled.
    Control<QRadioButton>("rbSingleExaminer")->click();
    Control<QRadioButton>("rbMultipleRolePlayers")->click();
    QVERIFY(scoring->isEnabled());
    QVERIFY(!examinerActions->isEnabled());
    QVERIFY(rolePlayerActions->isEnabled());
    Control<QRadioButton>("rbMultipleExaminers")->click();
    QVERIFY(examinerActions->isEnabled());
    // Unchecking the box overrides both choices: the lists go disabled although "multiple" is
    // still selected for examiners and for role players.
    read->click();
    QVERIFY(!scoring->isEnabled());
    QVERIFY(!examinerActions->isEnabled());
    QVERIFY(!rolePlayerActions->isEnabled());

    // Log-on is on and the user may not edit users: the box stays as it is.
    QVERIFY(!Control<QCheckBox>("cbLogon")->isEnabled());
    // Once the dialog is destroyed FDialog dangles until the next Open, so no control may be
    // looked up in between.
    dialog.reset();
    // The right to edit users is still off here, so the log-on state alone makes the difference:
    // with log-on off the box can be used.
    FGlobals->SetLogon(false);
    dialog = Open(true);
    QVERIFY(Control<QCheckBox>("cbLogon")->isEnabled());
}

void TTestOptions::failingScanningPageKeepsTheDialogOpenAndCancelKeepsNothing_data()
{
    AddDialects();
}

void TTestOptions::failingScanningPageKeepsTheDialogOpenAndCancelKeepsNothing()
{
    QFETCH(TSqlDialectKind, kind);
    if (!Start(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    // The dialog will be refused while OK is confirming its pages, after values on other pages
    // have already been edited. That makes it possible to see whether those edits are undone.
    FScanning.Failing = IScanOptionPages::opScanner;
    const TPictureSizePolicy policy = PictureSizePolicy;
    const auto dialog = Open(true);
    Control<QLineEdit>("edName0")->setText(QStringLiteral("Test"));
    Control<QCheckBox>("cbPointMeasure")->setChecked(false);
    Control<QCheckBox>("cbCompress")->setChecked(false);
    // The error is shown in a message box, so its answer is queued before the click.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    Control<QPushButton>("btnOK")->click();

    QVERIFY(dialog->isVisible());
    // The dialog moves to the page that refused, although the test never selected it. The next
    // scanning page is not confirmed any more, which the check on "confirm 2" shows.
    QCOMPARE(dialog->ActivePage(), opgScanner);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid number of heads."));
    QVERIFY(!FScanning.Calls.contains(QStringLiteral("confirm 2")));
    // Nothing of this OK stays in the session or reaches the stores.
    QCOMPARE(FGlobals->ExamSettings().ExamLabel, QStringLiteral("Exam"));
    QVERIFY(FGlobals->Options().PointMeasure);
    QCOMPARE(int(PictureSizePolicy.Action), int(policy.Action));

    Control<QPushButton>("btnCancel")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(FGlobals->ExamSettings().ExamLabel, QStringLiteral("Exam"));
    // A null string means that the key was never stored; the store has neither the edited label
    // nor the edited statistics option.
    QCOMPARE(Stored(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Exam")), QString());
    QCOMPARE(Stored(GetProductName(), QStringLiteral("Config"), QStringLiteral("PointMeasure")), QString());
}

void TTestOptions::configureMarksTheMainWindowWhileTheEditorIsOpen()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    // Declared before the dialog, so it is destroyed after it; the dialog is given a pointer to
    // this window.
    TfrmOSCEMain mainWindow;
    const auto dialog = Open(false);
    dialog->SetMainWindow(&mainWindow);
    QStringList opened;
    bool fail = true;
    bool written = false;
    // Plays the data-link editor and captures the locals by reference, so the test can change its
    // outcome between clicks. The file name is noted before the possible throw, which is why the
    // failed attempt counts in the final list.
    dialog->Pickers().DataLink = [&](QWidget*, const QString& fileName) {
        opened << fileName;
        // The mark on the main window can only be observed while the editor is running, hence the
        // check inside the picker. The inner void lambda is needed because QVERIFY returns without
        // a value and the picker returns bool.
        [&] { QVERIFY(mainWindow.ShowingDatabaseConfiguration()); }();
        if (fail) {
            throw ETwError(QStringLiteral("The data-link file cannot be written."));
        }
        return written;
    };

    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    Control<QPushButton>("btnConfigureDatabase")->click();
    // The mark has to be cleared even though the editor left by an exception; the connection must
    // not count as changed either.
    QVERIFY(!mainWindow.ShowingDatabaseConfiguration());
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("The data-link file cannot be written."));
    QVERIFY(!dialog->BrowsePressed());

    fail = false;
    Control<QPushButton>("btnConfigureBank")->click();
    QVERIFY(!mainWindow.ShowingDatabaseConfiguration());
    QVERIFY(!dialog->BrowsePressed());
    // The editor left without writing (Cancel, or No to a new database): the connection stays as it is.
    Control<QPushButton>("btnConfigureDatabase")->click();
    QVERIFY(!dialog->BrowsePressed());
    // Only an editor that reports a written file makes the dialog treat the connection as changed.
    written = true;
    Control<QPushButton>("btnConfigureDatabase")->click();
    QVERIFY(!mainWindow.ShowingDatabaseConfiguration());
    QVERIFY(dialog->BrowsePressed());
    // Four clicks give four entries in click order: database, bank, database, database. This also
    // shows that each button opens its own data-link file.
    QCOMPARE(
        opened,
        QStringList(
            {FGlobals->UDLFileName(), FGlobals->BNDataLinkFile(), FGlobals->UDLFileName(), FGlobals->UDLFileName()}));
}

// The test class is declared with Q_OBJECT in a source file, so the moc output has to be included
// here, after the class definition.
VT_QTEST_MAIN(TTestOptions)
#include "TestOptions.moc"
