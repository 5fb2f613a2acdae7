/*
 * Times the printing of merged candidate packs against a plain loop that emits sheets from the
 * same data. A fixture, built on first use and then shared, seeds a database, connects a session
 * to it and keeps the examination, station and candidate tables open. Each benchmark walks those
 * tables, sends its sheets to a log held in memory and marks the candidates printed, so the marks
 * have to be cleared before the next iteration starts. The fixture depends on Qt's application
 * object, which main creates first.
 */
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "data/twTable.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "DialectBench.h"
#include "shell/StationPrintPlan.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// Print Exam's plan for the candidates' merged packs of every station: 2,000 candidates in 4 centres visiting 20
// stations, each sheet handed to a print service that only writes down the station and the candidate, with the
// candidates and the stations marked printed. Beside it the floor: the same rows fetched into the same objects and
// the same sequence of sheets emitted by a plain loop, with the same printed marks written by a bare statement (the
// plan also saves each station once, as printed, and freezes the examination).
// The printed marks are reset after each run, untimed. VT_BENCH_QUICK makes the list 200 candidates.
namespace
{
    // Seeding, the opened tables and the floor's UPDATE all use this number, which keeps them on
    // the same examination.
    constexpr int ExamNo = 7;
    constexpr int StationCount = 20;

    // The variable only has to exist: even an empty value or 0 gives the short list. It is read
    // again on every call, so it must stay the same between seeding and the item counts, or the
    // reported rate no longer fits the rows.
    int CandidateCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 200 : 2000;
    }

    // The print service: one entry per sheet.
    class TSheetLog final : public IStationSheetPrinter
    {
    public:
        // Breaks are counted apart from the sheets. The floor asks for one before each sheet
        // except the first, so 2,000 candidates at 20 stations make 40,000 sheets and 39,999
        // breaks.
        void NewPage() override
        {
            ++Pages;
        }

        void PrintSheet(TOSCEStation& station, TCandidate* candidate) override
        {
            // A sheet without a candidate is logged with reference 0, which cannot be confused
            // with a seeded candidate because those references start at 1.
            Sheets.emplace_back(station.Header().fNumber, candidate != nullptr ? candidate->fCandRef : 0);
        }

        void PrintPackHeader(TCandidate&) override {}

        void PrintCheckSheet(const QList<TCandidate*>&, bool) override {}

        // Station number first, candidate reference second, in the order the sheets were emitted.
        std::vector<std::pair<int, int>> Sheets;
        int Pages = 0;
    };

    // The session over a SQLite database holding the examination, its stations and candidates.
    struct TPrintRun
    {
        // The order of steps matters: the schema is brought up to date before Fill inserts into
        // it, the data link is written before the session connects, and the rows exist before the
        // tables are opened over them.
        TPrintRun()
            : Database(TSqlDialectKind::skSQLite)
        {
            QSqlDatabase& db = Database.Db();
            UpgradeDatabaseIfNeeded(db, ufSilent);
            Bank = std::make_unique<TdmBNADOData>();
            Users = std::make_unique<TdmUser>();
            Main = std::make_unique<TdmOSCEADOData>();
            Data = std::make_unique<TdmOSCEData>();
            Cand = std::make_unique<TdmOSCECandData>();
            Session = std::make_unique<TGlobals>();
            TestSupport::WriteDataLink(Session->UDLFileName(), Database.Params());
            Session->ConnectAtStartup();
            Session->Options().AuditEnabled = false;
            Fill(db);
            Exams = std::make_unique<TtwTable>();
            Exams->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
            Exams->SetTableName(QStringLiteral("exams"));
            Exams->Open();
            Exam = std::make_unique<TOSCE>(Session.get(), Exams.get());
            // LoadFromFile takes no key, so the examination has to be selected by Find first.
            Exam->Find(ExamNo, true);
            Exam->LoadFromFile();
            // The floor takes the extra fields from this object for each candidate it reads, so it
            // must be set before a benchmark runs.
            Exam->fClientDef = std::make_unique<TClientDef>();
            // The floor turns a start station into a position in its list, which works only while
            // the stations come in number order from 1 without gaps.
            Stations = OpenTable(QStringLiteral("osce"), QStringLiteral("qnnumber"));
            Cands = OpenTable(QStringLiteral("cands"), QStringLiteral("candno"));
        }

        // One transaction spans all inserts; outside it SQLite would commit each row on its own,
        // which is far slower for thousands of rows.
        static void Fill(QSqlDatabase& db)
        {
            TSqlTransaction transaction(db);
            ExecSql(db,
                    QStringLiteral("INSERT INTO exams (examno, version, status, examname, frozen) "
                                   "VALUES (?, -1, 1, 'Benchmark', 'F')"),
                    {ExamNo});
            QSqlQuery station(db);
            station.prepare(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, "
                                           "linkedstn) VALUES (?, ?, 1, 0, ?, 3, 'N')"));
            QSqlQuery item(db);
            item.prepare(QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) "
                                        "VALUES (?, ?, 1, 0, 0)"));
            QSqlQuery response(db);
            response.prepare(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, "
                                            "responseno) VALUES (?, ?, 1, 0, 0, 0)"));
            // Each station gets one item and one response. Values are bound by position, so they
            // must be added in the order of the placeholders; after exec the next addBindValue
            // starts at the first placeholder again.
            for (int number = 1; number <= StationCount; ++number) {
                station.addBindValue(ExamNo);
                station.addBindValue(number);
                station.addBindValue(QStringLiteral("Station %1").arg(number));
                station.exec();
                for (QSqlQuery* row : {&item, &response}) {
                    row->addBindValue(ExamNo);
                    row->addBindValue(number);
                    row->exec();
                }
            }
            QSqlQuery cand(db);
            cand.prepare(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, "
                                        "session, circuit, startstn, printed) VALUES (?, ?, ?, ?, ?, 'D1', 'AM', "
                                        "'C1', ?, 0)"));
            for (int ref = 1; ref <= CandidateCount(); ++ref) {
                cand.addBindValue(ExamNo);
                cand.addBindValue(ref);
                // Padding to five digits makes text order equal to numeric order: 7 becomes C00007
                // and sorts before C00010.
                cand.addBindValue(QStringLiteral("C%1").arg(ref, 5, 10, QLatin1Char('0')));
                cand.addBindValue(QStringLiteral("Candidate %1").arg(ref));
                cand.addBindValue(QStringLiteral("Centre %1").arg(ref % 4));
                // Spreads the start stations evenly over 1 to 20: reference 1 starts at 2, 19 at
                // 20 and 20 at 1, so 2,000 candidates give 100 to each station.
                cand.addBindValue(ref % StationCount + 1);
                cand.exec();
            }
            transaction.Commit();
        }

        static std::unique_ptr<TtwExamTable> OpenTable(const QString& name, const QString& order)
        {
            auto table = std::make_unique<TtwExamTable>(ExamNo);
            table->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
            table->SetTableName(name);
            table->Open();
            table->SetIndexFieldNames(order);
            return table;
        }

        // The UPDATE goes straight to the database, past the open candidate table, so Refresh
        // follows it to bring that table up to date.
        void ResetPrinted()
        {
            ExecSql(Database.Db(), QStringLiteral("UPDATE cands SET printed = 0"));
            Cands->Refresh();
        }

        // Members are destroyed in reverse order, so the tables, the examination and the session
        // go before the database and the home folder. Exam holds plain pointers to Session and
        // Exams, which therefore have to stay declared above it.
        TestSupport::TTempHome Home;
        TestSupport::TTestDatabase Database;
        std::unique_ptr<TdmBNADOData> Bank;
        std::unique_ptr<TdmUser> Users;
        std::unique_ptr<TdmOSCEADOData> Main;
        std::unique_ptr<TdmOSCEData> Data;
        std::unique_ptr<TdmOSCECandData> Cand;
        std::unique_ptr<TGlobals> Session;
        std::unique_ptr<TtwTable> Exams;
        std::unique_ptr<TOSCE> Exam;
        std::unique_ptr<TtwExamTable> Stations;
        std::unique_ptr<TtwExamTable> Cands;
    };

    std::unique_ptr<TPrintRun> Runs;

    // Both benchmarks call this ahead of their timed loop, so building and seeding the fixture is
    // not measured.
    TPrintRun& Run()
    {
        if (!Runs) {
            Runs = std::make_unique<TPrintRun>();
        }
        return *Runs;
    }

    void MergedPacks(benchmark::State& state)
    {
        TPrintRun& run = Run();
        TStationPrintChoice choice;
        choice.AllStations = true;
        choice.Merge = true;
        // The source only borrows the examination and the tables; the fixture keeps ownership and
        // outlives the plan.
        TStationPrintSource source;
        source.OSCE = run.Exam.get();
        source.StationTable = run.Stations.get();
        source.CurrentNumber = 1;
        source.CandTable = run.Cands.get();
        source.SortOrder = cstNumber;
        for (auto _ : state) {
            // A new log for each iteration starts empty, so the growth of its list is part of the
            // time here and in the floor alike.
            TSheetLog log;
            TStationPrintPlan(source, log).Run(choice);
            benchmark::DoNotOptimize(log.Sheets.data());
            state.PauseTiming();
            run.ResetPrinted();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * CandidateCount() * StationCount);
    }

    // The floor: the stations and candidates read into the same objects, each pack from the start station round to
    // the one before it, every candidate marked printed by a bare statement.
    void MergedPacksFloor(benchmark::State& state)
    {
        TPrintRun& run = Run();
        for (auto _ : state) {
            TSheetLog log;
            std::vector<std::unique_ptr<TOSCEStation>> stations;
            // The stations are loaded again in each iteration, so reading them counts towards the
            // floor.
            for (run.Stations->First(); !run.Stations->Eof(); run.Stations->Next()) {
                stations.push_back(std::make_unique<TOSCEStation>(run.Exam.get()));
                stations.back()->LoadFromFile(run.Stations.get());
            }
            QSqlDatabase db = run.Cands->Database();
            QSqlQuery printed(db);
            printed.prepare(QStringLiteral("UPDATE cands SET printed = 1 WHERE examno = ? AND candref = ?"));
            for (run.Cands->First(); !run.Cands->Eof(); run.Cands->Next()) {
                TCandidate candidate(&run.Exam->fClientDef->ExtraFields());
                candidate.LoadFromFile(run.Cands.get());
                // Start stations count from 1 and the list from 0. Start station 2 gives index 1,
                // so the pack runs 2 to 20 and then 1. Zero or a negative number is raised to
                // index 0, and a number past the end wraps round. The list must not be empty,
                // since its size is the divisor.
                const std::size_t start = std::size_t(std::max(0, candidate.fStartStn - 1)) % stations.size();
                for (std::size_t i = 0; i < stations.size(); ++i) {
                    if (!log.Sheets.empty()) {
                        log.NewPage();
                    }
                    log.PrintSheet(*stations[(start + i) % stations.size()], &candidate);
                }
                printed.addBindValue(ExamNo);
                printed.addBindValue(candidate.fCandRef);
                printed.exec();
            }
            benchmark::DoNotOptimize(log.Sheets.data());
            state.PauseTiming();
            run.ResetPrinted();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * CandidateCount() * StationCount);
    }

    BENCHMARK(MergedPacks)->Unit(benchmark::kMillisecond);
    BENCHMARK(MergedPacksFloor)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The callback drops the fixture while the application object still exists; left to static
    // destruction, it would go only after main had returned.
    return RunBenchmarks(argc, argv, [] { Runs.reset(); });
}
