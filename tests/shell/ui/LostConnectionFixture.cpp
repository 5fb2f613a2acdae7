/*
 * Runs the main window with its views over a PostgreSQL database holding examination 7, so that a
 * test can end the program's session while the window is open. OpenMainWindow must succeed first,
 * because the other steps use the window, session and database it makes. ShowView triggers a
 * view's command and compares the rows listed by the program with those stored. The stored rows
 * are counted on the fixture's own connection, which EndProgramSession spares, so they can still
 * be read after the loss.
 */
#include "tests/shell/ui/LostConnectionFixture.h"

#include <QScopeGuard>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/UpgradeDatabase.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "data/ui/frmUserChild.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmExamChild.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStationChild.h"
#include "tests/shell/ui/StationViewFixture.h"
#include "tests/support/ReadCut.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

TLostConnectionFixture::TLostConnectionFixture() = default;

// Also takes down the window of a test that stopped at a failed check.
TLostConnectionFixture::~TLostConnectionFixture()
{
    CloseMainWindow();
}

// Recording a failure with qFail does not leave the calling test, so the caller has to stop when
// this returns false.
bool TLostConnectionFixture::OpenMainWindow(const TLostConnectionRows& rows)
{
    // Answers and counters are shared by the whole process; the check at the end relies on the
    // count of shown boxes starting at 0.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skPostgreSQL);
    QSqlDatabase& db = FDatabase->Db();
    if (!UpgradeDatabaseIfNeeded(db, ufSilent)) {
        QTest::qFail("The database was not made.", __FILE__, __LINE__);
        return false;
    }
    // The version of -1 is what StoredRows looks for when it counts the examinations.
    ExecSql(db,
            QStringLiteral("INSERT INTO exams (examno, version, status, examname) VALUES (7, -1, ?, 'Finals')"),
            {rows.ExamStatus});
    // Numbers start at 1: three stations become S1, S2 and S3, and a count of 0 adds none.
    // Candidates and examiners below follow the same pattern.
    for (int number = 1; number <= rows.Stations; ++number) {
        ExecSql(db,
                QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, linkedstn) "
                               "VALUES (7, ?, 1, 0, ?, 3, 'N')"),
                {number, QStringLiteral("S%1").arg(number)});
    }
    for (int ref = 1; ref <= rows.Candidates; ++ref) {
        ExecSql(db,
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, examday, session, circuit, "
                               "startstn, printed) VALUES (7, ?, ?, ?, '(not used)', '(not used)', '(not used)', -1, "
                               "0)"),
                {ref, QStringLiteral("A%1").arg(ref), QStringLiteral("Person %1").arg(ref)});
    }
    for (int ref = 1; ref <= rows.Examiners; ++ref) {
        ExecSql(db,
                QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, startstn) "
                               "VALUES (7, ?, ?, ?, 1)"),
                {ref, QStringLiteral("E%1").arg(ref), QStringLiteral("Examiner %1").arg(ref)});
    }
    // Stored before the session is made, so the settings are already in the database when it
    // connects.
    TDatabaseIniFile ini(db);
    ini.ChangeRoot(GetProductName(), true);
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("Logon"), QStringLiteral("931"));
    ini.UpdateFile();
    MakeSession(*FDatabase);
    // A value from ConnectAtStartup counts as a failure, and the log-on is then not tried.
    if (FGlobals->ConnectAtStartup().has_value() || !FGlobals->LoginUser(false)) {
        QTest::qFail("The session did not connect and log on.", __FILE__, __LINE__);
        return false;
    }
    FGlobals->SetCurrentExam(7);
    // The audit log's window.
    SetSessionInteraction(&FSessionDialogs);
    FWindow = std::make_unique<TfrmOSCEMain>();
    SetMainWindowPort(FWindow.get());
    FWindow->SetDefinitionInstaller([](const QString&) { return QStringList(); });
    FStations = AddStationView(*FWindow);
    FCands = new TfrmCandChild;
    // The window becomes the parent and deletes the view, so FCands is only a borrowed pointer
    // that is dead once FWindow is reset. Qt::Widget embeds the form in the window instead of
    // leaving it a window of its own. The users and examinations views are handled alike.
    FCands->setParent(FWindow.get(), Qt::Widget);
    // The current examination is read when the callback runs, not when it is registered.
    FWindow->SetChild(TfrmOSCEMain::cvCandidates, FCands, [this] {
        FCands->SetMainWindow(FWindow.get());
        FCands->SetExam(FWindow->CurrentExamObject());
        FCands->SetExaminers(FWindow->Examiners());
    });
    // As the program registers it: the session's user, the user table and the main window's commands.
    FUsersView = new TfrmUserChild;
    FUsersView->setParent(FWindow.get(), Qt::Widget);
    FWindow->SetChild(TfrmOSCEMain::cvUsers, FUsersView, [this] {
        FUsersView->SetCurrentUser(&FGlobals->User());
        FUsersView->SetUserTable(&FUsers->dsADOUser());
        FUsersView->SetNewUserAction(FWindow->Actions().Action(actUserAdd));
        FUsersView->SetEditUserAction(FWindow->Actions().Action(actUserEdit));
        FUsersView->SetDeleteUserAction(FWindow->Actions().Action(actUserDelete));
        FUsersView->SetUserToolbar(FWindow->UsersToolBar());
        FUsersView->SetUserMenu(FWindow->UsersMenu());
        FUsersView->SetDocked(true);
    });
    FExams = new TfrmExamChild;
    FExams->setParent(FWindow.get(), Qt::Widget);
    FWindow->SetChild(TfrmOSCEMain::cvExams, FExams, [this] { FExams->SetMainWindow(FWindow.get()); });
    FWindow->show();
    if (!QTest::qWaitForWindowExposed(FWindow.get())) {
        QTest::qFail("The main window was not shown.", __FILE__, __LINE__);
        return false;
    }
    FWindow->Actions().Action(actViewExams)->trigger();
    // Any message box on the way here counts as a failure, even if the list did appear.
    if (!FExams->isVisible() || TMessageBox::ShownCount() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("The examinations did not show: ") + TMessageBox::LastText()),
                     __FILE__,
                     __LINE__);
        return false;
    }
    return true;
}

void TLostConnectionFixture::CloseMainWindow()
{
    // A test that leaves the connection lost: the windows say so once more as they go, storing what they keep.
    TMessageBox::SetNextAnswers(QList<QMessageBox::StandardButton>(4, QMessageBox::Close));
    // Drops the answers that were not used. If closing shows one box, three of the four are left
    // and would answer boxes of the next test.
    const auto answered = qScopeGuard([] { TMessageBox::SetNextAnswers({}); });
    SetSessionInteraction(nullptr);
    // The port points at the window, so it is cleared before the window is destroyed. Then the
    // window goes before the session, and the session before the database it is connected to.
    SetMainWindowPort(nullptr);
    FWindow.reset();
    CloseSession();
    FDatabase.reset();
    FHome.reset();
}

// The handler is checked first, as an action without one would do nothing and the test would go on
// as if the command had run. Enabling it matters because a disabled action ignores trigger().
void TLostConnectionFixture::Trigger(TActionId id)
{
    TAction* action = FWindow->Actions().Action(id);
    QVERIFY2(action->HasHandler(), qPrintable(action->objectName()));
    action->setEnabled(true);
    action->trigger();
}

// Selection applies to the candidate and examiner lists only; for stations the first row is taken
// whatever is passed in.
void TLostConnectionFixture::ShowView(TActionId view, const QList<int>& selected)
{
    Trigger(view);
    // A mismatch returns from here before any row is selected. With three candidates stored the
    // list must show 3, and a view that stayed hidden gives -1 and fails.
    QCOMPARE(ListedRows(view), StoredRows(view));
    if (view == actViewStations) {
        FStations->findChild<TTwDBGrid*>(QStringLiteral("dbgStations"))->selectRow(0);
    } else if (view == actViewCands || view == actViewExaminers) {
        auto* grid = FCands->findChild<TTwDBGrid*>(QStringLiteral("dbgCands"));
        // Select adds to what is selected, so the old selection has to go first. Passing 0 and 2
        // then marks these two rows and not the one between.
        grid->clearSelection();
        for (const int row : selected) {
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
}

void TLostConnectionFixture::EndProgramSession()
{
    // The count proves that the program really had a session to lose.
    QVERIFY(TestSupport::CutOtherSessions(FDatabase->Db(), TestSupport::scTerminate) >= 1);
}

// Views not named here fall through to the examinations, as they do in ListedRows, so the two can
// be compared for the same view.
int TLostConnectionFixture::StoredRows(TActionId view)
{
    const QString sql = view == actViewStations    ? QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 7")
                        : view == actViewCands     ? QStringLiteral("SELECT COUNT(*) FROM cands WHERE examno = 7")
                        : view == actViewExaminers ? QStringLiteral("SELECT COUNT(*) FROM examiners WHERE examno = 7")
                        : view == actViewUsers     ? QStringLiteral("SELECT COUNT(*) FROM admin")
                                                   : QStringLiteral("SELECT COUNT(*) FROM exams WHERE version = -1");
    return SqlScalar(FDatabase->Db(), sql).toInt();
}

// Answers -1 for a hidden view, which no stored count can equal, whereas a visible empty list
// gives 0. Candidates and examiners share one form, so its visibility does not tell them apart;
// the view passed in picks the dataset.
int TLostConnectionFixture::ListedRows(TActionId view)
{
    switch (view) {
    case actViewStations:
        return FStations->isVisible() ? TdmOSCEData::Instance()->dsStation().RecordCount() : -1;
    case actViewCands:
        return FCands->isVisible() ? FCand->dsCand().RecordCount() : -1;
    case actViewExaminers:
        return FCands->isVisible() ? FCand->dsExaminer().RecordCount() : -1;
    case actViewUsers:
        return FUsersView->isVisible() ? FUsers->dsADOUser().RecordCount() : -1;
    default:
        return FExams->isVisible() ? FExams->DataSet()->RecordCount() : -1;
    }
}

// Passing false hands out the connection as it stands, without an attempt to open it, so a test
// can look at its state after the loss.
QSqlDatabase TLostConnectionFixture::MainDb()
{
    return QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
}
