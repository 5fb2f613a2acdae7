#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "reporting/ScoreMarkReader.h"
#include "AllocationCount.h"
#include "BenchSupport.h"
#include "DialectBench.h"
#include "FirstIteration.h"
#include "GeneratedExam.h"
#include "ProcessMemory.h"
#include "ScoreBenchShape.h"
#include "ScoreTestExam.h"
#include "tests/support/TestDatabase.h"

namespace
{
    // 1,000 candidates; the ctest run only proves that the benchmark works, with a few candidates.
    TExamShape Shape()
    {
        return ScoreBenchShape(std::getenv("VT_BENCH_QUICK") != nullptr ? 25 : 1000);
    }

    // The peak resident memory of the benchmark's runs, and the heap allocations of its first run per candidate.
    void ReportMemory(benchmark::State& state, std::uint64_t firstAllocations, int candidates)
    {
        state.counters["peak_MB"] = PeakResidentMegabytes();
        state.counters["allocs_per_cand"] = static_cast<double>(firstAllocations) / candidates;
    }

    // Runs of the score calculation and statistics pass of a report, the marks given to the run by readMarks.
    template <class TReadMarks>
    void RunScores(benchmark::State& state, const char* name, const TExamShape& shape, const TGeneratedExam& generated,
                   TReadMarks readMarks)
    {
        std::unique_ptr<TScoreTestExam> exam;
        TFirstIteration& first = FirstIteration(name);
        // Kept across the benchmark's calls (each lambda type makes its own): the first run's count stands.
        static std::uint64_t firstAllocations = 0;
        ResetPeakResident();
        for (auto _ : state) {
            state.PauseTiming();
            exam.reset();
            exam = std::make_unique<TScoreTestExam>(shape.RolePlayers);
            generated.Fill(*exam);
            exam->Settings.ExaminerAction = maMean;
            state.ResumeTiming();
            const std::uint64_t allocations = AllocationCount();
            first.Start();
            exam->Build();
            readMarks(*exam);
            exam->Finish();
            benchmark::DoNotOptimize(exam->Statistics());
            first.Stop();
            if (firstAllocations == 0) {
                firstAllocations = AllocationCount() - allocations;
            }
        }
        first.Report(state);
        ReportMemory(state, firstAllocations, shape.Candidates);
        state.SetItemsProcessed(state.iterations() * generated.MarkCount());
    }

    // The score calculation and statistics pass of a report over the generated marks.
    void BM_ScoresAndStatistics(benchmark::State& state)
    {
        const TExamShape shape = Shape();
        const TGeneratedExam generated(shape);
        RunScores(state, "ScoresAndStatistics", shape, generated, [&generated](TScoreTestExam& exam) {
            generated.ForEachMark([&exam](const TScoreMark& mark) { exam.Read(mark); });
        });
    }

    BENCHMARK(BM_ScoresAndStatistics)->Unit(benchmark::kMillisecond);

    constexpr int MarksExamNo = 1;

    // The benchmark's marks in a SQLite database of the program's schema, made on first use in a temporary folder
    // and kept for the program's run: one candidate-response row per mark, written through one prepared statement
    // in one transaction.
    std::unique_ptr<TestSupport::TTestDatabase> MarksDatabase;

    void MakeMarksDatabase(const TGeneratedExam& generated)
    {
        if (MarksDatabase) {
            return;
        }
        BenchApplication<QCoreApplication>("bench_ScoreCalculation");
        MarksDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
        QSqlDatabase& db = MarksDatabase->Db();
        UpgradeDatabaseIfNeeded(db, ufSilent);
        // A database made for the run alone: nothing is lost when the machine stops while it is written.
        ExecSql(db, QStringLiteral("PRAGMA synchronous = OFF"));
        QSqlQuery insert(db);
        PrepareSql(
            insert,
            QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                           "responseno, scanned, responses, score, grade, text) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"));
        TSqlTransaction transaction(db);
        generated.ForEachMark([&insert](const TScoreMark& mark) {
            RunPreparedSql(insert,
                           {MarksExamNo,
                            mark.CandRef,
                            mark.StationNo,
                            mark.PersonType,
                            mark.ExaminerNo,
                            mark.ItemNumber,
                            mark.ResponseNo,
                            mark.Responses,
                            double(mark.Score),
                            mark.Grade ? QStringLiteral("T") : QStringLiteral("F"),
                            mark.Text});
        });
        transaction.Commit();
        SetMainConnectionName(db.connectionName());
    }

    // The same score calculation and statistics pass with the marks read from the database, as a report reads them.
    void BM_ScoresFromDatabase(benchmark::State& state)
    {
        const TExamShape shape = Shape();
        const TGeneratedExam generated(shape);
        MakeMarksDatabase(generated);
        RunScores(state, "ScoresFromDatabase", shape, generated, [](TScoreTestExam& exam) {
            ReadScoreMarks(MarksExamNo,
                           nullptr,
                           QStringLiteral("Calculating Station Scores"),
                           nullptr,
                           [&exam](const TScoreMark& mark) { exam.Read(mark); });
        });
    }

    BENCHMARK(BM_ScoresFromDatabase)->Unit(benchmark::kMillisecond);

    // Mean, sample deviation, median and correlation with the total of one column of values.
    void Describe(std::vector<double>& values, const std::vector<double>& totals)
    {
        const double n = static_cast<double>(values.size());
        double sum = 0;
        double squares = 0;
        double products = 0;
        double totalSum = 0;
        double totalSquares = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            sum += values[i];
            squares += values[i] * values[i];
            products += values[i] * totals[i];
            totalSum += totals[i];
            totalSquares += totals[i] * totals[i];
        }
        const double sxx = squares - sum * sum / n;
        const double stt = totalSquares - totalSum * totalSum / n;
        benchmark::DoNotOptimize(std::sqrt((n * squares - sum * sum) / (n * (n - 1))));
        benchmark::DoNotOptimize(sxx > 0 && stt > 0 ? (products - sum * totalSum / n) / std::sqrt(sxx * stt) : 0);
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        benchmark::DoNotOptimize(values[values.size() / 2]);
    }

    // The floor: the same marks summed in a plain loop into flat arrays (responses of the examiners added, items,
    // stations and totals), then the same columns described.
    void BM_ScoresAndStatisticsFloor(benchmark::State& state)
    {
        const TExamShape shape = Shape();
        const TGeneratedExam generated(shape);
        const auto candidates = static_cast<std::size_t>(shape.Candidates);
        const auto stations = static_cast<std::size_t>(shape.Stations);
        const auto items = static_cast<std::size_t>(shape.Items);
        const auto responses = static_cast<std::size_t>(shape.Responses);
        const std::size_t perStation = items * responses;
        TFirstIteration& first = FirstIteration("ScoresAndStatisticsFloor");
        static std::uint64_t firstAllocations = 0;
        ResetPeakResident();
        for (auto _ : state) {
            const std::uint64_t allocations = AllocationCount();
            first.Start();
            std::vector<float> responseScores(candidates * stations * perStation, 0);
            std::vector<int> correct(candidates * stations * perStation, 0);
            generated.ForEachMark([&](const TScoreMark& mark) {
                const std::size_t at =
                    ((std::size_t(mark.CandRef) - 1) * stations + std::size_t(mark.StationNo) - 1) * perStation
                    + (std::size_t(mark.ItemNumber) - 1) * responses + std::size_t(mark.ResponseNo) - 1;
                responseScores[at] += mark.Score;
                correct[at] += mark.Score > 0 ? 1 : 0;
            });
            std::vector<double> itemScores(candidates * stations * items, 0);
            std::vector<double> stationScores(candidates * stations, 0);
            std::vector<double> totals(candidates, 0);
            for (std::size_t c = 0; c < candidates; ++c) {
                for (std::size_t s = 0; s < stations; ++s) {
                    for (std::size_t i = 0; i < items; ++i) {
                        float item = 0;
                        for (std::size_t r = 0; r < responses; ++r) {
                            item += responseScores[((c * stations + s) * items + i) * responses + r];
                        }
                        const double capped = std::min(item, 8.0f) / 2;
                        itemScores[(c * stations + s) * items + i] = capped;
                        stationScores[c * stations + s] += capped;
                    }
                    totals[c] += stationScores[c * stations + s];
                }
            }
            std::vector<double> column(candidates);
            for (std::size_t s = 0; s < stations; ++s) {
                for (std::size_t i = 0; i < items; ++i) {
                    for (std::size_t r = 0; r < responses; ++r) {
                        for (std::size_t c = 0; c < candidates; ++c) {
                            column[c] = responseScores[((c * stations + s) * items + i) * responses + r] / 2;
                        }
                        Describe(column, totals);
                    }
                    for (std::size_t c = 0; c < candidates; ++c) {
                        column[c] = itemScores[(c * stations + s) * items + i];
                    }
                    Describe(column, totals);
                }
                for (std::size_t c = 0; c < candidates; ++c) {
                    column[c] = stationScores[c * stations + s];
                }
                Describe(column, totals);
            }
            std::vector<double> all = totals;
            Describe(all, totals);
            benchmark::DoNotOptimize(correct.data());
            first.Stop();
            if (firstAllocations == 0) {
                firstAllocations = AllocationCount() - allocations;
            }
        }
        first.Report(state);
        ReportMemory(state, firstAllocations, shape.Candidates);
        state.SetItemsProcessed(state.iterations() * generated.MarkCount());
    }

    BENCHMARK(BM_ScoresAndStatisticsFloor)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
        MarksDatabase.reset();
    });
}
