/*
 * Tests logging on against the user table, and reading the file for an unattended log-on. A check
 * finds the user and compares the password. The log-on is then completed either by accepting it or
 * by setting a new password, which adds a row to the login table and closes the user table. The
 * date is set by the tests, so the expiry rules do not depend on the clock. The file tests write
 * into a temporary home folder with chosen permissions and look at the status that comes back.
 */
#include <climits>

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "foundation/StandardFolders.h"
#include "data/AutoLogin.h"
#include "data/LogOn.h"
#include "data/User.h"
#include "data/twTable.h"
#include "tests/data/UsersFixture.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // A fixed day keeps the expiry cases stable. It reaches the code under test through
    // SetToday().
    const QDate Today(2026, 6, 15);

    class TLogOnTest : public TUsersTest
    {
    protected:
        // The table is bound to the database by connection name, so the base class sets up first.
        void SetUpDatabase() override
        {
            TUsersTest::SetUpDatabase();
            FTable.SetDatabaseName(Db().connectionName());
            FTable.SetTableName(QStringLiteral("admin"));
            FLogOn.SetToday([] { return Today; });
        }

        QDateTime At(const QDate& date)
        {
            return QDateTime(date, QTime(0, 0));
        }

        // Counts completed log-ons: a check alone adds no row.
        int LoginRows()
        {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM login")).toInt();
        }

        TtwTable FTable;
        TUser FUser;
        // Built from the table and the user above, so it must be declared after them: members are
        // constructed in order of declaration and destroyed in reverse.
        TLogOn FLogOn {FTable, FUser};
    };

    TEST_P(TLogOnTest, FindsTheUserIgnoringCaseAndChecksThePasswordExactly)
    {
        AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"));
        EXPECT_EQ(FLogOn.Check(QStringLiteral("nobody"), QStringLiteral("Secret1")), TLogOn::lcUserNotFound);
        EXPECT_EQ(FLogOn.Check(QString(), QStringLiteral("Secret1")), TLogOn::lcUserNotFound);
        EXPECT_EQ(FLogOn.Check(QStringLiteral("ZOE"), QStringLiteral("secret1")), TLogOn::lcWrongPassword);
        EXPECT_EQ(FLogOn.Check(QStringLiteral("ZOE"), QString()), TLogOn::lcWrongPassword);
        ASSERT_EQ(FLogOn.Check(QStringLiteral("ZOE"), QStringLiteral("Secret1")), TLogOn::lcAccepted);
        // The user object takes the spelling stored in the table, not the one typed.
        EXPECT_EQ(FUser.fUserName, QStringLiteral("zoe"));
        // Checking has written nothing so far. Accept() adds the login row, closes the table and
        // marks the user's row as changed by the user's full name.
        EXPECT_EQ(LoginRows(), 0);
        FLogOn.Accept();
        EXPECT_FALSE(FTable.Active());
        EXPECT_EQ(LoginRows(), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT changedby FROM admin WHERE username = 'zoe'")).toString(),
                  QStringLiteral("zoe Full"));
        EXPECT_EQ(TLogOn::UserNotFound(QStringLiteral("nobody")), QStringLiteral("User nobody not found."));
    }

    struct TExpiryCase
    {
        const char* Name;
        int Cycle;
        int ExpiresInDays; // from today; INT_MIN for no date
        bool ReadOnly;
        TLogOn::TCheck Expected;
    };

    TEST_P(TLogOnTest, ExpiryRules)
    {
        // Seen from 15 June 2026, an offset of 0 is a password that expires that day and must
        // already be changed, while 1 means 16 June and is still accepted. A cycle of 0 makes even
        // a date 400 days back harmless.
        const TExpiryCase cases[] = {
            {"CycleZeroNeverExpires", 0, -400, false, TLogOn::lcAccepted},
            {"ExpiresToday", 30, 0, false, TLogOn::lcChangePassword},
            {"ExpiredLongAgo", 30, -100, false, TLogOn::lcChangePassword},
            {"NoDateCountsAsExpired", 30, INT_MIN, false, TLogOn::lcChangePassword},
            {"ExpiresTomorrow", 30, 1, false, TLogOn::lcAccepted},
            {"ReadOnlyIgnoresExpiry", 30, -100, true, TLogOn::lcAccepted},
        };
        int n = 0;
        for (const TExpiryCase& row : cases) {
            SCOPED_TRACE(row.Name);
            const QString name = QStringLiteral("user%1").arg(++n);
            AddUser(name,
                    QStringLiteral("Secret1"),
                    2,
                    row.Cycle,
                    row.ExpiresInDays == INT_MIN ? QDateTime() : At(Today.addDays(row.ExpiresInDays)));
            FLogOn.SetUserTableReadOnly(row.ReadOnly);
            // The user was inserted behind the table's back, so the table is closed and the next
            // check starts afresh.
            FTable.Close();
            EXPECT_EQ(FLogOn.Check(name, QStringLiteral("Secret1")), row.Expected);
        }
        // Completes the last case, which left the user table set to read-only, so no login row may
        // appear.
        FLogOn.Accept();
        EXPECT_EQ(LoginRows(), 0) << "a read-only user table is never written";
    }

    TEST_P(TLogOnTest, AnExpiredPasswordIsReplacedAndTheExpiryMovesByTheCycle)
    {
        AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"), 2, 30, At(Today.addDays(-1)));
        ASSERT_EQ(FLogOn.Check(QStringLiteral("zoe"), QStringLiteral("Secret1")), TLogOn::lcChangePassword);
        // The new date counts from today, not from the old expiry: 15 June plus 30 days is 15
        // July, where the old date of 14 June would have given 14 July.
        EXPECT_EQ(FLogOn.ChangePassword(QStringLiteral("Better22")), Today.addDays(30));
        EXPECT_EQ(LoginRows(), 1) << "the log-on is stamped";
        // A day later the new password is checked against the new expiry date, so it is accepted
        // and no further change is asked for.
        FLogOn.SetToday([] { return Today.addDays(1); });
        EXPECT_EQ(FLogOn.Check(QStringLiteral("zoe"), QStringLiteral("Secret1")), TLogOn::lcWrongPassword);
        EXPECT_EQ(FLogOn.Check(QStringLiteral("zoe"), QStringLiteral("Better22")), TLogOn::lcAccepted);
        EXPECT_EQ(FUser.fExpiryDate.date(), Today.addDays(30));
        // The month name follows the system's locale, so the expected text is built with the same
        // locale and not written out.
        EXPECT_EQ(TLogOn::NewPasswordExpires(QDate(2026, 7, 15)),
                  QStringLiteral("Your new password expires on %1.")
                      .arg(QLocale::system().toString(QDate(2026, 7, 15), u"d MMMM yyyy")));
    }

    TEST_P(TLogOnTest, TheDefaultAdministratorUsesTheInitialPasswordOnceAndMustChangeIt)
    {
        EXPECT_EQ(FLogOn.Check(QStringLiteral("administrator"), QStringLiteral("wrong")), TLogOn::lcWrongPassword);
        // The initial password is right, yet it leads to a change at once and not to an accepted
        // log-on. InitialPassword() stays true until ChangePassword() has stored another one.
        ASSERT_EQ(FLogOn.Check(QStringLiteral("administrator"), TLogOn::DefaultInitialAdminPassword()),
                  TLogOn::lcChangePassword);
        EXPECT_TRUE(FLogOn.InitialPassword());
        FLogOn.ChangePassword(QStringLiteral("MyOwn123"));
        EXPECT_FALSE(FLogOn.InitialPassword());
        EXPECT_EQ(FLogOn.Check(QStringLiteral("Administrator"), TLogOn::DefaultInitialAdminPassword()),
                  TLogOn::lcWrongPassword)
            << "the initial password is gone once the administrator has one";
        EXPECT_EQ(FLogOn.Check(QStringLiteral("Administrator"), QStringLiteral("MyOwn123")), TLogOn::lcAccepted);
    }

    TEST_P(TLogOnTest, TheInitialPasswordComesFromTheSettings)
    {
        // Nothing is set yet, so the built-in word comes back. The same happens at the end, when
        // the settings table itself is gone: reading then falls back and does not throw.
        EXPECT_EQ(TLogOn::ReadInitialAdminPassword(Db()), QStringLiteral("Administrator"));
        TDatabaseIniFile settings(Db());
        // The value is looked up under the product's name, so the root has to be set before the
        // value is written.
        settings.SetRoot(GetProductName());
        settings.WriteString(
            QStringLiteral("Users"), QStringLiteral("InitialAdminPassword"), QStringLiteral("Xy12345"));
        settings.UpdateFile();
        EXPECT_EQ(TLogOn::ReadInitialAdminPassword(Db()), QStringLiteral("Xy12345"));
        // Reading the setting does not change the log-on object. It has to be handed over, and
        // from then on the built-in word is refused.
        FLogOn.SetInitialAdminPassword(TLogOn::ReadInitialAdminPassword(Db()));
        EXPECT_EQ(FLogOn.Check(QStringLiteral("Administrator"), QStringLiteral("Administrator")),
                  TLogOn::lcWrongPassword);
        EXPECT_EQ(FLogOn.Check(QStringLiteral("Administrator"), QStringLiteral("Xy12345")), TLogOn::lcChangePassword);
        Exec(QStringLiteral("DROP TABLE userconfig"));
        EXPECT_EQ(TLogOn::ReadInitialAdminPassword(Db()), QStringLiteral("Administrator"));
    }

    TEST_P(TLogOnTest, AFailedSaveRaisesAndLeavesTheTableClosed)
    {
        AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"), 2, 30, At(Today.addDays(-1)));
        ASSERT_EQ(FLogOn.Check(QStringLiteral("zoe"), QStringLiteral("Secret1")), TLogOn::lcChangePassword);
        // Dropped after the check has passed, so that the failure comes while the new password is
        // being saved. The table must be closed even when the exception leaves the call.
        Exec(QStringLiteral("DROP TABLE login"));
        EXPECT_THROW(FLogOn.ChangePassword(QStringLiteral("Better22")), EDatabaseError);
        EXPECT_FALSE(FTable.Active());
    }

    VT_INSTANTIATE_DIALECT_TESTS(TLogOnTest);

    // --- the unattended log-on file ------------------------------------------------------------------------------

    class TAutoLoginFile : public ::testing::Test
    {
    protected:
        // Writes to the default place, so that Read() finds the file without being given a path,
        // and replaces what an earlier call left there. The checks are EXPECT and not ASSERT
        // because the latter cannot be used in a function that returns a value.
        QString Write(const QByteArray& text, QFile::Permissions permissions)
        {
            const QString name = TAutoLogin::DefaultFileName();
            QFile file(name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
            file.close();
            EXPECT_TRUE(file.setPermissions(permissions));
            return name;
        }

        // Holds the home folder in which the default file name lies during a test, so nothing is
        // written to the real one.
        TestSupport::TTempHome FHome;
    };

    constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

    TEST_F(TAutoLoginFile, ReadsNameAndPasswordOfAFileOnlyItsOwnerCanRead)
    {
        // No file has been written yet, which is a status of its own and not an error.
        EXPECT_EQ(TAutoLogin::Read().Status, TAutoLogin::alMissing);
        // This text ends its lines with CR and LF, the others with LF alone. No CR may remain at
        // the end of the password.
        const QString name = Write("[Login]\r\nUser=zoe\r\nPassword=Secret1\r\n", OwnerOnly);
        EXPECT_TRUE(name.startsWith(FHome.Path()));
        EXPECT_TRUE(name.endsWith(QStringLiteral("/autologin.ini")));
        const TAutoLogin file = TAutoLogin::Read();
        EXPECT_EQ(file.Status, TAutoLogin::alReady);
        EXPECT_EQ(file.User, QStringLiteral("zoe"));
        EXPECT_EQ(file.Password, QStringLiteral("Secret1"));
    }

    TEST_F(TAutoLoginFile, IgnoresEmptyValues)
    {
        // The keys are present but have no values, which must not pass for a file that is ready to
        // use.
        Write("[Login]\nUser=\nPassword=\n", OwnerOnly);
        EXPECT_EQ(TAutoLogin::Read().Status, TAutoLogin::alEmpty);
    }

    TEST_F(TAutoLoginFile, RefusesAFileOthersCanRead)
    {
        // Each case adds a single right to the owner's own, reading by the group (640) or by
        // others (604), so either one alone must be enough for a refusal.
        for (const QFile::Permissions loose : {OwnerOnly | QFile::ReadGroup, OwnerOnly | QFile::ReadOther}) {
            SCOPED_TRACE(loose.toInt());
            const QString name = Write("[Login]\nUser=zoe\nPassword=Secret1\n", loose);
            const TAutoLogin file = TAutoLogin::Read();
            EXPECT_EQ(file.Status, TAutoLogin::alRefused);
            EXPECT_TRUE(file.User.isEmpty() && file.Password.isEmpty()) << "nothing is taken from a refused file";
            // The message has to name the file and the command that corrects its permissions, so
            // that the user can act on it.
            EXPECT_TRUE(file.Message.contains(name)) << file.Message.toStdString();
            EXPECT_TRUE(file.Message.contains(QStringLiteral("chmod 600")));
        }
    }
} // namespace
