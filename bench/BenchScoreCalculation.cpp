#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>

#include "data/DatasetRoutines.h"
#include "reporting/ScoreMarkReader.h"
#include "AllocationCount.h"
#include "BenchSupport.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "GeneratedExam.h"
#include "PlainPostgres.h"
#include "PlainRows.h"
#include "ProcessMemory.h"
#include "RunTimes.h"
#include "ScoreBenchShape.h"
#include "ScoreMarksDatabase.h"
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
    // The times are set against the floor's of that name, which runs before in the program.
    template <class TReadMarks>
    void RunScores(benchmark::State& state,
                   const std::string& name,
                   const std::string& floorName,
                   const TExamShape& shape,
                   const TGeneratedExam& generated,
                   TReadMarks readMarks)
    {
        std::unique_ptr<TScoreTestExam> exam;
        TRunTimes& times = RunTimes(name);
        // Kept across the benchmark's calls: the first run's count stands.
        static std::map<std::string, std::uint64_t> firstAllocations;
        std::uint64_t& firstCount = firstAllocations[name];
        ResetPeakResident();
        for (auto _ : state) {
            state.PauseTiming();
            exam.reset();
            exam = std::make_unique<TScoreTestExam>(shape.RolePlayers);
            generated.Fill(*exam);
            exam->Settings.ExaminerAction = maMean;
            state.ResumeTiming();
            const std::uint64_t allocations = AllocationCount();
            times.Start();
            exam->Build();
            readMarks(*exam);
            exam->Finish();
            benchmark::DoNotOptimize(exam->Statistics());
            times.Stop();
            if (firstCount == 0) {
                firstCount = AllocationCount() - allocations;
            }
        }
        times.Report(state);
        times.ReportRatios(state, RunTimes(floorName));
        ReportMemory(state, firstCount, shape.Candidates);
        state.SetItemsProcessed(state.iterations() * generated.MarkCount());
    }

    // The score calculation and statistics pass of a report over the generated marks.
    void BM_ScoresAndStatistics(benchmark::State& state)
    {
        const TExamShape shape = Shape();
        const TGeneratedExam generated(shape);
        RunScores(state,
                  "ScoresAndStatistics",
                  "ScoresAndStatisticsKeepFloor",
                  shape,
                  generated,
                  [&generated](TScoreTestExam& exam) {
                      generated.ForEachMark([&exam](const TScoreMark& mark) { exam.Read(mark); });
                  });
    }

    // The benchmark's marks in a database of the program's schema on each dialect, made on first use and kept for the
    // program's run.
    TDialectDatabases MarksDatabases(bcMain, [](TestSupport::TTestDatabase& database) {
        FillScoreMarks(database, TGeneratedExam(Shape()));
    });

    // The application is made with the first database, not before: the runs without a database need none.
    TestSupport::TTestDatabase* MarksDatabase(benchmark::State& state, TSqlDialectKind kind)
    {
        BenchApplication<QCoreApplication>("bench_ScoreCalculation");
        return MarksDatabases.Get(state, kind);
    }

    std::string DialectLabel(TSqlDialectKind kind)
    {
        return kind == TSqlDialectKind::skSQLite ? "SQLite" : "PostgreSQL";
    }

    // The same score calculation and statistics pass with the marks read from the database, as a report reads them.
    void BM_ScoresFromDatabase(benchmark::State& state, TSqlDialectKind kind)
    {
        if (MarksDatabase(state, kind) == nullptr) {
            return;
        }
        const TExamShape shape = Shape();
        const TGeneratedExam generated(shape);
        RunScores(state,
                  "ScoresFromDatabase/" + DialectLabel(kind),
                  "ScoresFromDatabaseFloor/" + DialectLabel(kind),
                  shape,
                  generated,
                  [](TScoreTestExam& exam) {
                      ReadScoreMarks(ScoreMarksExamNo,
                                     nullptr,
                                     QStringLiteral("Calculating Station Scores"),
                                     nullptr,
                                     [&exam](const TScoreMark& mark) { exam.Read(mark); });
                  });
    }

    // What the floors add up, so that every value read is used.
    struct TMarkSums
    {
        std::int64_t Keys = 0;
        double Scores = 0;
        std::int64_t TextBytes = 0;
        std::int64_t Grades = 0;
    };

    // The floor of the database row on SQLite: a plain program on the sqlite3 interface, with a connection of its
    // own to the same file opened as the reader opens its own, running the reader's query and summing every value of
    // every row, read by position.
    void SumMarksSqlite(const QString& fileName, TMarkSums& sums)
    {
        sqlite3* db = OpenPlainSqlite(fileName.toUtf8().constData());
        sqlite3_stmt* statement =
            PreparePlainSqlite(db,
                               "SELECT candref, qnnumber, sheettype, examinerno, itemnumber, responseno, score, text, "
                               "responses, grade FROM candresps WHERE examno = ? ORDER BY candref, qnnumber, "
                               "sheettype, examinerno, itemnumber, responseno");
        sqlite3_bind_int(statement, 1, ScoreMarksExamNo);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 6; ++column) {
                sums.Keys += sqlite3_column_int(statement, column);
            }
            sums.Scores += sqlite3_column_double(statement, 6);
            sums.TextBytes += sqlite3_column_bytes(statement, 7) + sqlite3_column_bytes(statement, 8);
            const unsigned char* grade = sqlite3_column_text(statement, 9);
            sums.Grades += grade != nullptr && (grade[0] == 'T' || grade[0] == 't') ? 1 : 0;
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    // The floor of the database row on PostgreSQL: a plain program on libpq, with a connection of its own to the same
    // database, running the reader's query a row at a time (as a forward-only read does) and summing every value.
    void SumMarksPostgres(const QSqlDatabase& qtDb, TMarkSums& sums)
    {
        PGconn* connection = ConnectPostgresBeside(qtDb);
        if (PQstatus(connection) != CONNECTION_OK) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(connection));
            std::abort();
        }
        const std::string examNo = std::to_string(ScoreMarksExamNo);
        const char* parameters[] = {examNo.c_str()};
        if (PQsendQueryParams(connection,
                              "SELECT candref, qnnumber, sheettype, examinerno, itemnumber, responseno, score, text, "
                              "responses, grade FROM candresps WHERE examno = $1 ORDER BY candref, qnnumber, "
                              "sheettype, examinerno, itemnumber, responseno",
                              1,
                              nullptr,
                              parameters,
                              nullptr,
                              nullptr,
                              0)
                == 0
            || PQsetSingleRowMode(connection) == 0) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(connection));
            std::abort();
        }
        while (PGresult* result = PQgetResult(connection)) {
            if (PQresultStatus(result) == PGRES_SINGLE_TUPLE) {
                for (int column = 0; column < 6; ++column) {
                    sums.Keys += std::atoi(PQgetvalue(result, 0, column));
                }
                sums.Scores += std::strtod(PQgetvalue(result, 0, 6), nullptr);
                sums.TextBytes += PQgetlength(result, 0, 7) + PQgetlength(result, 0, 8);
                const char* grade = PQgetvalue(result, 0, 9);
                sums.Grades += grade[0] == 'T' || grade[0] == 't' ? 1 : 0;
            } else if (PQresultStatus(result) != PGRES_TUPLES_OK) {
                std::fprintf(stderr, "%s\n", PQresultErrorMessage(result));
                std::abort();
            }
            PQclear(result);
        }
        PQfinish(connection);
    }

    void BM_ScoresFromDatabaseFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* database = MarksDatabase(state, kind);
        if (database == nullptr) {
            return;
        }
        const TExamShape shape = Shape();
        const TGeneratedExam generated(shape);
        TRunTimes& times = RunTimes("ScoresFromDatabaseFloor/" + DialectLabel(kind));
        for (auto _ : state) {
            times.Start();
            TMarkSums sums;
            if (kind == TSqlDialectKind::skSQLite) {
                SumMarksSqlite(database->Params().DataSource, sums);
            } else {
                SumMarksPostgres(database->Db(), sums);
            }
            benchmark::DoNotOptimize(sums);
            times.Stop();
        }
        times.Report(state);
        state.SetItemsProcessed(state.iterations() * generated.MarkCount());
    }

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
        TRunTimes& times = RunTimes("ScoresAndStatisticsFloor");
        static std::uint64_t firstAllocations = 0;
        ResetPeakResident();
        for (auto _ : state) {
            const std::uint64_t allocations = AllocationCount();
            times.Start();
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
            times.Stop();
            if (firstAllocations == 0) {
                firstAllocations = AllocationCount() - allocations;
            }
        }
        times.Report(state);
        ReportMemory(state, firstAllocations, shape.Candidates);
        state.SetItemsProcessed(state.iterations() * generated.MarkCount());
    }

    // One response's or one item's figures as the score run keeps them: eight bytes each.
    struct TKeptFigures
    {
        float Score = 0;
        std::uint32_t Read = 0;
    };

    // The floor that keeps what the run keeps: for each candidate and station three entries (combined, first and
    // second examiner), each with eight bytes an item and eight a response, in memory of the candidate's own made
    // for the run. The examiners' marks are summed into their entries, the combined entry takes their mean, every
    // entry's items sum their responses (capped), and the same columns as the plain floor's are described.
    void BM_ScoresAndStatisticsKeepFloor(benchmark::State& state)
    {
        const TExamShape shape = Shape();
        const TGeneratedExam generated(shape);
        const auto candidates = static_cast<std::size_t>(shape.Candidates);
        const auto stations = static_cast<std::size_t>(shape.Stations);
        const auto items = static_cast<std::size_t>(shape.Items);
        const auto responses = static_cast<std::size_t>(shape.Responses);
        constexpr std::size_t Entries = 3;
        const std::size_t entryFigures = items + items * responses;
        const std::size_t candidateFigures = stations * Entries * entryFigures;
        // The figures of a response, and of an item, of an entry of a candidate.
        const auto entryAt = [&](std::size_t s, std::size_t entry) { return (s * Entries + entry) * entryFigures; };
        const auto responseAt = [&](std::size_t i, std::size_t r) { return items + i * responses + r; };
        TRunTimes& times = RunTimes("ScoresAndStatisticsKeepFloor");
        static std::uint64_t firstAllocations = 0;
        ResetPeakResident();
        for (auto _ : state) {
            const std::uint64_t allocations = AllocationCount();
            times.Start();
            std::vector<std::unique_ptr<TKeptFigures[]>> kept(candidates);
            generated.ForEachMark([&](const TScoreMark& mark) {
                std::unique_ptr<TKeptFigures[]>& figures = kept[std::size_t(mark.CandRef) - 1];
                if (!figures) {
                    figures = std::make_unique<TKeptFigures[]>(candidateFigures);
                }
                const std::size_t entry = 1 + std::size_t(mark.ExaminerNo - 100);
                TKeptFigures& response =
                    figures[entryAt(std::size_t(mark.StationNo) - 1, entry)
                            + responseAt(std::size_t(mark.ItemNumber) - 1, std::size_t(mark.ResponseNo) - 1)];
                response.Score += mark.Score;
                response.Read = mark.Responses.isEmpty() ? 0 : mark.Responses.front().unicode();
            });
            std::vector<double> stationScores(candidates * stations, 0);
            std::vector<double> totals(candidates, 0);
            for (std::size_t c = 0; c < candidates; ++c) {
                TKeptFigures* figures = kept[c].get();
                for (std::size_t s = 0; s < stations; ++s) {
                    TKeptFigures* combined = figures + entryAt(s, 0);
                    for (std::size_t i = 0; i < items; ++i) {
                        for (std::size_t r = 0; r < responses; ++r) {
                            combined[responseAt(i, r)].Score = (figures[entryAt(s, 1) + responseAt(i, r)].Score
                                                                + figures[entryAt(s, 2) + responseAt(i, r)].Score)
                                                               / 2;
                        }
                    }
                    for (std::size_t entry = 0; entry < Entries; ++entry) {
                        TKeptFigures* own = figures + entryAt(s, entry);
                        for (std::size_t i = 0; i < items; ++i) {
                            float item = 0;
                            for (std::size_t r = 0; r < responses; ++r) {
                                item += own[responseAt(i, r)].Score;
                            }
                            own[i].Score = std::min(item, 4.0f);
                        }
                    }
                    for (std::size_t i = 0; i < items; ++i) {
                        stationScores[c * stations + s] += combined[i].Score;
                    }
                    totals[c] += stationScores[c * stations + s];
                }
            }
            std::vector<double> column(candidates);
            for (std::size_t s = 0; s < stations; ++s) {
                for (std::size_t i = 0; i < items; ++i) {
                    for (std::size_t r = 0; r < responses; ++r) {
                        for (std::size_t c = 0; c < candidates; ++c) {
                            column[c] = kept[c][entryAt(s, 0) + responseAt(i, r)].Score;
                        }
                        Describe(column, totals);
                    }
                    for (std::size_t c = 0; c < candidates; ++c) {
                        column[c] = kept[c][entryAt(s, 0) + i].Score;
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
            benchmark::DoNotOptimize(kept.data());
            times.Stop();
            if (firstAllocations == 0) {
                firstAllocations = AllocationCount() - allocations;
            }
        }
        times.Report(state);
        times.ReportRatios(state, RunTimes("ScoresAndStatisticsFloor"));
        ReportMemory(state, firstAllocations, shape.Candidates);
        state.SetItemsProcessed(state.iterations() * generated.MarkCount());
    }

    // The floors run first, so that each row reports its ratios to its floor.
    BENCHMARK(BM_ScoresAndStatisticsFloor)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_ScoresAndStatisticsKeepFloor)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_ScoresAndStatistics)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BM_ScoresFromDatabaseFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BM_ScoresFromDatabase, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BM_ScoresFromDatabaseFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BM_ScoresFromDatabase, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
        MarksDatabases.Clear();
    });
}
