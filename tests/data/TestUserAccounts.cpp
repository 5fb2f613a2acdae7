/*
 * Checks which privileges each user level grants, and how the user list's add, edit, rename and
 * delete commands treat the admin table. The fixture puts ann and vic beside the Administrator row
 * of a fresh database, so the command tests start from three users. A test logs on as one of them,
 * moves the shared table to a row and runs a command, which acts for that user on that row.
 * Results are then read back with plain SQL, so the tests see what was stored and not what the
 * open table holds. Refused or failed commands must leave both the rows and the audit list as they
 * were.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/Audit.h"
#include "data/User.h"
#include "data/UserAccounts.h"
#include "data/UserLevelPresets.h"
#include "data/twTable.h"
#include "tests/data/UsersFixture.h"

namespace
{
    // One level with the flags expected of it. The cases fill it by position and all the flags are
    // bool, so a new field in the middle would silently shift the values after it.
    struct TPresetCase
    {
        TUserLevel Level;
        // Create, view, modify, delete; the same for banks, examinations and questions.
        bool Create;
        bool View;
        bool Modify;
        bool Delete;
        bool EditUser;
        bool Backup;
    };

    class TUserLevelPresetTest : public ::testing::TestWithParam<TPresetCase>
    {
    };

    TEST_P(TUserLevelPresetTest, GivesTheLevelsPrivileges)
    {
        const TPresetCase& c = GetParam();
        const TUserPrivs privs = UserLevelPreset(c.Level);
        // The three tuples must keep the order create, view, modify, delete of the binding. All
        // the members are bool, so a swapped pair would still compile and only compare the wrong
        // flags.
        for (const auto& [create, view, modify, remove] :
             {std::tuple {privs.fCanCreateBank, privs.fCanViewBank, privs.fCanModifyBank, privs.fCanDeleteBank},
              std::tuple {privs.fCanCreateExam, privs.fCanViewExam, privs.fCanModifyExam, privs.fCanDeleteExam},
              std::tuple {privs.fCanCreateQn, privs.fCanViewQn, privs.fCanModifyQn, privs.fCanDeleteQn}}) {
            EXPECT_EQ(create, c.Create);
            EXPECT_EQ(view, c.View);
            EXPECT_EQ(modify, c.Modify);
            EXPECT_EQ(remove, c.Delete);
        }
        EXPECT_EQ(privs.fCanEditUser, c.EditUser);
        EXPECT_EQ(privs.fCanBackup, c.Backup);
    }

    // After the level the values read create, view, modify, delete, edit user, backup. For
    // ulAuthor, false, true, true, false, false, true means view, modify and back up, but no
    // creating, deleting or editing of users.
    INSTANTIATE_TEST_SUITE_P(Levels,
                             TUserLevelPresetTest,
                             ::testing::Values(TPresetCase {ulNone, false, false, false, false, false, false},
                                               TPresetCase {ulViewer, false, true, false, false, false, false},
                                               TPresetCase {ulAuthor, false, true, true, false, false, true},
                                               TPresetCase {ulSupervisor, true, true, true, false, false, true},
                                               TPresetCase {ulAdministrator, true, true, true, true, true, true}));

    // The user list's commands on the admin table of a fresh database.
    class TUserAccountsTest : public TUsersTest
    {
    protected:
        // The base class goes first because the rows need its admin table, and the table is opened
        // last so that it already shows ann and vic. The edituser column is set by a statement of
        // its own, so ann's right to manage users is on file whatever AddUser stores for her
        // level.
        void SetUpDatabase() override
        {
            TUsersTest::SetUpDatabase();
            AddUser(QStringLiteral("ann"), QStringLiteral("secret1"), ulAdministrator);
            Exec(QStringLiteral("UPDATE admin SET edituser = 1 WHERE username = 'ann'"));
            AddUser(QStringLiteral("vic"), QStringLiteral("secret2"), ulViewer);
            FTable = std::make_unique<TtwTable>();
            FTable->SetDatabaseName(Db().connectionName());
            FTable->SetTableName(QStringLiteral("admin"));
            FTable->SetIndexFieldNames(QStringLiteral("username"));
            FTable->Open();
            FAudit = std::make_unique<TAudit>(Db());
            FAudit->SetUser(QStringLiteral("ann"));
        }

        // The audit and the table work on the test database, so they are released before the base
        // class takes it down.
        void TearDown() override
        {
            FAudit.reset();
            FTable.reset();
            FCurrent.reset();
            TUsersTest::TearDown();
        }

        // Each call replaces both the user and the accounts object, so a reference from an earlier
        // call is dead after the next one. The load is checked with EXPECT because ASSERT can't be
        // used in a function that returns a value.
        TUserAccounts& LogOnAs(const QString& name)
        {
            FCurrent = std::make_unique<TUser>();
            EXPECT_TRUE(FCurrent->LoadFromDatabase(Db(), name));
            FAccounts = std::make_unique<TUserAccounts>(*FTable, *FCurrent, FAudit.get());
            return *FAccounts;
        }

        // The user of the row as the editor gets it, and a copy of it as loaded.
        void LoadRow(const QString& name, TUser& user, TUser& original)
        {
            // Loading reads the table's current row, so the row has to be selected first. The
            // table stays there, which is where SaveEdited finds it afterwards.
            Select(name);
            user.LoadFromFile(*FTable);
            original.Assign(user);
        }

        // Moves the shared table to the user's row, ignoring case. A failed ASSERT leaves just
        // this helper; the calling test carries on with whatever row is current.
        void Select(const QString& name)
        {
            ASSERT_TRUE(FTable->Locate(QStringLiteral("username"), name, loCaseInsensitive));
        }

        // Sorted by id so that a test can compare the whole list, including the absence of further
        // entries.
        QStringList AuditTexts()
        {
            QSqlQuery query = ExecSql(Db(), QStringLiteral("SELECT comment FROM audit ORDER BY id"));
            QStringList texts;
            while (query.next()) {
                texts.append(query.value(0).toString());
            }
            return texts;
        }

        int Users()
        {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt();
        }

        std::unique_ptr<TtwTable> FTable;
        std::unique_ptr<TAudit> FAudit;
        std::unique_ptr<TUser> FCurrent;
        std::unique_ptr<TUserAccounts> FAccounts;
    };

    // A viewer may edit the own row but no other, and may not add or delete. An administrator may
    // edit every row tried here, yet can't delete the master row.
    TEST_P(TUserAccountsTest, CommandStatesFollowTheUserAndTheRow)
    {
        const QString master = QStringLiteral("Administrator");
        TUserAccounts& viewer = LogOnAs(QStringLiteral("vic"));
        EXPECT_FALSE(viewer.MayAdd());
        Select(QStringLiteral("vic"));
        EXPECT_TRUE(viewer.MayEdit());
        EXPECT_FALSE(viewer.MayDelete());
        Select(QStringLiteral("ann"));
        EXPECT_FALSE(viewer.MayEdit());
        // The command is run although the row may not be deleted: the refusal has to come from
        // DeleteCurrent itself, not just from a caller that asks MayDelete first.
        EXPECT_FALSE(viewer.DeleteCurrent());

        // This destroys the object behind viewer, which must not be used below.
        TUserAccounts& admin = LogOnAs(QStringLiteral("ann"));
        EXPECT_TRUE(admin.MayAdd());
        Select(QStringLiteral("vic"));
        EXPECT_TRUE(admin.MayEdit());
        EXPECT_TRUE(admin.MayDelete());
        Select(master);
        EXPECT_TRUE(admin.MayEdit());
        EXPECT_FALSE(admin.MayDelete());
        EXPECT_FALSE(admin.DeleteCurrent());
        EXPECT_EQ(Users(), 3);
    }

    TEST_P(TUserAccountsTest, AddingRefusesALogOnNameOnFileInAnyCase)
    {
        TUserAccounts& admin = LogOnAs(QStringLiteral("ann"));
        TUser twin;
        // Differs from the stored vic in case alone, which is enough to count as the same log-on
        // name.
        twin.fUserName = QStringLiteral("VIC");
        twin.SetPassword(QStringLiteral("another1"));
        EXPECT_FALSE(admin.Add(twin));
        EXPECT_EQ(Users(), 3);
        EXPECT_TRUE(AuditTexts().isEmpty());

        TUser zoe;
        zoe.fUserName = QStringLiteral("zoe");
        zoe.fDescription = QStringLiteral("Zoe Zed");
        zoe.SetPassword(QStringLiteral("another1"));
        ASSERT_TRUE(admin.Add(zoe));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT description FROM admin WHERE username = 'zoe'")).toString(),
                  QStringLiteral("Zoe Zed"));
        EXPECT_EQ(AuditTexts(), QStringList {QStringLiteral("New user zoe added.")});
        EXPECT_EQ(TUserAccounts::AlreadyOnFile(QStringLiteral("vic")), QStringLiteral("User vic already on file."));
    }

    TEST_P(TUserAccountsTest, RenamingEditsTheRowInPlace)
    {
        TUserAccounts& admin = LogOnAs(QStringLiteral("ann"));
        TUser user;
        TUser original;
        LoadRow(QStringLiteral("vic"), user, original);
        user.fUserName = QStringLiteral("victor");
        user.fDescription = QStringLiteral("Victor Vale");
        // The second argument is the name the row had before the edit, since user already carries
        // the new one. The original tells whether anything changed and so whether an audit entry
        // is due.
        ASSERT_TRUE(admin.SaveEdited(user, QStringLiteral("vic"), original));

        // Still three users and no vic: the row was changed, not added again under the new name.
        EXPECT_EQ(Users(), 3);
        EXPECT_FALSE(Scalar(QStringLiteral("SELECT 1 FROM admin WHERE username = 'vic'")).isValid());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT description FROM admin WHERE username = 'victor'")).toString(),
                  QStringLiteral("Victor Vale"));
        // The password and level came along with the row.
        TUser stored;
        ASSERT_TRUE(stored.LoadFromDatabase(Db(), QStringLiteral("victor")));
        EXPECT_TRUE(stored.CheckPassword(QStringLiteral("secret2")));
        EXPECT_EQ(stored.fLevel, ulViewer);
        EXPECT_EQ(AuditTexts(), QStringList {QStringLiteral("User victor details changed.")});

        // Saving again unchanged writes no entry.
        TUser same;
        TUser copy;
        LoadRow(QStringLiteral("victor"), same, copy);
        ASSERT_TRUE(admin.SaveEdited(same, QStringLiteral("victor"), copy));
        EXPECT_EQ(AuditTexts().size(), 1);
    }

    TEST_P(TUserAccountsTest, RenamingOntoAnotherUsersNameIsRefused)
    {
        TUserAccounts& admin = LogOnAs(QStringLiteral("ann"));
        TUser user;
        TUser original;
        LoadRow(QStringLiteral("vic"), user, original);
        // Matches the stored ann when case is ignored. Her level and password are checked below to
        // show that vic's values did not overwrite her row.
        user.fUserName = QStringLiteral("Ann");
        EXPECT_FALSE(admin.SaveEdited(user, QStringLiteral("vic"), original));
        EXPECT_EQ(Users(), 3);
        TUser ann;
        ASSERT_TRUE(ann.LoadFromDatabase(Db(), QStringLiteral("ann")));
        EXPECT_EQ(ann.fLevel, ulAdministrator);
        EXPECT_TRUE(ann.CheckPassword(QStringLiteral("secret1")));
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT 1 FROM admin WHERE username = 'vic'")).isValid());

        // A change of case only is the same user.
        user.fUserName = QStringLiteral("VIC");
        // VIC matches vic, but that is the row being saved, so it must not be taken for another
        // user's name.
        EXPECT_TRUE(admin.SaveEdited(user, QStringLiteral("vic"), original));
    }

    TEST_P(TUserAccountsTest, AFailedSaveKeepsTheStoredRow)
    {
        // SQLite can raise the error inside the trigger body, while the other dialect needs a
        // trigger function. The trigger is created after the fixture's own UPDATE, which it would
        // otherwise refuse.
        if (Kind() == TSqlDialectKind::skSQLite) {
            Exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON admin BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        } else {
            Exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
            Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON admin FOR EACH ROW EXECUTE FUNCTION refuse()"));
        }
        TUserAccounts& admin = LogOnAs(QStringLiteral("ann"));
        TUser user;
        TUser original;
        LoadRow(QStringLiteral("vic"), user, original);
        user.fUserName = QStringLiteral("victor");
        EXPECT_THROW(admin.SaveEdited(user, QStringLiteral("vic"), original), EDatabaseError);
        // The failed save must take the table out of edit state again, or the list would be left
        // with a half-edited row.
        EXPECT_EQ(FTable->State(), dsBrowse);
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT 1 FROM admin WHERE username = 'vic'")).isValid());
        EXPECT_TRUE(AuditTexts().isEmpty());
    }

    TEST_P(TUserAccountsTest, DeletingWritesTheEntryAfterTheRowIsGone)
    {
        TUserAccounts& admin = LogOnAs(QStringLiteral("ann"));
        Select(QStringLiteral("vic"));
        // Has to be read before the delete, while the table still stands on vic's row.
        EXPECT_EQ(admin.RowFullName(), QStringLiteral("vic Full"));
        ASSERT_TRUE(admin.DeleteCurrent());
        EXPECT_EQ(Users(), 2);
        EXPECT_EQ(AuditTexts(), QStringList {QStringLiteral("User vic deleted.")});
    }

    VT_INSTANTIATE_DIALECT_TESTS(TUserAccountsTest);
} // namespace
