#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlScript.h"
#include "platform/sql/SqlTransaction.h"
#include "tests/support/DialectTest.h"

namespace
{
    class TSqlDialectTest : public TestSupport::TDialectTest
    {
    protected:
        // Takes the column types from the dialect, because the tests rely on what those types do:
        // id numbers itself, name ignores case and photo holds raw bytes. Tests call it themselves
        // rather than from a set-up step, which leaves the script test free to create a people
        // table of its own.
        void CreatePeople()
        {
            const ISqlDialect& d = Dialect();
            ExecSql(Db(),
                    QStringLiteral("CREATE TABLE people (id %1, name %2, photo %3)")
                        .arg(d.IdentityColumnType(), d.TextColumnType(), d.BlobColumnType()));
        }

        // The table name is joined into the SQL as it stands, since a name cannot be bound as a
        // parameter; pass a plain name that needs no quoting.
        int Count(const QString& table)
        {
            return SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        }
    };

    TEST_P(TSqlDialectTest, CatalogueFindsNamesWithoutRegardToCase)
    {
        CreatePeople();
        ExecSql(Db(), QStringLiteral("CREATE INDEX people_name ON people (name)"));
        // PostgreSQL folds the unquoted name to admin while SQLite keeps Admin, so the checks
        // below put names in lower case before comparing them.
        ExecSql(Db(), QStringLiteral("CREATE TABLE Admin (login INTEGER NOT NULL)"));

        EXPECT_TRUE(Dialect().TableExists(Db(), QStringLiteral("PEOPLE")));
        EXPECT_FALSE(Dialect().TableExists(Db(), QStringLiteral("peoples")));
        EXPECT_TRUE(Dialect().ColumnExists(Db(), QStringLiteral("people"), QStringLiteral("Name")));
        // The login column exists, but in the other table: the lookup has to be limited to the
        // table asked for.
        EXPECT_FALSE(Dialect().ColumnExists(Db(), QStringLiteral("people"), QStringLiteral("login")));
        EXPECT_TRUE(Dialect().IndexExists(Db(), QStringLiteral("PEOPLE_NAME")));
        EXPECT_FALSE(Dialect().IndexExists(Db(), QStringLiteral("people_login")));
        QStringList lower;
        for (const QString& table : Dialect().UserTables(Db())) {
            lower.append(table.toLower());
        }
        // People was created first, so this order is by name and not by creation. The exact
        // comparison also fails if a system table or an index slips into the list.
        EXPECT_EQ(lower, (QStringList {QStringLiteral("admin"), QStringLiteral("people")}));

        const QList<TSqlColumnFact> columns = Dialect().TableColumns(Db(), QStringLiteral("admin"));
        ASSERT_EQ(columns.size(), 1);
        EXPECT_EQ(columns.first().Name.toLower(), QStringLiteral("login"));
        // Type is compared without lowering it first: the dialect itself must report INTEGER from
        // the statement above as integer.
        EXPECT_EQ(columns.first().Type, QStringLiteral("integer"));
        EXPECT_FALSE(columns.first().Nullable);
        // An unknown table gives an empty list, not an error.
        EXPECT_TRUE(Dialect().TableColumns(Db(), QStringLiteral("missing")).isEmpty());
    }

    TEST_P(TSqlDialectTest, TextColumnsCompareSortAndIndexWithoutRegardToCase)
    {
        CreatePeople();
        // The index exists before the rows do, so the last insert of this test is what collides
        // with it.
        ExecSql(Db(), QStringLiteral("CREATE UNIQUE INDEX people_unique_name ON people (name)"));
        ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES (?)"), {QStringLiteral("Smith")});
        ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES (?)"), {QStringLiteral("adams")});

        EXPECT_EQ(
            SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM people WHERE name = ?"), {QStringLiteral("SMITH")})
                .toInt(),
            1);
        // LIKE must ignore case as well as equality does: sm% finds Smith and passes over adams.
        EXPECT_EQ(
            SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM people WHERE name LIKE ?"), {QStringLiteral("sm%")})
                .toInt(),
            1);
        // Ordering by character code would put Smith first, since S is 0x53 and a is 0x61; adams
        // comes first only if case is ignored. The fragment from FirstRowOnly is appended straight
        // after the column name, so it has to bring its own leading space.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT name FROM people ORDER BY name") + Dialect().FirstRowOnly())
                      .toString(),
                  QStringLiteral("adams"));
        // SMITH equals the stored Smith under the column's comparison, so the unique index refuses
        // it.
        EXPECT_THROW(ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES (?)"), {QStringLiteral("SMITH")}),
                     ESqlError);
    }

    TEST_P(TSqlDialectTest, IdentityColumnsNumberNewRowsAndBlobsKeepBytes)
    {
        CreatePeople();
        // The length is given because the data begins with a zero byte, at which a length worked
        // out from the C string would stop. The bytes are three control or high bytes and the
        // seven characters of {\rtf1}, ten in all; 0xff is not valid UTF-8, so a detour through
        // text would show.
        const QByteArray bytes("\x00\x01\xff{\\rtf1}", 10);
        ExecSql(Db(), QStringLiteral("INSERT INTO people (name, photo) VALUES (?, ?)"), {QStringLiteral("a"), bytes});
        ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES (?)"), {QStringLiteral("b")});
        // Two inserts without an id must give 1 and 2; the next query relies on this to find the
        // first row's photo.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT MAX(id) FROM people")).toInt(), 2);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT photo FROM people WHERE id = 1")).toByteArray(), bytes);
    }

    // From and To are written as yyyy-MM-dd HH:mm:ss.zzz, the format the test parses and prints; a
    // negative Months moves back in time.
    struct TMonthCase
    {
        const char* From;
        int Months;
        const char* To;
    };

    TEST_P(TSqlDialectTest, AddMonthsClampsToTheLastDayOfTheMonth)
    {
        // A day the target month lacks becomes that month's last day: 31 January plus 1 gives 29
        // February in 2024 but 28 February in 2023, and 29 February 2024 minus 24 gives 28
        // February 2022. 15 May plus 12 keeps its day. The time of day, milliseconds included,
        // must come through unchanged.
        const TMonthCase cases[] = {
            {"2024-01-31 10:20:30.000", 1, "2024-02-29 10:20:30.000"},
            {"2023-01-31 00:00:00.000", 1, "2023-02-28 00:00:00.000"},
            {"2024-03-31 23:59:59.500", -1, "2024-02-29 23:59:59.500"},
            {"2024-05-15 08:00:00.000", 12, "2025-05-15 08:00:00.000"},
            {"2024-12-31 12:00:00.000", 2, "2025-02-28 12:00:00.000"},
            {"2024-02-29 12:00:00.000", -24, "2022-02-28 12:00:00.000"},
        };
        ExecSql(Db(), QStringLiteral("CREATE TABLE stamps (stamp timestamp)"));
        for (const TMonthCase& c : cases) {
            const QDateTime from =
                QDateTime::fromString(QString::fromLatin1(c.From), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            // Emptied for each case, so that the SELECT below, which has no WHERE, can find just
            // the current row.
            ExecSql(Db(), QStringLiteral("DELETE FROM stamps"));
            ExecSql(Db(), QStringLiteral("INSERT INTO stamps (stamp) VALUES (?)"), {Dialect().DateTimeValue(from)});
            const QVariant moved =
                SqlScalar(Db(),
                          QStringLiteral("SELECT ") + Dialect().AddMonths(QStringLiteral("stamp"), c.Months)
                              + QStringLiteral(" FROM stamps"));
            // The result goes back through ToDateTime, the counterpart of DateTimeValue, so both
            // dialects are compared in one text format whatever type the driver returned.
            EXPECT_EQ(Dialect().ToDateTime(moved).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                      QString::fromLatin1(c.To))
                << c.From << " + " << c.Months;
        }
    }

    TEST_P(TSqlDialectTest, CurrentDateTimeIsLocalAndComparesWithBoundValues)
    {
        ExecSql(Db(), QStringLiteral("CREATE TABLE stamps (stamp timestamp)"));
        // CurrentDateTime gives an SQL expression for the database to evaluate, so it is spliced
        // into the statement and not bound.
        ExecSql(Db(), QStringLiteral("INSERT INTO stamps (stamp) VALUES (") + Dialect().CurrentDateTime() + u')');
        const QDateTime stored = Dialect().ToDateTime(SqlScalar(Db(), QStringLiteral("SELECT stamp FROM stamps")));
        if (Kind() == TSqlDialectKind::skSQLite) {
            // The PostgreSQL test server's clock zone is the server's own; SQLite's is this computer's.
            EXPECT_LE(qAbs(stored.secsTo(QDateTime::currentDateTime())), 60);
        }
        // The bounds are an hour either side of the stored value itself, not of this computer's
        // clock, so the check holds whatever time zone the server uses. It fails if a bound value
        // and a stored one do not compare as times.
        const QVariant before = Dialect().DateTimeValue(stored.addSecs(-3600));
        const QVariant after = Dialect().DateTimeValue(stored.addSecs(3600));
        EXPECT_EQ(SqlScalar(Db(),
                            QStringLiteral("SELECT COUNT(*) FROM stamps WHERE stamp > ? AND stamp < ?"),
                            {before, after})
                      .toInt(),
                  1);
        // A month after a moment just stored cannot be earlier than now, so no row may match. This
        // compares two dialect expressions with each other, with no bound value between them.
        EXPECT_EQ(SqlScalar(Db(),
                            QStringLiteral("SELECT COUNT(*) FROM stamps WHERE ")
                                + Dialect().AddMonths(QStringLiteral("stamp"), 1) + QStringLiteral(" < ")
                                + Dialect().CurrentDateTime())
                      .toInt(),
                  0);
        // A NULL from the database becomes an invalid QDateTime, not some default date.
        EXPECT_FALSE(Dialect().ToDateTime(QVariant()).isValid());
    }

    TEST_P(TSqlDialectTest, TransactionRollsBackUnlessCommitted)
    {
        CreatePeople();
        {
            // Leaves its scope without Commit, so its destructor undoes the insert before the
            // count below.
            TSqlTransaction transaction(Db());
            ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES (?)"), {QStringLiteral("gone")});
        }
        EXPECT_EQ(Count(QStringLiteral("people")), 0);
        {
            TSqlTransaction transaction(Db());
            ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES (?)"), {QStringLiteral("kept")});
            transaction.Commit();
        }
        EXPECT_EQ(Count(QStringLiteral("people")), 1);
    }

    TEST_P(TSqlDialectTest, AnInnerTransactionIsASavepoint)
    {
        CreatePeople();
        const QString insert = QStringLiteral("INSERT INTO people (name) VALUES (?)");
        {
            TSqlTransaction outer(Db());
            ExecSql(Db(), insert, {QStringLiteral("outer")});
            {
                TSqlTransaction inner(Db());
                ExecSql(Db(), insert, {QStringLiteral("inner, undone")});
                // On PostgreSQL a failed statement blocks the whole transaction until a rollback.
                // The inner transaction's destructor rolls back to its savepoint, which undoes the
                // row before the failure and makes the outer transaction usable again.
                EXPECT_THROW(ExecSql(Db(), QStringLiteral("INSERT INTO nowhere VALUES (1)")), ESqlError);
            }
            {
                // Works only if the first inner transaction was undone cleanly; its Commit keeps
                // the row subject to the outer one.
                TSqlTransaction inner(Db());
                ExecSql(Db(), insert, {QStringLiteral("inner, kept")});
                inner.Commit();
            }
            outer.Commit();
        }
        // Names are compared, not ids: the row undone may have used up a number, as PostgreSQL
        // does not take sequence values back.
        QSqlQuery names = ExecSql(Db(), QStringLiteral("SELECT name FROM people ORDER BY id"));
        QStringList kept;
        while (names.next()) {
            kept.append(names.value(0).toString());
        }
        EXPECT_EQ(kept, (QStringList {QStringLiteral("outer"), QStringLiteral("inner, kept")}));
        {
            // Inner is destroyed before outer, being declared later. Its Commit does not make the
            // DELETE final: outer ends without one, so both rows are back afterwards.
            TSqlTransaction outer(Db());
            TSqlTransaction inner(Db());
            ExecSql(Db(), QStringLiteral("DELETE FROM people"));
            inner.Commit();
        }
        EXPECT_EQ(Count(QStringLiteral("people")), 2);
    }

    TEST_P(TSqlDialectTest, ScriptRunsEveryStatementAndStopsAtTheFirstError)
    {
        // Both bodies hold semicolons that do not end the statement, between BEGIN and END or
        // between $$ marks. Adding 0 in the SQLite trigger leaves the count alone and serves to
        // put a second semicolon inside the body.
        const QString body =
            Kind() == TSqlDialectKind::skSQLite
                ? QStringLiteral("CREATE TRIGGER count_people AFTER INSERT ON people BEGIN "
                                 "UPDATE counter SET n = n + 1; UPDATE counter SET n = n + 0; END;")
                : QStringLiteral("CREATE FUNCTION count_people() RETURNS trigger AS $$ BEGIN "
                                 "UPDATE counter SET n = n + 1; RETURN NEW; END; $$ LANGUAGE plpgsql;\n"
                                 "CREATE TRIGGER count_people AFTER INSERT ON people "
                                 "FOR EACH ROW EXECUTE FUNCTION count_people();");
        // More semicolons that must not split the script: one in the block comment and one inside
        // the text 'a;b'.
        const QString script =
            QStringLiteral("-- the counter\nCREATE TABLE counter (n INTEGER);\n"
                           "INSERT INTO counter (n) VALUES (0);\n"
                           "CREATE TABLE people (id INTEGER, name TEXT); /* names; */\n")
            + body + QStringLiteral("\nINSERT INTO people VALUES (1, 'a;b'); INSERT INTO people VALUES (2, 'c');");
        // The result counts rows changed, not statements: three INSERTs of one row each give 3,
        // while the script has six statements on SQLite and seven on PostgreSQL. The trigger's own
        // updates are not included.
        EXPECT_EQ(ExecuteSqlScript(Db(), script), 3);
        // The counter starts at 0 and the trigger adds 1 for each of the two people, which shows
        // that the trigger was created whole.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT n FROM counter")).toInt(), 2);

        try {
            ExecuteSqlScript(
                Db(), QStringLiteral("INSERT INTO counter (n) VALUES (5); SELECT * FROM nowhere; DELETE FROM counter"));
            FAIL() << "the script did not fail";
        } catch (const ESqlError& e) {
            // The error carries the failing statement alone, without its semicolon or its
            // neighbours.
            EXPECT_EQ(e.Statement(), QStringLiteral("SELECT * FROM nowhere"));
        }
        // The row with 5 stays, as the script was not run inside a transaction, and the DELETE
        // after the failure never ran: the first counter row and the new one make 2.
        EXPECT_EQ(Count(QStringLiteral("counter")), 2);
    }

    TEST_P(TSqlDialectTest, MaintenanceShrinksRebuildsAndCountsAndRaisesInsideATransaction)
    {
        CreatePeople();
        ExecSql(Db(), QStringLiteral("CREATE INDEX people_name ON people (name)"));
        // 300 rows of 200 characters fill enough pages for the DELETE to leave whole ones free.
        // The letter follows i, so id 1 is all a, id 2 all b, and the letters start again at id
        // 27.
        for (int i = 0; i < 300; ++i) {
            ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES (?)"), {QString(200, QChar(u'a' + i % 26))});
        }
        ExecSql(Db(), QStringLiteral("DELETE FROM people WHERE id > 10"));
        const bool sqlite = Kind() == TSqlDialectKind::skSQLite;
        const auto scalar = [this](const char* sql) { return SqlScalar(Db(), QString::fromLatin1(sql)); };

        // Shrinking gives the free pages back (SQLite) or counts the live rows it kept (PostgreSQL).
        if (sqlite) {
            // Checked first, because a count of zero after Shrink would prove nothing if no page
            // had been free before it.
            ASSERT_GT(scalar("PRAGMA freelist_count").toInt(), 0);
        }
        Dialect().Shrink(Db());
        if (sqlite) {
            EXPECT_EQ(scalar("PRAGMA freelist_count").toInt(), 0);
        } else {
            // reltuples is the planner's stored row count, a floating-point number that is
            // refreshed by maintenance and not by the DELETE itself; 10 shows that Shrink brought
            // it up to date.
            EXPECT_EQ(scalar("SELECT reltuples FROM pg_class WHERE relname = 'people'").toDouble(), 10.0);
        }

        // Rebuilding gives every index a new file (PostgreSQL) and leaves a sound one that still answers.
        const QVariant before =
            sqlite ? QVariant() : scalar("SELECT relfilenode FROM pg_class WHERE relname = 'people_name'");
        Dialect().Reindex(Db());
        if (sqlite) {
            EXPECT_EQ(scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        } else {
            // PostgreSQL writes a rebuilt index to a new file, so an unchanged relfilenode would
            // mean that Reindex had passed this index over.
            EXPECT_NE(scalar("SELECT relfilenode FROM pg_class WHERE relname = 'people_name'"), before);
        }
        // The name of 200 b's belonged to id 2 and to later rows such as id 28; ids above 10 are
        // gone, so one is left.
        EXPECT_EQ(
            SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM people WHERE name = ?"), {QString(200, u'b')}).toInt(),
            1);

        // Statistics describe the rows now there.
        ExecSql(Db(), QStringLiteral("DELETE FROM people WHERE id > 4"));
        Dialect().UpdateStatistics(Db());
        if (sqlite) {
            // The stat text begins with the number of rows in the index, here the four with ids 1
            // to 4.
            EXPECT_TRUE(scalar("SELECT stat FROM sqlite_stat1 WHERE idx = 'people_name'").toString().startsWith(u'4'));
        } else {
            EXPECT_EQ(scalar("SELECT reltuples FROM pg_class WHERE relname = 'people'").toDouble(), 4.0);
        }

        // Neither database can run VACUUM inside a transaction, so Shrink must raise here and not
        // pass silently. It comes last because PostgreSQL accepts no further statements in a
        // transaction that has failed.
        TSqlTransaction transaction(Db());
        EXPECT_THROW(Dialect().Shrink(Db()), ESqlError);
    }

    TEST_P(TSqlDialectTest, QuotedNamesFindTheSchemasObjectsWhateverTheirCase)
    {
        // The schema is written in lower case; the program names some tables and columns in mixed case.
        ExecSql(Db(), QStringLiteral("CREATE TABLE admin (username %1 NOT NULL)").arg(Dialect().TextColumnType()));
        // PostgreSQL matches a quoted name exactly, so quoting Admin as written would miss the
        // table admin. QuoteIdentifier therefore has to yield a name that finds the lower-case
        // schema, and the SELECT below tries USERNAME the same way.
        ExecSql(Db(),
                QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                    .arg(Dialect().QuoteIdentifier(QStringLiteral("Admin")),
                         Dialect().QuoteIdentifier(QStringLiteral("UserName"))),
                {QStringLiteral("zoe")});
        EXPECT_EQ(SqlScalar(Db(),
                            QStringLiteral("SELECT %1 FROM %2")
                                .arg(Dialect().QuoteIdentifier(QStringLiteral("USERNAME")),
                                     Dialect().QuoteIdentifier(QStringLiteral("admin"))))
                      .toString(),
                  QStringLiteral("zoe"));
        // A name the catalogue gives is quoted as it is spelled.
        ExecSql(Db(),
                QStringLiteral("CREATE TABLE %1 (n INTEGER)")
                    .arg(Dialect().QuoteCatalogueName(QStringLiteral("OldTable"))));
        // The comparison respects case: QuoteCatalogueName must have kept the capitals, and
        // UserTables must return them. The DROP needs the same quoting, as PostgreSQL would look
        // for oldtable if the name were left bare.
        EXPECT_TRUE(Dialect().UserTables(Db()).contains(QStringLiteral("OldTable")));
        ExecSql(Db(), QStringLiteral("DROP TABLE %1").arg(Dialect().QuoteCatalogueName(QStringLiteral("OldTable"))));
    }

    TEST_P(TSqlDialectTest, UniqueKeysOverPlainColumns)
    {
        const QString text = Dialect().TextColumnType();
        ExecSql(Db(),
                QStringLiteral("CREATE TABLE exams (id %1, examno INTEGER, version INTEGER NOT NULL, name %2)")
                    .arg(Dialect().IdentityColumnType(), text));
        // The key names its columns in the opposite order to the table, so the check on Columns
        // below shows that the index's order is reported.
        ExecSql(Db(), QStringLiteral("CREATE UNIQUE INDEX uq_exams ON exams (version, examno)"));
        // This index and the next two must not be reported: one covers only some rows, one is over
        // an expression and one is not unique.
        ExecSql(Db(), QStringLiteral("CREATE UNIQUE INDEX uq_name ON exams (name) WHERE name IS NOT NULL"));
        ExecSql(Db(), QStringLiteral("CREATE UNIQUE INDEX uq_lower ON exams (lower(name))"));
        ExecSql(Db(), QStringLiteral("CREATE INDEX ix_name ON exams (name)"));
        ExecSql(Db(), QStringLiteral("CREATE TABLE users (username %1 NOT NULL)").arg(text));
        ExecSql(Db(), QStringLiteral("CREATE UNIQUE INDEX uq_users ON users (username)"));

        const QList<TSqlUniqueKeyFact> exams = Dialect().UniqueKeys(Db(), QStringLiteral("EXAMS"));
        ASSERT_EQ(exams.size(), 1) << "no primary key, partial or expression index";
        EXPECT_EQ(exams[0].Name.toLower(), QStringLiteral("uq_exams"));
        EXPECT_EQ(exams[0].Columns, (QStringList {QStringLiteral("version"), QStringLiteral("examno")}));
        // Version is NOT NULL but examno is not; one column that may be NULL is enough to make
        // NotNull false for the key.
        EXPECT_FALSE(exams[0].NotNull);
        const QList<TSqlUniqueKeyFact> users = Dialect().UniqueKeys(Db(), QStringLiteral("users"));
        ASSERT_EQ(users.size(), 1);
        EXPECT_TRUE(users[0].NotNull);
        EXPECT_TRUE(Dialect().UniqueKeys(Db(), QStringLiteral("missing")).isEmpty());
    }

    TEST_P(TSqlDialectTest, FactsNameTheDatabaseAndThisConnection)
    {
        const TSqlDatabaseFacts facts = Dialect().DatabaseFacts(Db());
        if (Kind() == TSqlDialectKind::skSQLite) {
            EXPECT_EQ(facts.Database, QStringLiteral("test"));
            EXPECT_EQ(facts.Server, Database().TempPath());
            EXPECT_TRUE(facts.Version.startsWith(u'3'));
        } else {
            EXPECT_EQ(facts.Database, Database().Params().InitialCatalog);
            EXPECT_EQ(facts.User, Database().Params().UserId);
            EXPECT_FALSE(facts.Version.isEmpty());
        }
        EXPECT_FALSE(facts.Server.isEmpty());
        EXPECT_FALSE(facts.User.isEmpty());
        EXPECT_FALSE(facts.Host.isEmpty());

        // Not read from: it is held open so that PostgreSQL has a second session to list besides
        // the one asking.
        QSqlDatabase second = Database().OpenConnection();
        const QList<TSqlSession> sessions = Dialect().ConnectedSessions(Db());
        ASSERT_FALSE(sessions.isEmpty());
        if (Kind() == TSqlDialectKind::skPostgreSQL) {
            EXPECT_EQ(sessions.size(), 2);
        }
        // The test server is reached through its socket on this computer; a session of one's own log-in may be
        // ended.
        const QString host =
            Kind() == TSqlDialectKind::skPostgreSQL ? QStringLiteral("this computer (local socket)") : facts.Host;
        int own = 0;
        for (const TSqlSession& session : sessions) {
            EXPECT_EQ(session.Login, facts.User);
            EXPECT_EQ(session.Host, host);
            EXPECT_TRUE(session.MayEnd);
            own += session.Own ? 1 : 0;
        }
        // The second connection has the same login and host, so just the session that asked may be
        // marked as Own.
        EXPECT_EQ(own, 1);
    }

    TEST_P(TSqlDialectTest, TheOwnerHoldsEveryPermissionAndRole)
    {
        CreatePeople();
        // These are permission names in SQL Server's style, as db_owner below is its role name.
        // Neither database here has a BACKUP LOG permission, so the dialect has to answer for such
        // names itself.
        for (const char* permission : {"CREATE TABLE",
                                       "CREATE VIEW",
                                       "REFERENCES",
                                       "SELECT",
                                       "INSERT",
                                       "UPDATE",
                                       "DELETE",
                                       "EXECUTE",
                                       "BACKUP DATABASE",
                                       "BACKUP LOG"}) {
            EXPECT_TRUE(Dialect().HasDatabasePermission(Db(), QString::fromLatin1(permission))) << permission;
        }
        // A blank name is refused even to the owner, as is the null role name below.
        EXPECT_FALSE(Dialect().HasDatabasePermission(Db(), QStringLiteral("  ")));
        EXPECT_TRUE(Dialect().IsRoleMember(Db(), QStringLiteral("db_owner")));
        EXPECT_FALSE(Dialect().IsRoleMember(Db(), QString()));
    }

    // Tests written with TEST_P have no parameters to run with until their suite is instantiated.
    VT_INSTANTIATE_DIALECT_TESTS(TSqlDialectTest);
} // namespace
