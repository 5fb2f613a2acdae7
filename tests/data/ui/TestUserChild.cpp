/*
 * Runs the Users window against the fixture's admin table, which starts with three users: the
 * master account Administrator, the administrator ann and the viewer vic. A typical test opens the
 * fixture for one SQL dialect, shows the window as one of these users, selects a row and triggers
 * an action. It then checks the table, the audit texts and the message boxes. The edit dialog and
 * the questions appear while trigger() is still running, so handlers and answers must be queued
 * before it.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/Audit.h"
#include "data/User.h"
#include "data/twTable.h"
#include "data/ui/frmUserChild.h"
#include "data/ui/frmUserEdit.h"
#include "tests/data/ui/UsersWindowFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"

using TestSupport::WhenShown;

class TTestUserChild : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsNamesAndSelectsTheCurrentUser_data();
    void listShowsNamesAndSelectsTheCurrentUser();
    void commandStatesForAViewer_data();
    void commandStatesForAViewer();
    void commandStatesForAnAdministrator_data();
    void commandStatesForAnAdministrator();
    void enterAndDoubleClickRunEdit();
    void editRenamesAndAudits_data();
    void editRenamesAndAudits();
    void editRefusesAnotherUsersName_data();
    void editRefusesAnotherUsersName();
    void newUserRefusesADuplicateAndAudits_data();
    void newUserRefusesADuplicateAndAudits();
    void deleteAsksAndAudits_data();
    void deleteAsksAndAudits();
    void gridFollowsTheRowTheCommandsActOn_data();
    void gridFollowsTheRowTheCommandsActOn();
    void masterAccountKeepsLevelAndPrivileges();
    void toolbarSizes_data();
    void toolbarSizes();
    void dockedWindowStays();
    void aTableThatCannotOpenShowsTheError();

private:
    // The window over the fixture's table, logged on as name, with the main window's actions.
    void ShowAs(const QString& name);
    // Makes the row that shows userName current, as a click would. The name may be a login name or
    // a full user name.
    void Select(const QString& userName);
    // Runs the edit dialog: changes come from edit, then OK.
    void WhenEditing(std::function<void(TfrmUserEdit&)> edit);

    // Holds the table, the audit and the logged-on user whose addresses the window is given, so it
    // must stay open as long as FChild exists.
    TUsersWindowFixture FFixture;
    std::unique_ptr<TfrmUserChild> FChild;
    // The actions belong to the test and the window gets plain pointers to them. ShowAs() makes
    // new ones each time.
    std::unique_ptr<QAction> FNew;
    std::unique_ptr<QAction> FEdit;
    std::unique_ptr<QAction> FDelete;
    std::unique_ptr<QAction> FRefresh;
};

void TTestUserChild::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
}

void TTestUserChild::cleanup()
{
    // The window goes first because it was given pointers to the actions and to the fixture's
    // objects. After a test that never called ShowAs() these pointers are null, and reset() does
    // nothing.
    FChild.reset();
    FNew.reset();
    FEdit.reset();
    FDelete.reset();
    FRefresh.reset();
    FFixture.Close();
}

void TTestUserChild::ShowAs(const QString& name)
{
    FNew = std::make_unique<QAction>(QStringLiteral("Add"));
    FEdit = std::make_unique<QAction>(QStringLiteral("Properties"));
    FDelete = std::make_unique<QAction>(QStringLiteral("Delete"));
    FRefresh = std::make_unique<QAction>(QStringLiteral("Refresh"));
    FChild = std::make_unique<TfrmUserChild>();
    // Everything is handed over before show(), since the tests expect a filled list, the current
    // user's row selected and the action states set as soon as the window appears.
    FChild->SetCurrentUser(&FFixture.LogOnAs(name));
    FChild->SetUserTable(&FFixture.Table());
    FChild->SetAudit(&FFixture.Audit());
    FChild->SetNewUserAction(FNew.get());
    FChild->SetEditUserAction(FEdit.get());
    FChild->SetDeleteUserAction(FDelete.get());
    FChild->SetRefreshAction(FRefresh.get());
    FChild->show();
}

void TTestUserChild::Select(const QString& userName)
{
    auto* grid = FChild->findChild<TTwDBGrid*>(QStringLiteral("dbgUsers"));
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            // Each column is compared, so the order of the columns does not matter. Trimming keeps
            // padding in a stored name from hiding a match, and the first matching row wins.
            if (grid->model()->index(row, c).data().toString().trimmed() == userName) {
                // ClearAndSelect drops the previous selection, so the current row and the selected
                // row cannot differ.
                grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 0),
                                                        QItemSelectionModel::ClearAndSelect);
                return;
            }
        }
    }
    // QFAIL records the failure but returns only from Select(); the calling test goes on.
    QFAIL("user not listed");
}

void TTestUserChild::WhenEditing(std::function<void(TfrmUserEdit&)> edit)
{
    // The handler runs after this function has returned, so it keeps its own copy of edit. OK is
    // pressed last, once the changes are in the fields.
    WhenShown<TfrmUserEdit>([edit](TfrmUserEdit& dialog) {
        edit(dialog);
        QTest::mouseClick(dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
    });
}

void TTestUserChild::listShowsNamesAndSelectsTheCurrentUser_data()
{
    // Adds the rows whose "kind" column the test fetches, so its body runs once for each of them.
    TUsersWindowFixture::AddDialectRows();
}

void TTestUserChild::listShowsNamesAndSelectsTheCurrentUser()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(FFixture.Open(kind));
    ShowAs(QStringLiteral("vic"));
    QCOMPARE(FChild->windowTitle(), QStringLiteral("Users"));
    auto* grid = FChild->findChild<TTwDBGrid*>(QStringLiteral("dbgUsers"));
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        titles.append(grid->model()->headerData(c, Qt::Horizontal).toString());
    }
    // Sorted, because the test is about which columns are shown and not about their order.
    titles.sort();
    QCOMPARE(titles, (QStringList {QStringLiteral("Login Name"), QStringLiteral("User Name")}));
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(FFixture.Table().FieldByName(QStringLiteral("username")).AsString(), QStringLiteral("vic"));
    // Record numbers start at 1 and grid rows at 0, so record 3 has to be the current row 2.
    QCOMPARE(grid->currentIndex().row(), FFixture.Table().RecNo() - 1);
}

void TTestUserChild::commandStatesForAViewer_data()
{
    TUsersWindowFixture::AddDialectRows();
}

void TTestUserChild::commandStatesForAViewer()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(FFixture.Open(kind));
    ShowAs(QStringLiteral("vic"));
    QVERIFY(!FNew->isEnabled());
    QVERIFY(!FDelete->isEnabled());
    QVERIFY(FEdit->isEnabled()); // on the viewer's own row
    // A viewer may open only their own entry. Moving to another row and back shows that the states
    // follow the selection.
    Select(QStringLiteral("ann"));
    QVERIFY(!FEdit->isEnabled());
    QVERIFY(!FDelete->isEnabled());
    // A command that is not allowed does nothing, even when triggered.
    FDelete->trigger();
    QCOMPARE(TMessageBox::ShownCount(), 0);
    Select(QStringLiteral("vic"));
    QVERIFY(FEdit->isEnabled());
}

void TTestUserChild::commandStatesForAnAdministrator_data()
{
    TUsersWindowFixture::AddDialectRows();
}

void TTestUserChild::commandStatesForAnAdministrator()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(FFixture.Open(kind));
    ShowAs(QStringLiteral("ann"));
    QVERIFY(FNew->isEnabled());
    // The window opens on the current user's row, so this finds Delete enabled on ann's own entry.
    QVERIFY(FDelete->isEnabled());
    Select(QStringLiteral("Administrator"));
    QVERIFY(FEdit->isEnabled());
    QVERIFY(!FDelete->isEnabled()); // the master account is never deleted
    Select(QStringLiteral("vic"));
    QVERIFY(FDelete->isEnabled());
}

void TTestUserChild::enterAndDoubleClickRunEdit()
{
    QVERIFY(FFixture.Open(TSqlDialectKind::skSQLite));
    ShowAs(QStringLiteral("ann"));
    Select(QStringLiteral("vic"));
    auto* grid = FChild->findChild<TTwDBGrid*>(QStringLiteral("dbgUsers"));
    int shown = 0;
    // Checks that the dialog was opened for the selected user and then rejects it, so neither
    // gesture changes anything.
    const auto count = [&shown](TfrmUserEdit& dialog) {
        ++shown;
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->text(), QStringLiteral("vic"));
        dialog.reject();
    };
    WhenShown<TfrmUserEdit>(count);
    QTest::keyClick(grid, Qt::Key_Return);
    // Queued a second time, for the dialog that the double click opens.
    WhenShown<TfrmUserEdit>(count);
    const QRect cell = grid->visualRect(grid->currentIndex());
    // Item views receive mouse events on their viewport, and visualRect() is given in the
    // viewport's coordinates too.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(shown, 2);
    // A cancelled edit leaves no audit entry.
    QVERIFY(FFixture.AuditTexts().isEmpty());
}

void TTestUserChild::editRenamesAndAudits_data()
{
    TUsersWindowFixture::AddDialectRows();
}

void TTestUserChild::editRenamesAndAudits()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(FFixture.Open(kind));
    ShowAs(QStringLiteral("ann"));
    Select(QStringLiteral("vic"));
    WhenEditing([](TfrmUserEdit& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->setText(QStringLiteral("victor"));
    });
    FEdit->trigger();
    QSqlDatabase& db = FFixture.Db();
    // The old login name must be gone; a query that finds no row yields an invalid value. The
    // description checked next shows that the rest of the entry came along to the new name.
    QVERIFY(!SqlScalar(db, QStringLiteral("SELECT 1 FROM admin WHERE username = 'vic'")).isValid());
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT description FROM admin WHERE username = 'victor'")).toString(),
             QStringLiteral("Vic Viewer"));
    // The change is recorded under the full user name, not under the login name ann.
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT changedby FROM admin WHERE username = 'victor'")).toString(),
             QStringLiteral("Ann Able"));
    // The entry names the user by the new login name.
    QCOMPARE(FFixture.AuditTexts(), QStringList {QStringLiteral("User victor details changed.")});
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestUserChild::editRefusesAnotherUsersName_data()
{
    TUsersWindowFixture::AddDialectRows();
}

void TTestUserChild::editRefusesAnotherUsersName()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(FFixture.Open(kind));
    ShowAs(QStringLiteral("ann"));
    Select(QStringLiteral("vic"));
    WhenEditing([](TfrmUserEdit& dialog) {
        // The taken name is ann, so a different case does not get round the check. The changed
        // user name would show up in the queries below if either row had been written.
        dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->setText(QStringLiteral("ANN"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(QStringLiteral("Someone Else"));
    });
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FEdit->trigger();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("User ANN already on file."));
    QSqlDatabase& db = FFixture.Db();
    // Neither the user who owns the name nor the one being edited may have changed.
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT description FROM admin WHERE username = 'ann'")).toString(),
             QStringLiteral("Ann Able"));
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT description FROM admin WHERE username = 'vic'")).toString(),
             QStringLiteral("Vic Viewer"));
    QVERIFY(FFixture.AuditTexts().isEmpty());
}

void TTestUserChild::newUserRefusesADuplicateAndAudits_data()
{
    TUsersWindowFixture::AddDialectRows();
}

void TTestUserChild::newUserRefusesADuplicateAndAudits()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(FFixture.Open(kind));
    ShowAs(QStringLiteral("ann"));
    const auto enter = [](const QString& login) {
        // The returned handler runs later, from the event loop, so it holds login by value.
        return [login](TfrmUserEdit& dialog) {
            QCOMPARE(dialog.NewUser(), true);
            // Sets the password on the user object directly, which spares the test a second
            // dialog.
            dialog.User()->SetPassword(QStringLiteral("secret9"));
            dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->setText(login);
            dialog.findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(QStringLiteral("Zoe Zed"));
        };
    };
    // Differs from the existing vic only in case and must be refused like an exact match.
    WhenEditing(enter(QStringLiteral("Vic")));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    FNew->trigger();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("User Vic already on file."));
    QSqlDatabase& db = FFixture.Db();
    // Still the three users the fixture started with.
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 3);

    WhenEditing(enter(QStringLiteral("zoe")));
    FNew->trigger();
    // The handler never touches the level, so this is what a new user gets by default.
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT level FROM admin WHERE username = 'zoe'")).toInt(), int(ulAuthor));
    // A single entry, so the refused attempt before it was not audited.
    QCOMPARE(FFixture.AuditTexts(), QStringList {QStringLiteral("New user zoe added.")});
}

void TTestUserChild::deleteAsksAndAudits_data()
{
    TUsersWindowFixture::AddDialectRows();
}

void TTestUserChild::deleteAsksAndAudits()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(FFixture.Open(kind));
    ShowAs(QStringLiteral("ann"));
    Select(QStringLiteral("vic"));
    // Answered No first. The row stays selected, so the second trigger can ask about the same user
    // without another Select().
    TMessageBox::SetNextAnswers({QMessageBox::No});
    FDelete->trigger();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Do you want to delete user Vic Viewer?"));
    QSqlDatabase& db = FFixture.Db();
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 3);
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    FDelete->trigger();
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 2);
    // The audit names the user by login name, while the question shows the full name. The declined
    // attempt left no entry.
    QCOMPARE(FFixture.AuditTexts(), QStringList {QStringLiteral("User vic deleted.")});
}

void TTestUserChild::gridFollowsTheRowTheCommandsActOn_data()
{
    TUsersWindowFixture::AddDialectRows();
}

// After each command the grid marks the row that Properties and Delete act on next: the user just added, the user
// just renamed (saved as a new row), the row after the one deleted.
void TTestUserChild::gridFollowsTheRowTheCommandsActOn()
{
    QFETCH(TSqlDialectKind, kind);
    QVERIFY(FFixture.Open(kind));
    ShowAs(QStringLiteral("ann"));
    auto* grid = FChild->findChild<TTwDBGrid*>(QStringLiteral("dbgUsers"));
    TtwDataset& table = FFixture.Table();
    // Reads the login name from the grid's current row, finding the column by its title so that
    // the order does not matter. Gives an empty string when there is no current row.
    const auto shownLogin = [grid] {
        const QModelIndex current = grid->currentIndex();
        for (int c = 0; current.isValid() && c < grid->model()->columnCount(); ++c) {
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Login Name")) {
                return grid->model()->index(current.row(), c).data().toString().trimmed();
            }
        }
        return QString();
    };

    WhenEditing([](TfrmUserEdit& dialog) {
        dialog.User()->SetPassword(QStringLiteral("secret9"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->setText(QStringLiteral("zoe"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(QStringLiteral("Zoe Zed"));
    });
    FNew->trigger();
    QCOMPARE(table.FieldByName(QStringLiteral("username")).AsString(), QStringLiteral("zoe"));
    // The table's record is what the commands act on and the grid's row is what the user sees.
    // They are checked separately because one can move without the other.
    QCOMPARE(shownLogin(), QStringLiteral("zoe"));
    // Being current is not enough: the row must be selected as well.
    QVERIFY(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), QModelIndex()));

    Select(QStringLiteral("vic"));
    WhenEditing([](TfrmUserEdit& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->setText(QStringLiteral("victor"));
    });
    FEdit->trigger();
    QCOMPARE(table.FieldByName(QStringLiteral("username")).AsString(), QStringLiteral("victor"));
    QCOMPARE(shownLogin(), QStringLiteral("victor"));

    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    // No Select() comes before this, so Delete acts on the row the rename left current. The
    // question still says Vic Viewer because only the login name was changed.
    FDelete->trigger();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Do you want to delete user Vic Viewer?"));
    // Grid and table are compared with each other, so the test need not know which user follows in
    // the sort order.
    QCOMPARE(shownLogin(), table.FieldByName(QStringLiteral("username")).AsString().trimmed());
    QCOMPARE(grid->currentIndex().row(), table.RecNo() - 1);
}

void TTestUserChild::masterAccountKeepsLevelAndPrivileges()
{
    QVERIFY(FFixture.Open(TSqlDialectKind::skSQLite));
    ShowAs(QStringLiteral("ann"));
    Select(QStringLiteral("Administrator"));
    // Uses WhenShown directly because WhenEditing() would press OK, and this test only looks and
    // then rejects. Even an administrator finds the level and privileges locked here, while the
    // expiry setting stays open.
    WhenShown<TfrmUserEdit>([](TfrmUserEdit& dialog) {
        QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("cbLevel"))->isEnabled());
        QVERIFY(!dialog.findChild<QGroupBox*>(QStringLiteral("gbExams"))->isEnabled());
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("cbEditUser"))->isEnabled());
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("cbBackup"))->isEnabled());
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("cbExpires"))->isEnabled());
        dialog.reject();
    });
    FEdit->trigger();
}

void TTestUserChild::toolbarSizes_data()
{
    QTest::addColumn<bool>("captions");
    QTest::addColumn<QSize>("button");
    QTest::addColumn<int>("toolbar");
    QTest::addColumn<int>("coolBar");
    // Each level adds 4 to the height inside it: buttons of 39 give a toolbar of 43 and a panel of
    // 47, and without captions 22 gives 26 and then 30.
    QTest::addRow("captions") << true << QSize(51, 39) << 43 << 47;
    QTest::addRow("no captions") << false << QSize(23, 22) << 26 << 30;
}

void TTestUserChild::toolbarSizes()
{
    QFETCH(bool, captions);
    QFETCH(QSize, button);
    QFETCH(int, toolbar);
    QFETCH(int, coolBar);
    TfrmUserChild child;
    child.SetShowToolbarCaptions(captions);
    // Lays out the toolbar without the window being shown or having a table. It comes after the
    // caption setting, which decides the sizes.
    child.SetActions();
    auto* bar = child.findChild<QToolBar*>(QStringLiteral("tbUsers"));
    QCOMPARE(bar->actions().size(), 4);
    QCOMPARE(bar->height(), toolbar);
    QCOMPARE(child.findChild<QWidget*>(QStringLiteral("pnlCoolBar"))->height(), coolBar);
    for (QAction* action : bar->actions()) {
        const QWidget* widget = bar->widgetForAction(action);
        QCOMPARE(widget->height(), button.height());
        // At least the layout's width, and never narrower than its caption needs.
        QVERIFY2(widget->width() >= button.width(), qPrintable(action->text()));
        QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(action->text()));
    }
    if (captions) {
        // A caption wider than the layout's width widens its button instead of being cut.
        QAction* properties = bar->actions().last();
        properties->setText(QStringLiteral("Properties of the selected user"));
        // Called again so that the widths are worked out anew for the longer caption.
        child.SetActions();
        const QWidget* widget = bar->widgetForAction(properties);
        QVERIFY(widget->width() > button.width());
        QVERIFY(widget->width() >= widget->sizeHint().width());
    }
}

void TTestUserChild::dockedWindowStays()
{
    QWidget host;
    // The host is its parent and deletes it, so the test does not.
    auto* child = new TfrmUserChild(&host);
    child->Embed(&host);
    child->SetDocked(true);
    host.show();
    // While docked, the window refuses close() and ignores Escape as well. Once undocked, the same
    // close() succeeds.
    QVERIFY(!child->close());
    QTest::keyClick(child, Qt::Key_Escape);
    QVERIFY(child->isVisible());
    child->SetDocked(false);
    QVERIFY(child->close());
}

void TTestUserChild::aTableThatCannotOpenShowsTheError()
{
    // Declared first, so it is destroyed last, after the database and the table.
    TestSupport::TTempHome home;
    TestSupport::TTestDatabase empty(TSqlDialectKind::skSQLite);
    TtwTable table;
    // The test database has been given no admin table, so opening it through this connection
    // fails.
    table.SetDatabaseName(empty.Db().connectionName());
    table.SetTableName(QStringLiteral("admin"));
    TUser user;
    TfrmUserChild child;
    child.SetUserTable(&table);
    child.SetCurrentUser(&user);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    // The table is opened while the window is being shown, so the answer to the error box has to
    // be queued already. The window survives the failure with an empty list.
    child.show();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Cannot open user table 'admin.db'."));
    QCOMPARE(child.findChild<TTwDBGrid*>(QStringLiteral("dbgUsers"))->model()->rowCount(), 0);
}

VT_QTEST_MAIN(TTestUserChild)
#include "TestUserChild.moc"
