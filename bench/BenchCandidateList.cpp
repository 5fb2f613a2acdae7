/*
 * Times two steps of the candidate list against hand-written loops that do the bare minimum of the
 * same work. Databases hands each benchmark a database filled by FillCands, and a null from it
 * ends the benchmark before anything is timed. OpenCands runs outside the timed loops, so the
 * column layout and its floor start from a table already open, while DistinctValuesFloor prepares
 * and sends its query anew in each iteration.
 */
#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/ExamSettings.h"
#include "model/ExtraFields.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "shell/CandidateColumns.h"
#include "shell/CandidateFilters.h"
#include "tests/support/TestDatabase.h"

// The candidate list over 20,000 candidates with ten extra fields, on SQLite and on the PostgreSQL test server
// (skipped when none runs): laying out the columns, beside a plain loop over the same fetched values, and the
// distinct values of a column under the filter in force, beside a bare query running the same bound statement.
// VT_BENCH_QUICK makes the list small.
namespace
{
    constexpr int ExtraFieldCount = 10;

    // Read from the environment at each call: FillCands sizes the table by it and the benchmarks
    // work out their rates from it, so the variable must not change during a run.
    int RowCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 2000 : 20000;
    }

    QString ExtraColumn(int i)
    {
        return QStringLiteral("extra%1").arg(i);
    }

    // The extra columns are added before the insert is prepared, because the statement names them:
    // extra0 to extra9, each with its own mark.
    void FillCands(QSqlDatabase& db)
    {
        ExecuteSQLResource(db, QStringLiteral("CREATETABLES"));
        const ISqlDialect& dialect = SqlDialectOf(db);
        QStringList columns;
        QStringList marks;
        for (int i = 0; i < ExtraFieldCount; ++i) {
            ExecSql(db,
                    QStringLiteral("ALTER TABLE cands ADD COLUMN %1 %2").arg(ExtraColumn(i), dialect.TextColumnType()));
            columns << ExtraColumn(i);
            marks << QStringLiteral("?");
        }
        // One transaction around all the inserts; without it each row would be committed on its
        // own and the filling would be far slower.
        TSqlTransaction transaction(db);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                      "circuit, startstn, %1) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, %2)")
                           .arg(columns.join(u','), marks.join(u',')));
        const int rows = RowCount();
        for (int i = 0; i < rows; ++i) {
            // Marks 0 to 7 are the fixed columns from candref to startstn, as examno is the
            // literal 1; the extra fields follow from 8. Row 7 gets candref 8, candno C00007 and
            // centre "Centre 7".
            insert.bindValue(0, i + 1);
            insert.bindValue(1, QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
            insert.bindValue(2, QStringLiteral("Name %1").arg(i));
            insert.bindValue(3, QStringLiteral("Centre %1").arg(i % 40));
            insert.bindValue(4, CandidateNotUsed);
            insert.bindValue(5, CandidateNotUsed);
            insert.bindValue(6, CandidateNotUsed);
            insert.bindValue(7, -1);
            for (int f = 0; f < ExtraFieldCount; ++f) {
                // The last rows use what the others leave unused, so that every row is read.
                insert.bindValue(8 + f, i == rows - 1 ? QStringLiteral("x") : CandidateNotUsed);
            }
            insert.exec();
        }
        transaction.Commit();
    }

    // On the main connection, since OpenCands gives its table an examination number but no
    // connection.
    TDialectDatabases Databases(bcMain, [](TestSupport::TTestDatabase& database) { FillCands(database.Db()); });

    std::unique_ptr<TtwExamTable> OpenCands()
    {
        auto table = std::make_unique<TtwExamTable>(1);
        table->SetTableName(QStringLiteral("cands"));
        table->Open();
        return table;
    }

    void AddExtraFields(TExtraFields& fields)
    {
        for (int i = 0; i < ExtraFieldCount; ++i) {
            fields.AddField(ExtraColumn(i));
        }
    }

    // The table, the extra fields and the settings are made once before the loop, so that only
    // ShowCandidateColumns is timed.
    void ShowColumns(benchmark::State& state, TSqlDialectKind kind)
    {
        if (Databases.Get(state, kind) == nullptr) {
            return;
        }
        const auto table = OpenCands();
        TExtraFields extra;
        AddExtraFields(extra);
        const TExamSettings terms;
        for (auto _ : state) {
            const TCandidateColumnLayout layout = ShowCandidateColumns(*table, false, terms, &extra);
            benchmark::DoNotOptimize(layout.Visible.size());
        }
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    // The floor: the same values of the same fetched rows compared with the mark, nothing else.
    void ShowColumnsFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        if (Databases.Get(state, kind) == nullptr) {
            return;
        }
        const auto table = OpenCands();
        // Field positions are looked up by name once, ahead of the timed loop, so the floor pays
        // only for reading and comparing values.
        QList<int> fields;
        for (const char* name : {"candname", "centre", "examday", "session", "circuit"}) {
            fields << table->FieldByName(QString::fromLatin1(name)).Index();
        }
        for (int i = 0; i < ExtraFieldCount; ++i) {
            fields << table->FieldByName(ExtraColumn(i)).Index();
        }
        const int startStation = table->FieldByName(QStringLiteral("startstn")).Index();
        for (auto _ : state) {
            int used = 0;
            for (int row = 0; row < table->RecordCount(); ++row) {
                // as_const keeps the range loop from detaching the list, a cost that would count
                // in the floor's time.
                for (const int field : std::as_const(fields)) {
                    // In each row only the name and the centre differ from the mark, and the last
                    // row adds its ten extra fields; startstn is -1 throughout. With 20,000 rows
                    // the count ends at 40,010.
                    used += table->ValueAt(row, field).toString() != CandidateNotUsed ? 1 : 0;
                }
                used += table->ValueAt(row, startStation).toInt() > 0 ? 1 : 0;
            }
            benchmark::DoNotOptimize(used);
        }
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    // The filter is set before the loop, but CompositeFilter is called inside it, so its cost is
    // part of each iteration.
    void DistinctValues(benchmark::State& state, TSqlDialectKind kind)
    {
        if (Databases.Get(state, kind) == nullptr) {
            return;
        }
        const auto table = OpenCands();
        table->SetFilter(QStringLiteral("(centre<>'Centre 1*')"));
        table->SetFiltered(true);
        for (auto _ : state) {
            const QStringList values =
                TCandidateFilters::DistinctValues(*table, QStringLiteral("centre"), table->CompositeFilter());
            benchmark::DoNotOptimize(values.size());
        }
    }

    // The floor: a bare query running the same bound SELECT DISTINCT.
    void DistinctValuesFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        // The floor needs no table, only the connection.
        QSqlDatabase db = database->Db();
        for (auto _ : state) {
            QSqlQuery query(db);
            // Set before the query is prepared, as Qt asks; the rows are read once from first to
            // last, so the result need not be cached for moving back.
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT DISTINCT centre FROM cands WHERE examno = ? AND centre NOT LIKE ? "
                                         "ESCAPE ? ORDER BY centre"));
            // The values follow the order of the marks. Of the 40 centres, "Centre 1" and "Centre
            // 10" to "Centre 19" match the pattern, so 29 names come back. The pattern holds no
            // backslash, so the escape changes nothing in the match.
            query.addBindValue(1);
            query.addBindValue(QStringLiteral("Centre 1%"));
            query.addBindValue(QStringLiteral("\\"));
            query.exec();
            QStringList values;
            while (query.next()) {
                values << query.value(0).toString();
            }
            benchmark::DoNotOptimize(values.size());
        }
    }

    // Each benchmark is registered next to its floor, so the two appear together in the report,
    // under names such as ShowColumns/SQLite.
    BENCHMARK_CAPTURE(ShowColumns, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ShowColumnsFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ShowColumns, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ShowColumnsFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(DistinctValues, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(DistinctValuesFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(DistinctValues, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(DistinctValuesFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
} // namespace

// Databases is a static object and outlives app, so its clearing is passed as a callback to a call
// that returns while the application object still exists.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] { Databases.Clear(); });
}
