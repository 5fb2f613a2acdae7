#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/twExamCandTable.h"
#include "data/twTable.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "IterationTimes.h"
#include "PlainPostgres.h"
#include "tests/support/TestDatabase.h"

// Opening and walking a candresps-like table of 200,000 rows, and posting 10,000 edits through a dataset, on
// SQLite and on the PostgreSQL test server (skipped when none runs). VT_BENCH_QUICK makes the table small.
namespace
{
    int RowCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 2000 : 200000;
    }

    int EditCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 200 : 10000;
    }

    void FillCandResps(QSqlDatabase& db)
    {
        const ISqlDialect& dialect = SqlDialectOf(db);
        ExecSql(db,
                QStringLiteral("CREATE TABLE candresps (id %1, examno INTEGER NOT NULL, version INTEGER, "
                               "candref INTEGER NOT NULL, qnnumber INTEGER, sheettype INTEGER, examinerno INTEGER, "
                               "itemnumber INTEGER, responseno INTEGER, scanned SMALLINT NOT NULL, responses %2, "
                               "score DOUBLE PRECISION, grade %2, text %2, extrafields %2)")
                    .arg(dialect.IdentityColumnType(), dialect.TextColumnType()));
        TSqlTransaction transaction(db);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO candresps (examno, version, candref, qnnumber, sheettype, "
                                      "examinerno, itemnumber, responseno, scanned, responses, score, grade, text) "
                                      "VALUES (1, 0, ?, ?, 0, 1, ?, ?, 1, ?, ?, 'F', '')"));
        const int rows = RowCount();
        for (int i = 0; i < rows; ++i) {
            insert.bindValue(0, i / 400);
            insert.bindValue(1, (i / 20) % 20);
            insert.bindValue(2, i % 20);
            insert.bindValue(3, i % 5);
            insert.bindValue(4, QStringLiteral("ABCDE").mid(i % 5, 1));
            insert.bindValue(5, double(i % 7));
            insert.exec();
        }
        transaction.Commit();
    }

    // The fresh file read once, so that the first measured walk does not pay for the disk.
    TDialectDatabases Databases(bcMain, [](TestSupport::TTestDatabase& database) {
        FillCandResps(database.Db());
        SqlScalar(database.Db(), QStringLiteral("SELECT SUM(score) FROM candresps"));
    });

    // What a walk gives: every walk of a dialect must give the same, or its time means nothing.
    struct TWalkResult
    {
        int Rows = 0;
        double Total = 0;
        qsizetype Responses = 0;

        bool operator==(const TWalkResult&) const = default;
    };

    void CheckWalkResult(benchmark::State& state, TSqlDialectKind kind, const TWalkResult& result)
    {
        static std::map<TSqlDialectKind, TWalkResult> firstResults;
        const auto [known, isFirst] = firstResults.try_emplace(kind, result);
        state.counters["rows"] = result.Rows;
        if (!isFirst && !(known->second == result)) {
            state.SkipWithError("the walk gave other results than the walk that ran first");
        }
    }

    // The heap's bytes in use, mapped blocks included: what a walk holds is the growth while its rows are kept.
    double HeapMegabytes()
    {
        const struct mallinfo2 info = mallinfo2();
        return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    }

    // Runs one walk per iteration, timed; the first iteration of the process starts on memory the heap has given
    // back to the system, as a report's first walk in a new process does, whatever ran before it.
    template <typename TWalk>
    void TimeWalks(benchmark::State& state, TSqlDialectKind kind, const std::string& name, TWalk walk)
    {
        TIterationTimes& times = IterationTimes(name + std::to_string(static_cast<int>(kind)));
        malloc_trim(0);
        for (auto _ : state) {
            CheckWalkResult(state, kind, times.Time(walk));
        }
        times.First->Report(state);
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    constexpr const char* KeepRowsFloorName = "WalkIntoMemoryFloor";
    constexpr const char* PlainKeepRowsFloorName = "PlainKeepRowsFloor";

    void OpenAndWalk(benchmark::State& state, TSqlDialectKind kind)
    {
        if (Databases.Get(state, kind) == nullptr) {
            return;
        }
        double heldMegabytes = 0;
        TimeWalks(state, kind, "OpenAndWalk", [&] {
            const double heapBefore = HeapMegabytes();
            TtwExamCandTable table(1, -1);
            table.SetTableName(QStringLiteral("candresps"));
            table.Open();
            heldMegabytes = HeapMegabytes() - heapBefore;
            TWalkResult result;
            for (table.First(); !table.Eof(); table.Next()) {
                result.Total += table.FieldByName(QStringLiteral("score")).AsFloat();
                result.Responses += table.FieldByName(QStringLiteral("responses")).AsString().size();
                ++result.Rows;
            }
            return result;
        });
        state.counters["held_mb"] = heldMegabytes;
        // Against the floors that keep every row, run before in this process. The goal is held to the plain program
        // on the database's own interface (first_ratio, mean_ratio); the ratio to the one through QSqlQuery is shown
        // beside it (qt_first_ratio, qt_mean_ratio).
        const std::string suffix = std::to_string(static_cast<int>(kind));
        const TIterationTimes& times = IterationTimes("OpenAndWalk" + suffix);
        ReportRatios(state, times, IterationTimes(PlainKeepRowsFloorName + suffix));
        const TIterationTimes& qtFloor = IterationTimes(KeepRowsFloorName + suffix);
        if (qtFloor.Iterations > 0 && times.Iterations > 0) {
            state.counters["qt_first_ratio"] = times.First->Milliseconds() / qtFloor.First->Milliseconds();
            state.counters["qt_mean_ratio"] = times.MeanMs() / qtFloor.MeanMs();
        }
    }

    void PostEdits(benchmark::State& state, TSqlDialectKind kind)
    {
        if (Databases.Get(state, kind) == nullptr) {
            return;
        }
        TtwTable table;
        table.SetTableName(QStringLiteral("candresps"));
        table.Open();
        QSqlDatabase db = table.Database();
        const int edits = EditCount();
        double score = 0;
        for (auto _ : state) {
            // A save of many rows runs in one transaction, as the program's saves do.
            TSqlTransaction transaction(db);
            table.First();
            for (int i = 0; i < edits && !table.Eof(); ++i) {
                table.Edit();
                table.FieldByName(QStringLiteral("score")).SetAsFloat(score);
                table.FieldByName(QStringLiteral("text")).SetAsString(QStringLiteral("edited"));
                table.Post();
                table.Next();
            }
            transaction.Commit();
            score += 1;
        }
        state.SetItemsProcessed(state.iterations() * edits);
    }

    // The rows both walk floors read: a forward-only query over the rows the dataset opens, in the same order.
    QSqlQuery WalkQuery(const QSqlDatabase& db)
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT * FROM candresps WHERE examno = ? ORDER BY id"));
        query.addBindValue(1);
        query.exec();
        return query;
    }

    // The walk that keeps nothing: a forward-only query over the same rows in the same order, reading the same two
    // columns, the driver making a QVariant of every value of every row as it goes.
    void WalkFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        QSqlDatabase db = database->Db();
        TimeWalks(state, kind, "WalkFloor", [&] {
            QSqlQuery query = WalkQuery(db);
            const int scoreColumn = query.record().indexOf(QStringLiteral("score"));
            const int responsesColumn = query.record().indexOf(QStringLiteral("responses"));
            TWalkResult result;
            while (query.next()) {
                result.Total += query.value(scoreColumn).toDouble();
                result.Responses += query.value(responsesColumn).toString().size();
                ++result.Rows;
            }
            return result;
        });
    }

    // A floor that keeps every row through Qt: a bare query keeping every column of every row it reads (one vector of
    // values per row, reserved to the column count, the rows in a vector), then the walk over what it kept. It pays
    // for the driver's QVariant of every value; the walk's goal is held to PlainKeepRowsFloor below.
    void WalkIntoMemoryFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        QSqlDatabase db = database->Db();
        double heldMegabytes = 0;
        TimeWalks(state, kind, KeepRowsFloorName, [&] {
            const double heapBefore = HeapMegabytes();
            QSqlQuery query = WalkQuery(db);
            const QSqlRecord record = query.record();
            const int width = record.count();
            std::vector<std::vector<QVariant>> rows;
            while (query.next()) {
                std::vector<QVariant> row;
                row.reserve(std::size_t(width));
                for (int column = 0; column < width; ++column) {
                    row.push_back(query.value(column));
                }
                rows.push_back(std::move(row));
            }
            query.finish();
            heldMegabytes = HeapMegabytes() - heapBefore;
            const std::size_t scoreColumn = std::size_t(record.indexOf(QStringLiteral("score")));
            const std::size_t responsesColumn = std::size_t(record.indexOf(QStringLiteral("responses")));
            TWalkResult result;
            for (const std::vector<QVariant>& row : rows) {
                result.Total += row[scoreColumn].toDouble();
                result.Responses += row[responsesColumn].toString().size();
                ++result.Rows;
            }
            return result;
        });
        state.counters["held_mb"] = heldMegabytes;
    }

    // Every row of a result as a plain program keeps it: each value a small tagged value (nothing for NULL, an
    // integer, a number, or where its text lies among the texts), row after row in one vector, the texts' bytes
    // one after another in one string.
    struct TKeptRows
    {
        struct TValue
        {
            enum TKind : std::uint8_t
            {
                kNull,
                kInteger,
                kFloat,
                kText
            };

            TKind Kind = kNull;
            std::uint32_t TextLength = 0;

            union
            {
                std::int64_t Integer;
                double Float;
                std::size_t TextOffset;
            };
        };

        std::size_t Width = 0;
        std::vector<TValue> Values;
        std::string Texts;
        std::size_t ScoreColumn = 0;
        std::size_t ResponsesColumn = 0;

        void AddNull()
        {
            Values.push_back({});
        }

        void AddInteger(std::int64_t integer)
        {
            TValue& value = Values.emplace_back();
            value.Kind = TValue::kInteger;
            value.Integer = integer;
        }

        void AddFloat(double number)
        {
            TValue& value = Values.emplace_back();
            value.Kind = TValue::kFloat;
            value.Float = number;
        }

        void AddText(const char* text, std::size_t length)
        {
            TValue& value = Values.emplace_back();
            value.Kind = TValue::kText;
            value.TextOffset = Texts.size();
            value.TextLength = std::uint32_t(length);
            Texts.append(text, length);
        }

        // The walk over what was kept: the same sum and text length as the dataset's walk (the texts are ASCII,
        // so their bytes are their characters).
        TWalkResult Walk() const
        {
            TWalkResult result;
            for (std::size_t row = 0; row < Values.size(); row += Width) {
                if (const TValue& score = Values[row + ScoreColumn]; score.Kind == TValue::kFloat) {
                    result.Total += score.Float;
                }
                if (const TValue& responses = Values[row + ResponsesColumn]; responses.Kind == TValue::kText) {
                    result.Responses += qsizetype(responses.TextLength);
                }
                ++result.Rows;
            }
            return result;
        }
    };

    [[noreturn]] void PlainFloorFailed(const char* message)
    {
        std::fprintf(stderr, "%s\n", message);
        std::abort();
    }

    // The rows of the walk on SQLite as a plain program on the sqlite3 interface reads and keeps them, on a connection
    // of its own to the same file, each value copied by its storage class.
    TKeptRows KeepRowsSqlite(sqlite3* db)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT * FROM candresps WHERE examno = ? ORDER BY id", -1, &statement, nullptr)
            != SQLITE_OK) {
            PlainFloorFailed(sqlite3_errmsg(db));
        }
        sqlite3_bind_int(statement, 1, 1);
        TKeptRows kept;
        const int width = sqlite3_column_count(statement);
        kept.Width = std::size_t(width);
        for (int column = 0; column < width; ++column) {
            const std::string name = sqlite3_column_name(statement, column);
            if (name == "score") {
                kept.ScoreColumn = std::size_t(column);
            } else if (name == "responses") {
                kept.ResponsesColumn = std::size_t(column);
            }
        }
        int step = SQLITE_OK;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int column = 0; column < width; ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_NULL:
                    kept.AddNull();
                    break;
                case SQLITE_INTEGER:
                    kept.AddInteger(sqlite3_column_int64(statement, column));
                    break;
                case SQLITE_FLOAT:
                    kept.AddFloat(sqlite3_column_double(statement, column));
                    break;
                case SQLITE_TEXT:
                    kept.AddText(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                 std::size_t(sqlite3_column_bytes(statement, column)));
                    break;
                default:
                    kept.AddText(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                 std::size_t(sqlite3_column_bytes(statement, column)));
                    break;
                }
            }
        }
        if (step != SQLITE_DONE) {
            PlainFloorFailed(sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
        return kept;
    }

    // The same on PostgreSQL with libpq, a row at a time (single-row mode, as a plain program reads a long result):
    // integers and floating-point columns kept as numbers, every other value as its text.
    TKeptRows KeepRowsPostgres(PGconn* connection)
    {
        constexpr Oid Int2Oid = 21;
        constexpr Oid Int4Oid = 23;
        constexpr Oid Int8Oid = 20;
        constexpr Oid Float4Oid = 700;
        constexpr Oid Float8Oid = 701;
        const char* examNo = "1";
        if (PQsendQueryParams(connection,
                              "SELECT * FROM candresps WHERE examno = $1 ORDER BY id",
                              1,
                              nullptr,
                              &examNo,
                              nullptr,
                              nullptr,
                              0)
                == 0
            || PQsetSingleRowMode(connection) == 0) {
            PlainFloorFailed(PQerrorMessage(connection));
        }
        TKeptRows kept;
        while (PGresult* result = PQgetResult(connection)) {
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_SINGLE_TUPLE) {
                const int width = PQnfields(result);
                if (kept.Width == 0) {
                    kept.Width = std::size_t(width);
                    kept.ScoreColumn = std::size_t(PQfnumber(result, "score"));
                    kept.ResponsesColumn = std::size_t(PQfnumber(result, "responses"));
                }
                for (int column = 0; column < width; ++column) {
                    const char* text = PQgetvalue(result, 0, column);
                    if (PQgetisnull(result, 0, column) != 0) {
                        kept.AddNull();
                        continue;
                    }
                    switch (PQftype(result, column)) {
                    case Int2Oid:
                    case Int4Oid:
                    case Int8Oid:
                        kept.AddInteger(std::strtoll(text, nullptr, 10));
                        break;
                    case Float4Oid:
                    case Float8Oid:
                        kept.AddFloat(std::strtod(text, nullptr));
                        break;
                    default:
                        kept.AddText(text, std::size_t(PQgetlength(result, 0, column)));
                        break;
                    }
                }
            } else if (status != PGRES_TUPLES_OK) {
                PlainFloorFailed(PQresultErrorMessage(result));
            }
            PQclear(result);
        }
        return kept;
    }

    // A libpq connection of its own to the database of a Qt PostgreSQL connection, or the floor fails.
    PGconn* ConnectPlainPostgres(const QSqlDatabase& db)
    {
        PGconn* connection = ConnectPostgresBeside(db);
        if (PQstatus(connection) != CONNECTION_OK) {
            PlainFloorFailed(PQerrorMessage(connection));
        }
        return connection;
    }

    // The floor the dataset's walk is held to: the plainest program that keeps every column of every row, written on
    // the database's own interface (sqlite3, libpq) with a connection of its own opened before, then the walk over
    // what it kept. The floors through QSqlQuery above pay for the driver's QVariant of every value, which the dataset
    // spares by reading SQLite's statement, and the PostgreSQL driver's results, straight.
    void PlainKeepRowsFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        QSqlDatabase db = database->Db();
        sqlite3* sqlite = nullptr;
        PGconn* postgres = nullptr;
        if (kind == TSqlDialectKind::skSQLite) {
            const QByteArray fileName = db.databaseName().toUtf8();
            if (sqlite3_open_v2(fileName.constData(), &sqlite, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                PlainFloorFailed(sqlite3_errmsg(sqlite));
            }
        } else {
            postgres = ConnectPlainPostgres(db);
        }
        double heldMegabytes = 0;
        TimeWalks(state, kind, PlainKeepRowsFloorName, [&] {
            const double heapBefore = HeapMegabytes();
            const TKeptRows kept = sqlite != nullptr ? KeepRowsSqlite(sqlite) : KeepRowsPostgres(postgres);
            heldMegabytes = HeapMegabytes() - heapBefore;
            return kept.Walk();
        });
        state.counters["held_mb"] = heldMegabytes;
        sqlite3_close(sqlite);
        PQfinish(postgres);
    }

    // The floor of the posts: one prepared UPDATE of the same two columns by id, in one transaction. With
    // `returning`, each UPDATE also gives back the columns it wrote and the id, read as the dataset reads them after
    // a post (it keeps what the database stored, not what it sent): the same work as a post, without the dataset.
    void PostFloor(benchmark::State& state, TSqlDialectKind kind, bool returning)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        QSqlDatabase db = database->Db();
        const int edits = EditCount();
        QList<QVariant> ids;
        QSqlQuery select = ExecSql(db, QStringLiteral("SELECT id FROM candresps ORDER BY id"));
        while (ids.size() < edits && select.next()) {
            ids << select.value(0);
        }
        select.finish();
        const QString sql = QStringLiteral("UPDATE candresps SET score = ?, text = ? WHERE id = ?")
                            + (returning ? QStringLiteral(" RETURNING score, text, id") : QString());
        double score = 0;
        for (auto _ : state) {
            TSqlTransaction transaction(db);
            QSqlQuery update(db);
            update.setForwardOnly(true);
            update.prepare(sql);
            for (const QVariant& id : std::as_const(ids)) {
                update.bindValue(0, score);
                update.bindValue(1, QStringLiteral("edited"));
                update.bindValue(2, id);
                update.exec();
                if (returning && update.next()) {
                    benchmark::DoNotOptimize(update.value(0));
                    benchmark::DoNotOptimize(update.value(1));
                    benchmark::DoNotOptimize(update.value(2));
                }
            }
            update.finish();
            transaction.Commit();
            score += 1;
        }
        state.SetItemsProcessed(state.iterations() * edits);
    }

    // The floors run first, so that the dataset's walk reports its ratio to them.
    BENCHMARK_CAPTURE(WalkFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(WalkIntoMemoryFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(PlainKeepRowsFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(OpenAndWalk, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(WalkFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(WalkIntoMemoryFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(PlainKeepRowsFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(OpenAndWalk, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(PostEdits, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(PostFloor, SQLite, TSqlDialectKind::skSQLite, false)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(PostFloor, SQLiteReturning, TSqlDialectKind::skSQLite, true)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(PostEdits, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(PostFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL, false)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(PostFloor, PostgreSQLReturning, TSqlDialectKind::skPostgreSQL, true)
        ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] { Databases.Clear(); });
}
