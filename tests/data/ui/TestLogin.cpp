/*
 * Drives the log-on dialog as a user would, against a freshly upgraded SQLite database and a
 * temporary home directory. Most tests add a user, hand the dialog a TUser and the admin table,
 * queue the answers for coming message boxes and then type or click. Queued answers and window
 * handlers must be in place before the action that needs them, since that action runs to its end
 * before returning. The outcome is read from the dialog's result, the last message shown and the
 * rows in the login table, which show whether a log-on was recorded.
 */
#include <functional>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "data/AutoLogin.h"
#include "data/LogOn.h"
#include "data/PasswordHash.h"
#include "data/UpgradeDatabase.h"
#include "data/User.h"
#include "data/twTable.h"
#include "data/ui/frmLogin.h"
#include "data/ui/frmPassword.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // The log-on's day: expiry tests do not depend on the day they run, nor on midnight passing during them.
    const QDate Today(2031, 5, 14);
} // namespace

class TTestLogin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheDatabaseAndOffersTheUsersName();
    void wrongEntriesOfferRetryOrCancel_data();
    void wrongEntriesOfferRetryOrCancel();
    void rightPasswordLogsOnAndStamps();
    void expiredPasswordIsReplacedFirst();
    void initialAdministratorPasswordMustBeChanged();
    void autoLoginWithAWrongPasswordIsRefusedLikeATypedOne();
    void autoLoginIgnoresEmptyAndLooseFiles();
    void administratorCheckWarnsOtherUsers();
    void aUserTableThatCannotOpenEndsTheLogOn();

private:
    void AddUser(const QString& name, const QString& password, int level, int cycle, const QDate& expires);
    void Enter(TfrmLogin& dialog, const QString& name, const QString& password);
    void WriteAutoLogin(const QByteArray& text, QFile::Permissions permissions);
    int LoginRows();
    // Runs action on the first visible top-level window of type T once a modal loop shows it.
    template <class T> static void WhenShown(std::function<void(T&)> action);

    // Rebuilt by init for each test. The table works over the database's connection, so cleanup
    // releases it before the database, and the home directory goes last.
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TtwTable> FTable;
    std::unique_ptr<TUser> FUser;
};

// Must be called before the code that opens the window. The zero timer fires once, when events are
// next processed, which is inside the window's modal loop; a second window needs a second call.
// The action is captured by value because this function has returned by then.
template <class T> void TTestLogin::WhenShown(std::function<void(T&)> action)
{
    QTimer::singleShot(0, [action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) {
                action(*window);
                return;
            }
        }
        QFAIL("the window was not shown");
    });
}

void TTestLogin::init()
{
    // Answers and counters are static and would carry over from the test before.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    // The cost of hashing grows with the iterations, and the tests hash and check many passwords.
    SetPasswordHashIterations(1000);
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    // Creates the admin and login tables the tests use, as well as the default administrator,
    // without asking anything.
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
    FTable = std::make_unique<TtwTable>();
    FTable->SetDatabaseName(FDatabase->Db().connectionName());
    // The table is only named here, not opened. The last test depends on this: it drops admin
    // first and expects the dialog to fail on opening it.
    FTable->SetTableName(QStringLiteral("admin"));
    FUser = std::make_unique<TUser>();
    FUser->fUserName = QString();
}

void TTestLogin::cleanup()
{
    FTable.reset();
    FUser.reset();
    FDatabase.reset();
    FHome.reset();
}

// Writes straight to the admin table, storing the password as a hash. The cycle is a number of
// days: 30 moves the expiry 30 days on when the password is changed. Tests that are not about
// expiry pass 0 and a null date.
void TTestLogin::AddUser(const QString& name, const QString& password, int level, int cycle, const QDate& expires)
{
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db,
            QStringLiteral("INSERT INTO admin (username, password, level, description, expirycycle, expirydate, "
                           "master) VALUES (?, ?, ?, ?, ?, ?, 0)"),
            {name,
             HashPassword(password),
             level,
             name + QStringLiteral(" Full"),
             cycle,
             FDatabase->Dialect().DateTimeValue(QDateTime(expires, QTime(0, 0)))});
}

// The widgets are found by object name, so renaming one in the dialog breaks this. The click is
// handled before the call returns, including message boxes answered from the queue and a password
// window that opens on the way.
void TTestLogin::Enter(TfrmLogin& dialog, const QString& name, const QString& password)
{
    dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->setText(name);
    dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(password);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
}

// Replaces an earlier file, so one test can write several in turn. The permissions are set
// explicitly after the text is written, since the log-on reads or refuses the file according to
// them.
void TTestLogin::WriteAutoLogin(const QByteArray& text, QFile::Permissions permissions)
{
    QFile file(TAutoLogin::DefaultFileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

// A completed log-on adds one row, so 0 proves that a refused or cancelled one left no trace.
int TTestLogin::LoginRows()
{
    return SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM login")).toInt();
}

void TTestLogin::showsTheDatabaseAndOffersTheUsersName()
{
    // The name is set before the dialog is given the user, and must appear in the name box once it
    // is shown.
    FUser->fUserName = QStringLiteral("zoe");
    TfrmLogin dialog;
    dialog.SetUser(FUser.get());
    dialog.SetUserTable(FTable.get());
    dialog.show();
    const QString label = dialog.findChild<QLabel*>(QStringLiteral("lbDatabase"))->text();
    // The database's name and place differ between runs, so only the fixed parts of the label are
    // compared.
    QVERIFY2(label.startsWith(QStringLiteral("Log on to ")) && label.contains(QStringLiteral(" database on ")),
             qPrintable(label));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->text(), QStringLiteral("zoe"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbNote"))->text(),
             QStringLiteral("Note - Passwords are case sensitive."));
}

void TTestLogin::wrongEntriesOfferRetryOrCancel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    // The object name of the edit that Retry must empty: the name when the user is unknown, the
    // password when only that was wrong.
    QTest::addColumn<QString>("clearedEdit");

    QTest::addRow("unknown user") << QStringLiteral("nobody") << QStringLiteral("Secret1")
                                  << QStringLiteral("User nobody not found.") << QStringLiteral("edtLoginName");
    // "ZOE" finds the stored "zoe", as the complaint is about the password and not the name. User
    // names therefore ignore case, while "secret1" does not pass for "Secret1".
    QTest::addRow("wrong case of password")
        << QStringLiteral("ZOE") << QStringLiteral("secret1") << QStringLiteral("The password provided was incorrect.")
        << QStringLiteral("edtPassword");
}

void TTestLogin::wrongEntriesOfferRetryOrCancel()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, clearedEdit);

    AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"), 2, 0, QDate());
    TfrmLogin dialog;
    dialog.SetUser(FUser.get());
    dialog.SetUserTable(FTable.get());
    dialog.show();
    // One answer for each attempt below. Retry keeps the dialog open with one edit emptied;
    // Cancel, after the same entries are typed again, closes it as rejected.
    TMessageBox::SetNextAnswers({QMessageBox::Retry, QMessageBox::Cancel});
    Enter(dialog, name, password);
    QCOMPARE(TMessageBox::LastText(), message);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.findChild<QLineEdit*>(clearedEdit)->text().isEmpty());
    Enter(dialog, name, password);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(LoginRows(), 0);
}

void TTestLogin::rightPasswordLogsOnAndStamps()
{
    // The password has five days left on the fixed day, so the log-on must neither ask for a new
    // one nor show a message.
    AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"), 2, 30, Today.addDays(5));
    TfrmLogin dialog;
    dialog.SetUser(FUser.get());
    dialog.SetUserTable(FTable.get());
    dialog.LogOn()->SetToday([] { return Today; });
    dialog.show();
    // Typed as "Zoe"; after the log-on the user object must hold the name as stored, "zoe".
    dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName"))->setText(QStringLiteral("Zoe"));
    QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("edtLoginName")), Qt::Key_Return);
    QVERIFY2(dialog.isVisible(), "Enter without a password does nothing");
    dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("Secret1"));
    QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword")), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(FUser->fUserName, QStringLiteral("zoe"));
    QCOMPARE(LoginRows(), 1);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestLogin::expiredPasswordIsReplacedFirst()
{
    // A password whose expiry date is today already counts as expired.
    AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"), 2, 30, Today);
    TfrmLogin dialog;
    dialog.SetUser(FUser.get());
    dialog.SetUserTable(FTable.get());
    dialog.LogOn()->SetToday([] { return Today; });
    dialog.show();
    // Answers the message that tells when the new password expires, which comes after the password
    // window has closed.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    // The password window opens during the click in Enter, so its handler has to be waiting by
    // then.
    WhenShown<TfrmPassword>([](TfrmPassword& password) {
        QVERIFY(password.Expired());
        password.findChild<QLineEdit*>(QStringLiteral("edtNewPassword"))->setText(QStringLiteral("Better22"));
        password.findChild<QLineEdit*>(QStringLiteral("edtConfirmPassword"))->setText(QStringLiteral("Better22"));
        QTest::mouseClick(password.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    Enter(dialog, QStringLiteral("zoe"), QStringLiteral("Secret1"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The new expiry counts from the day of the change: 14 May 2031 plus 30 days is 13 June 2031.
    QCOMPARE(TMessageBox::LastText(), TLogOn::NewPasswordExpires(Today.addDays(30)));
    // Loaded afresh from the database, so the checks see what was saved and not what the dialog's
    // user object holds.
    TUser stored;
    QVERIFY(stored.LoadFromDatabase(FDatabase->Db(), QStringLiteral("zoe")));
    QVERIFY(stored.CheckPassword(QStringLiteral("Better22")));
    QCOMPARE(stored.fExpiryDate.date(), Today.addDays(30));
    QCOMPARE(LoginRows(), 1);
}

void TTestLogin::initialAdministratorPasswordMustBeChanged()
{
    TfrmLogin dialog;
    dialog.SetUser(FUser.get());
    dialog.SetUserTable(FTable.get());
    QCOMPARE(dialog.LogOn()->InitialAdminPassword(), QStringLiteral("Administrator"));
    dialog.show();
    // The initial password is accepted only as a step towards a new one. Cancelling the change
    // therefore rejects the whole log-on, and the stored administrator still has no password.
    WhenShown<TfrmPassword>([](TfrmPassword& password) {
        QTest::mouseClick(password.findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    Enter(dialog, QStringLiteral("administrator"), QStringLiteral("Administrator"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(LoginRows(), 0);
    TUser stored;
    QVERIFY(stored.LoadFromDatabase(FDatabase->Db(), QStringLiteral("Administrator")));
    QVERIFY2(!stored.HasPassword(), "nothing changed on Cancel");
}

void TTestLogin::autoLoginWithAWrongPasswordIsRefusedLikeATypedOne()
{
    AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"), 2, 0, QDate());
    WriteAutoLogin("[Login]\nUser=zoe\nPassword=wrong\n", QFile::ReadOwner | QFile::WriteOwner);
    TfrmLogin dialog;
    dialog.SetUser(FUser.get());
    dialog.SetUserTable(FTable.get());
    dialog.SetCanAutoLogin(true);
    // Queued before show, because the automatic attempt starts without further input once the
    // dialog is up.
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    dialog.show();
    // The attempt may run after show has returned, so the check keeps processing events until the
    // message has come.
    QTRY_COMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("The password provided was incorrect."));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // The same file with the right password must log on with nothing typed, which shows that the
    // refusal came from the password alone.
    WriteAutoLogin("[Login]\nUser=zoe\nPassword=Secret1\n", QFile::ReadOwner | QFile::WriteOwner);
    TfrmLogin second;
    second.SetUser(FUser.get());
    second.SetUserTable(FTable.get());
    second.SetCanAutoLogin(true);
    second.show();
    QTRY_COMPARE(second.result(), int(QDialog::Accepted));
    QCOMPARE(FUser->fUserName, QStringLiteral("zoe"));
}

void TTestLogin::autoLoginIgnoresEmptyAndLooseFiles()
{
    AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"), 2, 0, QDate());
    // An owner-only file with empty entries counts as no automatic log-on: no attempt, no message,
    // and the dialog waits.
    WriteAutoLogin("[Login]\nUser=\nPassword=\n", QFile::ReadOwner | QFile::WriteOwner);
    {
        TfrmLogin dialog;
        dialog.SetUser(FUser.get());
        dialog.SetUserTable(FTable.get());
        dialog.SetCanAutoLogin(true);
        dialog.show();
        // That nothing happens cannot be polled for, so the event loop gets 50 ms in which a
        // wrongly started attempt would show itself.
        QTest::qWait(50);
        QVERIFY(dialog.isVisible());
        QCOMPARE(TMessageBox::ShownCount(), 0);
    }
    // The entries are right, but the mode is 644: 6 for the owner, 4 each for group and others. A
    // file others can read is refused with advice to use 600, and its password is not put into the
    // edit.
    WriteAutoLogin("[Login]\nUser=zoe\nPassword=Secret1\n",
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    TfrmLogin dialog;
    dialog.SetUser(FUser.get());
    dialog.SetUserTable(FTable.get());
    dialog.SetCanAutoLogin(true);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.show();
    QTRY_COMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral("chmod 600")));
    QVERIFY2(dialog.isVisible(), "the log-on waits for a typed password");
    QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->text().isEmpty());
    QCOMPARE(LoginRows(), 0);
}

void TTestLogin::administratorCheckWarnsOtherUsers()
{
    // A level 3 user with the right password is still no administrator.
    AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"), 3, 0, QDate());
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    // LoginAdministrator opens its own log-on dialog and returns when that closes, so the entries
    // are made from a handler. The handler works once, hence the second one for the second call.
    WhenShown<TfrmLogin>(
        [this](TfrmLogin& dialog) { Enter(dialog, QStringLiteral("zoe"), QStringLiteral("Secret1")); });
    QVERIFY(!LoginAdministrator(FDatabase->Db()));
    QCOMPARE(TMessageBox::LastText(), TLogOn::NotAdministrator());
    QCOMPARE(LoginRows(), 0);

    // The default administrator passes with the initial password; the read-only check changes nothing.
    WhenShown<TfrmLogin>(
        [this](TfrmLogin& dialog) { Enter(dialog, QStringLiteral("Administrator"), QStringLiteral("Administrator")); });
    QVERIFY(LoginAdministrator(FDatabase->Db()));
    QCOMPARE(LoginRows(), 0);
}

void TTestLogin::aUserTableThatCannotOpenEndsTheLogOn()
{
    // Dropped after init has created it, so the first attempt to open the table fails.
    ExecSql(FDatabase->Db(), QStringLiteral("DROP TABLE admin"));
    TfrmLogin dialog;
    dialog.SetUser(FUser.get());
    dialog.SetUserTable(FTable.get());
    // The message appears while show is running and needs its answer by then. The dialog may close
    // a little later, which is why its visibility is polled while the text is compared at once.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.show();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Cannot open user table 'admin.db'."));
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

VT_QTEST_MAIN(TTestLogin)
#include "TestLogin.moc"
