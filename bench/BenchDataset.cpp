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
#include "PlainRows.h"
#include "PooledRows.h"
#include "RunTimes.h"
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

    // Runs one walk per iteration, its wall and CPU time taken; the first iteration of the process starts on memory
    // the heap has given back to the system, as a report's first walk in a new process does, whatever ran before it.
    template <typename TWalk>
    void TimeWalks(benchmark::State& state, TSqlDialectKind kind, const std::string& name, TWalk walk)
    {
        TRunTimes& times = RunTimes(name + std::to_string(static_cast<int>(kind)));
        malloc_trim(0);
        for (auto _ : state) {
            times.Start();
            const TWalkResult result = walk();
            times.Stop();
            CheckWalkResult(state, kind, result);
        }
        times.Report(state);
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
        // on the database's own interface (first_ratio, median_ratio, cpu_ratio, ...); the ratio to the one through
        // QSqlQuery is shown beside it (qt_first_ratio, qt_mean_ratio).
        const std::string suffix = std::to_string(static_cast<int>(kind));
        const TRunTimes& times = RunTimes("OpenAndWalk" + suffix);
        times.ReportRatios(state, RunTimes(PlainKeepRowsFloorName + suffix));
        const TRunTimes& qtFloor = RunTimes(KeepRowsFloorName + suffix);
        if (qtFloor.Iterations() > 0 && times.Iterations() > 0) {
            state.counters["qt_first_ratio"] = times.FirstWallMs() / qtFloor.FirstWallMs();
            state.counters["qt_mean_ratio"] = times.MeanWallMs() / qtFloor.MeanWallMs();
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

    // The walk over rows a plain program kept: the same sum and text length as the dataset's walk (the texts are
    // ASCII, so their bytes are their characters).
    TWalkResult WalkPooledRows(const TPooledRows& rows, std::size_t scoreColumn, std::size_t responsesColumn)
    {
        TWalkResult result;
        rows.ForEachRow([&](const std::uint64_t* cells) {
            if (rows.Kind(cells, scoreColumn) == TPooledRows::pkFloat) {
                result.Total += rows.Float(cells, scoreColumn);
            }
            if (rows.Kind(cells, responsesColumn) == TPooledRows::pkText) {
                result.Responses += qsizetype(rows.Text(cells, responsesColumn).size());
            }
            ++result.Rows;
        });
        return result;
    }

    // The statement the dataset's walk sends, word for word: a table opened without a filter reads every row in the
    // order of its key. Another statement (a filter the program does not send, a parameter it does not bind) would
    // time other work on the server.
    constexpr const char* PlainWalkSql = "SELECT * FROM \"candresps\" ORDER BY \"id\"";

    // The floor the dataset's walk is held to: the plainest program that keeps every column of every row, written on
    // the database's own interface, sending the dataset's statement (sqlite3 on a connection of its own opened before
    // as the program's reader opens one; libpq on the driver's connection, where the dataset reads, a row at a time),
    // each value kept in pooled blocks (PlainRows.h), then the walk over what it kept. The floors through QSqlQuery
    // above pay for the driver's QVariant of every value, which the dataset spares by reading SQLite's statement, and
    // the PostgreSQL driver's results, straight.
    void PlainKeepRowsFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        QSqlDatabase db = database->Db();
        const QSqlRecord record = db.record(QStringLiteral("candresps"));
        const auto scoreColumn = std::size_t(record.indexOf(QStringLiteral("score")));
        const auto responsesColumn = std::size_t(record.indexOf(QStringLiteral("responses")));
        sqlite3* sqlite = nullptr;
        PGconn* postgres = nullptr;
        if (kind == TSqlDialectKind::skSQLite) {
            sqlite = OpenPlainSqlite(db.databaseName().toUtf8().constData());
        } else {
            postgres = PlainPostgresConnection(db);
        }
        const auto noExtra = [](TPooledRows&, std::uint64_t*) {};
        double heldMegabytes = 0;
        TimeWalks(state, kind, PlainKeepRowsFloorName, [&] {
            const double heapBefore = HeapMegabytes();
            TPooledRows kept;
            if (sqlite != nullptr) {
                sqlite3_stmt* statement = PreparePlainSqlite(sqlite, PlainWalkSql);
                kept = KeepSqliteRows(statement, 0, noExtra);
                sqlite3_finalize(statement);
            } else {
                SendPlainPostgres(postgres, PlainWalkSql, nullptr);
                kept = KeepPostgresRows(postgres, 0, noExtra);
            }
            heldMegabytes = HeapMegabytes() - heapBefore;
            return WalkPooledRows(kept, scoreColumn, responsesColumn);
        });
        state.counters["held_mb"] = heldMegabytes;
        sqlite3_close(sqlite);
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
