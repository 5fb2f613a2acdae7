#include <functional>

#include <gtest/gtest.h>

#include <QSqlError>

#include "platform/sql/ConnectionLoss.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "data/twTable.h"
#include "tests/data/DatasetFixture.h"
#include "tests/support/ReadCut.h"

// A statement that meets a connection whose session another session ended fails as a lost connection, whichever way
// it runs (a statement, a prepared one, a transaction's start, a dataset's read and its prepared writes); one that
// fails for its own reason on a connection that still answers is an ordinary failure on both dialects. A transaction
// whose session ends part-way leaves none of its rows stored.
namespace
{
    class TConnectionLoss : public TDatasetTest
    {
    protected:
        void SetUpDatabase() override
        {
            TDatasetTest::SetUpDatabase();
            AddCand(1, 1, QStringLiteral("Ann"));
            AddCand(1, 2, QStringLiteral("Bea"));
        }

        // Ends the session of the test's main connection from another session.
        void EndSession()
        {
            if (!FOther.isValid()) {
                FOther = Database().OpenConnection();
            }
            ASSERT_TRUE(TestSupport::CutSessionOf(Db(), FOther, TestSupport::scTerminate));
        }

        // Whether the work raised the SQL layer's lost connection or the program's, and with the server's words.
        static bool RaisesConnectionLost(const std::function<void()>& work)
        {
            return !LostWords(work).isEmpty();
        }

        // The details a lost connection raised by the work gives: empty when it raised none.
        static QString LostWords(const std::function<void()>& work)
        {
            try {
                work();
            } catch (const std::exception& error) {
                if (IsConnectionLost(error) && !ExceptionWords(error).isEmpty()) {
                    return ConnectionLostWords(error);
                }
            }
            return {};
        }

        // What the server or libpq says of a session ended from another (or by an administrator).
        static bool ServerWords(const QString& words)
        {
            return words.contains(QStringLiteral("terminating connection due to administrator command"))
                   || words.contains(QStringLiteral("server closed the connection unexpectedly"));
        }

        static QString ExceptionWords(const std::exception& error)
        {
            const auto* own = dynamic_cast<const ETwError*>(&error);
            return own != nullptr ? own->Message() : QString();
        }

        QSqlDatabase FOther;
    };

    struct TLostCase
    {
        const char* Name;
        // Runs on the connection after its session ended; the table is open already.
        std::function<void(QSqlDatabase& db, TtwTable& table)> Run;
    };

    const TLostCase LostCases[] = {
        {"a statement", [](QSqlDatabase& db, TtwTable&) { ExecSql(db, QStringLiteral("SELECT COUNT(*) FROM cands")); }},
        {"a statement with values",
         [](QSqlDatabase& db, TtwTable&) {
             SqlScalar(db, QStringLiteral("SELECT candname FROM cands WHERE id = ?"), {1});
         }},
        {"a transaction's start", [](QSqlDatabase& db, TtwTable&) { TSqlTransaction transaction(db); }},
        {"a dataset read again", [](QSqlDatabase&, TtwTable& table) { table.Refresh(); }},
        {"a dataset's prepared update",
         [](QSqlDatabase&, TtwTable& table) {
             table.First();
             table.Edit();
             table.FieldByName(QStringLiteral("candname")).SetValue(QStringLiteral("Cid"));
             table.Post();
         }},
        {"a dataset's prepared delete", [](QSqlDatabase&, TtwTable& table) { table.Delete(); }},
        // The driver's own catalogue statements meet the loss first, and say nothing of it.
        {"a table opened anew, its key looked up",
         [](QSqlDatabase&, TtwTable&) {
             TtwTable exams;
             exams.SetTableName(QStringLiteral("exams"));
             exams.Open();
         }},
        {"a statement after the driver read the catalogue",
         [](QSqlDatabase& db, TtwTable&) {
             db.record(QStringLiteral("cands"));
             ExecSql(db, QStringLiteral("SELECT COUNT(*) FROM cands"));
         }},
    };

    TEST_P(TConnectionLoss, AStatementOnAnEndedSessionFailsAsALostConnection)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "a SQLite database has no server to lose";
        }
        for (const TLostCase& lost : LostCases) {
            SCOPED_TRACE(lost.Name);
            TtwTable table;
            table.SetTableName(QStringLiteral("cands"));
            table.Open();
            // A write statement is prepared before the session ends, as a dataset keeps it while open.
            table.First();
            table.Edit();
            table.FieldByName(QStringLiteral("candname")).SetValue(QStringLiteral("Anne"));
            table.Post();
            EndSession();
            const QString words = LostWords([&] { lost.Run(Db(), table); });
            EXPECT_TRUE(ServerWords(words)) << words.toStdString();
            // The driver's brackets for the server's error code are left out where libpq gave none.
            EXPECT_FALSE(words.endsWith(QStringLiteral("()"))) << words.toStdString();
            // And so does every later statement, until the connection is made again, with the words the first one
            // heard: the later ones find the connection closed and hear nothing of the server.
            EXPECT_EQ(LostWords([&] { ExecSql(Db(), QStringLiteral("SELECT 1")); }), words);
            table.Close();
            EXPECT_EQ(LostWords([&] { table.Open(); }), words);
            Db().close();
            ASSERT_TRUE(Db().open()) << Db().lastError().text().toStdString();
            // As the program opens a connection: the words of the loss before are not this session's.
            ForgetConnectionLoss(Db().driver());
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 2);
            // Opened again, the connection has lost nothing: a failure of its own is no loss.
            EXPECT_FALSE(RaisesConnectionLost([&] { ExecSql(Db(), QStringLiteral("SELECT nothing FROM nowhere")); }));
        }
    }

    TEST_P(TConnectionLoss, AStatementThatFailsOnItsOwnIsNoLostConnection)
    {
        EXPECT_FALSE(RaisesConnectionLost([&] { ExecSql(Db(), QStringLiteral("SELECT nothing FROM nowhere")); }));
        EXPECT_FALSE(RaisesConnectionLost(
            [&] { WithDatabaseErrors([&] { ExecSql(Db(), QStringLiteral("SELECT ? FROM nowhere"), {1}); }); }));
        Exec(QStringLiteral("CREATE UNIQUE INDEX cands_ref ON cands (examno, candref)"));
        TtwTable table;
        table.SetTableName(QStringLiteral("cands"));
        table.Open();
        table.Last();
        table.Edit();
        table.FieldByName(QStringLiteral("candref")).SetValue(1);
        try {
            table.Post();
            ADD_FAILURE() << "a second row with the same reference was stored";
        } catch (const EDatabaseError& error) {
            EXPECT_FALSE(IsConnectionLost(error)) << error.Message().toStdString();
        }
        table.Cancel();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // The session ends while a transaction writes its third row (the server ends it from inside the statement, as
    // another session would): the rows written before it are not stored either.
    TEST_P(TConnectionLoss, ASessionEndedDuringAWriteStoresNoneOfIt)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "a SQLite database has no server to lose";
        }
        Exec(QStringLiteral("CREATE FUNCTION end_session_at_third() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "IF NEW.candref = 13 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                            "PERFORM pg_sleep(5); END IF; RETURN NEW; END $$"));
        Exec(QStringLiteral("CREATE TRIGGER end_session BEFORE INSERT ON cands FOR EACH ROW "
                            "EXECUTE FUNCTION end_session_at_third()"));
        const QString words = LostWords([&] {
            WithDatabaseErrors([&] {
                TSqlTransaction transaction(Db());
                ExecSql(
                    Db(), QStringLiteral("UPDATE cands SET candname = ? WHERE candref = 1"), {QStringLiteral("Zoe")});
                for (int candRef = 11; candRef <= 14; ++candRef) {
                    ExecSql(Db(),
                            QStringLiteral("INSERT INTO cands (examno, candref, candname) VALUES (1, ?, ?)"),
                            {candRef, QStringLiteral("New")});
                }
                transaction.Commit();
            });
        });
        EXPECT_TRUE(ServerWords(words)) << words.toStdString();
        Db().close();
        ASSERT_TRUE(Db().open()) << Db().lastError().text().toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 2);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT candname FROM cands WHERE candref = 1")).toString(),
                  QStringLiteral("Ann"));
        // A transaction begun on the new connection is the first one again, not a savepoint inside the lost one.
        {
            TSqlTransaction transaction(Db());
            Exec(QStringLiteral("UPDATE cands SET candname = ? WHERE candref = 2"), {QStringLiteral("Cid")});
            transaction.Commit();
        }
        QSqlDatabase other = Database().OpenConnection();
        EXPECT_EQ(SqlScalar(other, QStringLiteral("SELECT candname FROM cands WHERE candref = 2")).toString(),
                  QStringLiteral("Cid"));
    }

    VT_INSTANTIATE_DIALECT_TESTS(TConnectionLoss);
} // namespace
