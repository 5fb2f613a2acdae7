/*
 * Checks ConfirmLoggedInUsers, which lists the other people connected to a database and asks
 * whether to go on. On SQLite it must agree without asking; on PostgreSQL the test opens real
 * sessions under separate roles and answers the dialog through a handler set up beforehand. The
 * dialog's list, its being shown at all and the returned answer are then compared with the number
 * of sessions opened.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/sql/ScopedSqlConnection.h"
#include "foundation/ui/MessageBox.h"
#include "data/ProgramSession.h"
#include "data/ui/frmLoggedInUsers.h"
#include "tests/support/PostgresRole.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

using TestSupport::WhenShown;

class TTestLoggedInUsers : public QObject
{
    Q_OBJECT

private slots:
    void sqliteNeverAsks();
    void asksAsSoonAsOneOtherPersonIsConnected_data();
    void asksAsSoonAsOneOtherPersonIsConnected();
};

void TTestLoggedInUsers::sqliteNeverAsks()
{
    TestSupport::TTestDatabase database(TSqlDialectKind::skSQLite);
    // A second connection is open during the call, yet the result must be true. No handler is set
    // up here to answer a dialog.
    QSqlDatabase other = database.OpenConnection();
    QVERIFY(ConfirmLoggedInUsers(database.Db()));
}

void TTestLoggedInUsers::asksAsSoonAsOneOtherPersonIsConnected_data()
{
    // others is the number of foreign sessions to open. With 0 no dialog may appear, so answerYes
    // is not used in that row.
    QTest::addColumn<int>("others");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("result");
    QTest::addRow("none") << 0 << false << true;
    QTest::addRow("one, yes") << 1 << true << true;
    QTest::addRow("one, no") << 1 << false << false;
    QTest::addRow("two, yes") << 2 << true << true;
}

void TTestLoggedInUsers::asksAsSoonAsOneOtherPersonIsConnected()
{
    if (!TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server");
    }
    QFETCH(int, others);
    QFETCH(bool, answerYes);
    QFETCH(bool, result);
    // Declared outside the block so that the roles outlive the sessions logged on under them and
    // the database those sessions use.
    std::vector<std::unique_ptr<TestSupport::TPostgresRole>> roles;
    {
        TestSupport::TTestDatabase database(TSqlDialectKind::skPostgreSQL);
        // This run's own further connections are not "other people".
        QSqlDatabase mine = database.OpenConnection();
        // The application name carries this run's identity, built from ThisProgramRun. In the
        // "none" row this connection is open as well, and still nobody may be asked about.
        database.Dialect().SetApplicationName(
            mine, ProgramSessionName({ThisProgramRun(), QStringLiteral("Administrator"), QStringLiteral("here")}));
        // Holds the connections open until after the call; a session closed earlier would not be
        // listed.
        std::vector<std::unique_ptr<TScopedSqlConnection>> sessions;
        QStringList expected;
        for (int i = 0; i < others; ++i) {
            roles.push_back(std::make_unique<TestSupport::TPostgresRole>(QStringLiteral("vt_person")));
            sessions.push_back(
                std::make_unique<TScopedSqlConnection>(OpenSqlConnection(roles.back()->Params(database.Params()))));
            expected.append(roles.back()->Name());
        }
        QStringList listed;
        bool shown = false;
        if (others > 0) {
            // Set up before the call, because ConfirmLoggedInUsers does not return until the
            // dialog is answered. The list is taken before the click, which ends the dialog.
            WhenShown<TfrmLoggedInUsers>([&](TfrmLoggedInUsers& dialog) {
                shown = true;
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Logged In Users"));
                listed = dialog.Users();
                dialog.findChild<QPushButton*>(answerYes ? QStringLiteral("btnYes") : QStringLiteral("btnNo"))->click();
            });
        }
        QCOMPARE(ConfirmLoggedInUsers(database.Db()), result);
        QCOMPARE(shown, others > 0);
        QCOMPARE(listed.size(), others);
        // The text " on " after the name ties the match to the end of the role's name. With two
        // sessions, the list has two entries and each role must be found in exactly one.
        for (const QString& role : expected) {
            QVERIFY(listed.filter(role + QStringLiteral(" on ")).size() == 1);
        }
    }
}

VT_QTEST_MAIN(TTestLoggedInUsers)
#include "TestLoggedInUsers.moc"
