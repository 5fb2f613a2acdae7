#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/DatasetRoutines.h"
#include "data/twExamCandTable.h"
#include "data/twTable.h"
#include "DialectBench.h"
#include "FirstIteration.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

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

    // One filled database per dialect for the whole run, removed before the program ends (main below).
    std::map<TSqlDialectKind, std::unique_ptr<TestSupport::TTestDatabase>> Databases;

    TestSupport::TTestDatabase* Database(TSqlDialectKind kind)
    {
        auto& database = Databases[kind];
        if (!database) {
            database = std::make_unique<TestSupport::TTestDatabase>(kind);
            FillCandResps(database->Db());
            // Read the fresh file once, so that the first measured walk does not pay for the disk.
            SqlScalar(database->Db(), QStringLiteral("SELECT SUM(score) FROM candresps"));
        }
        SetMainConnectionName(database->Db().connectionName());
        return database.get();
    }

    bool Available(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!DialectAvailable(state, kind)) {
            return false;
        }
        Database(kind);
        return true;
    }

    void OpenAndWalk(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!Available(state, kind)) {
            return;
        }
        TFirstIteration& first = FirstIteration("OpenAndWalk" + std::to_string(static_cast<int>(kind)));
        for (auto _ : state) {
            first.Start();
            TtwExamCandTable table(1, -1);
            table.SetTableName(QStringLiteral("candresps"));
            table.Open();
            double total = 0;
            int responses = 0;
            for (table.First(); !table.Eof(); table.Next()) {
                total += table.FieldByName(QStringLiteral("score")).AsFloat();
                responses += table.FieldByName(QStringLiteral("responses")).AsString().size();
            }
            benchmark::DoNotOptimize(total);
            benchmark::DoNotOptimize(responses);
            state.counters["rows"] = table.RecordCount();
            first.Stop();
        }
        first.Report(state);
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    void PostEdits(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!Available(state, kind)) {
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

    // The floor of the walk: a forward-only query over the same rows in the same order, reading the same two
    // columns.
    void WalkFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!Available(state, kind)) {
            return;
        }
        QSqlDatabase db = Database(kind)->Db();
        TFirstIteration& first = FirstIteration("WalkFloor" + std::to_string(static_cast<int>(kind)));
        for (auto _ : state) {
            first.Start();
            QSqlQuery query = WalkQuery(db);
            const int scoreColumn = query.record().indexOf(QStringLiteral("score"));
            const int responsesColumn = query.record().indexOf(QStringLiteral("responses"));
            double total = 0;
            int responses = 0;
            int rows = 0;
            while (query.next()) {
                total += query.value(scoreColumn).toDouble();
                responses += query.value(responsesColumn).toString().size();
                ++rows;
            }
            benchmark::DoNotOptimize(total);
            benchmark::DoNotOptimize(responses);
            state.counters["rows"] = rows;
            first.Stop();
        }
        first.Report(state);
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    // The floor a dataset's first walk is held to: a bare query reading every column of the same rows into memory,
    // one value after another in one growing list (a dataset keeps its rows to walk them both ways), then the walk
    // over what it kept.
    void WalkIntoMemoryFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!Available(state, kind)) {
            return;
        }
        QSqlDatabase db = Database(kind)->Db();
        TFirstIteration& first = FirstIteration("WalkIntoMemoryFloor" + std::to_string(static_cast<int>(kind)));
        for (auto _ : state) {
            first.Start();
            QSqlQuery query = WalkQuery(db);
            const QSqlRecord record = query.record();
            const int width = record.count();
            const int scoreColumn = record.indexOf(QStringLiteral("score"));
            const int responsesColumn = record.indexOf(QStringLiteral("responses"));
            std::vector<QVariant> values;
            while (query.next()) {
                for (int column = 0; column < width; ++column) {
                    values.push_back(query.value(column));
                }
            }
            double total = 0;
            int responses = 0;
            for (std::size_t row = 0; row < values.size(); row += width) {
                total += values[row + scoreColumn].toDouble();
                responses += values[row + responsesColumn].toString().size();
            }
            benchmark::DoNotOptimize(total);
            benchmark::DoNotOptimize(responses);
            state.counters["rows"] = static_cast<double>(values.size() / width);
            first.Stop();
        }
        first.Report(state);
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    // The floor of the posts: one prepared UPDATE of the same two columns by id, in one transaction. With
    // `returning`, each UPDATE also gives back the columns it wrote and the id, read as the dataset reads them after
    // a post (it keeps what the database stored, not what it sent): the same work as a post, without the dataset.
    void PostFloor(benchmark::State& state, TSqlDialectKind kind, bool returning)
    {
        if (!Available(state, kind)) {
            return;
        }
        QSqlDatabase db = Database(kind)->Db();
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

    BENCHMARK_CAPTURE(OpenAndWalk, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(WalkFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(WalkIntoMemoryFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(OpenAndWalk, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(WalkFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(WalkIntoMemoryFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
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
    return RunBenchmarks(argc, argv, [] { Databases.clear(); });
}
