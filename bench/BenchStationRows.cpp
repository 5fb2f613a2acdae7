/*
 * Measures writing and reading stations through the model classes and, for comparison, through
 * plain SQL. The model benchmarks work on examination 1, which the database callback stores
 * beforehand; the bare one builds and replaces its own rows under examination 2, so neither
 * disturbs the other. FillStation produces the same content for the stored rows and for the
 * stations saved later, which keeps the load the same whether or not a save ran before it. Each
 * loop body is also enclosed by a TFirstIteration, which is reported after the loop.
 */
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "data/twTable.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationRows.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "FirstIteration.h"
#include "tests/support/TestDatabase.h"

// Full saves and full loads of 20 stations, each with 3 sheets of 30 items of 4 responses, on SQLite and on the
// PostgreSQL test server (skipped when none runs). The floor writes and reads the same rows with bare prepared
// queries, so the ratio shows what the model adds. VT_BENCH_QUICK makes the stations small.
namespace
{
    constexpr int ExamNo = 1;
    constexpr int Stations = 20;
    constexpr int Sheets = 3;
    constexpr int ResponsesPerItem = 4;

    // The full size gives 20 x 3 x 30 = 1,800 items and 7,200 responses, the quick one 180 and
    // 720. Setting the variable to any value, even an empty one, selects the quick size.
    int ItemsPerSheet()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 3 : 30;
    }

    // Builds a station in memory without touching the database. The number and version set here
    // are the ones SaveStations later searches for, so a change to either must be made there too.
    void FillStation(TOSCEStation& station, int number)
    {
        station.Header().fNumber = number;
        station.Header().fVersion = 1;
        station.SetTitle(QStringLiteral("Station %1").arg(number));
        for (int p = 0; p < Sheets; ++p) {
            for (int i = 0; i < ItemsPerSheet(); ++i) {
                // The sheet index 0 to 2 is cast directly to the person type. Item numbers start
                // at 0 again on each sheet, so an item is identified only together with its sheet.
                TCustomOSCEItem& item = station.AddItem(static_cast<TPersonType>(p));
                item.CreateItem(i);
                for (int r = 0; r < ResponsesPerItem; ++r) {
                    TCustomOSCEResponse& response = item.AddResponse();
                    response.CreateResponse(r);
                    // Scores and texts correspond by position, 1 with Partly for example. BareRows
                    // writes the same lists as comma-separated literals, so a change here has to
                    // be repeated there to keep the rows comparable.
                    response.fScoreList = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
                    response.fTextList = {QStringLiteral("No"), QStringLiteral("Partly"), QStringLiteral("Yes")};
                }
            }
        }
    }

    // Appends the stations' rows to the osce table.
    void StoreStations()
    {
        // The stations are built on this object, so the examination number is set before the first
        // one is made.
        TOSCE osce(nullptr);
        osce.fExamNo = ExamNo;
        TtwTable table;
        table.SetTableName(QStringLiteral("osce"));
        table.Open();
        for (int s = 1; s <= Stations; ++s) {
            TOSCEStation station(&osce);
            FillStation(station, s);
            // Append starts a new row, SaveToFile fills it and Post stores it; the order matters
            // because the fields belong to the table's current row.
            table.Append();
            station.SaveToFile(&table);
            table.Post();
        }
    }

    // One database per dialect holding the stored stations, removed before the program ends (main below).
    TDialectDatabases Databases(bcMain, [](TestSupport::TTestDatabase& database) {
        // The tables must exist before StoreStations opens osce.
        ExecuteSQLResource(database.Db(), QStringLiteral("CREATETABLES"));
        StoreStations();
    });

    // Saves stations that already have their row in osce. They are filled before the loop, so the
    // clock covers finding and writing but not building them.
    void SaveStations(benchmark::State& state, TSqlDialectKind kind)
    {
        if (Databases.Get(state, kind) == nullptr) {
            return;
        }
        // Declared before the stations because they hold its address; locals are destroyed in
        // reverse order, so it outlives them.
        TOSCE osce(nullptr);
        osce.fExamNo = ExamNo;
        std::vector<std::unique_ptr<TOSCEStation>> stations;
        for (int s = 1; s <= Stations; ++s) {
            stations.push_back(std::make_unique<TOSCEStation>(&osce));
            FillStation(*stations.back(), s);
        }
        TtwTable table;
        table.SetTableName(QStringLiteral("osce"));
        table.Open();
        // The dialect's number is part of the name, so the SQLite and PostgreSQL runs do not share
        // a first-iteration record.
        TFirstIteration& first = FirstIteration("SaveStations" + std::to_string(static_cast<int>(kind)));
        for (auto _ : state) {
            first.Start();
            for (auto& station : stations) {
                // The search has to come before Edit, which acts on the row the table stands on.
                // The 1 is the version given by FillStation.
                station->FindQuestion(&table, station->Header().fNumber, 1, 0);
                table.Edit();
                SaveStationRow(*station, table);
            }
            first.Stop();
        }
        first.Report(state);
        // The rate counts responses, 7,200 per iteration in the full run. The other two benchmarks
        // use the same product, so their rates can be compared directly.
        state.SetItemsProcessed(state.iterations() * Stations * Sheets * ItemsPerSheet() * ResponsesPerItem);
    }

    void LoadStations(benchmark::State& state, TSqlDialectKind kind)
    {
        if (Databases.Get(state, kind) == nullptr) {
            return;
        }
        TOSCE osce(nullptr);
        osce.fExamNo = ExamNo;
        TtwTable table;
        table.SetTableName(QStringLiteral("osce"));
        table.Open();
        TFirstIteration& first = FirstIteration("LoadStations" + std::to_string(static_cast<int>(kind)));
        for (auto _ : state) {
            first.Start();
            int items = 0;
            // First returns to the start, without which a second iteration would begin at the end
            // and load nothing.
            for (table.First(); !table.Eof(); table.Next()) {
                // A fresh station per row keeps items of the previous one out of the count; its
                // construction and destruction are timed too.
                TOSCEStation station(&osce);
                station.LoadFromFile(&table);
                for (const auto& list : station.fItems) {
                    items += list.Count();
                }
            }
            // Using the sum keeps the compiler from dropping the counting.
            benchmark::DoNotOptimize(items);
            first.Stop();
        }
        first.Report(state);
        state.SetItemsProcessed(state.iterations() * Stations * Sheets * ItemsPerSheet() * ResponsesPerItem);
    }

    // The floor: the same item and response rows replaced and read back with bare prepared queries.
    void BareRows(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        QSqlDatabase& db = database->Db();
        TFirstIteration& first = FirstIteration("BareRows" + std::to_string(static_cast<int>(kind)));
        for (auto _ : state) {
            first.Start();
            {
                // The inner block ends the transaction object and the insert queries before the
                // reading starts.
                TSqlTransaction transaction(db);
                // Removing the rows of the previous iteration keeps the amount of data constant;
                // the first iteration finds none to remove on a new database.
                ExecSql(db, QStringLiteral("DELETE FROM osceresp WHERE examno = 2"));
                ExecSql(db, QStringLiteral("DELETE FROM osceit WHERE examno = 2"));
                QSqlQuery item(db);
                // The second placeholder, the language column, receives the sheet index p, which
                // tells apart equal item numbers on different sheets.
                item.prepare(QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) "
                                            "VALUES (2, ?, 1, ?, ?)"));
                QSqlQuery response(db);
                response.prepare(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, "
                                                "itemnumber, responseno, scorelist, textlist) "
                                                "VALUES (2, ?, 1, ?, ?, ?, '0,1,2', 'No,Partly,Yes')"));
                for (int s = 1; s <= Stations; ++s) {
                    for (int p = 0; p < Sheets; ++p) {
                        for (int i = 0; i < ItemsPerSheet(); ++i) {
                            item.addBindValue(s);
                            item.addBindValue(p);
                            item.addBindValue(i);
                            item.exec();
                            for (int r = 0; r < ResponsesPerItem; ++r) {
                                response.addBindValue(s);
                                response.addBindValue(p);
                                response.addBindValue(i);
                                response.addBindValue(r);
                                response.exec();
                            }
                        }
                    }
                }
                transaction.Commit();
            }
            QSqlQuery read(db);
            // The order matches the nesting of the insert loops: station, sheet, item, response.
            // Rows are only stepped over and counted, without converting their columns.
            read.exec(QStringLiteral("SELECT * FROM osceresp WHERE examno = 2 ORDER BY qnnumber, language, itemnumber, "
                                     "responseno"));
            int rows = 0;
            while (read.next()) {
                ++rows;
            }
            benchmark::DoNotOptimize(rows);
            first.Stop();
        }
        first.Report(state);
        state.SetItemsProcessed(state.iterations() * Stations * Sheets * ItemsPerSheet() * ResponsesPerItem);
    }

    BENCHMARK_CAPTURE(SaveStations, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(SaveStations, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(LoadStations, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(LoadStations, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BareRows, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BareRows, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Lives until RunBenchmarks has returned, so the callback can clear the databases while Qt's
    // application object still exists.
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] { Databases.Clear(); });
}
