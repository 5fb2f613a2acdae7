/*
 * Runs the shared database helpers against each SQL dialect: drawing numbers, existence checks,
 * listing who is connected, moving values between keys, scripts, shrinking and permissions. The
 * tests create the small tables they need on the fixture's connection and open further connections
 * where other sessions matter. Many close the connection at the end to see how a helper answers
 * without one, so nothing that needs the database may follow there. Warnings the helpers raise are
 * collected by the fixture instead of being shown, and a test can compare their exact texts.
 */
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "platform/sql/ScopedSqlConnection.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/ProgramSession.h"
#include "data/SqlUtilities.h"
#include "tests/support/DialectTest.h"
#include "tests/support/PostgresRole.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    class TSqlUtilitiesTest : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            // The handler is set outside the fixture and holds its address, so it must not outlive
            // the test; TearDown replaces it with an empty one.
            SetSqlWarningHandler([this](const QString& text) { FWarnings.append(text); });
        }

        void TearDown() override
        {
            // Taken off before the base class tears down, so a warning raised during that no
            // longer reaches this fixture.
            SetSqlWarningHandler({});
            TDialectTest::TearDown();
        }

        void Exec(const QString& sql, const QVariantList& values = {})
        {
            ExecSql(Db(), sql, values);
        }

        // Warnings in the order they came. A test that expects an exact list has to clear earlier
        // ones first.
        QStringList FWarnings;
    };

    TEST_P(TSqlUtilitiesTest, GetNextIdIsTheLargestPlusOne)
    {
        Exec(QStringLiteral("CREATE TABLE versions (module TEXT, version INTEGER)"));
        // An empty table starts the numbering at 1.
        EXPECT_EQ(GetNextId(Db(), QStringLiteral("versions"), QStringLiteral("version")), 1);

        const QList<QPair<QString, int>> rows = {
            {QStringLiteral("DB"), 7}, {QStringLiteral("XX"), 41}, {QStringLiteral("DB"), 3}};
        for (const auto& [module, version] : rows) {
            Exec(QStringLiteral("INSERT INTO versions (module, version) VALUES (?, ?)"), {module, version});
        }
        // The largest of 7, 41 and 3 gives 42. With the condition on DB only 7 and 3 count, giving
        // 8, although 3 was inserted last: the value decides, not the order of the rows.
        EXPECT_EQ(GetNextId(Db(), QStringLiteral("versions"), QStringLiteral("version")), 42);
        EXPECT_EQ(GetNextId(Db(),
                            QStringLiteral("versions"),
                            QStringLiteral("version"),
                            QStringLiteral("module = ?"),
                            {QStringLiteral("DB")}),
                  8);
        // A condition no row meets is treated like an empty table.
        EXPECT_EQ(GetNextId(Db(),
                            QStringLiteral("versions"),
                            QStringLiteral("version"),
                            QStringLiteral("module = ?"),
                            {QStringLiteral("none")}),
                  1);
        // A value with a quote is only ever a bound value.
        EXPECT_EQ(GetNextId(Db(),
                            QStringLiteral("versions"),
                            QStringLiteral("version"),
                            QStringLiteral("module = ?"),
                            {QStringLiteral("x' OR '1'='1")}),
                  1);
        Db().close();
        // Without a connection the answer is 0, which differs from the 1 an empty table gives.
        EXPECT_EQ(GetNextId(Db(), QStringLiteral("versions"), QStringLiteral("version")), 0);
    }

    TEST_P(TSqlUtilitiesTest, ALockedDrawGivesTwoConnectionsRacingNoNumberTwice)
    {
        // As the bank's questions: no unique index, numbers per bank.
        Exec(QStringLiteral("CREATE TABLE qn (bank VARCHAR(20), number INTEGER)"));
        // A row of another bank with a high number: if the condition on the bank were lost, the
        // shared numbers would go on from 91 and the maximum checked at the end would be wrong.
        Exec(QStringLiteral("INSERT INTO qn (bank, number) VALUES ('other', 90)"));
        constexpr int Rounds = 60;
        const TSqlConnectionParams params = Database().Params();
        std::vector<std::thread> writers;
        for (int writer = 0; writer < 2; ++writer) {
            // The parameters are captured by reference, which holds because both threads are
            // joined before the test returns. The writer's number is copied, since the loop
            // changes it while the thread runs.
            writers.emplace_back([&params, writer] {
                const QString name = QStringLiteral("draw%1").arg(writer);
                try {
                    // Each thread opens its own connection under its own name, because Qt ties a
                    // connection to the thread that opened it.
                    QSqlDatabase db = OpenSqlConnection(params, name);
                    for (int round = 0; round < Rounds; ++round) {
                        // Lock, read and insert belong to one transaction, in this order. If the
                        // number were read before the lock, both writers could see the same
                        // maximum, say 7, and both insert 8. The lock has to last until the commit
                        // makes the new row visible to the other writer.
                        TSqlTransaction transaction(db);
                        LockNumberDraw(db, QStringLiteral("qn"), QStringLiteral("shared"));
                        const int number = GetNextId(db,
                                                     QStringLiteral("qn"),
                                                     QStringLiteral("number"),
                                                     QStringLiteral("bank = ?"),
                                                     {QStringLiteral("shared")});
                        ExecSql(db, QStringLiteral("INSERT INTO qn (bank, number) VALUES ('shared', ?)"), {number});
                        transaction.Commit();
                    }
                } catch (const std::exception& e) {
                    // An exception leaving a thread's function would end the whole test program,
                    // so it is reported as a failure of this test instead.
                    ADD_FAILURE() << e.what();
                }
                // Stands outside the try block so that db and the transaction are gone by now,
                // also after an exception; Qt wants no handle left in use when a connection is
                // removed.
                CloseSqlConnection(name);
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        // Two writers of 60 rounds insert 120 rows. 120 different numbers mean none was drawn
        // twice, and a maximum of 120 means they run from 1 without a gap.
        EXPECT_EQ(
            SqlScalar(Db(), QStringLiteral("SELECT COUNT(DISTINCT number) FROM qn WHERE bank = 'shared'")).toInt(),
            2 * Rounds);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT MAX(number) FROM qn WHERE bank = 'shared'")).toInt(),
                  2 * Rounds);
    }

    TEST_P(TSqlUtilitiesTest, ExistenceTests)
    {
        Exec(QStringLiteral("CREATE TABLE admin (login TEXT)"));
        Exec(QStringLiteral("CREATE TABLE config (name TEXT)"));
        Exec(QStringLiteral("INSERT INTO admin (login) VALUES (?)"), {QStringLiteral("Administrator")});

        // A table name may come in square brackets or without them.
        EXPECT_TRUE(TableExists(Db(), QStringLiteral("[admin]")));
        EXPECT_TRUE(TableExists(Db(), QStringLiteral("admin")));
        EXPECT_FALSE(TableExists(Db(), QStringLiteral("[people]")));

        // The list starts with an entry to show that names are added to it. The result counts only
        // the tables found, so it is 2 while the list has three entries.
        QStringList tables {QStringLiteral("kept")};
        EXPECT_EQ(GetUserTables(Db(), &tables), 2);
        EXPECT_EQ(tables, (QStringList {QStringLiteral("kept"), QStringLiteral("admin"), QStringLiteral("config")}));
        EXPECT_EQ(GetUserTables(Db()), 2);

        // Without a condition, any row at all will do: admin has one, config has none.
        EXPECT_TRUE(RecordExists(Db(), QStringLiteral("admin")));
        EXPECT_FALSE(RecordExists(Db(), QStringLiteral("config")));
        EXPECT_TRUE(RecordExists(
            Db(), QStringLiteral("admin"), QStringLiteral("login = ?"), {QStringLiteral("Administrator")}));
        EXPECT_FALSE(
            RecordExists(Db(), QStringLiteral("admin"), QStringLiteral("login = ?"), {QStringLiteral("guest")}));

        Db().close();
        EXPECT_FALSE(TableExists(Db(), QStringLiteral("admin")));
        EXPECT_EQ(GetUserTables(Db(), &tables), 0);
        // Unlike the two calls above, which answer false and 0 on a closed connection, this one
        // throws. A caller can thus tell an empty table from a lost connection.
        EXPECT_THROW(RecordExists(Db(), QStringLiteral("admin")), EDatabaseError);
    }

    TEST_P(TSqlUtilitiesTest, DatabaseInfoAndUsers)
    {
        TSQLDatabaseInfo info;
        ASSERT_TRUE(GetDatabaseInfo(Db(), info));
        // The single getters must agree with the fields filled in one go. The expected values are
        // read from the connection because they depend on where the tests run.
        EXPECT_EQ(GetCurrentDatabase(Db()), info.Database);
        EXPECT_EQ(GetCurrentServer(Db()), info.Server);
        EXPECT_EQ(GetCurrentUser(Db()), info.User);
        EXPECT_EQ(GetCurrentHost(Db()), info.Host);
        EXPECT_EQ(GetServerVersion(Db()), info.Version);
        EXPECT_FALSE(info.Database.isEmpty());

        // This connection is never listed, nor another connection of this run of the program. Two other
        // connections of one log-in from one computer are one entry, and a session of the program is the user
        // logged on in it at its computer, though it shares the log-in and the host. An entry can be left out.
        // SQLite knows of no connection but this process's.
        QSqlDatabase second = Database().OpenConnection();
        QSqlDatabase third = Database().OpenConnection();
        QSqlDatabase ownRun = Database().OpenConnection();
        QSqlDatabase clerk = Database().OpenConnection();
        // Carries the key of this very run, so it must be left out although its user, ann, appears
        // nowhere else in the list.
        Dialect().SetApplicationName(ownRun, ProgramSessionName({ThisProgramRun(), QStringLiteral("ann"), info.Host}));
        Dialect().SetApplicationName(
            clerk, ProgramSessionName({QStringLiteral("0badcafe"), QStringLiteral("Clerk"), QStringLiteral("pc 2")}));
        // The test server is reached through its socket on this computer.
        const QString self = info.User + QStringLiteral(" on this computer (local socket)");
        // An entry already in the list has to stay in front, since the users are added to it.
        QStringList users {QStringLiteral("somebody on elsewhere")};
        GetDatabaseUsers(Db(), users);
        if (Kind() == TSqlDialectKind::skSQLite) {
            EXPECT_EQ(users, QStringList {QStringLiteral("somebody on elsewhere")});
        } else {
            // Of the four further connections ownRun is left out and second and third are one
            // entry, which leaves the log-in itself and Clerk.
            EXPECT_EQ(users,
                      (QStringList {QStringLiteral("somebody on elsewhere"), self, QStringLiteral("Clerk on pc 2")}));
        }
        users.clear();
        // The entry to leave out is given in capitals to show that case does not matter. On
        // PostgreSQL that leaves Clerk's entry alone.
        GetDatabaseUsers(Db(), users, {self.toUpper()});
        EXPECT_EQ(users.size(), Kind() == TSqlDialectKind::skSQLite ? 0 : 1);

        Db().close();
        EXPECT_FALSE(GetDatabaseInfo(Db(), info));
        EXPECT_EQ(GetCurrentDatabase(Db()), QString());
    }

    // Five people at sessions of the program on one computer, their names of accented, Greek and Cyrillic letters
    // too long for the server's 63 bytes, two pairs of them alike in their first letters: each is listed whole, one
    // entry each. A name whose user has been renamed since is listed as far as it was kept, marked as cut.
    TEST_P(TSqlUtilitiesTest, EverySessionOfTheProgramIsListedByItsUsersWholeName)
    {
        const QStringList people {QStringLiteral("Zoë Ångström-Ñúñez"),
                                  QStringLiteral("Αλέξανδρος"),
                                  QStringLiteral("Αλεξάνδρα Παπαδοπούλου"),
                                  QStringLiteral("Александр"),
                                  QStringLiteral("Александра")};
        // The session's name has no room for these names in full; the listing completes them from
        // this table, as the renaming below shows.
        Exec(QStringLiteral("CREATE TABLE admin (username VARCHAR(40))"));
        for (const QString& name : people) {
            Exec(QStringLiteral("INSERT INTO admin (username) VALUES (?)"), {name});
        }
        QStringList expected;
        int run = 0;
        for (const QString& name : people) {
            // The handle goes out of scope with each round, but Qt keeps an added connection until
            // it is removed, so all five sessions are still there when the users are listed.
            QSqlDatabase session = Database().OpenConnection();
            Dialect().SetApplicationName(
                session,
                ProgramSessionName(
                    {QStringLiteral("0badca%1").arg(++run, 2, 10, QLatin1Char('0')), name, QStringLiteral("vm")}));
            expected << name + QStringLiteral(" on vm");
        }
        QStringList users;
        GetDatabaseUsers(Db(), users);
        if (Kind() == TSqlDialectKind::skSQLite) {
            // SQLite has no other sessions to list, so the rest of the test is left to PostgreSQL.
            EXPECT_EQ(users, QStringList());
            return;
        }
        // Both sides are sorted, as the order of the entries is not part of what is checked.
        users.sort();
        expected.sort();
        EXPECT_EQ(users, expected);

        // After this no row holds the second person's name, while the session still carries its
        // beginning. The whole name can no longer be found.
        Exec(QStringLiteral("UPDATE admin SET username = 'Alex' WHERE username = ?"), {people[1]});
        users.clear();
        GetDatabaseUsers(Db(), users);
        EXPECT_FALSE(users.contains(people[1] + QStringLiteral(" on vm")));
        // U+2026 is the ellipsis that marks a cut name. Looking for it directly before the
        // computer finds the entry without assuming how many letters were kept.
        const QStringList cut = users.filter(QChar(0x2026) + QStringLiteral(" on vm"));
        ASSERT_EQ(cut.size(), 1) << users.join(u'|').toStdString();
        // What stands before the mark must be a true beginning of the name, not the name of
        // Александр or anyone else on the list.
        EXPECT_TRUE(people[1].startsWith(cut.constFirst().section(QChar(0x2026), 0, 0)));
        // The renamed person's entry is cut but not lost, nor merged with the one of similar first
        // letters.
        EXPECT_EQ(users.size(), people.size());
    }

    // Sessions at computers whose names are too long for the server's 63 bytes and alike in their beginnings, of a
    // user named in English and of one named in twenty Greek letters: each session is its own entry, whatever its
    // number of connections, with the computer's name shown as cut.
    TEST_P(TSqlUtilitiesTest, SessionsAtComputersNamedAlikeAreListedApart)
    {
        const QString administrator = QStringLiteral("Administrator");
        const QString greek = QStringLiteral("Χαραλαμποπουλουδάκης");
        // Holds both users, so their names are listed whole although the Greek one does not fit
        // into the session's name. The computers' names have no such table and stay cut.
        Exec(QStringLiteral("CREATE TABLE admin (username VARCHAR(40))"));
        for (const QString& name : {administrator, greek}) {
            Exec(QStringLiteral("INSERT INTO admin (username) VALUES (?)"), {name});
        }

        const struct
        {
            QString User;
            QString Computer;
        } sessions[] = {{administrator, QStringLiteral("osce-examination-room-workstation-01")},
                        {administrator, QStringLiteral("osce-examination-room-workstation-02")},
                        {greek, QStringLiteral("exam-office-laptop-07")},
                        {greek, QStringLiteral("exam-office-laptop-08")}};

        int run = 0;
        for (const auto& session : sessions) {
            const QString name = ProgramSessionName(
                {QStringLiteral("0badca%1").arg(++run, 2, 10, QLatin1Char('0')), session.User, session.Computer});
            // Two connections under one name are one session, so these eight connections must come
            // out as four entries.
            for (int connection = 0; connection < 2; ++connection) {
                QSqlDatabase db = Database().OpenConnection();
                Dialect().SetApplicationName(db, name);
            }
        }
        QStringList users;
        GetDatabaseUsers(Db(), users);
        if (Kind() == TSqlDialectKind::skSQLite) {
            EXPECT_EQ(users, QStringList());
            return;
        }
        const QChar cut(0x2026);
        users.sort();
        // The end of the computer's name is kept because the numbers that tell the computers apart
        // stand there: exam-office-laptop-07 becomes exam-office- and op-07 around the mark. With
        // the beginning alone, 07 and 08 would read the same.
        EXPECT_EQ(users,
                  (QStringList {administrator + QStringLiteral(" on osce-examination-room") + cut + u"station-01"_qs,
                                administrator + QStringLiteral(" on osce-examination-room") + cut + u"station-02"_qs,
                                greek + QStringLiteral(" on exam-office-") + cut + u"op-07"_qs,
                                greek + QStringLiteral(" on exam-office-") + cut + u"op-08"_qs}));
    }

    // A session not of the program is named by its log-in and where it comes from: through the socket, this
    // computer; where the server hides another role's address from the asking log-in, so. Such a log-in may not end
    // a superuser's session, and says so.
    TEST_P(TSqlUtilitiesTest, OtherSessionsAreNamedByWhereTheyComeFromAsFarAsTheLogInMaySee)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            EXPECT_EQ(SessionsThisLogInMayNotEnd(Db()), QStringList());
            GTEST_SKIP() << "SQLite has no other sessions";
        }
        // Declared outside the block below, so the clerk's connection is closed before the role
        // object goes.
        const TestSupport::TPostgresRole clerk(QStringLiteral("vt_clerk"));
        const QString superuser = GetCurrentUser(Db());
        {
            TScopedSqlConnection asClerk(OpenSqlConnection(clerk.Params(Database().Params())));
            QSqlDatabase clerkDb = asClerk.Db();
            // Not a name the program makes, so the listing has to fall back on the log-in and
            // where it comes from.
            Dialect().SetApplicationName(clerkDb, QStringLiteral("psql"));
            QStringList seenBySuperuser;
            GetDatabaseUsers(Db(), seenBySuperuser);
            EXPECT_EQ(seenBySuperuser, QStringList {clerk.Name() + QStringLiteral(" on this computer (local socket)")});
            // The same pair of sessions is judged from both sides: the superuser may end the
            // clerk's, so nothing is listed here, while the clerk's own call below names the
            // superuser's.
            EXPECT_EQ(SessionsThisLogInMayNotEnd(Db()), QStringList());

            QStringList seenByClerk;
            GetDatabaseUsers(clerkDb, seenByClerk);
            const QString hidden = superuser + QStringLiteral(" on a computer this log-in may not see");
            EXPECT_EQ(seenByClerk, QStringList {hidden});
            // Uses the same wording as the list of users, so that an entry can be matched between
            // the two.
            EXPECT_EQ(SessionsThisLogInMayNotEnd(clerkDb), QStringList {hidden});
        }
    }

    TEST_P(TSqlUtilitiesTest, UpdateColumnInTablesIsOneTransaction)
    {
        Exec(QStringLiteral("CREATE TABLE osce (examno INTEGER)"));
        Exec(QStringLiteral("CREATE TABLE cands (examno INTEGER)"));
        Exec(QStringLiteral("CREATE TABLE userconfig (configroot TEXT)"));
        Exec(QStringLiteral("INSERT INTO osce (examno) VALUES (5), (5), (6)"));
        Exec(QStringLiteral("INSERT INTO cands (examno) VALUES (5)"));
        Exec(QStringLiteral("INSERT INTO userconfig (configroot) VALUES ('exam5')"));

        // The result adds up the rows of all the tables: two in osce and one in cands.
        EXPECT_EQ(UpdateColumnInTables(
                      Db(), {QStringLiteral("osce"), QStringLiteral("cands")}, QStringLiteral("examno"), 5, 9),
                  3);
        // The call before has already moved the 5, and finding no row is not an error.
        EXPECT_EQ(UpdateColumnInTables(Db(), {QStringLiteral("cands")}, QStringLiteral("examno"), 5, 9), 0);
        // The values may be text as well as numbers.
        EXPECT_EQ(UpdateColumnInTables(Db(),
                                       {QStringLiteral("userconfig")},
                                       QStringLiteral("configroot"),
                                       QStringLiteral("exam5"),
                                       QStringLiteral("exam9")),
                  1);

        // The second table has no such column: the first table's change is rolled back with it.
        EXPECT_THROW(
            UpdateColumnInTables(Db(),
                                 {QStringLiteral("osce"), QStringLiteral("userconfig"), QStringLiteral("cands")},
                                 QStringLiteral("examno"),
                                 9,
                                 10),
            EDatabaseError);
        // The failing call had changed these two rows to 10 before it reached userconfig. Finding
        // them at 9 again shows that the rollback covers the tables already done.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 9")).toInt(), 2);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 10")).toInt(), 0);
        // The connection is usable afterwards and the committed changes are seen by others.
        QSqlDatabase other = Database().OpenConnection();
        // Read through a second connection, which sees nothing but committed changes; the first
        // would also see its own open transaction.
        EXPECT_EQ(SqlScalar(other, QStringLiteral("SELECT COUNT(*) FROM cands WHERE examno = 9")).toInt(), 1);
        EXPECT_EQ(SqlScalar(other, QStringLiteral("SELECT configroot FROM userconfig")).toString(),
                  QStringLiteral("exam9"));
    }

    TEST_P(TSqlUtilitiesTest, ScriptResourcesRunAsOneBatch)
    {
        EXPECT_TRUE(LoadSQLResource(Dialect(), QStringLiteral("VTTestScript"))
                        .contains(QStringLiteral("CREATE TABLE scripted")));
        EXPECT_EQ(ExecuteSQLResource(Db(), QStringLiteral("VTTestScript")), 2);
        // The semicolon inside the quoted text must not be taken for the end of a statement.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT name FROM scripted WHERE id = 2")).toString(),
                  QStringLiteral("row; 2"));
        EXPECT_THROW(LoadSQLResource(Dialect(), QStringLiteral("VTNoSuchScript")), EResourceError);
        // The dialect's own script comes first; one both dialects share is found in the common folder, and each name
        // is listed once.
        EXPECT_FALSE(
            LoadSQLResource(Dialect(), QStringLiteral("VTTestScript")).contains(QStringLiteral("common copy")));
        EXPECT_TRUE(LoadSQLResource(Dialect(), QStringLiteral("VTCommonScript"))
                        .contains(QStringLiteral("CREATE TABLE shared_script")));
        const QStringList names = SQLResourceNames(Dialect());
        EXPECT_EQ(names.count(QStringLiteral("VTTestScript")), 1);
        EXPECT_EQ(names.count(QStringLiteral("VTCommonScript")), 1);
        EXPECT_EQ(ExecuteSQL(Db(), QStringLiteral("UPDATE scripted SET id = id + 10;")), 2);
        // The DELETE runs before the SELECT fails on the missing table. The check below finds the
        // table empty, so a caller that needs all or nothing has to open a transaction around the
        // batch.
        EXPECT_THROW(ExecuteSQL(Db(), QStringLiteral("DELETE FROM scripted; SELECT * FROM nowhere")), EDatabaseError);
        // A batch without a transaction keeps what ran before the failing statement.
        EXPECT_FALSE(RecordExists(Db(), QStringLiteral("scripted")));
    }

    TEST_P(TSqlUtilitiesTest, ShrinkDatabaseRunsOnAConnectedDatabase)
    {
        Exec(QStringLiteral("CREATE TABLE t (id INTEGER)"));
        Exec(QStringLiteral("CREATE INDEX t_id ON t (id)"));
        // Enough rows to fill many pages, so that deleting nearly all of them leaves free space to
        // give back. The ids 0, 1 and 2 remain.
        for (int i = 0; i < 2000; ++i) {
            Exec(QStringLiteral("INSERT INTO t (id) VALUES (?)"), {i});
        }
        Exec(QStringLiteral("DELETE FROM t WHERE id >= 3"));
        ShrinkDatabase(Db());
        // Free space given back and statistics refreshed: both describe the three rows left.
        if (Kind() == TSqlDialectKind::skSQLite) {
            EXPECT_EQ(SqlScalar(Db(), QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
            // The statistics text of an index begins with its number of rows, hence the 3.
            EXPECT_TRUE(SqlScalar(Db(), QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = 't_id'"))
                            .toString()
                            .startsWith(u'3'));
        } else {
            // PostgreSQL keeps this row count as an estimate that vacuuming and analysing refresh;
            // it does not follow each DELETE by itself.
            EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = 't'")).toDouble(),
                      3.0);
        }
        Db().close();
        EXPECT_NO_THROW(ShrinkDatabase(Db())) << "a closed connection is left alone";
    }

    TEST_P(TSqlUtilitiesTest, PermissionsAndRoles)
    {
        // The schema check's list; an empty line is not a missing permission.
        const QString needed =
            QStringLiteral("CREATE TABLE\nCREATE VIEW\nCREATE PROCEDURE\nCREATE FUNCTION\nCREATE RULE\n"
                           "CREATE DEFAULT\nREFERENCES\nSELECT\nINSERT\nUPDATE\nDELETE\nEXECUTE\n\n  ");
        EXPECT_TRUE(CheckPermissions(Db(), needed, false));
        EXPECT_TRUE(FWarnings.isEmpty());

        // The last argument asks for silence: the answer is the same, but no warning is raised.
        // SQLite has no privileges to look up, so even unknown names pass there. The lines end in
        // CR LF here and in LF above, and both are split correctly.
        EXPECT_EQ(CheckPermissions(Db(), QStringLiteral("SELECT\r\nNO SUCH ONE\r\nNOR THIS"), true),
                  Kind() != TSqlDialectKind::skPostgreSQL);
        EXPECT_TRUE(FWarnings.isEmpty());
        if (Kind() == TSqlDialectKind::skPostgreSQL) {
            EXPECT_FALSE(CheckPermissions(Db(), QStringLiteral("SELECT\nNO SUCH ONE\nNOR THIS"), false));
            // Lists the missing permissions alone, in the order asked for; SELECT is granted and
            // not mentioned.
            EXPECT_EQ(FWarnings,
                      QStringList {QStringLiteral(
                          "Insufficient permissions for the database. Please add following permissions and "
                          "try again: NO SUCH ONE, NOR THIS")});
            // Cleared for the checks below, which expect no warning at first and then exactly one.
            FWarnings.clear();
        }

        EXPECT_TRUE(IsRoleMember(Db(), QStringLiteral("db_owner"), false));
        EXPECT_TRUE(FWarnings.isEmpty());
        Db().close();
        QStringList list {QStringLiteral("SELECT")};
        EXPECT_FALSE(GetMyPermissions(Db(), list));
        // Without a connection membership is denied, here silently; the next call, not silent,
        // warns with the role's name in place of a permission.
        EXPECT_FALSE(IsRoleMember(Db(), QStringLiteral("db_owner"), true));
        EXPECT_TRUE(FWarnings.isEmpty());
        EXPECT_FALSE(IsRoleMember(Db(), QStringLiteral("db_owner"), false));
        EXPECT_EQ(FWarnings,
                  QStringList {QStringLiteral("Insufficient permissions for the database. Please add following "
                                              "permissions and try again: db_owner")});
    }

    // A database file that cannot be written is named with the system's reason, not answered with a list of
    // server privileges it has no use for.
    TEST_P(TSqlUtilitiesTest, AFileThatCannotBeWrittenIsNamedWithItsReason)
    {
        if (Kind() != TSqlDialectKind::skSQLite) {
            GTEST_SKIP() << "a server database is refused by its privileges";
        }
        const QString file = Db().databaseName();
        // On Unix a superuser can write to a file whatever its mode, so the check would pass
        // without reason if the tests ran as root.
        const TestSupport::TWithoutSuperuser otherUser({QFileInfo(file).absolutePath()});
        // Asserted, because with the file still writable the checks below would fail for a reason
        // that has nothing to do with the message.
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Both permissions are ones the full list above passes with, so the refusal comes from the
        // file alone.
        EXPECT_FALSE(CheckPermissions(Db(), QStringLiteral("SELECT\nINSERT"), false));
        EXPECT_EQ(FWarnings,
                  QStringList {QStringLiteral("The database file %1 cannot be written: Permission denied.")
                                   .arg(QDir::toNativeSeparators(file))});
        // The owner's right to write is given back, so the database file is not left read-only for
        // what comes after the test.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TSqlUtilitiesTest);
} // namespace
