/*
 * Drives the database maintenance window as a user would and checks what its actions leave in the
 * tables, the audit log, the backup folder and the session. A test calls Start for a fresh
 * database with a user logged on, then NewDialog, ticks boxes and clicks OK. The click returns
 * only when the run is over, so handlers for the windows it opens and answers for its message
 * boxes must be queued beforehand. The main window port, the session interaction, the queued
 * answers and the hash iterations are shared beyond one test, so init and cleanup reset them.
 */
#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DateText.h"
#include "foundation/MemIniFile.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmPleaseWait.h"
#include "foundation/ui/frmViewFile.h"
#include "data/DatabaseBackups.h"
#include "data/DatasetRoutines.h"
#include "data/PasswordHash.h"
#include "data/ProgramSession.h"
#include "data/UpgradeDatabase.h"
#include "data/User.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twDataset.h"
#include "data/ui/frmLoggedInUsers.h"
#include "data/ui/frmSelectBackup.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/SessionInteraction.h"
#include "model/ui/SessionDialogs.h"
#include "model/ui/frmMaintain.h"
#include "tests/model/SessionFixture.h"
#include "tests/support/PostgresRole.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

using TestSupport::WhenShown;

namespace
{
    // Logs on the user named, or refuses.
    class TTestSession final : public ISessionInteraction
    {
    public:
        // Takes the place of a log-on window: it counts the attempt, runs the hook, then refuses
        // or loads UserName from the table. The count rises before either refusal, so LogOns tells
        // how often a log-on was asked for, not how often it succeeded.
        bool LogOn(TUser& user, TtwDataset& userTable, bool) override
        {
            ++LogOns;
            if (OnLogOn) {
                // Runs before the user is looked up, so a test can record how things stand at the
                // moment the log-on is asked for.
                OnLogOn();
            }
            if (!Accept) {
                return false;
            }
            // FindUser is given an open table, whichever state the caller left it in.
            if (!userTable.Active()) {
                userTable.Open();
            }
            if (!user.FindUser(&userTable, UserName)) {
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

        QString UserName = QStringLiteral("ann");
        bool Accept = true;
        int LogOns = 0;
        std::function<void()> OnLogOn;
    };

    // The column of the restore list under the caption; -1 for none.
    int ColumnOf(const QAbstractItemModel& model, const QString& caption)
    {
        // Looking a column up by its caption keeps the tests independent of the order of the
        // columns.
        for (int column = 0; column < model.columnCount(); ++column) {
            if (model.headerData(column, Qt::Horizontal).toString() == caption) {
                return column;
            }
        }
        return -1;
    }

    class TTestMainWindow final : public TIdleMainWindow
    {
    public:
        // Only counts the calls. A restore that goes ahead must leave 1 here, and one that is
        // declined or refused must leave 0.
        void CloseChildForms() override
        {
            ++Closed;
        }

        int Closed = 0;
    };
} // namespace

class TTestMaintain : public QObject, protected TSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boxesByLevelAndExamination_data();
    void boxesByLevelAndExamination();
    void boxesByPermission();
    void progressMaximum_data();
    void progressMaximum();
    void actionsRemoveRowsAndAuditTheirLabels_data();
    void actionsRemoveRowsAndAuditTheirLabels();
    void aFailingActionStopsTheRun();
    void aStepCutHalfWayLeavesNoAuditLineThatItHappened_data();
    void aStepCutHalfWayLeavesNoAuditLineThatItHappened();
    void backupNameAndCancel_data();
    void backupNameAndCancel();
    void restoreBringsTheDatabaseBack_data();
    void restoreBringsTheDatabaseBack();
    void anotherDatabasesBackupWithTheFilterOff();
    void aDamagedBackupDisconnectsNobody();
    void aBackupWithoutChecksumIsRestoredOnlyOnYes();
    void backupAndRestoreFollowTheCopyAndACancelledBackupLeavesNothing_data();
    void backupAndRestoreFollowTheCopyAndACancelledBackupLeavesNothing();
    void aRestoreAsksFirstAndNoChangesNothing_data();
    void aRestoreAsksFirstAndNoChangesNothing();
    void onANewMachineABackupGoesToTheUsersOwnFolder_data();
    void onANewMachineABackupGoesToTheUsersOwnFolder();
    void theRestoreListShowsEachBackupsNameAndDateWhole_data();
    void theRestoreListShowsEachBackupsNameAndDateWhole();
    void aFinishedRestoreShowsItsStepDone();
    void someoneWhoCameAfterTheWindowOpenedIsAskedAboutAtTheStep();
    void aRestoreThisLogInCannotCarryOutLeavesEveryoneWhereTheyWere_data();
    void aRestoreThisLogInCannotCarryOutLeavesEveryoneWhereTheyWere();

    void theProblemsListGivesTheServersWordsAlone();
    void itOpensAgainAsTallAsItFirstOpened_data();
    void itOpensAgainAsTallAsItFirstOpened();

private:
    // Connects the session to a fresh database of the dialect as ann (an administrator) or vic (an author who
    // may back up); on PostgreSQL the connection uses the log-in given, which may read and write every table.
    bool Start(TSqlDialectKind kind,
               const QString& user = QStringLiteral("ann"),
               const TestSupport::TPostgresRole* login = nullptr);
    std::unique_ptr<TfrmMaintain> NewDialog(int examNo = 7);
    QCheckBox* Box(TfrmMaintain& dialog, const char* name);
    void ClickOK(TfrmMaintain& dialog);
    QStringList AuditTexts();
    QSqlDatabase Main();
    void Backup(TfrmMaintain& dialog, const QString& name);
    // Ticks Restore and picks the backup of the file name (with the current-database filter as given); the message
    // boxes shown then take the answers given.
    void Restore(TfrmMaintain& dialog,
                 const QString& fileName,
                 bool currentOnly,
                 const QList<QMessageBox::StandardButton>& answers = {QMessageBox::Yes, QMessageBox::Ok});

    // Start makes the home folder and the database. A role must be added by the test before Start,
    // which grants rights to it, and cleanup lets go of all three.
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    // Each role is held through its own pointer, so the address handed to Start stays valid if the
    // list grows.
    std::vector<std::unique_ptr<TestSupport::TPostgresRole>> FRoles;
    TTestSession FSession;
    TTestMainWindow FWindow;
    // Read when a window is made, so a change to it reaches the windows made afterwards and not
    // those already open.
    QString FBackupFolder;
    // A fixed clock makes names and texts predictable: 5 March 2024 at 14:07 gives a proposed
    // backup name that ends in "_2024-03-05_1407.bak".
    const QDateTime FNow = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
};

// Qt Test calls this before each test function and again before each of its data rows, so one
// row's counters and answers cannot colour the next.
void TTestMaintain::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    // Start hashes two passwords each time, and a low count keeps that quick. The setting is
    // global, so cleanup puts the default back.
    SetPasswordHashIterations(1000);
    // Also drops the OnLogOn hook, which may refer to local variables of a test that has already
    // returned.
    FSession = TTestSession();
    FWindow.Closed = 0;
    SetMainWindowPort(&FWindow);
}

void TTestMaintain::cleanup()
{
    SetMainWindowPort(nullptr);
    SetSessionInteraction(nullptr);
    // The session goes before its database, because PostgreSQL will not drop a database while
    // connections to it are open.
    CloseSession();
    FDatabase.reset();
    // After the database: PostgreSQL refuses to drop a role that still owns objects or holds
    // rights in one.
    FRoles.clear();
    FHome.reset();
    SetPasswordHashIterations(DefaultPasswordHashIterations);
}

// Builds the tables, adds two users and examination 7, opens the program's session and logs the
// user on. It returns false instead of checking with QVERIFY, which would leave only this helper;
// the callers wrap the call in QVERIFY and so end the test.
bool TTestMaintain::Start(TSqlDialectKind kind, const QString& user, const TestSupport::TPostgresRole* login)
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FBackupFolder = QDir(FHome->Path()).filePath(QStringLiteral("backups"));
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    QSqlDatabase& db = FDatabase->Db();
    // The inserts below need the tables, which a fresh database gets from this upgrade.
    if (!UpgradeDatabaseIfNeeded(db, ufSilent)) {
        return false;
    }
    // The last two placeholders are backup and edituser. Ann gets both and vic only the first,
    // which is what lets an author tick the backup box and nothing else.
    const QString insert = QStringLiteral(
        "INSERT INTO admin (username, password, level, description, expirycycle, master, backup, edituser) "
        "VALUES (?, ?, ?, ?, 0, 0, ?, ?)");
    ExecSql(db,
            insert,
            {QStringLiteral("ann"),
             HashPassword(QStringLiteral("secret1")),
             int(ulAdministrator),
             QStringLiteral("Ann Able"),
             1,
             1});
    ExecSql(db,
            insert,
            {QStringLiteral("vic"),
             HashPassword(QStringLiteral("secret2")),
             int(ulAuthor),
             QStringLiteral("Vic Author"),
             1,
             0});
    ExecSql(db, QStringLiteral("INSERT INTO exams (examno, status, examname) VALUES (7, 0, 'Finals')"));
    // The grant covers the tables that exist when it is made, so it has to come after the upgrade.
    if (login != nullptr) {
        ExecSql(db,
                QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1")
                    .arg(login->Name()));
        ExecSql(db, QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(login->Name()));
    }

    MakeSession(*FDatabase, login != nullptr ? login->Name() : QString());
    // Must be set before LoginUser, which turns to it for the user.
    SetSessionInteraction(&FSession);
    // A value returned here is the failure; an empty result means that the connection was made.
    if (FGlobals->ConnectAtStartup().has_value()) {
        return false;
    }
    FSession.UserName = user;
    if (!FGlobals->LoginUser(false)) {
        return false;
    }
    // The test's own connection is one more of this run of the program, not somebody else's session.
    FDatabase->Dialect().SetApplicationName(db, SqlApplicationName());
    // The log-on just made was counted too. From here on the counter shows only the log-ons that
    // the window causes, so a finished restore leaves exactly 1.
    FSession.LogOns = 0;
    return true;
}

// Makes and shows a window with its user, examination, folder and clock set before it appears. The
// caller owns it: a window passed as *NewDialog() lives to the end of that statement, while one
// kept in a variable can be questioned after its run.
std::unique_ptr<TfrmMaintain> TTestMaintain::NewDialog(int examNo)
{
    auto dialog = std::make_unique<TfrmMaintain>();
    dialog->SetCurrentUser(&FGlobals->User());
    dialog->SetExamNo(examNo);
    dialog->SetBackupFolder(FBackupFolder);
    // The clock refers to this test object, which outlives the windows its tests make.
    dialog->SetClock([this] { return FNow; });
    dialog->show();
    return dialog;
}

QCheckBox* TTestMaintain::Box(TfrmMaintain& dialog, const char* name)
{
    // An unknown name gives null, and the callers use the result at once, so the names must match
    // the window's controls.
    return dialog.findChild<QCheckBox*>(QLatin1String(name));
}

void TTestMaintain::ClickOK(TfrmMaintain& dialog)
{
    // The click is handled before this returns, and with it the whole run and any modal windows it
    // opens. The tests can therefore check results on the next line.
    QTest::mouseClick(dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
}

QSqlDatabase TTestMaintain::Main()
{
    // Copies of a QSqlDatabase share one connection, so closing the copy closes the session's own
    // connection. Tests also use this to look at the data just as the program sees it.
    return FMain->Database();
}

QStringList TTestMaintain::AuditTexts()
{
    QSqlDatabase db = Main();
    // Ordered by id, so the tests can compare the sequence of the lines and not just which ones
    // are there.
    QSqlQuery query = ExecSql(db, QStringLiteral("SELECT comment FROM audit ORDER BY id"));
    QStringList texts;
    while (query.next()) {
        texts.append(query.value(0).toString());
    }
    return texts;
}

// Runs a backup under the given name from tick to result. The name goes in through the input
// window and the single Ok answers the message that says where the backup went; a test that
// cancels part way gets no such message.
void TTestMaintain::Backup(TfrmMaintain& dialog, const QString& name)
{
    Box(dialog, "cbBackup")->setChecked(true);
    // Queued before the click, because ClickOK does not return until the input window has been
    // closed.
    WhenShown<QDialog>(
        [name](QDialog& input) {
            input.findChild<QLineEdit*>(QStringLiteral("edtValue"))->setText(name);
            input.accept();
        },
        QStringLiteral("InputQueryStretch"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ClickOK(dialog);
}

void TTestMaintain::Restore(TfrmMaintain& dialog,
                            const QString& fileName,
                            bool currentOnly,
                            const QList<QMessageBox::StandardButton>& answers)
{
    Box(dialog, "cbRestore")->setChecked(true);
    WhenShown<TfrmSelectBackup>([fileName, currentOnly](TfrmSelectBackup& picker) {
        // The picker must open with the filter on and free to change; only then is it set as the
        // test wants.
        auto* filter = picker.findChild<QCheckBox*>(QStringLiteral("cbCurrentOnly"));
        QVERIFY(filter->isEnabled());
        QVERIFY(filter->isChecked());
        // Comes before the rows are read, since the filter decides which backups the list holds.
        filter->setChecked(currentOnly);
        auto* grid = picker.findChild<QTableView*>(QStringLiteral("dbgBackups"));
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const int name = ColumnOf(*grid->model(), QStringLiteral("File Name"));
            if (grid->model()->index(row, name).data().toString() == fileName) {
                grid->setCurrentIndex(grid->model()->index(row, 0));
            }
        }
        // A name missing from the list ends the handler here, before OK could restore whichever
        // row happened to be current.
        QCOMPARE(picker.BackupName(), fileName);
        QTest::mouseClick(picker.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
    });
    // With the default answers, Yes goes to the question whether to replace the database and Ok to
    // the message with the result.
    TMessageBox::SetNextAnswers(answers);
    ClickOK(dialog);
}

void TTestMaintain::boxesByLevelAndExamination_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("examNo");
    // Remove locks, responses, examinations; backup, restore, reindex.
    QTest::addColumn<QString>("enabled");
    QTest::addRow("administrator") << QStringLiteral("ann") << 7 << QStringLiteral("111111");
    // Without a current examination only the second digit changes: removing responses needs an
    // examination to work on, and the other five boxes do not.
    QTest::addRow("no current examination") << QStringLiteral("ann") << 0 << QStringLiteral("101111");
    QTest::addRow("author who may back up") << QStringLiteral("vic") << 7 << QStringLiteral("000100");
}

void TTestMaintain::boxesByLevelAndExamination()
{
    QFETCH(QString, user);
    QFETCH(int, examNo);
    QFETCH(QString, enabled);
    QVERIFY(Start(TSqlDialectKind::skSQLite, user));
    const auto dialog = NewDialog(examNo);
    QString flags;
    for (const char* name :
         {"cbRemoveLocks", "cbRemoveResps", "cbRemoveDeletedExams", "cbBackup", "cbRestore", "cbReindex"}) {
        // Collecting the states in one string makes a failure show all six boxes at once, in the
        // order of the data rows.
        flags += Box(*dialog, name)->isEnabled() ? u'1' : u'0';
    }
    QCOMPARE(flags, enabled);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Database Maintenance"));
    QCOMPARE(Box(*dialog, "cbRemoveDeletedExams")->text(), QStringLiteral("Remove Deleted Exams"));
    QCOMPARE(Box(*dialog, "cbRemoveResps")->text(),
             QStringLiteral("Remove Deleted Candidate Responses from Exam %1").arg(examNo));
}

// Two kinds of rights meet here: ann is an administrator of the program, but the database log-in
// she works through does not own the database, and that alone switches off restore and reindex.
void TTestMaintain::boxesByPermission()
{
    if (!TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server");
    }
    // A log-in that reads every table but does not own the database backs up but neither restores nor reindexes.
    FRoles.push_back(std::make_unique<TestSupport::TPostgresRole>(QStringLiteral("vt_clerk")));
    QVERIFY(Start(TSqlDialectKind::skPostgreSQL, QStringLiteral("ann"), FRoles.back().get()));
    const auto dialog = NewDialog();
    QVERIFY(Box(*dialog, "cbBackup")->isEnabled());
    QVERIFY(!Box(*dialog, "cbRestore")->isEnabled());
    QVERIFY(!Box(*dialog, "cbReindex")->isEnabled());
    QVERIFY(Box(*dialog, "cbRemoveLocks")->isEnabled());
}

// The maximum is one more than the number of ticked actions, but at least 2: nothing ticked gives
// 2, as one action does, and three give 4.
void TTestMaintain::progressMaximum_data()
{
    QTest::addColumn<int>("ticked");
    QTest::addColumn<int>("maximum");
    QTest::addRow("none") << 0 << 2;
    QTest::addRow("one") << 1 << 2;
    QTest::addRow("two") << 2 << 3;
    QTest::addRow("three") << 3 << 4;
}

void TTestMaintain::progressMaximum()
{
    QFETCH(int, ticked);
    QFETCH(int, maximum);
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    const auto dialog = NewDialog();
    // These three actions ask nothing when nobody else is connected, so no answers or window
    // handlers are queued.
    const char* boxes[] = {"cbRemoveLocks", "cbRemoveResps", "cbRemoveDeletedExams"};
    for (int i = 0; i < ticked; ++i) {
        Box(*dialog, boxes[i])->setChecked(true);
    }
    QCOMPARE(dialog->CountSelectedActions(), ticked);
    ClickOK(*dialog);
    auto* progress = dialog->findChild<QProgressBar*>(QStringLiteral("pbProgress"));
    QCOMPARE(progress->maximum(), maximum);
    // The bar begins at 1 and moves by one for each action. With three ticked it ends full at 4 of
    // 4, and with none it stays at 1 of 2.
    QCOMPARE(progress->value(), 1 + ticked);
    // The window has closed by now, so isVisible would be false for everything in it; isVisibleTo
    // tells whether the bar itself was left shown.
    QVERIFY(progress->isVisibleTo(dialog.get()));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(dialog->Log().isEmpty());
}

// Gives one row for each dialect, the PostgreSQL one only where a test server is at hand. Several
// other tests take their rows from here too.
void TTestMaintain::actionsRemoveRowsAndAuditTheirLabels_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
    if (TestSupport::PostgresServer()) {
        QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
    }
}

void TTestMaintain::actionsRemoveRowsAndAuditTheirLabels()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(Start(kind));
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("INSERT INTO cands (examno, candref) VALUES (7, 1)"));
    // Examination 7 knows candidate 1 alone, so of its two responses the one for candidate 2 goes
    // and the other stays. The response in examination 8 has no candidate either, but it lies
    // outside the current examination and must survive.
    ExecSql(db,
            QStringLiteral("INSERT INTO candresps (examno, candref, scanned) VALUES (7, 1, 1), (7, 2, 1), (8, 2, 1)"));
    // Status 4 marks examination 5 for removal, while 6 with status 0 stays. Each has one osce
    // row, so the single row left shows that 5 took its own along.
    ExecSql(db, QStringLiteral("INSERT INTO exams (examno, status) VALUES (5, 4), (6, 0)"));
    ExecSql(db, QStringLiteral("INSERT INTO osce (examno, qnnumber) VALUES (5, 1), (6, 1)"));
    ExecSql(db,
            QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES ('osce', '7', 'vic', ?)"),
            {FDatabase->Dialect().DateTimeValue(FNow)});
    const auto dialog = NewDialog();
    for (const char* name : {"cbRemoveLocks", "cbRemoveResps", "cbRemoveDeletedExams"}) {
        Box(*dialog, name)->setChecked(true);
    }
    ClickOK(*dialog);

    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = 7")).toInt(), 1);
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = 8")).toInt(), 1);
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 5")).toInt(), 0);
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM osce")).toInt(), 1);
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno IN (6, 7)")).toInt(), 2);
    const QString prefix = QStringLiteral("Database Maintenance: ");
    QStringList expected;
    // The audit must hold exactly these lines in this order: each action opens and closes with its
    // own line, and what it removed is named between them.
    for (const char* text : {"Removing locks",
                             "Finished Removing locks",
                             "Removing Deleted Candidate Responses from Exam 7",
                             "Permanently deleted 1 responses from Exam 7",
                             "Finished Removing Deleted Candidate Responses from Exam 7",
                             "Removing deleted Exams",
                             "Permanently deleting Exam 5",
                             "Finished Removing deleted Exams"}) {
        expected.append(prefix + QLatin1String(text));
    }
    QCOMPARE(AuditTexts(), expected);
    QVERIFY(dialog->RefreshChild());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // A run without problems ends quietly, with no message box at all.
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestMaintain::aFailingActionStopsTheRun()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("INSERT INTO exams (examno, status) VALUES (5, 4)"));
    // Removing an examination reaches into this table too, so dropping it makes the first action
    // fail.
    ExecSql(db, QStringLiteral("DROP TABLE osceit"));
    const auto dialog = NewDialog();
    Box(*dialog, "cbRemoveDeletedExams")->setChecked(true);
    // Reindexing is ticked so that there is something left to stop: one line in the log and one in
    // the audit show that it never ran.
    Box(*dialog, "cbReindex")->setChecked(true);
    QString viewerTitle;
    QStringList viewerLines;
    WhenShown<TfrmViewFile>([&](TfrmViewFile& viewer) {
        viewerTitle = viewer.windowTitle();
        viewerLines = viewer.Strings();
        viewer.accept();
    });
    // The No answers the error box. The list of problems opens as a window of its own, and the
    // handler above reads it and closes it.
    TMessageBox::SetNextAnswers({QMessageBox::No});
    ClickOK(*dialog);

    QCOMPARE(dialog->Log().size(), 1);
    QVERIFY(dialog->Log().first().startsWith(QStringLiteral("Removing deleted Exams error: ")));
    QCOMPARE(viewerTitle, QStringLiteral("Database Maintenance Problems"));
    QCOMPARE(viewerLines, dialog->Log());
    QVERIFY(TMessageBox::LastText().startsWith(dialog->Log().first()));
    // The failed step is audited by its error line alone.
    QCOMPARE(AuditTexts(), dialog->Log());
    // The examination is still there, so a failed removal leaves the database as it was before the
    // action.
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 5")).toInt(), 1);
}

// Each action is cut with work done and work left: at lock 2500 of 5000, or at examination 111,
// the eleventh of those numbered 101 to 120.
void TTestMaintain::aStepCutHalfWayLeavesNoAuditLineThatItHappened_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addColumn<QString>("box");
    // The table whose deletion is cut, and the row at which it is: half way through the step's work.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("cutAt");
    QList<TSqlDialectKind> kinds {TSqlDialectKind::skSQLite};
    if (TestSupport::PostgresServer()) {
        kinds.append(TSqlDialectKind::skPostgreSQL);
    }
    for (const TSqlDialectKind kind : kinds) {
        const char* dialect = kind == TSqlDialectKind::skSQLite ? "SQLite" : "PostgreSQL";
        QTest::addRow("%s, 5000 locks", dialect) << kind << QStringLiteral("cbRemoveLocks") << QStringLiteral("locks")
                                                 << QStringLiteral("OLD.object = '2500'");
        QTest::addRow("%s, 20 deleted exams", dialect) << kind << QStringLiteral("cbRemoveDeletedExams")
                                                       << QStringLiteral("exams") << QStringLiteral("OLD.examno = 111");
    }
}

// Remove Locks over 5,000 locks, or the removal of 20 deleted examinations, cut half way: on PostgreSQL the server
// ends the program's session (as an administrator may), on SQLite the statement fails. Nothing of the step is
// stored, and neither is an audit line that says it happened; run again whole, the step and its lines are stored.
void TTestMaintain::aStepCutHalfWayLeavesNoAuditLineThatItHappened()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(QString, box);
    QFETCH(QString, table);
    QFETCH(QString, cutAt);
    QVERIFY(Start(kind));
    QSqlDatabase& db = FDatabase->Db();
    {
        // One transaction for all the rows; committed one by one, more than 5000 inserts would
        // take far longer.
        TSqlTransaction transaction(db);
        for (int i = 1; i <= 5000; ++i) {
            ExecSql(db,
                    QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES ('osce', ?, 'vic', ?)"),
                    {QString::number(i), FDatabase->Dialect().DateTimeValue(FNow)});
        }
        for (int examNo = 101; examNo <= 120; ++examNo) {
            ExecSql(db, QStringLiteral("INSERT INTO exams (examno, status) VALUES (?, 4)"), {examNo});
            ExecSql(db, QStringLiteral("INSERT INTO osce (examno, qnnumber) VALUES (?, 1)"), {examNo});
        }
        // A line from before the run shows that earlier audit entries survive the cut, and keeps
        // the comparison from being one of two empty lists.
        ExecSql(db, QStringLiteral("INSERT INTO audit (comment) VALUES ('Before')"));
        transaction.Commit();
    }
    const QStringList before = AuditTexts();
    const bool postgres = kind == TSqlDialectKind::skPostgreSQL;
    if (postgres) {
        // The session ends itself when it reaches the chosen row. The signal is acted on only when
        // the server next checks for it, so the sleep holds the deletion at this row until then.
        // RETURN OLD lets the other rows be deleted as usual.
        ExecSql(db,
                QStringLiteral("CREATE FUNCTION cut_part_way() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF %1 "
                               "THEN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; "
                               "RETURN OLD; END $$")
                    .arg(cutAt));
        ExecSql(db,
                QStringLiteral("CREATE TRIGGER cut BEFORE DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION cut_part_way()")
                    .arg(table));
    } else {
        // ABORT undoes the failing statement but leaves the transaction open with its earlier
        // statements. Whether those are undone as well depends on the program, and that is what
        // this branch tests.
        ExecSql(db,
                QStringLiteral("CREATE TRIGGER cut BEFORE DELETE ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'cut'); END")
                    .arg(table, cutAt));
    }
    const auto counts = [&db] {
        return QList<int> {SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(),
                           SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM exams WHERE status = 4")).toInt(),
                           SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM osce")).toInt()};
    };
    // Taken before the run: 5000 locks, 20 examinations marked for removal and their 20 osce rows.
    // Examination 7 has status 0 and is not counted.
    const QList<int> stored = counts();

    const auto cut = NewDialog();
    Box(*cut, box.toLatin1().constData())->setChecked(true);
    WhenShown<TfrmViewFile>([](TfrmViewFile& viewer) { viewer.accept(); });
    // The lost connection's box, or the error box's question whether to see the details.
    TMessageBox::SetNextAnswers({postgres ? QMessageBox::Close : QMessageBox::No});
    ClickOK(*cut);
    // Even when the connection is gone the window keeps its own record of the failure.
    QCOMPARE(cut->Log().size(), 1);
    // Counted over the test's own connection, which the cut does not end, so it shows what is
    // really stored.
    QCOMPARE(counts(), stored);
    if (postgres) {
        // The lost connection could store nothing more, not even the error line.
        QSqlDatabase main = Main();
        // Closing and opening this copy revives the session's own connection, without which the
        // audit could not be read.
        main.close();
        QVERIFY2(main.open(), qPrintable(main.lastError().text()));
        QCOMPARE(AuditTexts(), before);
    } else {
        QCOMPARE(AuditTexts(), before + cut->Log());
    }

    // PostgreSQL names triggers per table and needs the table here; in SQLite the trigger's name
    // is enough.
    ExecSql(db, postgres ? QStringLiteral("DROP TRIGGER cut ON %1").arg(table) : QStringLiteral("DROP TRIGGER cut"));
    // Read again, because on SQLite the failed run has added its error line since the first
    // reading.
    const QStringList beforeWhole = AuditTexts();
    const auto whole = NewDialog();
    Box(*whole, box.toLatin1().constData())->setChecked(true);
    ClickOK(*whole);
    QVERIFY(whole->Log().isEmpty());
    const QString prefix = QStringLiteral("Database Maintenance: ");
    QStringList lines;
    if (table == u"locks") {
        // Only the locks have gone: 5000, 20, 20 has become 0, 20, 20.
        QCOMPARE(counts(), (QList<int> {0, stored[1], stored[2]}));
        lines << prefix + QStringLiteral("Removing locks") << prefix + QStringLiteral("Finished Removing locks");
    } else {
        // The examinations have taken their osce rows with them and the locks are untouched: 5000,
        // 20, 20 has become 5000, 0, 0.
        QCOMPARE(counts(), (QList<int> {stored[0], 0, 0}));
        lines << prefix + QStringLiteral("Removing deleted Exams");
        for (int examNo = 101; examNo <= 120; ++examNo) {
            lines << prefix + QStringLiteral("Permanently deleting Exam %1").arg(examNo);
        }
        lines << prefix + QStringLiteral("Finished Removing deleted Exams");
    }
    QCOMPARE(AuditTexts(), beforeWhole + lines);
}

void TTestMaintain::backupNameAndCancel_data()
{
    actionsRemoveRowsAndAuditTheirLabels_data();
}

void TTestMaintain::backupNameAndCancel()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(Start(kind));
    const auto dialog = NewDialog();
    Box(*dialog, "cbBackup")->setChecked(true);
    QString proposed;
    WhenShown<QDialog>(
        [&proposed](QDialog& input) {
            QCOMPARE(input.windowTitle(), QStringLiteral("Please choose a backup name"));
            proposed = input.findChild<QLineEdit*>(QStringLiteral("edtValue"))->text();
            // The name is noted before the window is rejected, so one run tests both the proposal
            // and the cancelling.
            input.reject();
        },
        QStringLiteral("InputQueryStretch"));
    ClickOK(*dialog);
    // The test database's file is test.db; a server's database goes by its name.
    QCOMPARE(proposed,
             (kind == TSqlDialectKind::skSQLite ? QStringLiteral("test") : FDatabase->Db().databaseName())
                 + QStringLiteral("_2024-03-05_1407.bak"));
    // A backup that was not made is not audited as made.
    QCOMPARE(AuditTexts(), QStringList {QStringLiteral("Database Maintenance: Backup cancelled")});
    // A folder that does not exist lists no files either, so this holds whether or not the run has
    // made it.
    QVERIFY(QDir(FBackupFolder).entryList(QDir::Files).isEmpty());
    // Giving up at the name still closes the maintenance window. A backup cancelled while it is
    // being copied leaves the window open instead.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    const auto again = NewDialog();
    // The colon and the question mark cannot stand in every system's file names and are left out,
    // while the spaces stay: "week 10: finals?.bak" is stored as "week 10 finals.bak".
    Backup(*again, QStringLiteral("week 10: finals?.bak"));
    const QString file = QDir(FBackupFolder).filePath(QStringLiteral("week 10 finals.bak"));
    QVERIFY(QFile::exists(file));
    QCOMPARE(TMessageBox::LastText(), TfrmMaintainDatabase::BackedUpText(file));
}

void TTestMaintain::restoreBringsTheDatabaseBack_data()
{
    actionsRemoveRowsAndAuditTheirLabels_data();
}

void TTestMaintain::restoreBringsTheDatabaseBack()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(Start(kind));
    Backup(*NewDialog(), QStringLiteral("before.bak"));
    QSqlDatabase& db = FDatabase->Db();
    // Made after the backup, so a finished restore has to turn the name back to 'Finals'.
    ExecSql(db, QStringLiteral("UPDATE exams SET examname = 'Changed' WHERE examno = 7"));

    const auto dialog = NewDialog();
    Restore(*dialog, QStringLiteral("before.bak"), true);
    QVERIFY(dialog->DatabaseRestored());
    QVERIFY(dialog->Reconnected());
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Database restored from file\nbefore.bak"));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // A restore that goes ahead closes the open forms once and asks for one new log-on, since the
    // session has to let go of the database that is being replaced.
    QCOMPARE(FWindow.Closed, 1);
    QCOMPARE(FSession.LogOns, 1);
    QVERIFY(FMain->Connected());
    QSqlDatabase main = Main();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Finals"));
    // A connection opened only now shows that the database itself was replaced, not merely what
    // the session sees of it.
    QSqlDatabase other = FDatabase->OpenConnection();
    QCOMPARE(SqlScalar(other, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Finals"));
    // The restored database holds the audit as it was at the backup, so this line must have been
    // written after the restore, to the new contents.
    QVERIFY(AuditTexts().contains(QStringLiteral("Database Maintenance: Finished Restoring")));
}

void TTestMaintain::anotherDatabasesBackupWithTheFilterOff()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    TestSupport::TTestDatabase other(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(other.Db(), ufSilent));
    ExecSql(other.Db(), QStringLiteral("INSERT INTO exams (examno, status, examname) VALUES (12, 0, 'Elsewhere')"));
    QSqlDatabase otherDb = other.Db();
    // Made directly and not through the window, which works on the session's own database.
    TDatabaseBackups(FBackupFolder).Backup(otherDb, QStringLiteral("other.bak"));
    // Both databases are called "test": the other one's information file names another database.
    TMemIniFile info(QDir(FBackupFolder).filePath(QStringLiteral("other.bak.ini")));
    info.WriteString(QStringLiteral("Backup"), QStringLiteral("Database"), QStringLiteral("archive"));
    info.UpdateFile();

    const auto dialog = NewDialog();
    // With the filter on, the list would leave out a backup whose information file names another
    // database.
    Restore(*dialog, QStringLiteral("other.bak"), false);
    // Only the restore is checked, not a new log-on: ann and vic were added to the test's first
    // database and not to this one.
    QVERIFY(dialog->DatabaseRestored());
    QSqlDatabase main = Main();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 12")).toString(),
             QStringLiteral("Elsewhere"));
    // Examination 7 exists only in the database that was replaced. The query finds no row, so the
    // value is invalid: a restore replaces the contents and does not merge them.
    QVERIFY(!SqlScalar(main, QStringLiteral("SELECT 1 FROM exams WHERE examno = 7")).isValid());
}

void TTestMaintain::aDamagedBackupDisconnectsNobody()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    // No backup was made in this test, so the folder may not exist yet.
    QDir().mkpath(FBackupFolder);
    QFile damaged(QDir(FBackupFolder).filePath(QStringLiteral("damaged.bak")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The text at the start is how an SQLite file begins, but the 5000 bytes after it make no
    // readable database.
    damaged.write(QByteArray("SQLite format 3") + QByteArray(5000, '\x7f'));
    damaged.close();

    const auto dialog = NewDialog();
    // The filter is off because no information file lies beside this one to say which database it
    // comes from.
    Restore(*dialog, QStringLiteral("damaged.bak"), false);
    QVERIFY(TMessageBox::LastText().startsWith(
        QStringLiteral("The database could not be restored from a file located on the server: ")));
    QVERIFY(!dialog->DatabaseRestored());
    QVERIFY(!dialog->Reconnected());
    // With both counters at 0, the backup must have been found wanting before any form was closed
    // or the session was let go.
    QCOMPARE(FWindow.Closed, 0);
    QCOMPARE(FSession.LogOns, 0);
    QVERIFY(FMain->Connected());
    QVERIFY(dialog->isVisible()); // stays open for another try
    QSqlDatabase main = Main();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Finals"));
    // The audit log says that the restore failed, not that it was done.
    const QStringList audit = AuditTexts();
    QCOMPARE(audit.size(), 1);
    QVERIFY2(audit.first().startsWith(QStringLiteral("Restoring error: ")), qPrintable(audit.first()));
}

void TTestMaintain::aBackupWithoutChecksumIsRestoredOnlyOnYes()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    // Made through the window, so that apart from the checksum removed next it is an ordinary
    // backup.
    Backup(*NewDialog(), QStringLiteral("old.bak"));
    // As a backup made before checksums were recorded.
    QVERIFY(QFile::remove(QDir(FBackupFolder).filePath(QStringLiteral("old.bak.sha256"))));
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("UPDATE exams SET examname = 'Changed' WHERE examno = 7"));

    const auto declined = NewDialog();
    // One No is enough: the question about the checksum comes before the one about replacing the
    // database, as it is still the last text shown.
    Restore(*declined, QStringLiteral("old.bak"), true, {QMessageBox::No});
    QCOMPARE(TMessageBox::LastText(), TfrmMaintainDatabase::NoChecksumQuestion(QStringLiteral("old.bak")));
    QVERIFY(!declined->DatabaseRestored());
    QVERIFY(!declined->Reconnected());
    QCOMPARE(FWindow.Closed, 0);
    QSqlDatabase main = Main();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Changed"));

    const auto accepted = NewDialog();
    // Three answers in the order asked: restore without a checksum, replace the whole database,
    // and the message with the result.
    Restore(*accepted, QStringLiteral("old.bak"), true, {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok});
    QVERIFY(accepted->DatabaseRestored());
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Database restored from file\nold.bak"));
    main = Main();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Finals"));
}

void TTestMaintain::backupAndRestoreFollowTheCopyAndACancelledBackupLeavesNothing_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    // Cancel once the bar has moved, or as soon as the window shows (a dump of the test database may end before
    // its first progress line).
    QTest::addColumn<bool>("midway");
    QTest::addRow("SQLite, midway") << TSqlDialectKind::skSQLite << true;
    QTest::addRow("SQLite, at once") << TSqlDialectKind::skSQLite << false;
    if (TestSupport::PostgresServer()) {
        QTest::addRow("PostgreSQL, at once") << TSqlDialectKind::skPostgreSQL << false;
    }
}

void TTestMaintain::backupAndRestoreFollowTheCopyAndACancelledBackupLeavesNothing()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, midway);
    QVERIFY(Start(kind));
    // Some 2 MB of audit log: a copy of many steps.
    QSqlDatabase& db = FDatabase->Db();
    {
        TSqlTransaction transaction(db);
        // The length marks these rows: the last check counts the comments of exactly 10000
        // characters, which leaves out the program's own short lines.
        for (int i = 0; i < 200; ++i) {
            ExecSql(db,
                    QStringLiteral("INSERT INTO audit (comment) VALUES (?)"),
                    {QString(10000, QChar(char16_t(u'a' + i % 26)))});
        }
        transaction.Commit();
    }
    // The bar's positions while the window was shown, and whether it offered Cancel.
    QList<int> values;
    bool cancelOffered = false;
    // Sets up the handler for the next progress window, so it has to be called again before each
    // run. With cancel set, midway decides between a click at once and a click at the first
    // movement of the bar.
    const auto watch = [&values, &cancelOffered](bool cancel, bool midway) {
        WhenShown<TfrmPleaseWait>([&values, &cancelOffered, cancel, midway](TfrmPleaseWait& wait) {
            cancelOffered = wait.fraButtons->btnCancel->isVisible();
            if (cancel && !midway) {
                wait.fraButtons->btnCancel->click();
            }
            // The window is the receiver of the connection, so the connection ends with it. The
            // list and the flag belong to the test function and outlive the window.
            QObject::connect(wait.ggeProgress, &QProgressBar::valueChanged, &wait, [&, cancel](int value) {
                // Changes made before the window has a maximum, or while it is hidden, do not tell
                // how far the copy is and are not recorded.
                if (wait.MaxValue() == 0 || !wait.isVisible()) {
                    return;
                }
                values << value;
                // Cancel is clicked once only; a bar that went on moving would add to the list and
                // fail the check on its size.
                if (cancel && !wait.Cancelled()) {
                    wait.fraButtons->btnCancel->click();
                }
            });
        });
    };

    const auto cancelled = NewDialog();
    watch(true, midway);
    Backup(*cancelled, QStringLiteral("cancelled.bak"));
    QVERIFY(cancelOffered);
    if (midway) {
        // One value means that the bar did not move again after Cancel, and a value strictly
        // between 0 and 100 that the copy was really under way.
        QCOMPARE(values.size(), 1);
        QVERIFY(values.first() > 0 && values.first() < 100);
    }
    // No backup, no checksum, no information file, no partial copy.
    QCOMPARE(QDir(FBackupFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QVERIFY(AuditTexts().contains(QStringLiteral("Database Maintenance: Backup cancelled")));
    QVERIFY(!AuditTexts().contains(QStringLiteral("Database Maintenance: Finished Backing up")));
    // Unlike giving up at the name, this leaves the window open for another try.
    QVERIFY(cancelled->isVisible());

    values.clear();
    watch(false, false);
    Backup(*NewDialog(), QStringLiteral("whole.bak"));
    const QString file = QDir(FBackupFolder).filePath(QStringLiteral("whole.bak"));
    QCOMPARE(TMessageBox::LastText(), TfrmMaintainDatabase::BackedUpText(file));
    QVERIFY(!values.isEmpty());
    // The bar may repeat a position but not step back, and it has to end full.
    QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
    QCOMPARE(values.last(), 100);

    // Emptied so that the 200 long comments counted at the end can only have come out of the
    // backup.
    ExecSql(db, QStringLiteral("DELETE FROM audit"));
    values.clear();
    watch(false, false);
    const auto restoring = NewDialog();
    Restore(*restoring, QStringLiteral("whole.bak"), true);
    QVERIFY(restoring->DatabaseRestored());
    // The flag was left true by the backup before, so false means that the handler ran again and
    // found no Cancel: a restore cannot be broken off half way.
    QVERIFY(!cancelOffered);
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.last(), 100);
    QSqlDatabase main = Main();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT COUNT(*) FROM audit WHERE LENGTH(comment) = 10000")).toInt(), 200);
}

void TTestMaintain::aRestoreAsksFirstAndNoChangesNothing_data()
{
    actionsRemoveRowsAndAuditTheirLabels_data();
}

// Everything since the backup is lost for every user: the question names the backup and its time, No is the
// default, and No changes nothing.
void TTestMaintain::aRestoreAsksFirstAndNoChangesNothing()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(Start(kind));
    Backup(*NewDialog(), QStringLiteral("before.bak"));
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("UPDATE exams SET examname = 'Changed' WHERE examno = 7"));

    // Read after the backup, so the comparison below isolates what the declined restore itself
    // writes: one line saying it was cancelled.
    const QStringList audited = AuditTexts();
    const auto declined = NewDialog();
    Restore(*declined, QStringLiteral("before.bak"), true, {QMessageBox::No});
    // A restore that did not run is not audited as made.
    QCOMPARE(AuditTexts(), audited + QStringList {QStringLiteral("Database Maintenance: Restore cancelled")});
    // The time in the question is that of the backup, which the window's fixed clock set to FNow.
    QCOMPARE(TMessageBox::LastText(), TfrmMaintainDatabase::RestoreQuestion(QStringLiteral("before.bak"), FNow));
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral("The whole database will be replaced by this backup")));
    QCOMPARE(TMessageBox::LastDefaultButton(), QMessageBox::No);
    QVERIFY(!declined->DatabaseRestored());
    QVERIFY(!declined->Reconnected());
    QCOMPARE(FWindow.Closed, 0);
    QCOMPARE(FSession.LogOns, 0);
    QVERIFY(FMain->Connected());
    QSqlDatabase main = Main();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Changed"));
}

void TTestMaintain::onANewMachineABackupGoesToTheUsersOwnFolder_data()
{
    actionsRemoveRowsAndAuditTheirLabels_data();
}

// The common data folder of a new machine does not exist, and an ordinary user cannot make it: the backup goes to
// the user's own folder, the result says where, and the restore list offers it with those of the common folder.
void TTestMaintain::onANewMachineABackupGoesToTheUsersOwnFolder()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(Start(kind));
    const QString common = FBackupFolder;
    const QString own = QDir(FHome->Path()).filePath(QStringLiteral("own/Backups"));
    // Goes to the common folder while that can still be made, so that later both folders hold a
    // backup to list.
    Backup(*NewDialog(), QStringLiteral("shared.bak"));
    // A plain file where the folder's parent should be: no user can make it, the superuser neither.
    FBackupFolder = QDir(FHome->Path()).filePath(QStringLiteral("plain/Backups"));
    {
        QFile plain(QDir(FHome->Path()).filePath(QStringLiteral("plain")));
        // Opening the file for writing is enough to create it; it stays empty.
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const auto dialog = NewDialog();
    // Set on the open window, before the run that needs it as its second choice.
    dialog->SetPrivateBackupFolder(own);
    Backup(*dialog, QStringLiteral("mine.bak"));
    const QString file = QDir(own).filePath(QStringLiteral("mine.bak"));
    QVERIFY(QFile::exists(file));
    // The message has two parts: where the backup is, then which folder could not be used and why.
    // The reason names "plain", the part of the path that stood in the way.
    QCOMPARE(TMessageBox::LastText(),
             TfrmMaintainDatabase::BackedUpText(file) + QStringLiteral("\n\n")
                 + TfrmMaintainDatabase::PrivateBackupText(FBackupFolder,
                                                           QDir(FHome->Path()).filePath(QStringLiteral("plain"))
                                                               + QStringLiteral(": Not a directory")));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("UPDATE exams SET examname = 'Changed' WHERE examno = 7"));
    // The common folder is put back for the window that restores, so its list has both folders to
    // draw on.
    FBackupFolder = common;
    const auto restoring = NewDialog();
    restoring->SetPrivateBackupFolder(own);
    QStringList listed;
    // Restore picks a row by its bare file name; here the tooltips are read as well, because they
    // give the folder and so show which place each backup comes from.
    WhenShown<TfrmSelectBackup>([&listed](TfrmSelectBackup& picker) {
        auto* grid = picker.findChild<QTableView*>(QStringLiteral("dbgBackups"));
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            listed << grid->model()->index(row, 0).data(Qt::ToolTipRole).toString();
            if (QFileInfo(listed.last()).fileName() == QStringLiteral("mine.bak")) {
                grid->setCurrentIndex(grid->model()->index(row, 0));
            }
        }
        QTest::mouseClick(picker.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
    });
    Box(*restoring, "cbRestore")->setChecked(true);
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
    ClickOK(*restoring);
    // Backups of the common folder come first, then those of the user's own.
    QCOMPARE(listed, (QStringList {QDir(common).filePath(QStringLiteral("shared.bak")), file}));
    QVERIFY(restoring->DatabaseRestored());
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Database restored from file\nmine.bak"));
    QSqlDatabase main = Main();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Finals"));
}

void TTestMaintain::theRestoreListShowsEachBackupsNameAndDateWhole_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("elided");
    QTest::addRow("short name") << QStringLiteral("finals_2024-03-05_1407.bak") << false;
    // Wider than the screen leaves room for beside the date.
    QTest::addRow("long name") << QStringLiteral("spring_osce_final_examination_main_site_and_satellite_"
                                                 "centres_morning_and_afternoon_sessions_all_circuits_"
                                                 "before_the_borderline_review_2024-03-05_1407.bak")
                               << true;
}

// The list names each backup by its file and the time it was made, the date whole and both in view in the window's
// width without a sideways scroll: a name too long for the screen is elided in its middle. The file with its
// folder, however long, is the row's tooltip.
void TTestMaintain::theRestoreListShowsEachBackupsNameAndDateWhole()
{
    QFETCH(QString, fileName);
    QFETCH(bool, elided);
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    // The deep folder makes the full path long even for the short name, so a list that showed
    // paths would not fit.
    FBackupFolder = QDir(FHome->Path())
                        .filePath(QStringLiteral("a folder with a rather long name/for the backups of every "
                                                 "examination/kept on this machine"));
    Backup(*NewDialog(), fileName);
    const QString file = QDir(FBackupFolder).filePath(fileName);
    QVERIFY(QFile::exists(file));

    const auto dialog = NewDialog();
    Box(*dialog, "cbRestore")->setChecked(true);
    // The checks sit in the handler and would pass unnoticed if the picker never opened; this flag
    // shows that they ran.
    bool seen = false;
    WhenShown<TfrmSelectBackup>([&](TfrmSelectBackup& picker) {
        seen = true;
        // A failed check returns from the handler early. The guard still closes the picker then,
        // so ClickOK is not left waiting on it.
        const auto close = qScopeGuard([&picker] { picker.reject(); });
        auto* grid = picker.findChild<QTableView*>(QStringLiteral("dbgBackups"));
        QCOMPARE(grid->model()->rowCount(), 1);
        const QAbstractItemModel& model = *grid->model();
        const QModelIndex name = model.index(0, ColumnOf(model, QStringLiteral("File Name")));
        const QModelIndex started = model.index(0, ColumnOf(model, QStringLiteral("Backup Started")));
        QCOMPARE(name.data().toString(), fileName);
        QCOMPARE(started.data().toString(), DateTimeText(FNow));
        for (int c = 0; c < model.columnCount(); ++c) {
            // The tooltip has to be the same in each column, so the full path shows wherever in
            // the row the pointer rests.
            QCOMPARE(model.index(0, c).data(Qt::ToolTipRole).toString(), QDir::toNativeSeparators(file));
        }
        // As the window is laid out on its screen.
        QVERIFY(picker.frameGeometry().width() <= picker.screen()->availableGeometry().width());
        QTRY_COMPARE(grid->horizontalScrollBar()->value(), 0);
        for (const QModelIndex& index : {name, started}) {
            // Once the window's layout has taken its new width.
            QTRY_VERIFY2(grid->viewport()->rect().contains(grid->visualRect(index)),
                         qPrintable(QStringLiteral("%1: %2 in %3")
                                        .arg(index.data().toString())
                                        .arg(grid->visualRect(index).right())
                                        .arg(grid->viewport()->width())));
        }
        // A text counts as whole if its cell is wider than the text drawn in the grid's font.
        // Equal widths do not count, as a cell also needs room for its margins.
        const auto whole = [grid](const QModelIndex& index) {
            return grid->visualRect(index).width() > grid->fontMetrics().horizontalAdvance(index.data().toString());
        };
        QVERIFY(whole(started));
        // The date has to be whole in both rows of data, while the name may be cut only where the
        // row says so.
        QCOMPARE(!whole(name), elided);
        QCOMPARE(grid->textElideMode(), Qt::ElideMiddle);
        grid->setCurrentIndex(name);
        // Cutting the name is a matter of display only: the picker still hands on the full name
        // and the full path.
        QCOMPARE(picker.BackupName(), fileName);
        QCOMPARE(picker.BackupFile(), file);
    });
    ClickOK(*dialog);
    QVERIFY(seen);
    // The guard rejected the picker, so the run must end without a restore.
    QVERIFY(!dialog->DatabaseRestored());
}

// Once the restore has ended, its step shows done, the bar full, before the result is told and the user logs on
// again.
void TTestMaintain::aFinishedRestoreShowsItsStepDone()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    Backup(*NewDialog(), QStringLiteral("before.bak"));
    const auto dialog = NewDialog();
    auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("pbProgress"));
    // A value the bar cannot have, so a hook that never ran is not mistaken for a reading.
    int atLogOn = -1;
    FSession.OnLogOn = [&] { atLogOn = bar->value(); };
    Restore(*dialog, QStringLiteral("before.bak"), true);
    QVERIFY(dialog->DatabaseRestored());
    QCOMPARE(FSession.LogOns, 1);
    // One ticked action gives a maximum of 2, and the bar must already stand there when the log-on
    // is asked for.
    QCOMPARE(bar->maximum(), 2);
    QCOMPARE(atLogOn, bar->maximum());
}

// The window opened with nobody else connected; Clerk connected and took a lock afterwards. Remove Locks asks at OK,
// naming Clerk, and No removes nothing and writes nothing; Yes removes every lock. A restore asks likewise about
// Vic, who came after its window opened, and No leaves the database and everyone's session as they were.
void TTestMaintain::someoneWhoCameAfterTheWindowOpenedIsAskedAboutAtTheStep()
{
    if (!TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server");
    }
    QVERIFY(Start(TSqlDialectKind::skPostgreSQL));
    Backup(*NewDialog(), QStringLiteral("before.bak"));
    const int auditBefore = int(AuditTexts().size());
    QSqlDatabase main = Main();
    ExecSql(main, QStringLiteral("UPDATE exams SET examname = 'Changed' WHERE examno = 7"));
    // Counts through the session's connection each time it is called, so the same question can be
    // asked before and after each answer.
    const auto locks = [&main] { return SqlScalar(main, QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(); };
    // Records who the window lists and then clicks the button. Each call serves one question, and
    // the list of lists also tells how many questions were asked.
    const auto answer = [](bool yes, QList<QStringList>& asked) {
        WhenShown<TfrmLoggedInUsers>([yes, &asked](TfrmLoggedInUsers& question) {
            asked << question.Users();
            question.findChild<QPushButton*>(yes ? QStringLiteral("btnYes") : QStringLiteral("btnNo"))->click();
        });
    };

    // The order matters: the window opens first and Clerk connects afterwards, so a list of users
    // read at opening would miss him.
    const auto dialog = NewDialog();
    QSqlDatabase clerk = FDatabase->OpenConnection();
    // The name given to the connection is how the program recognises another run of itself; user
    // and machine come back in the question as "Clerk on vm".
    FDatabase->Dialect().SetApplicationName(
        clerk, ProgramSessionName({QStringLiteral("0badcafe"), QStringLiteral("Clerk"), QStringLiteral("vm")}));
    ExecSql(clerk,
            QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES ('cands', '7_1', 'Clerk', ?)"),
            {FDatabase->Dialect().DateTimeValue(FNow)});
    Box(*dialog, "cbRemoveLocks")->setChecked(true);
    QList<QStringList> asked;
    answer(false, asked);
    ClickOK(*dialog);
    QCOMPARE(asked, QList<QStringList> {{QStringLiteral("Clerk on vm")}});
    QCOMPARE(locks(), 1);
    QVERIFY(dialog->isVisible());
    // Saying No leaves not even a line that the step was begun.
    QCOMPARE(AuditTexts().size(), auditBefore);

    // The earlier No is not remembered: a second click on OK asks again, which makes two questions
    // in all.
    answer(true, asked);
    ClickOK(*dialog);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(locks(), 0);
    QVERIFY(AuditTexts().contains(QStringLiteral("Database Maintenance: Finished Removing locks")));

    // Again opened before the newcomer connects, this time for the restore.
    const auto restoring = NewDialog();
    QSqlDatabase vic = FDatabase->OpenConnection();
    FDatabase->Dialect().SetApplicationName(
        vic, ProgramSessionName({QStringLiteral("0badcaff"), QStringLiteral("Vic"), QStringLiteral("pc-3")}));
    asked.clear();
    answer(false, asked);
    // The Yes agrees to replace the database; the No comes from the window that lists the users.
    Restore(*restoring, QStringLiteral("before.bak"), true, {QMessageBox::Yes});
    // Clerk's connection is still open, so both are named and not only the latest to come.
    const QStringList both {QStringLiteral("Clerk on vm"), QStringLiteral("Vic on pc-3")};
    QCOMPARE(asked, QList<QStringList> {both});
    QVERIFY(!restoring->DatabaseRestored());
    QVERIFY(!restoring->Reconnected());
    QCOMPARE(FWindow.Closed, 0);
    QCOMPARE(FSession.LogOns, 0);
    // Read over Vic's own connection, which shows that his session was not ended and that the
    // database was not replaced.
    QCOMPARE(SqlScalar(vic, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Changed"));
}

void TTestMaintain::aRestoreThisLogInCannotCarryOutLeavesEveryoneWhereTheyWere_data()
{
    // Whether the program's log-in may read where other log-ins' sessions come from.
    QTest::addColumn<bool>("readsStatistics");
    QTest::addColumn<QString>("where");
    QTest::addRow("hidden") << false << QStringLiteral("a computer this log-in may not see");
    QTest::addRow("seen") << true << QStringLiteral("this computer (local socket)");
}

// The program logs on as the database's owner, no superuser; a superuser's psql session is connected through the
// server's socket. The restore is refused before the program lets go of anything: the administrator stays logged
// on in the window they were in, the database and the other session stay as they were, the message names the
// session as the list of other users does, and the audit log says that the restore failed.
void TTestMaintain::aRestoreThisLogInCannotCarryOutLeavesEveryoneWhereTheyWere()
{
    QFETCH(bool, readsStatistics);
    QFETCH(QString, where);
    if (!TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server");
    }
    FRoles.push_back(std::make_unique<TestSupport::TPostgresRole>(QStringLiteral("vt_owner")));
    const TestSupport::TPostgresRole& owner = *FRoles.back();
    QVERIFY(Start(TSqlDialectKind::skPostgreSQL, QStringLiteral("ann"), &owner));
    // Ownership is what allows the log-in to restore at all; without it the box would be switched
    // off and the refusal never reached.
    owner.TakeOwnership(FDatabase->Params());
    QSqlDatabase& test = FDatabase->Db();
    if (readsStatistics) {
        // This built-in role lets its members see the details of other log-ins' sessions, which
        // decides whether the message can say where the session comes from.
        ExecSql(test, QStringLiteral("GRANT pg_read_all_stats TO %1").arg(owner.Name()));
    }
    Backup(*NewDialog(), QStringLiteral("before.bak"));
    QSqlDatabase main = Main();
    ExecSql(main, QStringLiteral("UPDATE exams SET examname = 'Changed' WHERE examno = 7"));
    const QStringList auditBefore = AuditTexts();
    // The server gives each connection its own process, so finding the same number at the end
    // proves that the session was never dropped and made again.
    const int process = SqlScalar(main, QStringLiteral("SELECT pg_backend_pid()")).toInt();
    // The superuser's session, and none of the test's own beside it.
    QSqlDatabase psql = FDatabase->OpenConnection();
    FDatabase->Dialect().SetApplicationName(psql, QStringLiteral("psql"));
    const QString superuser = FDatabase->Params().UserId;
    // The test's own connection belongs to the superuser as well and would count as a second
    // session in the way.
    test.close();
    // The server ends a session a moment after the client has closed it, so the count is polled
    // until only the psql session is left.
    QTRY_COMPARE(SqlScalar(psql,
                           QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND usename = ?"),
                           {superuser})
                     .toInt(),
                 1);

    const auto dialog = NewDialog();
    // A single Ok, for the message with the refusal: it comes before the question whether to
    // replace the database.
    Restore(*dialog, QStringLiteral("before.bak"), true, {QMessageBox::Ok});
    const QString refusal = TfrmMaintainDatabase::SessionsInTheWayText({superuser + QStringLiteral(" on ") + where});
    QVERIFY(refusal.startsWith(QStringLiteral("The database cannot be restored while ")));
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("The database could not be restored from a file located on the server: ") + refusal);
    QVERIFY(!dialog->DatabaseRestored());
    QVERIFY(!dialog->Reconnected());
    QVERIFY(dialog->isVisible());
    QCOMPARE(FWindow.Closed, 0);
    QCOMPARE(FSession.LogOns, 0);
    QVERIFY(FMain->Connected());
    QCOMPARE(FGlobals->User().fUserName, QStringLiteral("ann"));
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT pg_backend_pid()")).toInt(), process);
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Changed"));
    // The other session can still run a query, so it was not ended, and it sees the change that a
    // restore would have undone.
    QCOMPARE(SqlScalar(psql, QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
             QStringLiteral("Changed"));
    QCOMPARE(AuditTexts(), auditBefore + QStringList {QStringLiteral("Restoring error: ") + refusal});
    // Opens the test's connection again, so the database object is left with it open, as Start had
    // it.
    QVERIFY(test.open());
}

// A step that meets an error of the server: the problems list and the audit give the server's words, without the
// driver's own after them.
void TTestMaintain::theProblemsListGivesTheServersWordsAlone()
{
    if (!TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server");
    }
    QVERIFY(Start(TSqlDialectKind::skPostgreSQL));
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("INSERT INTO exams (examno, status) VALUES (5, 4)"));
    // Raises an error with words of its own, so the test knows exactly which text the server
    // sends.
    ExecSql(db,
            QStringLiteral("CREATE FUNCTION refuse_removal() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "RAISE EXCEPTION 'exam 5 is kept'; END $$"));
    ExecSql(db,
            QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON exams FOR EACH ROW EXECUTE FUNCTION "
                           "refuse_removal()"));
    const auto dialog = NewDialog();
    Box(*dialog, "cbRemoveDeletedExams")->setChecked(true);
    QStringList viewerLines;
    WhenShown<TfrmViewFile>([&](TfrmViewFile& viewer) {
        viewerLines = viewer.Strings();
        viewer.accept();
    });
    TMessageBox::SetNextAnswers({QMessageBox::No});
    ClickOK(*dialog);
    QCOMPARE(dialog->Log().size(), 1);
    const QString problem = dialog->Log().constFirst();
    // QPSQL is the name of Qt's PostgreSQL driver, which Qt puts into its error texts; finding it
    // would mean that the driver's words had come along.
    QVERIFY2(problem.startsWith(QStringLiteral("Removing deleted Exams error: ")) && problem.contains(u"exam 5 is kept")
                 && !problem.contains(u"QPSQL"),
             qPrintable(problem));
    // The problems window shows the same single text as the log, with no further lines added.
    QCOMPARE(viewerLines.join(u'\n'), problem);
    QCOMPARE(AuditTexts(), dialog->Log());
}

void TTestMaintain::itOpensAgainAsTallAsItFirstOpened_data()
{
    QTest::addColumn<QString>("box");
    // A run that closes the window, and one that keeps it open (the backup cancelled part way) until Cancel.
    QTest::addRow("reindexed") << QStringLiteral("cbReindex");
    QTest::addRow("backup cancelled") << QStringLiteral("cbBackup");
}

// The progress panel shows while the actions run, and the window grows to take it: the placement remembered as the
// window closes is its own, without the panel, and it opens again as tall as it first did.
void TTestMaintain::itOpensAgainAsTallAsItFirstOpened()
{
    QFETCH(QString, box);
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    // Kept to the end of the test and so past both windows, since the second is to open by what
    // the first one left.
    const TSessionFormPlacements placements;
    const auto first = NewDialog();
    QVERIFY(QTest::qWaitForWindowExposed(first.get()));
    // Measured once the window is exposed and before any action runs, while the progress panel is
    // not yet shown.
    const int height = first->height();
    Box(*first, box.toLatin1().constData())->setChecked(true);
    if (box == u"cbBackup") {
        // Cancels as soon as the progress window shows. It is queued before Backup, which sets up
        // the name prompt and clicks OK itself.
        WhenShown<TfrmPleaseWait>([](TfrmPleaseWait& wait) { wait.fraButtons->btnCancel->click(); });
        Backup(*first, QStringLiteral("cancelled.bak"));
        QVERIFY(first->isVisible());
        // The extra height shows that the panel is really there, so the comparison at the end
        // tests that it was left out of the placement.
        QVERIFY(first->height() > height);
        first->reject();
    } else {
        ClickOK(*first);
    }
    QVERIFY(!first->isVisible());
    const auto again = NewDialog();
    QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    QCOMPARE(again->height(), height);
    // The title at the same height as before shows that the space was not merely shared out
    // differently inside a window of the right size.
    QCOMPARE(again->findChild<QWidget*>(QStringLiteral("lbTitle"))->y(),
             first->findChild<QWidget*>(QStringLiteral("lbTitle"))->y());
}

// As the test class with its Q_OBJECT is declared in this source file, the moc output has to be
// included after it.
VT_QTEST_MAIN(TTestMaintain)
#include "TestMaintain.moc"
