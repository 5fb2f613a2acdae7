#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "platform/base/SystemNames.h"
#include "platform/sql/ScopedSqlConnection.h"
#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmBaseChild.h"
#include "data/ConnectInteraction.h"
#include "data/DatabaseBackups.h"
#include "data/DatasetRoutines.h"
#include "data/ProgramSession.h"
#include "data/SqlUtilities.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/ui/frmLoggedInUsers.h"
#include "data/ui/frmSelectBackup.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/SessionInteraction.h"
#include "model/SheetDefs.h"
#include "model/ui/frmMaintain.h"
#include "sheets/ui/SheetsPort.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmOptions.h"
#include "tests/model/SessionFixture.h"
#include "tests/support/PostgresRole.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

namespace
{
    // The log-on window answered as the administrator, noting what the status bar named while it asked.
    class TToolsTestLogOn final : public ISessionInteraction
    {
    public:
        explicit TToolsTestLogOn(const TfrmOSCEMain& window)
            : FWindow(window)
        {}

        bool LogOn(TUser& user, TtwDataset& userTable, bool) override
        {
            UserStatusWhileAsking.append(FWindow.UserStatus());
            if (!userTable.Active()) {
                userTable.Open();
            }
            if (!user.FindUser(&userTable, QStringLiteral("Administrator"))) {
                return false;
            }
            user.LoadFromFile(userTable);
            return true;
        }

        void ShowAuditLog(TExamAudit&) override {}

        bool RunDatabaseConversion(bool) override
        {
            return false;
        }

        QStringList UserStatusWhileAsking;

    private:
        const TfrmOSCEMain& FWindow;
    };
} // namespace

// The Tools commands of the main window over a session whose current examination is 7, with log-on off; every
// test runs on SQLite and on the PostgreSQL test server (skipped when none runs).
class TTestToolsCommands : public QObject, protected TSessionFixture
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void optionsOkWritesTheAuditEntryAndLeavesTheViewOpen();
    void optionsCancelledKeepsTheSettings();
    void templateOptionsEditTheTemplateAndRestoreTheExamination();
    void configureReconnectsToTheChosenDatabase();
    void failedReconnectionEndsTheProgramWithAnError();
    void sheetTypesWaitForTheSheetWindows();
    void sheetTypesReloadTheDefinitionsAfterwards();
    void maintenanceWaitsForTheOtherUsersToBeAccepted();
    void maintenanceAsksAboutEachOtherSessionOfTheProgramByItsUser();
    void removeLocksAsksAboutWhoeverCameAfterMaintenanceOpened();
    void restoreOpensTheExaminations();
    void logOffNamesNoUserWhileTheLogOnWindowAsks();

private:
    QString Stored(QSqlDatabase& db, const QString& root, const QString& section, const QString& key);
    void WriteStored(QSqlDatabase& db,
                     const QString& root,
                     const QString& section,
                     const QString& key,
                     const QString& value);
    void Trigger(TActionId id);
    // Runs the command of the action inside an event loop, as the program does, and gives the code the loop was
    // told to end with (0 when the command ended normally).
    int TriggerInLoop(TActionId id);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TfrmOSCEMain> FWindow;
};

void TTestToolsCommands::initTestCase_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
    QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
}

void TTestToolsCommands::init()
{
    QFETCH_GLOBAL(TSqlDialectKind, kind);
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server");
    }
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    QSqlDatabase& db = FDatabase->Db();
    QVERIFY(UpgradeDatabaseIfNeeded(db, ufSilent));
    ExecSql(db, QStringLiteral("INSERT INTO exams (examno, version, status, examname) VALUES (7, -1, 0, 'Finals')"));
    WriteStored(db, GetProductName(), QStringLiteral("Config"), QStringLiteral("Logon"), QStringLiteral("931"));
    WriteStored(db, QStringLiteral("exam7"), QStringLiteral("Labels"), QStringLiteral("Exam"), QStringLiteral("OSCE"));
    MakeSession(*FDatabase);
    QVERIFY(!FGlobals->ConnectAtStartup().has_value());
    QVERIFY(FGlobals->LoginUser(false));
    // The test's own connection is one more of this run of the program, not somebody else's session.
    FDatabase->Dialect().SetApplicationName(db, SqlApplicationName());
    FWindow = std::make_unique<TfrmOSCEMain>();
    SetMainWindowPort(FWindow.get());
    FWindow->SetDefinitionInstaller([](const QString&) { return QStringList(); });
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    FGlobals->SetCurrentExam(7);
    FGlobals->GetExamGlobals(7, {}, true);
}

void TTestToolsCommands::cleanup()
{
    SetMainWindowPort(nullptr);
    FWindow.reset();
    CloseSession();
    FDatabase.reset();
    FHome.reset();
}

QString TTestToolsCommands::Stored(QSqlDatabase& db, const QString& root, const QString& section, const QString& key)
{
    TDatabaseIniFile ini(db);
    ini.ChangeRoot(root, true);
    return ini.ReadString(section, key, QString());
}

void TTestToolsCommands::WriteStored(QSqlDatabase& db,
                                     const QString& root,
                                     const QString& section,
                                     const QString& key,
                                     const QString& value)
{
    TDatabaseIniFile ini(db);
    ini.ChangeRoot(root, true);
    ini.WriteString(section, key, value);
    ini.UpdateFile();
}

void TTestToolsCommands::Trigger(TActionId id)
{
    TAction* action = FWindow->Actions().Action(id);
    QVERIFY(action->HasHandler());
    action->setEnabled(true);
    action->trigger();
}

int TTestToolsCommands::TriggerInLoop(TActionId id)
{
    QEventLoop loop;
    bool ended = false;
    QTimer::singleShot(0, &loop, [this, &loop, &ended, id] {
        Trigger(id);
        // A command that told the program to end has stopped the loop already, with its own code.
        if (loop.isRunning()) {
            loop.exit(0);
        } else {
            ended = true;
        }
    });
    const int code = loop.exec();
    if (ended) {
        // The end asked for stays pending and would end every later event loop and dialog at once; the
        // application's own loop, run once, clears it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return code;
}

void TTestToolsCommands::optionsOkWritesTheAuditEntryAndLeavesTheViewOpen()
{
    QSqlDatabase& db = FDatabase->Db();
    QString storedDuringDialog;
    QStringList roots;
    TestSupport::WhenShown<TfrmOptions>([&](TfrmOptions& dialog) {
        storedDuringDialog =
            Stored(db, QStringLiteral("Administrator"), QStringLiteral("Exams"), QStringLiteral("Current"));
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("tvOptions"));
        for (int root = 0; root < tree->topLevelItemCount(); ++root) {
            roots << tree->topLevelItem(root)->text(0);
        }
        dialog.findChild<QCheckBox*>(QStringLiteral("cbAudit"))->setChecked(false);
        dialog.findChild<QLineEdit*>(QStringLiteral("edName1"))->setText(QStringLiteral("Booth"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Trigger(actToolsOptions);

    QCOMPARE(storedDuringDialog, QStringLiteral("0"));
    QCOMPARE(roots, QStringList({QStringLiteral("Application Options"), QStringLiteral("OSCE 7 Options")}));
    QCOMPARE(SqlScalar(
                 db, QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment = ?"), {QStringLiteral("Audit Disabled")})
                 .toInt(),
             1);
    QVERIFY(!FGlobals->Options().AuditEnabled);
    QCOMPARE(Stored(db, QStringLiteral("exam7"), QStringLiteral("Labels"), QStringLiteral("Station")),
             QStringLiteral("Booth"));
    QCOMPARE(FGlobals->CurrentExam(), 7);
}

void TTestToolsCommands::optionsCancelledKeepsTheSettings()
{
    QSqlDatabase& db = FDatabase->Db();
    TestSupport::WhenShown<TfrmOptions>([](TfrmOptions& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("cbAudit"))->setChecked(false);
        dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    Trigger(actToolsOptions);
    QVERIFY(FGlobals->Options().AuditEnabled);
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment LIKE 'Audit %abled'")).toInt(), 0);
    // The stored current examination stays 0 until the settings are saved again; the session keeps its own.
    QCOMPARE(Stored(db, QStringLiteral("Administrator"), QStringLiteral("Exams"), QStringLiteral("Current")),
             QStringLiteral("0"));
    QCOMPARE(FGlobals->CurrentExam(), 7);
}

void TTestToolsCommands::templateOptionsEditTheTemplateAndRestoreTheExamination()
{
    QSqlDatabase& db = FDatabase->Db();
    QString shown;
    QString caption;
    TestSupport::WhenShown<TfrmOptions>([&](TfrmOptions& dialog) {
        caption = dialog.windowTitle();
        auto* exam = dialog.findChild<QLineEdit*>(QStringLiteral("edName0"));
        shown = exam->text();
        exam->setText(QStringLiteral("Assessment"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    Trigger(actToolsExamTemplateOptions);
    QCOMPARE(shown, QStringLiteral("Exam"));
    QCOMPARE(caption, QStringLiteral("Exam Template Options"));
    QCOMPARE(FGlobals->ExamSettings().ExamLabel, QStringLiteral("OSCE"));
    QCOMPARE(Stored(db, QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Exam")), QString());

    TestSupport::WhenShown<TfrmOptions>([](TfrmOptions& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edName0"))->setText(QStringLiteral("Assessment"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Trigger(actToolsExamTemplateOptions);
    QCOMPARE(Stored(db, QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Exam")),
             QStringLiteral("Assessment"));
    // The current examination keeps its own term, in the store and in the session.
    QCOMPARE(Stored(db, QStringLiteral("exam7"), QStringLiteral("Labels"), QStringLiteral("Exam")),
             QStringLiteral("OSCE"));
    QCOMPARE(FGlobals->ExamSettings().ExamLabel, QStringLiteral("OSCE"));
}

void TTestToolsCommands::configureReconnectsToTheChosenDatabase()
{
    TestSupport::TTestDatabase second(TSqlDialectKind::skSQLite);
    QSqlDatabase& secondDb = second.Db();
    QVERIFY(UpgradeDatabaseIfNeeded(secondDb, ufSilent));
    WriteStored(secondDb, GetProductName(), QStringLiteral("Config"), QStringLiteral("Logon"), QStringLiteral("931"));
    WriteStored(
        secondDb, QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Exam"), QStringLiteral("Sitting"));
    FWindow->OpenStartView();
    QCOMPARE(FWindow->CurrentExam(), 7);
    QCOMPARE(FWindow->ExamStatus(), QStringLiteral("OSCE 7"));
    TestSupport::WhenShown<TfrmOptions>([&second](TfrmOptions& dialog) {
        dialog.Pickers().DataLink = [&second](QWidget*, const QString& fileName) {
            TestSupport::WriteDataLink(fileName, second.Params());
            return true;
        };
        dialog.findChild<QPushButton*>(QStringLiteral("btnConfigureDatabase"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    QCOMPARE(TriggerInLoop(actToolsOptions), 0);

    QCOMPARE(QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain()).databaseName(), second.Params().DataSource);
    QCOMPARE(FCand->Connection(), TdmOSCEADOData::dbOSCEMain());
    QCOMPARE(FGlobals->ExamSettings().ExamLabel, QStringLiteral("Sitting"));
    QCOMPARE(FGlobals->UserLevel(), ulAdministrator);
    QVERIFY(!FWindow->ShowingDatabaseConfiguration());
    // Examination 7 was the first database's: the second has no current examination yet.
    QCOMPARE(FWindow->CurrentExam(), 0);
    QCOMPARE(FWindow->ExamStatus(), QString());
}

void TTestToolsCommands::failedReconnectionEndsTheProgramWithAnError()
{
    // A database below a plain file: no folder can be made for it, so the connection fails and nothing is created.
    const QString blocker = FHome->Path() + QStringLiteral("/blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TestSupport::WhenShown<TfrmOptions>([blocker](TfrmOptions& dialog) {
        dialog.Pickers().DataLink = [blocker](QWidget*, const QString& fileName) {
            TSqlConnectionParams nowhere;
            nowhere.DataSource = blocker + QStringLiteral("/osce.db");
            TestSupport::WriteDataLink(fileName, nowhere);
            return true;
        };
        dialog.findChild<QPushButton*>(QStringLiteral("btnConfigureDatabase"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    QCOMPARE(TriggerInLoop(actToolsOptions), EConnectionAbandoned::ExitCode);
    QVERIFY(!QSqlDatabase::contains(TdmOSCEADOData::dbOSCEMain())
            || !QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false).isOpen());
}

namespace
{
    // The sheet windows as far as the Tools menu uses them: the definition list installs a sheet definition
    // behind the session's back, as deleting or hiding one would change the definitions, or fails.
    class TDefinitionListStandIn final : public ISheetsPort
    {
    public:
        std::unique_ptr<IStationPrintRun> CreateStationPrint(TOSCE&, TOSCEStation&, QWidget*) override
        {
            return nullptr;
        }

        void PreviewStation(TOSCE&, TOSCEStation&, TStationPreview&, QWidget*) override {}

        void ShowDefinitionList(QWidget*) override
        {
            ++Shown;
            QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain());
            ExecSql(db,
                    QStringLiteral("INSERT INTO sheets (id, filetype, filename, description) VALUES (?, 1, ?, ?)"),
                    {Shown, QStringLiteral("sheet%1").arg(Shown), QStringLiteral("Sheet %1").arg(Shown)});
            if (BreaksReload) {
                // The sheets' areas cannot be read until the test puts them back.
                ExecSql(db, QStringLiteral("ALTER TABLE areas RENAME TO areas_away"));
            }
            if (Fails) {
                throw std::runtime_error("the list went wrong");
            }
        }

        int Shown = 0;
        bool Fails = false;
        bool BreaksReload = false;
    };

    bool SessionHasSheet(const QString& code)
    {
        return Globals().SheetList().Find(code) != nullptr;
    }
} // namespace

void TTestToolsCommands::sheetTypesWaitForTheSheetWindows()
{
    SetSheetsPort(nullptr);
    FWindow->SetActions();
    TAction* sheets = FWindow->Actions().Action(actToolsSheets);
    QVERIFY(!sheets->isEnabled());
    QCOMPARE(sheets->toolTip(), QStringLiteral("Sheet and Exam Types not available"));

    TDefinitionListStandIn standIn;
    SetSheetsPort(&standIn);
    FWindow->SetActions();
    QVERIFY(sheets->isEnabled());
    QCOMPARE(sheets->toolTip(), QStringLiteral("Sheet and Exam Types"));
    SetSheetsPort(nullptr);
}

void TTestToolsCommands::sheetTypesReloadTheDefinitionsAfterwards()
{
    TDefinitionListStandIn standIn;
    SetSheetsPort(&standIn);
    FWindow->SetActions();
    FWindow->Actions().Action(actToolsSheets)->trigger();
    QCOMPARE(standIn.Shown, 1);
    QVERIFY(SessionHasSheet(QStringLiteral("sheet1")));

    // A list that ended in an error has still changed what the session must offer.
    standIn.Fails = true;
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FWindow->Actions().Action(actToolsSheets)->trigger();
    QCOMPARE(standIn.Shown, 2);
    QVERIFY(SessionHasSheet(QStringLiteral("sheet2")));

    // A reload that cannot read the definitions is told, and the session offers what it offered before.
    standIn.Fails = false;
    standIn.BreaksReload = true;
    TMessageBox::ResetCounters();
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FWindow->Actions().Action(actToolsSheets)->trigger();
    QCOMPARE(standIn.Shown, 3);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY(SessionHasSheet(QStringLiteral("sheet1")));
    QVERIFY(SessionHasSheet(QStringLiteral("sheet2")));
    QVERIFY(!SessionHasSheet(QStringLiteral("sheet3")));
    QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain());
    ExecSql(db, QStringLiteral("ALTER TABLE areas_away RENAME TO areas"));
    SetSheetsPort(nullptr);
}

namespace
{
    // Counts the maintenance windows shown and closes each at once, so that a window shown when it should not be
    // fails the test instead of waiting for an answer.
    class TMaintainWatch final : public QObject
    {
    public:
        TMaintainWatch()
        {
            qApp->installEventFilter(this);
        }

        ~TMaintainWatch() override
        {
            qApp->removeEventFilter(this);
        }

        int Shown = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (auto* dialog = qobject_cast<TfrmMaintain*>(watched); dialog && event->type() == QEvent::Show) {
                ++Shown;
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
            return false;
        }
    };

    // Notes the people each "Logged In Users" question lists and answers it.
    class TLoggedInUsersWatch final : public QObject
    {
    public:
        explicit TLoggedInUsersWatch(bool answerYes)
            : FAnswerYes(answerYes)
        {
            qApp->installEventFilter(this);
        }

        ~TLoggedInUsersWatch() override
        {
            qApp->removeEventFilter(this);
        }

        QList<QStringList> Asked;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (auto* dialog = qobject_cast<TfrmLoggedInUsers*>(watched); dialog && event->type() == QEvent::Show) {
                Asked.append(dialog->Users());
                QTimer::singleShot(0, dialog, FAnswerYes ? &QDialog::accept : &QDialog::reject);
            }
            return false;
        }

    private:
        bool FAnswerYes = false;
    };

    // Runs Remove Locks in the next maintenance window.
    void RemoveLocksWhenShown()
    {
        TestSupport::WhenShown<TfrmMaintain>([](TfrmMaintain& dialog) {
            dialog.findChild<QCheckBox*>(QStringLiteral("cbRemoveLocks"))->setChecked(true);
            QTest::mouseClick(dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
        });
    }

    // The examination list as far as the main window needs one to show.
    class TExamsStandIn final : public TfrmBaseChild
    {
    };
} // namespace

void TTestToolsCommands::maintenanceWaitsForTheOtherUsersToBeAccepted()
{
    // SQLite has no other users to ask about: maintenance opens at once.
    QFETCH_GLOBAL(TSqlDialectKind, kind);
    std::unique_ptr<TestSupport::TPostgresRole> other;
    std::unique_ptr<TScopedSqlConnection> otherSession;
    if (kind == TSqlDialectKind::skPostgreSQL) {
        other = std::make_unique<TestSupport::TPostgresRole>(QStringLiteral("vt_other"));
        otherSession = std::make_unique<TScopedSqlConnection>(OpenSqlConnection(other->Params(FDatabase->Params())));
        // Opened here, it took this run's name: it stands for somebody else's program.
        FDatabase->Dialect().SetApplicationName(otherSession->Db(), QStringLiteral("psql"));
    }
    const bool asked = kind == TSqlDialectKind::skPostgreSQL;
    for (const bool accept : {false, true}) {
        TMaintainWatch watch;
        bool shown = false;
        if (asked) {
            TestSupport::WhenShown<TfrmLoggedInUsers>([&shown, accept](TfrmLoggedInUsers& dialog) {
                shown = true;
                dialog.findChild<QPushButton*>(accept ? QStringLiteral("btnYes") : QStringLiteral("btnNo"))->click();
            });
        }
        Trigger(actToolsMaintain);
        QTRY_COMPARE(shown, asked);
        QCOMPARE(watch.Shown, accept || !asked ? 1 : 0);
    }
    otherSession.reset();
}

// Every session of the program on a server uses the data link's one log-in, and those of one computer share the
// host: each names the user logged on in it, and maintenance asks as soon as one other session is connected, listing
// it by that user (and any session not of the program by its log-in and host). SQLite has nobody else to ask about.
void TTestToolsCommands::maintenanceAsksAboutEachOtherSessionOfTheProgramByItsUser()
{
    QFETCH_GLOBAL(TSqlDialectKind, kind);
    QSqlDatabase& db = FDatabase->Db();
    if (kind == TSqlDialectKind::skPostgreSQL) {
        // The program's connections took the name of the administrator logged on at this computer.
        for (QSqlDatabase connection : {FMain->Database(), FBank->Database()}) {
            const std::optional<TProgramSession> session = ProgramSessionOf(
                SqlScalar(connection, QStringLiteral("SELECT current_setting('application_name')")).toString());
            QVERIFY(session.has_value());
            QCOMPARE(session->Run, ThisProgramRun());
            QCOMPARE(session->UserName, QStringLiteral("Administrator"));
            QCOMPARE(session->Computer, SystemComputerName());
        }
    }
    const auto lock = [this](QSqlDatabase& by, const QString& examiner, const QString& user) {
        ExecSql(by,
                QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES ('examiners', ?, ?, ?)"),
                {examiner, user, FDatabase->Dialect().DateTimeValue(QDateTime::currentDateTime())});
    };
    const auto locks = [&db] { return SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(); };

    // Alone: nobody to ask about.
    lock(db, QStringLiteral("7_1"), QStringLiteral("Administrator"));
    {
        TLoggedInUsersWatch watch(false);
        RemoveLocksWhenShown();
        Trigger(actToolsMaintain);
        QCOMPARE(watch.Asked.size(), 0);
        QCOMPARE(locks(), 0);
    }
    if (kind == TSqlDialectKind::skSQLite) {
        return;
    }

    // Clerk edits examiner 7_1 in another session of the program, on the same log-in from the same computer;
    // a session that is not the program's runs beside it.
    QSqlDatabase clerk = FDatabase->OpenConnection();
    FDatabase->Dialect().SetApplicationName(
        clerk,
        ProgramSessionName({QStringLiteral("0badcafe"), QStringLiteral("Clerk"), QStringLiteral("exam-office-2")}));
    TestSupport::TPostgresRole role(QStringLiteral("vt_dba"));
    TScopedSqlConnection tool(OpenSqlConnection(role.Params(FDatabase->Params())));
    QSqlDatabase toolDb = tool.Db();
    FDatabase->Dialect().SetApplicationName(toolDb, QStringLiteral("psql"));
    lock(clerk, QStringLiteral("7_1"), QStringLiteral("Clerk"));
    lock(db, QStringLiteral("7_2"), QStringLiteral("Administrator"));
    const QStringList expected {QStringLiteral("Clerk on exam-office-2"),
                                role.Name() + QStringLiteral(" on this computer (local socket)")};
    {
        TLoggedInUsersWatch watch(false);
        TMaintainWatch maintain;
        Trigger(actToolsMaintain);
        QCOMPARE(watch.Asked, QList<QStringList> {expected});
        QCOMPARE(maintain.Shown, 0);
        QCOMPARE(locks(), 2);
    }
    {
        TLoggedInUsersWatch watch(true);
        RemoveLocksWhenShown();
        Trigger(actToolsMaintain);
        QCOMPARE(watch.Asked, QList<QStringList> {expected});
        QCOMPARE(locks(), 0);
    }
}

// Maintenance opened with nobody else connected, so without a question; then Clerk logs on in another session of
// the program and opens a candidate. Remove Locks asks at OK, naming Clerk, and No removes no lock.
void TTestToolsCommands::removeLocksAsksAboutWhoeverCameAfterMaintenanceOpened()
{
    QFETCH_GLOBAL(TSqlDialectKind, kind);
    if (kind != TSqlDialectKind::skPostgreSQL) {
        QSKIP("SQLite has no other sessions");
    }
    QSqlDatabase& db = FDatabase->Db();
    // Clerk's session connects as one more of this run, and becomes Clerk's once the window is open.
    QSqlDatabase clerk = FDatabase->OpenConnection();
    FDatabase->Dialect().SetApplicationName(clerk, SqlApplicationName());
    TLoggedInUsersWatch watch(false);
    int askedAtOpening = -1;
    TestSupport::WhenShown<TfrmMaintain>([&](TfrmMaintain& dialog) {
        askedAtOpening = int(watch.Asked.size());
        FDatabase->Dialect().SetApplicationName(
            clerk, ProgramSessionName({QStringLiteral("0badcafe"), QStringLiteral("Clerk"), QStringLiteral("vm")}));
        ExecSql(clerk,
                QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES ('cands', '7_1', "
                               "'Clerk', ?)"),
                {FDatabase->Dialect().DateTimeValue(QDateTime::currentDateTime())});
        dialog.findChild<QCheckBox*>(QStringLiteral("cbRemoveLocks"))->setChecked(true);
        QTest::mouseClick(dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        dialog.reject();
    });
    Trigger(actToolsMaintain);
    QCOMPARE(askedAtOpening, 0);
    QCOMPARE(watch.Asked, QList<QStringList> {{QStringLiteral("Clerk on vm")}});
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT lockedby FROM locks")).toString(), QStringLiteral("Clerk"));
}

void TTestToolsCommands::restoreOpensTheExaminations()
{
    auto* exams = new TExamsStandIn;
    exams->setParent(FWindow.get(), Qt::Widget);
    FWindow->SetChild(TfrmOSCEMain::cvExams, exams);
    // The window was shown without an examination list, which left its view disabled; the program registers the
    // list before that.
    FWindow->Actions().Action(actViewExams)->setEnabled(true);
    QSqlDatabase& db = FDatabase->Db();
    TDatabaseBackups().Backup(db, QStringLiteral("before.bak"));
    ExecSql(db, QStringLiteral("UPDATE exams SET examname = 'Changed' WHERE examno = 7"));
    WriteStored(db, QStringLiteral("exam7"), QStringLiteral("Labels"), QStringLiteral("Exam"), QStringLiteral("Test"));

    TestSupport::WhenShown<TfrmMaintain>([](TfrmMaintain& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("cbRestore"))->setChecked(true);
        TestSupport::WhenShown<TfrmSelectBackup>([](TfrmSelectBackup& picker) {
            auto* grid = picker.findChild<QTableView*>(QStringLiteral("dbgBackups"));
            QCOMPARE(grid->model()->rowCount(), 1);
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::mouseClick(picker.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
        });
        TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
        QTest::mouseClick(dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
    });
    QCOMPARE(TriggerInLoop(actToolsMaintain), 0);

    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Database restored from file\nbefore.bak"));
    QSqlDatabase main = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain());
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Finals"));
    // Connected again, the session names the user logged on again to the other sessions.
    QFETCH_GLOBAL(TSqlDialectKind, kind);
    if (kind == TSqlDialectKind::skPostgreSQL) {
        const std::optional<TProgramSession> named =
            ProgramSessionOf(SqlScalar(main, QStringLiteral("SELECT current_setting('application_name')")).toString());
        QVERIFY(named.has_value());
        QCOMPARE(named->Run, ThisProgramRun());
        QCOMPARE(named->UserName, QStringLiteral("Administrator"));
    }
    // The session read its settings again from the restored database, and the examinations are shown.
    QCOMPARE(FGlobals->ExamSettings().ExamLabel, QStringLiteral("OSCE"));
    QCOMPARE(FWindow->CurrentChild(), exams);
    QVERIFY(exams->isVisible());
}

VT_QTEST_MAIN(TTestToolsCommands)

// Log Off: while the log-on window asks nobody is logged on, so the status bar names no one; whoever logs on is
// named again afterwards.
void TTestToolsCommands::logOffNamesNoUserWhileTheLogOnWindowAsks()
{
    FGlobals->SetLogon(true);
    FWindow->SetActions();
    QVERIFY2(FWindow->UserStatus().startsWith(QStringLiteral("Administrator (")), qPrintable(FWindow->UserStatus()));
    TToolsTestLogOn logOn(*FWindow);
    SetSessionInteraction(&logOn);
    const auto uninstall = qScopeGuard([] { SetSessionInteraction(nullptr); });
    QCOMPARE(TriggerInLoop(actLogOff), 0);
    QCOMPARE(logOn.UserStatusWhileAsking, QStringList {QString()});
    QVERIFY2(FWindow->UserStatus().startsWith(QStringLiteral("Administrator (")), qPrintable(FWindow->UserStatus()));
}

#include "TestToolsCommands.moc"
