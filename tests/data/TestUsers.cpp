/*
 * Tests passwords and users from the inside out: the rules for a new password, the hash kept in
 * its place, the user object in memory, and finally its rows in the admin and login tables. The
 * table tests share one pattern, in which FindUser moves the table to a row, LoadFromFile reads
 * that row, and SaveToFile writes it back after Edit. SaveToDatabase and LoadFromDatabase do the
 * same by name without an open table. The number of hash iterations is a setting shared by the
 * whole process, so tests that lower it put the default back.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "data/PasswordHash.h"
#include "data/PasswordRules.h"
#include "data/User.h"
#include "data/twTable.h"
#include "tests/data/UsersFixture.h"

namespace
{
    // --- password rules ---------------------------------------------------------------------------------------

    struct TRuleCase
    {
        // Becomes the last part of the test's name, so it must be unique among the cases and hold
        // letters and digits, without blanks.
        const char* Name;
        const char* Password;
        const char* Confirmation;
        const char* Old;
        const char* Message; // nullptr: accepted
    };

    class TPasswordRuleTest : public ::testing::TestWithParam<TRuleCase>
    {
    };

    TEST_P(TPasswordRuleTest, GivesThePartsMessage)
    {
        const TRuleCase& row = GetParam();
        const std::optional<QString> message = TPasswordRules::Check(
            QString::fromUtf8(row.Password), QString::fromUtf8(row.Confirmation), QString::fromUtf8(row.Old));
        if (row.Message == nullptr) {
            // The streamed text is evaluated just when the check fails, which is when message
            // holds a value, so the dereference is sound for an accepted password too.
            EXPECT_FALSE(message.has_value()) << message->toStdString();
        } else {
            ASSERT_TRUE(message.has_value());
            EXPECT_EQ(*message, QString::fromUtf8(row.Message));
        }
    }

    // Where two rules are broken, the mismatch is reported first: abc and abd are also too short.
    // Blanks at both ends are not counted, so the eight characters of the last case amount to
    // three. Comparison with the old password respects case, so Secret1 may follow secret1.
    INSTANTIATE_TEST_SUITE_P(
        Rules,
        TPasswordRuleTest,
        ::testing::Values(
            TRuleCase {"ExactlySix", "abcdef", "abcdef", "old123", nullptr},
            TRuleCase {"Five", "abcde", "abcde", "old123", "Your password must be at least 6 characters."},
            TRuleCase {"Mismatch", "abcdef", "abcdeF", "old123", "Your new passwords do not match."},
            TRuleCase {"MismatchBeforeLength", "abc", "abd", "", "Your new passwords do not match."},
            TRuleCase {"SameAsOld", "secret1", "secret1", "secret1", "Your new password is the same as the old one."},
            TRuleCase {"OldDiffersInCase", "Secret1", "Secret1", "secret1", nullptr},
            TRuleCase {"BlanksDoNotCount", "  abc   ", "  abc   ", "", "Your password must be at least 6 characters."}),
        [](const ::testing::TestParamInfo<TRuleCase>& info) { return std::string(info.param.Name); });

    TEST(TPasswordRules, OnlyAnsiPasswordsCanBeKept)
    {
        // The accented e and the euro sign exist in the Windows-1252 code page, the Greek and
        // Chinese letters below do not. Either argument is enough to refuse, and length plays no
        // part, as the single x shows.
        EXPECT_TRUE(TPasswordRules::CanRepresent(QStringLiteral("caf\u00e9\u20ac1"), QStringLiteral("x")));
        EXPECT_FALSE(TPasswordRules::CanRepresent(QStringLiteral("abc\u03a9def"), QStringLiteral("abcdef")));
        EXPECT_FALSE(TPasswordRules::CanRepresent(QStringLiteral("abcdef"), QStringLiteral("\u4e2d")));
    }

    // --- password hashes --------------------------------------------------------------------------------------

    class TPasswordHashTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A low count keeps the tests quick. It also appears in the text of each hash, where
            // the tests below look for it.
            SetPasswordHashIterations(1000);
        }

        void TearDown() override
        {
            // Without this, later tests in the same process would go on hashing with the count of
            // this one.
            SetPasswordHashIterations(DefaultPasswordHashIterations);
        }
    };

    // Two hashes of one password differ through their salt, yet both verify. So stored values
    // can't be compared with each other to find out whether passwords are equal; VerifyPassword
    // has to be used.
    TEST_F(TPasswordHashTest, VerifiesAndDiffersPerUserForTheSamePassword)
    {
        const QString first = HashPassword(QStringLiteral("Secret1"));
        const QString second = HashPassword(QStringLiteral("Secret1"));
        EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$1000$"))) << first.toStdString();
        EXPECT_NE(first, second) << "every hash has its own salt";
        EXPECT_FALSE(first.contains(QStringLiteral("Secret1")));
        EXPECT_LE(first.size(), 255) << "fits admin.password";
        EXPECT_TRUE(VerifyPassword(QStringLiteral("Secret1"), first));
        EXPECT_TRUE(VerifyPassword(QStringLiteral("Secret1"), second));
        EXPECT_FALSE(VerifyPassword(QStringLiteral("secret1"), first)) << "passwords are case-sensitive";
        EXPECT_FALSE(VerifyPassword(QStringLiteral("Secret"), first));
        EXPECT_TRUE(VerifyPassword(QStringLiteral(" Secret1 "), first)) << "blanks at both ends were never kept";
    }

    TEST_F(TPasswordHashTest, KeepsTheIterationCountOfEachValue)
    {
        const QString old = HashPassword(QStringLiteral("Secret1"));
        // Each hash carries its own count, so raising the setting affects new hashes and leaves
        // the old ones valid.
        SetPasswordHashIterations(2000);
        const QString current = HashPassword(QStringLiteral("Secret1"));
        EXPECT_TRUE(current.startsWith(QStringLiteral("pbkdf2-sha256$2000$")));
        EXPECT_TRUE(VerifyPassword(QStringLiteral("Secret1"), old));
        EXPECT_TRUE(VerifyPassword(QStringLiteral("Secret1"), current));
        QString tampered = old;
        // The count in the text takes part in the calculation: with 1001 rounds instead of 1000
        // the same password and salt give another result, and the check fails.
        tampered.replace(QStringLiteral("$1000$"), QStringLiteral("$1001$"));
        EXPECT_FALSE(VerifyPassword(QStringLiteral("Secret1"), tampered));
    }

    TEST_F(TPasswordHashTest, RefusesStoredValuesOfOtherForms)
    {
        // In turn: nothing stored, the password itself as plain text, another scheme, a count that
        // is no number, and an empty salt and hash. The second matters most, since a plain
        // comparison would accept it.
        for (const QString& stored : {QString(),
                                      QStringLiteral("Secret1"),
                                      QStringLiteral("md5$1000$abc$def"),
                                      QStringLiteral("pbkdf2-sha256$x$abc$def"),
                                      QStringLiteral("pbkdf2-sha256$1000$$")}) {
            EXPECT_FALSE(VerifyPassword(QStringLiteral("Secret1"), stored)) << stored.toStdString();
        }
        // Equal texts, a difference in the last character, and a text that merely begins with the
        // other one.
        EXPECT_TRUE(ConstantTimeEquals(QStringLiteral("abc"), QStringLiteral("abc")));
        EXPECT_FALSE(ConstantTimeEquals(QStringLiteral("abc"), QStringLiteral("abd")));
        EXPECT_FALSE(ConstantTimeEquals(QStringLiteral("abc"), QStringLiteral("abcd")));
    }

    // --- the user object -----------------------------------------------------------------------------------------

    TEST(TUserObject, StartsAsANewAuthorWithTheUsualPrivileges)
    {
        const TUser user;
        EXPECT_EQ(user.fUserName, QStringLiteral("NewUser"));
        EXPECT_EQ(user.fDescription, QStringLiteral("New User"));
        EXPECT_EQ(user.fLevel, ulAuthor);
        EXPECT_FALSE(user.MasterRec());
        EXPECT_FALSE(user.HasPassword());
        EXPECT_EQ(user.fExpiryCycle, 0);
        // These flags are the ones the ulAuthor preset grants, view, modify and backup, so a new
        // user's level and privileges agree from the start.
        EXPECT_TRUE(user.fPrivileges.fCanViewBank && user.fPrivileges.fCanModifyBank && user.fPrivileges.fCanViewExam
                    && user.fPrivileges.fCanModifyExam && user.fPrivileges.fCanViewQn && user.fPrivileges.fCanModifyQn
                    && user.fPrivileges.fCanBackup);
        EXPECT_FALSE(user.fPrivileges.fCanCreateBank || user.fPrivileges.fCanDeleteBank
                     || user.fPrivileges.fCanCreateExam || user.fPrivileges.fCanDeleteExam
                     || user.fPrivileges.fCanCreateQn || user.fPrivileges.fCanDeleteQn
                     || user.fPrivileges.fCanEditUser);
    }

    TEST(TUserObject, CardShowsAndTakesNameAndLevel)
    {
        TUser user;
        user.fUserName = QStringLiteral("admin");
        user.fDescription = QStringLiteral("Ada Admin");
        user.fLevel = ulAdministrator;
        EXPECT_EQ(user.VCard(),
                  QStringList({QStringLiteral("BEGIN:vcard"),
                               QStringLiteral("FN:Ada Admin"),
                               QStringLiteral("ROLE:Adminstrator"),
                               QStringLiteral("UID:admin"),
                               QStringLiteral("END:vcard")}));
        // Keywords are read in any case, and neither a ROLE nor an END line is required for the
        // two names to be taken.
        user.SetVCard({QStringLiteral("begin:VCard"), QStringLiteral("fn:Bea Bold"), QStringLiteral("Uid:bea")});
        EXPECT_EQ(user.fDescription, QStringLiteral("Bea Bold"));
        EXPECT_EQ(user.fUserName, QStringLiteral("bea"));
        user.SetVCard({QStringLiteral("FN:Ignored"), QStringLiteral("UID:ignored")});
        EXPECT_EQ(user.fUserName, QStringLiteral("bea")) << "without BEGIN:VCARD the card is not read";
    }

    TEST(TUserObject, CompareSeesEveryFieldAndAssignCopiesThem)
    {
        // A plain TEST has no fixture to set the count, so it is lowered here and restored in the
        // last line.
        SetPasswordHashIterations(1000);
        TUser first;
        first.fUserName = QStringLiteral("zoe");
        first.SetPassword(QStringLiteral("Secret1"));
        first.fExpiryCycle = 30;
        first.fExpiryDate = QDateTime(QDate(2026, 1, 2), QTime(0, 0));
        first.fCurrent = {QStringLiteral("a b"), QStringLiteral("c")};
        TUser second;
        second.Assign(first);
        EXPECT_TRUE(first.Compare(&second));
        // Assign takes over the stored hash, so the copy accepts the same password.
        EXPECT_TRUE(second.CheckPassword(QStringLiteral("Secret1")));
        EXPECT_FALSE(first.Compare(nullptr));
        TUserPrivs privileges = second.fPrivileges;
        privileges.fCanBackup = !privileges.fCanBackup;
        second.fPrivileges = privileges;
        EXPECT_FALSE(first.Compare(&second)) << "differs only in CanBackup";
        // Takes back the changed privilege first, so that the additional list entry is the one
        // difference Compare can find.
        second.Assign(first);
        second.fCurrent.append(QStringLiteral("d"));
        EXPECT_FALSE(first.Compare(&second));
        SetPasswordHashIterations(DefaultPasswordHashIterations);
    }

    // --- rows of the user table ----------------------------------------------------------------------------------

    class TUserRows : public TUsersTest
    {
    protected:
        // Creates the table on first use and leaves it closed. Tests open it after they have added
        // their rows or changed the schema, and the log-off test below relies on getting it
        // unopened.
        TtwTable& UserTable()
        {
            if (!FTable) {
                FTable = std::make_unique<TtwTable>();
                FTable->SetTableName(QStringLiteral("admin"));
            }
            return *FTable;
        }

        std::unique_ptr<TtwTable> FTable;
    };

    TEST_P(TUserRows, SavesAndLoadsEveryFieldWithTheHashNeverThePassword)
    {
        TUser admin;
        ASSERT_TRUE(admin.LoadFromDatabase(Db(), QStringLiteral("Administrator")));
        TUser user;
        // The apostrophe would end a quoted SQL text early if the name were pasted into a
        // statement. The comma and the quotation marks in fCurrent test in the same way that the
        // list is stored so that it splits into the same three entries again.
        user.fUserName = QStringLiteral("O'Neil");
        user.fDescription = QStringLiteral("Owen O'Neil");
        user.fLevel = ulSupervisor;
        user.SetPassword(QStringLiteral("Secret1"));
        user.fExpiryCycle = 30;
        user.fExpiryDate = QDateTime(QDate(2027, 3, 4), QTime(0, 0));
        user.fCurrent = {QStringLiteral("one"), QStringLiteral("two, three"), QStringLiteral("say \"hi\"")};
        TUserPrivs privileges = user.fPrivileges;
        privileges.fCanEditUser = true;
        privileges.fCanBackup = false;
        user.fPrivileges = privileges;
        // The second argument is the user who makes the change; the name ends up in changedby.
        user.SaveToDatabase(Db(), &admin);

        const QString stored =
            Scalar(QStringLiteral("SELECT password FROM admin WHERE username = ?"), {QStringLiteral("O'Neil")})
                .toString();
        EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
        EXPECT_FALSE(stored.contains(QStringLiteral("Secret1")));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT changedby FROM admin WHERE username = ?"), {QStringLiteral("O'Neil")})
                      .toString(),
                  QStringLiteral("Administrator"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM login")).toInt(), 0) << "a statement stamps nothing";

        TUser loaded;
        // Found although the case differs. Compare then shows that each field it looks at survived
        // the way to the database and back.
        ASSERT_TRUE(loaded.LoadFromDatabase(Db(), QStringLiteral("o'neil")));
        EXPECT_TRUE(loaded.Compare(&user));
        EXPECT_TRUE(loaded.CheckPassword(QStringLiteral("Secret1")));
        EXPECT_FALSE(loaded.CheckPassword(QStringLiteral("secret1")));
        EXPECT_FALSE(loaded.LoadFromDatabase(Db(), QStringLiteral("nobody")));

        loaded.fDescription = QStringLiteral("Owen");
        loaded.SaveToDatabase(Db(), &admin);
        // Administrator and O'Neil make two rows; a second insert would have given three.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 2) << "the row was updated";
    }

    TEST_P(TUserRows, FindsUsersByNameIgnoringCaseAndByFullNameExactly)
    {
        AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"));
        TUser user;
        UserTable().Open();
        // FindUser just moves the table and leaves the user's fields alone, so LoadFromFile has to
        // follow.
        ASSERT_TRUE(user.FindUser(&UserTable(), QStringLiteral("ADMINISTRATOR")));
        user.LoadFromFile(UserTable());
        EXPECT_EQ(user.fUserName, QStringLiteral("Administrator"));
        EXPECT_TRUE(user.IsAdmin());
        EXPECT_TRUE(user.MasterRec());
        EXPECT_FALSE(user.HasPassword()) << "the schema gives the administrator no password";
        // An empty name and a missing table both count as not found and raise nothing.
        EXPECT_FALSE(user.FindUser(&UserTable(), QString()));
        EXPECT_FALSE(user.FindUser(nullptr, QStringLiteral("zoe")));
        // Unlike the log-on name, the full name has to match in case as well.
        EXPECT_TRUE(user.FindUserFromFullName(&UserTable(), QStringLiteral("zoe Full")));
        EXPECT_FALSE(user.FindUserFromFullName(&UserTable(), QStringLiteral("ZOE FULL")));
    }

    TEST_P(TUserRows, SavingTheSessionsOwnUserRefreshesItAndNoOther)
    {
        AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"));
        TUser session;
        ASSERT_TRUE(session.LoadFromDatabase(Db(), QStringLiteral("Administrator")));
        UserTable().Open();

        TUser other;
        ASSERT_TRUE(other.FindUser(&UserTable(), QStringLiteral("zoe")));
        other.LoadFromFile(UserTable());
        other.fDescription = QStringLiteral("Zoe Changed");
        // SaveToFile writes into the current row, so the table is put into edit state first.
        UserTable().Edit();
        // The session user is passed both as the author of the change and as the object to
        // refresh. The refresh takes place just when the saved row is the session's own: zoe's new
        // description must not reach it, while the Administrator's below does.
        other.SaveToFile(UserTable(), &session);
        EXPECT_EQ(session.fDescription, QStringLiteral("Administrator"));

        TUser same;
        ASSERT_TRUE(same.FindUser(&UserTable(), QStringLiteral("Administrator")));
        same.LoadFromFile(UserTable());
        same.fDescription = QStringLiteral("Chief");
        UserTable().Edit();
        same.SaveToFile(UserTable(), &session);
        EXPECT_EQ(session.fDescription, QStringLiteral("Chief"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT changedby FROM admin WHERE username = 'zoe'")).toString(),
                  QStringLiteral("Administrator"));
    }

    TEST_P(TUserRows, LoadingWithoutABackupColumnKeepsThePrivilege)
    {
        // Imitates a table that lacks the column. The change has to come before Open, so that the
        // table is opened without the field.
        Exec(QStringLiteral("ALTER TABLE admin DROP COLUMN backup"));
        Exec(QStringLiteral("INSERT INTO admin (username, level, master) VALUES ('old', 1, 0)"));
        UserTable().Open();
        TUser user;
        TUserPrivs privileges = user.fPrivileges;
        privileges.fCanBackup = true;
        user.fPrivileges = privileges;
        ASSERT_TRUE(user.FindUser(&UserTable(), QStringLiteral("old")));
        user.LoadFromFile(UserTable());
        // With no column to read, the value set beforehand stays. The bank flag, true in a new
        // user, turns false, which shows that the columns that do exist were loaded.
        EXPECT_TRUE(user.fPrivileges.fCanBackup);
        EXPECT_FALSE(user.fPrivileges.fCanViewBank);
        user.fDescription = QStringLiteral("Saved without the column");
        UserTable().Edit();
        // Saving has to skip the missing column as well and still write the others.
        user.SaveToFile(UserTable(), &user);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT description FROM admin WHERE username = 'old'")).toString(),
                  QStringLiteral("Saved without the column"));
    }

    TEST_P(TUserRows, StampsLogOnAndLogOffForTheSystemAccount)
    {
        const QByteArray savedUser = qgetenv("USER");
        // The log-on row is kept per system account, whose name comes from this variable. A
        // made-up name keeps the result independent of who runs the tests; the real one is put
        // back at the end.
        qputenv("USER", "clinic-pc-user");
        AddUser(QStringLiteral("zoe"), QStringLiteral("Secret1"));
        UserTable().Open();
        TUser user;
        ASSERT_TRUE(user.FindUser(&UserTable(), QStringLiteral("zoe")));
        user.LoadFromFile(UserTable());
        // Asks the next save to stamp the log-on. The save clears the flag again, so that later
        // saves of the same user don't count as log-ons.
        user.fLogin = true;
        UserTable().Edit();
        user.SaveToFile(UserTable(), &user);
        EXPECT_FALSE(user.fLogin);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT username FROM login WHERE windowsname = 'clinic-pc-user'")).toString(),
                  QStringLiteral("zoe"));
        EXPECT_FALSE(Scalar(QStringLiteral("SELECT login FROM login")).isNull());
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT logout FROM login")).isNull());

        TUser last;
        // Emptied so that the name zoe found below can come from nowhere but the login row.
        last.fUserName = QString();
        ASSERT_TRUE(last.FindLastUser(&UserTable()));
        EXPECT_EQ(last.fUserName, QStringLiteral("zoe"));

        // Fills in the log-off time in the row made at log-on, and adds no second one.
        user.LogoutUser(&UserTable());
        EXPECT_FALSE(UserTable().Active()) << "the table is closed afterwards";
        EXPECT_FALSE(Scalar(QStringLiteral("SELECT logout FROM login")).isNull());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM login")).toInt(), 1) << "one row per system account";

        // No login row belongs to this account, so there is no last user to offer.
        qputenv("USER", "somebody-else");
        EXPECT_FALSE(last.FindLastUser(&UserTable()));
        qputenv("USER", savedUser);
    }

    TEST_P(TUserRows, LogoutIgnoresATableThatCannotOpen)
    {
        // Dropped before the table was ever opened, so LogoutUser meets the error when it opens
        // it. Logging off has to go on regardless, and the error must not reach the caller.
        Exec(QStringLiteral("DROP TABLE admin"));
        TUser user;
        EXPECT_NO_THROW(user.LogoutUser(&UserTable()));
    }

    VT_INSTANTIATE_DIALECT_TESTS(TUserRows);
} // namespace
