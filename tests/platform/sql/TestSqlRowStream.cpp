#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlRowStream.h"
#include "tests/support/DialectTest.h"
#include "tests/support/ReadCut.h"

namespace
{
    class TSqlRowStreamTest : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            ExecSql(Db(),
                    QStringLiteral("CREATE TABLE marks (n INTEGER, score DOUBLE PRECISION, note %1, grade %1)")
                        .arg(Dialect().TextColumnType()));
            const QString insert = QStringLiteral("INSERT INTO marks (n, score, note, grade) VALUES (?, ?, ?, ?)");
            ExecSql(Db(), insert, {1, 0.1, QStringLiteral("abc"), QStringLiteral("T")});
            ExecSql(Db(), insert, {2, QVariant(), QStringLiteral("Größe €"), QStringLiteral("n")});
            ExecSql(Db(), insert, {3, -2.5, QVariant(), QVariant()});
            ExecSql(Db(), insert, {4, 7, QStringLiteral(""), QStringLiteral("yes")});
        }
    };

    // Every value reads as the driver's own query gives it, by position, in the query's order.
    TEST_P(TSqlRowStreamTest, ValuesMatchTheDriversQuery)
    {
        const QString sql = QStringLiteral("SELECT n, score, note, grade FROM marks WHERE n >= ? ORDER BY n");
        // Read first: one connection serves one forward read at a time on PostgreSQL.
        QList<QVariantList> expected;
        {
            QSqlQuery query = ExecSql(Db(), sql, {1});
            while (query.next()) {
                expected.append({query.value(0), query.value(1), query.value(2), query.value(3)});
            }
        }
        ASSERT_EQ(expected.size(), 4);
        // On the database's connection and on one of the stream's own.
        for (const auto use : {TSqlRowStream::cuDatabases, TSqlRowStream::cuOwnWherePossible}) {
            SCOPED_TRACE(use);
            TSqlRowStream rows(Db(), sql, {1}, use);
            ASSERT_EQ(rows.ColumnCount(), 4);
            QString note;
            for (const QVariantList& row : std::as_const(expected)) {
                SCOPED_TRACE(row.first().toInt());
                ASSERT_TRUE(rows.Next());
                EXPECT_EQ(rows.Kind(0), TSqlRowStream::vkInteger);
                EXPECT_EQ(rows.Integer(0), row.at(0).toLongLong());
                if (row.at(1).isNull()) {
                    EXPECT_EQ(rows.Kind(1), TSqlRowStream::vkNull);
                } else {
                    EXPECT_EQ(rows.Float(1), row.at(1).toDouble());
                }
                if (row.at(2).isNull()) {
                    EXPECT_EQ(rows.Kind(2), TSqlRowStream::vkNull);
                } else {
                    EXPECT_EQ(rows.Kind(2), TSqlRowStream::vkText);
                    rows.TextInto(2, note);
                    EXPECT_EQ(note, row.at(2).toString());
                }
                for (int column = 0; column < 4; ++column) {
                    EXPECT_EQ(rows.Value(column), row.at(column)) << column;
                }
                const QString grade = row.at(3).toString();
                EXPECT_EQ(rows.Kind(3) == TSqlRowStream::vkText
                              && rows.TextStartsWithAnyOf(3, QLatin1StringView("TtYy")),
                          !grade.isEmpty() && QStringLiteral("TtYy").contains(grade.at(0)));
            }
            EXPECT_FALSE(rows.Next());
            EXPECT_FALSE(rows.Next());
        }
    }

    // Integer columns read together give each column's own value; a NULL, float or text among them gives false.
    TEST_P(TSqlRowStreamTest, IntegersTogetherOnlyWhenAllAreIntegers)
    {
        for (const auto use : {TSqlRowStream::cuDatabases, TSqlRowStream::cuOwnWherePossible}) {
            SCOPED_TRACE(use);
            TSqlRowStream rows(
                Db(),
                QStringLiteral("SELECT n, n * 10, n - 7, score, note FROM marks WHERE n <= ? ORDER BY n"),
                {3},
                use);
            for (const qint64 n : {1, 2, 3}) {
                SCOPED_TRACE(n);
                ASSERT_TRUE(rows.Next());
                qint64 values[3] = {0, 0, 0};
                ASSERT_TRUE(rows.IntegersInto(0, 3, values));
                EXPECT_EQ(values[0], n);
                EXPECT_EQ(values[1], n * 10);
                EXPECT_EQ(values[2], n - 7);
                // Row 1: a float and a text; row 2: a NULL score; row 3: a NULL note.
                EXPECT_FALSE(rows.IntegersInto(1, 3, values));
                EXPECT_FALSE(rows.IntegersInto(4, 1, values));
            }
        }
    }

    // A text read row after row keeps its buffer while no one holds a copy; a copy kept elsewhere keeps its value.
    TEST_P(TSqlRowStreamTest, TextsReuseTheirBufferButNeverChangeACopy)
    {
        TSqlRowStream rows(Db(), QStringLiteral("SELECT note FROM marks WHERE n IN (?, ?, ?) ORDER BY n"), {1, 2, 4});
        QString note;
        ASSERT_TRUE(rows.Next());
        rows.TextInto(0, note);
        const QString kept = note;
        ASSERT_TRUE(rows.Next());
        rows.TextInto(0, note);
        EXPECT_EQ(kept, QStringLiteral("abc"));
        EXPECT_EQ(note, QStringLiteral("Größe €"));
        const QChar* buffer = note.constData();
        ASSERT_TRUE(rows.Next());
        rows.TextInto(0, note);
        EXPECT_TRUE(note.isEmpty());
        EXPECT_FALSE(note.isNull());
        if (Kind() == TSqlDialectKind::skSQLite) {
            EXPECT_EQ(note.constData(), buffer);
        }
    }

    TEST_P(TSqlRowStreamTest, FailuresRaise)
    {
        for (const auto use : {TSqlRowStream::cuDatabases, TSqlRowStream::cuOwnWherePossible}) {
            SCOPED_TRACE(use);
            EXPECT_THROW(TSqlRowStream(Db(), QStringLiteral("SELECT nosuchcolumn FROM marks"), {}, use), ESqlError);
            EXPECT_THROW(TSqlRowStream(Db(), QStringLiteral("SELECT n FROM marks WHERE n = ?"), {1, 2}, use),
                         ESqlError);
            // A question mark in quotes is text, not a placeholder.
            TSqlRowStream rows(Db(),
                               QStringLiteral("SELECT n FROM marks WHERE note = ? OR n = ? OR note = '?'"),
                               {QStringLiteral("abc"), 3},
                               use);
            int count = 0;
            while (rows.Next()) {
                ++count;
            }
            EXPECT_EQ(count, 2);
        }
    }

    // The numbers of the marks table read through a stream on the given connection use, on another thread when the
    // stream has a connection of its own.
    QList<qint64> ReadNumbers(QSqlDatabase& db, bool& ownConnection)
    {
        TSqlRowStream rows(db, QStringLiteral("SELECT n FROM marks ORDER BY n"), {}, TSqlRowStream::cuOwnWherePossible);
        ownConnection = rows.HasOwnConnection();
        QList<qint64> numbers;
        const auto read = [&] {
            while (rows.Next()) {
                numbers << rows.Integer(0);
            }
        };
        if (ownConnection) {
            std::thread(read).join();
        } else {
            read();
        }
        return numbers;
    }

    // With no transaction open, the rows are read on a connection of the stream's own, which another thread may use.
    TEST_P(TSqlRowStreamTest, AnOwnConnectionReadsTheSameRowsOnAnotherThread)
    {
        bool own = false;
        EXPECT_EQ(ReadNumbers(Db(), own), QList<qint64>({1, 2, 3, 4}));
        EXPECT_TRUE(own);
        // The database's connection goes on as before.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM marks")).toInt(), 4);
    }

    // Rows written in a transaction still open are not in the file yet: the database's connection reads them.
    TEST_P(TSqlRowStreamTest, ATransactionOpenReadsItsOwnRows)
    {
        ASSERT_TRUE(Db().transaction());
        ExecSql(Db(), QStringLiteral("INSERT INTO marks (n) VALUES (5)"));
        bool own = true;
        EXPECT_EQ(ReadNumbers(Db(), own), QList<qint64>({1, 2, 3, 4, 5}));
        EXPECT_FALSE(own);
        ASSERT_TRUE(Db().rollback());
    }

    // A temporary table is the database's connection's alone: the stream reads it there.
    TEST_P(TSqlRowStreamTest, WhatTheOwnConnectionCannotRunIsReadOnTheDatabases)
    {
        ExecSql(Db(), QStringLiteral("CREATE TEMPORARY TABLE scratch (n INTEGER)"));
        ExecSql(Db(), QStringLiteral("INSERT INTO scratch (n) VALUES (5), (6)"));
        TSqlRowStream rows(
            Db(), QStringLiteral("SELECT n FROM scratch ORDER BY n"), {}, TSqlRowStream::cuOwnWherePossible);
        EXPECT_FALSE(rows.HasOwnConnection());
        QList<qint64> numbers;
        while (rows.Next()) {
            numbers << rows.Integer(0);
        }
        EXPECT_EQ(numbers, QList<qint64>({5, 6}));
        EXPECT_THROW(
            TSqlRowStream(Db(), QStringLiteral("SELECT n FROM nosuchtable"), {}, TSqlRowStream::cuOwnWherePossible),
            ESqlError);
    }

    // A PostgreSQL column of another type than integer, floating-point or text reads as the driver reads it.
    TEST_P(TSqlRowStreamTest, AColumnOfAnotherTypeReadsOnTheDatabasesConnection)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "SQLite's values carry their own kinds";
        }
        TSqlRowStream rows(
            Db(), QStringLiteral("SELECT n, n > 2 FROM marks ORDER BY n"), {}, TSqlRowStream::cuOwnWherePossible);
        EXPECT_FALSE(rows.HasOwnConnection());
        ASSERT_TRUE(rows.Next());
        EXPECT_EQ(rows.Value(1), QVariant(false));
    }

    // The connection a read opens beside the database's goes by the name the session took, so that other sessions
    // see it as the same user's, not as another program.
    TEST_P(TSqlRowStreamTest, AnOwnConnectionGoesByTheSessionsName)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "a SQLite file has no sessions to name";
        }
        const QString name = QStringLiteral("Vantrel/0badcafe/Clerk/exam-office-2");
        ExecSql(Db(), QStringLiteral("SELECT set_config('application_name', ?, false)"), {name});
        TSqlRowStream rows(Db(),
                           QStringLiteral("SELECT current_setting('application_name'), pg_backend_pid()"),
                           {},
                           TSqlRowStream::cuOwnWherePossible);
        ASSERT_TRUE(rows.HasOwnConnection());
        ASSERT_TRUE(rows.Next());
        EXPECT_EQ(rows.Value(0).toString(), name);
        EXPECT_NE(rows.Integer(1), SqlScalar(Db(), QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
    }

    VT_INSTANTIATE_DIALECT_TESTS(TSqlRowStreamTest);

    // A read long enough that the server is still sending when it is cut after its first row: more rows than the
    // connection's buffers hold.
    class TReadCutShortTest : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            ExecSql(
                Db(),
                QStringLiteral("CREATE TABLE bulk (n INTEGER PRIMARY KEY, note %1)").arg(Dialect().TextColumnType()));
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO bulk (n, note) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                   "FROM s WHERE n < ?) SELECT n, ? FROM s"),
                    {RowCount(), QString(100, u'x')});
        }

        int RowCount() const
        {
            return Kind() == TSqlDialectKind::skPostgreSQL ? 100000 : 20000;
        }

        // The ways a read loop goes: a query of the driver's through NextSqlRow, a stream on the database's
        // connection, a stream on a connection of its own.
        enum TReadPath
        {
            rpQuery,
            rpPreparedQuery,
            rpStreamOnDatabase,
            rpStreamOwn
        };

        struct TReader
        {
            std::unique_ptr<QSqlQuery> Query;
            std::unique_ptr<TSqlRowStream> Stream;

            bool Next()
            {
                return Query ? NextSqlRow(*Query) : Stream->Next();
            }
        };

        static QString Sql()
        {
            return QStringLiteral("SELECT n, note FROM bulk ORDER BY n");
        }

        static QString PreparedSql()
        {
            return QStringLiteral("SELECT n, note FROM bulk WHERE n > ? ORDER BY n");
        }

        TReader OpenReader(TReadPath path)
        {
            TReader reader;
            if (path == rpQuery) {
                reader.Query = std::make_unique<QSqlQuery>(ExecSql(Db(), Sql()));
            } else if (path == rpPreparedQuery) {
                reader.Query = std::make_unique<QSqlQuery>(ExecSql(Db(), PreparedSql(), {0}));
            } else {
                reader.Stream = std::make_unique<TSqlRowStream>(Db(),
                                                                Sql(),
                                                                QVariantList(),
                                                                path == rpStreamOwn ? TSqlRowStream::cuOwnWherePossible
                                                                                    : TSqlRowStream::cuDatabases);
                EXPECT_EQ(reader.Stream->HasOwnConnection(), path == rpStreamOwn);
            }
            return reader;
        }

        // Reads every row, calling cut after the first; the rows read before the read raised, or all of them.
        int ReadCutAfterFirstRow(TReadPath path, const std::function<void()>& cut, std::optional<ESqlError>& raised)
        {
            int count = 0;
            try {
                TReader reader = OpenReader(path);
                while (reader.Next()) {
                    if (++count == 1) {
                        cut();
                    }
                }
            } catch (const ESqlError& error) {
                raised = error;
            }
            return count;
        }

        static constexpr TReadPath Paths[] = {rpQuery, rpPreparedQuery, rpStreamOnDatabase, rpStreamOwn};
    };

    // The server ends a read part-way (its statement cancelled, its session ended from another session): every read
    // path raises the server's error with the statement rather than end as if the rows had run out, and the
    // connection can be made again.
    TEST_P(TReadCutShortTest, AReadTheServerEndsPartWayRaises)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "A SQLite file has no server session to end";
        }
        QSqlDatabase other = Database().OpenConnection();
        for (const TReadPath path : Paths) {
            for (const auto cut : {TestSupport::scCancel, TestSupport::scTerminate}) {
                SCOPED_TRACE(
                    QStringLiteral("path %1, %2").arg(path).arg(TestSupport::SessionCutName(cut)).toStdString());
                std::optional<ESqlError> raised;
                const int count = ReadCutAfterFirstRow(
                    path, [&] { EXPECT_GE(TestSupport::CutOtherSessions(other, cut), 1); }, raised);
                // A prepared statement's rows are sent from a store the server fills first, which a cancel does
                // not stop: that read comes whole.
                if (path == rpPreparedQuery && cut == TestSupport::scCancel && !raised) {
                    EXPECT_EQ(count, RowCount());
                    continue;
                }
                EXPECT_LT(count, RowCount());
                ASSERT_TRUE(raised.has_value()) << count << " rows passed for all of them";
                EXPECT_FALSE(raised->Message().isEmpty());
                EXPECT_EQ(raised->Statement(), path == rpPreparedQuery ? PreparedSql() : Sql())
                    << raised->Message().toStdString();
                // The program's connection is made again where the session ended, and reads every row.
                if (cut == TestSupport::scTerminate) {
                    EXPECT_THROW(SqlScalar(Db(), QStringLiteral("SELECT 1")), ESqlError);
                    Db().close();
                    ASSERT_TRUE(Db().open()) << Db().lastError().text().toStdString();
                }
                int all = 0;
                TReader reader = OpenReader(path);
                while (reader.Next()) {
                    ++all;
                }
                EXPECT_EQ(all, RowCount());
            }
        }
    }

    // A session ended while it sends the reader more than the socket holds, the reader waiting in the cut: the cut
    // returns rather than wait for the session to go, which it does only once the reader closes the connection; a
    // later cut neither ends nor counts it again.
    TEST_P(TReadCutShortTest, ASessionEndedWhileTheCallerHoldsItsRowsUnreadGoesOnceClosed)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "A SQLite file has no server session to end";
        }
        QSqlDatabase other = Database().OpenConnection();
        // The second row fails with a message that quotes megabytes: the server sends it with interrupts held, so
        // the ended session cannot go before the reader takes it or closes.
        QSqlQuery reading = ExecSql(Db(),
                                    QStringLiteral("SELECT CASE WHEN n = 1 THEN 1 ELSE repeat('x', 2000000 * n)::int "
                                                   "END FROM generate_series(1, 2) AS s(n)"));
        ASSERT_TRUE(NextSqlRow(reading));
        EXPECT_EQ(TestSupport::CutOtherSessions(other, TestSupport::scTerminate), 1);
        const QString others = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                              "current_database() AND pid <> pg_backend_pid()");
        EXPECT_EQ(SqlScalar(other, others).toInt(), 1) << "the ended session waits for its reader";
        EXPECT_EQ(TestSupport::CutOtherSessions(other, TestSupport::scCancel), 0);
        reading = QSqlQuery();
        Db().close();
        int listed = 1;
        for (int i = 0; i < 1000 && listed > 0; ++i) {
            listed = SqlScalar(other, others).toInt();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(listed, 0) << "the ended session went once its reader closed";
        ASSERT_TRUE(Db().open()) << Db().lastError().text().toStdString();
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // A damaged page of a SQLite file, met part-way through a read, raises on every read path.
    TEST_P(TReadCutShortTest, ADamagedPageMetPartWayRaises)
    {
        if (Kind() != TSqlDialectKind::skSQLite) {
            GTEST_SKIP() << "The server keeps its own files";
        }
        ASSERT_TRUE(TestSupport::DamageMiddleLeafPage(Db(), QStringLiteral("bulk")));
        for (const TReadPath path : Paths) {
            SCOPED_TRACE(path);
            std::optional<ESqlError> raised;
            const int count = ReadCutAfterFirstRow(
                path, [] {}, raised);
            EXPECT_GT(count, 1);
            EXPECT_LT(count, RowCount());
            ASSERT_TRUE(raised.has_value()) << count << " rows passed for all of them";
            EXPECT_FALSE(raised->Message().isEmpty());
            EXPECT_EQ(raised->Statement(), path == rpPreparedQuery ? PreparedSql() : Sql());
        }
    }

    VT_INSTANTIATE_DIALECT_TESTS(TReadCutShortTest);

    // A database in memory has no file for a second connection: its own connection reads it.
    TEST(TSqlRowStream, ADatabaseInMemoryIsReadOnItsOwnConnection)
    {
        const QString name = QStringLiteral("row-stream-in-memory");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            ASSERT_TRUE(db.open());
            ExecSql(db, QStringLiteral("CREATE TABLE marks (n INTEGER)"));
            ExecSql(db, QStringLiteral("INSERT INTO marks (n) VALUES (1), (2)"));
            bool own = true;
            EXPECT_EQ(ReadNumbers(db, own), QList<qint64>({1, 2}));
            EXPECT_FALSE(own);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
} // namespace
