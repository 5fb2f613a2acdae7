
/*
 * Times how long it takes to shift station numbers down by one across the tables osce, osceit and
 * osceresp. Databases supplies a filled database for the wanted dialect, and both benchmark
 * functions derive their moves once from Remaining before they loop. An iteration applies the
 * moves under the clock, then PutBack restores the old numbers with the clock stopped. That
 * restoring step is essential, because the moves name the old numbers and would match other rows
 * or none the next time round.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "shell/StationRenumbering.h"
#include "tests/support/TestDatabase.h"

// Closing the gap a deleted station leaves in an examination of 255 stations with 20 items of 5 responses each,
// on SQLite and on the PostgreSQL test server (skipped when none runs): every station, its items and responses
// renumbered in one transaction, beside its floor, the same row updates through a bare query in one transaction.
// The stations start numbered from 2 (station 1 deleted); after each run they are put back, untimed.
// VT_BENCH_QUICK makes the examination small.
namespace
{
    constexpr int ExamNo = 1;
    constexpr int Version = 1;

    // Only the presence of the variable counts, so VT_BENCH_QUICK=0 also selects 20 stations.
    // Filling, moves and item counts all call this function, which keeps them in step.
    int StationCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 20 : 255;
    }

    int ItemCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 4 : 20;
    }

    constexpr int ResponseCount = 5;

    // Creates the tables and fills them with 255 stations, 5,100 items and 25,500 responses, or
    // 20, 80 and 400 in the quick run. Remaining must list the same numbers and version, since the
    // updates find their rows by them.
    void FillStations(QSqlDatabase& db)
    {
        ExecuteSQLResource(db, QStringLiteral("CREATETABLES"));
        // One transaction around the inserts spares a commit per row.
        TSqlTransaction transaction(db);
        QSqlQuery station(db);
        station.prepare(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title) "
                                       "VALUES (?, ?, ?, 0, ?)"));
        QSqlQuery item(db);
        item.prepare(QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) "
                                    "VALUES (?, ?, ?, 0, ?)"));
        QSqlQuery response(db);
        response.prepare(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, "
                                        "responseno) VALUES (?, ?, ?, 0, ?, ?)"));
        // The upper bound is one above the count because numbering starts at 2: 255 stations take
        // the numbers 2 to 256.
        for (int number = 2; number <= StationCount() + 1; ++number) {
            // Values are bound by position, so their order must follow the placeholders; exec
            // starts the next round at the first placeholder again.
            station.addBindValue(ExamNo);
            station.addBindValue(number);
            station.addBindValue(Version);
            station.addBindValue(QStringLiteral("Station %1").arg(number));
            station.exec();
            for (int i = 0; i < ItemCount(); ++i) {
                item.addBindValue(ExamNo);
                item.addBindValue(number);
                item.addBindValue(Version);
                item.addBindValue(i);
                item.exec();
                for (int r = 0; r < ResponseCount; ++r) {
                    response.addBindValue(ExamNo);
                    response.addBindValue(number);
                    response.addBindValue(Version);
                    response.addBindValue(i);
                    response.addBindValue(r);
                    response.exec();
                }
            }
        }
        transaction.Commit();
    }

    TDialectDatabases Databases(bcMain, [](TestSupport::TTestDatabase& database) { FillStations(database.Db()); });

    // The stations left after station 1 was deleted.
    std::vector<TStationRow> Remaining()
    {
        std::vector<TStationRow> rows;
        for (int number = 2; number <= StationCount() + 1; ++number) {
            rows.push_back({number, Version, ossWritten, false});
        }
        return rows;
    }

    // Puts the stations back to 2 and up, highest first so that no number meets one still in place.
    void PutBack(QSqlDatabase& db)
    {
        // The three tables change together, so a station never has committed items or responses
        // under another number.
        TSqlTransaction transaction(db);
        for (const char* table : {"osce", "osceit", "osceresp"}) {
            // The first update makes the numbers negative and one larger in size, the second drops
            // the sign: 1 becomes -2 and then 2, 255 becomes -256 and then 256. Adding one
            // directly could meet a neighbour's number not yet moved, if the table keeps the
            // number unique.
            ExecSql(db,
                    QStringLiteral("UPDATE %1 SET qnnumber = -qnnumber - 1 WHERE examno = ?").arg(QLatin1String(table)),
                    {ExamNo});
            ExecSql(db,
                    QStringLiteral("UPDATE %1 SET qnnumber = -qnnumber WHERE examno = ?").arg(QLatin1String(table)),
                    {ExamNo});
        }
        transaction.Commit();
    }

    void CloseGaps(benchmark::State& state, TSqlDialectKind kind)
    {
        QSqlDatabase* db = Databases.Db(state, kind);
        if (db == nullptr) {
            return;
        }
        // Computed once outside the clock. PutBack undoes a shift of exactly one, so the same
        // moves fit in the next iteration.
        const TStationMoves moves = CloseStationGaps(Remaining());
        for (auto _ : state) {
            // Constructing the renumbering object is inside the timed part, as is preparing the
            // queries in the floor.
            TStationRenumbering renumbering(*db, ExamNo, QStringLiteral("Station"), QStringLiteral("bench"));
            renumbering.Apply(moves);
            state.PauseTiming();
            PutBack(*db);
            state.ResumeTiming();
        }
        // An item is a station, not a row: 255 per iteration in the full run.
        state.SetItemsProcessed(state.iterations() * StationCount());
    }

    // The floor: the same two passes of row updates through one prepared bare query per table.
    void CloseGapsFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        QSqlDatabase* db = Databases.Db(state, kind);
        if (db == nullptr) {
            return;
        }
        const TStationMoves moves = CloseStationGaps(Remaining());
        for (auto _ : state) {
            TSqlTransaction transaction(*db);
            // The first pass parks the stations under negative numbers in the three tables, the
            // second gives them their final ones. With 255 moves this makes 2 x 3 x 255 = 1,530
            // updates.
            for (const bool park : {true, false}) {
                for (const char* table : {"osce", "osceit", "osceresp"}) {
                    // A table name cannot be a bound value, so each table needs its own statement,
                    // prepared once per pass.
                    QSqlQuery update(*db);
                    update.prepare(QStringLiteral("UPDATE %1 SET qnnumber = ? WHERE examno = ? AND qnnumber = ? AND "
                                                  "version = ?")
                                       .arg(QLatin1String(table)));
                    for (const TStationMove& move : moves) {
                        // A move from 3 to 2 first writes -4, then looks for -4 and writes 2. The
                        // parked number comes from the target, so both passes compute the same
                        // value and it cannot meet a positive number still in use.
                        update.addBindValue(park ? -2 - move.To : move.To);
                        update.addBindValue(ExamNo);
                        update.addBindValue(park ? move.From : -2 - move.To);
                        update.addBindValue(move.Version);
                        update.exec();
                    }
                }
            }
            transaction.Commit();
            state.PauseTiming();
            PutBack(*db);
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * StationCount());
    }

    BENCHMARK_CAPTURE(CloseGaps, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(CloseGapsFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(CloseGaps, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(CloseGapsFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The application object exists before the benchmarks open databases, as Qt loads its SQL
    // drivers as plugins. Clear is handed over as a callback because the destructor of the global
    // Databases would run only after app is gone.
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] { Databases.Clear(); });
}
