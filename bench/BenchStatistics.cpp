#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/OSCE.h"
#include "reporting/ReportCandList.h"
#include "reporting/Statistics.h"
#include "IterationTimes.h"

namespace
{
    constexpr int CandidateCount = 1000;
    constexpr int StationCount = 20;
    constexpr int ItemCount = 30;
    constexpr float ItemMax = 4;

    // Item scores of a generated examination: [candidate][station][item].
    struct Examination
    {
        std::vector<float> itemScores;
        std::vector<float> stationTotals;
        std::vector<float> candidateTotals;

        float Item(int cand, int station, int item) const
        {
            return itemScores[static_cast<std::size_t>((cand * StationCount + station) * ItemCount + item)];
        }

        float Station(int cand, int station) const
        {
            return stationTotals[static_cast<std::size_t>(cand * StationCount + station)];
        }
    };

    const Examination& Generated()
    {
        static const Examination exam = [] {
            Examination e;
            std::mt19937 random(1000);
            std::uniform_int_distribution<int> mark(0, static_cast<int>(ItemMax));
            e.itemScores.resize(static_cast<std::size_t>(CandidateCount * StationCount * ItemCount));
            e.stationTotals.assign(static_cast<std::size_t>(CandidateCount * StationCount), 0);
            e.candidateTotals.assign(CandidateCount, 0);
            for (int c = 0; c < CandidateCount; ++c) {
                for (int s = 0; s < StationCount; ++s) {
                    for (int i = 0; i < ItemCount; ++i) {
                        const auto score = static_cast<float>(mark(random));
                        e.itemScores[static_cast<std::size_t>((c * StationCount + s) * ItemCount + i)] = score;
                        e.stationTotals[static_cast<std::size_t>(c * StationCount + s)] += score;
                        e.candidateTotals[static_cast<std::size_t>(c)] += score;
                    }
                }
            }
            return e;
        }();
        return exam;
    }

    constexpr int ColumnCount = StationCount * (ItemCount + 1);

    // The figures of one distribution: the results a report reads, and the sums with the station removed that the
    // pass keeps for the reports. The floor's figures must equal the pass's bit for bit.
    struct TColumnFigures
    {
        std::array<float, 13> Results {};
        std::array<double, 3> RestSums {};

        bool operator==(const TColumnFigures& other) const
        {
            return std::memcmp(Results.data(), other.Results.data(), sizeof Results) == 0
                   && std::memcmp(RestSums.data(), other.RestSums.data(), sizeof RestSums) == 0;
        }
    };

    using TPassFigures = std::vector<TColumnFigures>;

    // The distributions of one pass in the order both programs walk them: for each station its items, then the
    // station itself. Each feeds one value per candidate through `add(passed, raw, percent, facility, total)`.
    template <typename TStart, typename TAdd, typename TFinish>
    void WalkColumns(const Examination& exam, TStart start, TAdd add, TFinish finish)
    {
        for (int s = 0; s < StationCount; ++s) {
            for (int i = 0; i < ItemCount; ++i) {
                start();
                for (int c = 0; c < CandidateCount; ++c) {
                    const float score = exam.Item(c, s, i);
                    add(score >= ItemMax / 2, score, score / ItemMax * 100, score / ItemMax, exam.Station(c, s));
                }
                finish();
            }
            start();
            for (int c = 0; c < CandidateCount; ++c) {
                const float score = exam.Station(c, s);
                add(true, score, score, score, exam.candidateTotals[static_cast<std::size_t>(c)]);
            }
            finish();
        }
    }

    // The floor: the plainest program giving the same figures. Each distribution's values go into vectors of
    // doubles, one loop sums them and finds the range, nth_element finds the medians. Its formulas are the pass's:
    // the mean and the sample standard deviation from the one-pass sums, sqrt((n Sxx - Sx^2) / (n (n - 1))), the
    // correlation (Sxt - Sx St / n) / sqrt((Sxx - Sx^2 / n) (Stt - St^2 / n)), each sum added in candidate order and
    // each result kept in single precision, so that the figures are the same to the last bit. It has none of the
    // pass's care for missing values or for a remainder of rounding where all values are equal, which these scores
    // never meet.
    struct TFloorColumn
    {
        std::vector<double> raw;
        std::vector<double> percent;
        std::vector<double> facility;
        std::vector<double> total;
        int passed = 0;
    };

    double FloorMedian(std::vector<double>& values)
    {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return values.size() % 2 == 1 ? *middle : (*std::max_element(values.begin(), middle) + *middle) / 2;
    }

    TColumnFigures FloorDescribe(TFloorColumn& column)
    {
        const std::size_t count = column.raw.size();
        const auto n = static_cast<double>(count);
        double sum = 0, squares = 0, pcSum = 0, pcSquares = 0, facility = 0;
        double totalSum = 0, totalSquares = 0, products = 0, restSum = 0, restSquares = 0, restProducts = 0;
        double low = column.raw[0], high = column.raw[0], pcLow = column.percent[0], pcHigh = column.percent[0];
        for (std::size_t c = 0; c < count; ++c) {
            const double x = column.raw[c];
            const double p = column.percent[c];
            const double t = column.total[c];
            const double rest = t - x;
            sum += x;
            squares += x * x;
            facility += column.facility[c];
            pcSum += p;
            pcSquares += p * p;
            totalSum += t;
            totalSquares += t * t;
            products += t * x;
            restSum += rest;
            restSquares += rest * rest;
            restProducts += rest * x;
            low = std::min(low, x);
            high = std::max(high, x);
            pcLow = std::min(pcLow, p);
            pcHigh = std::max(pcHigh, p);
        }
        const double sxx = squares - sum * sum / n;
        const double stt = totalSquares - totalSum * totalSum / n;
        TColumnFigures figures;
        figures.Results = {float(column.passed * 100.0 / n),
                           float(sum / n),
                           float(std::sqrt((n * squares - sum * sum) / (n * (n - 1)))),
                           float(low),
                           float(high),
                           float(pcSum / n),
                           float(std::sqrt((n * pcSquares - pcSum * pcSum) / (n * (n - 1)))),
                           float(pcLow),
                           float(pcHigh),
                           float(facility / n),
                           float((products - sum * totalSum / n) / std::sqrt(sxx * stt)),
                           float(FloorMedian(column.raw)),
                           float(FloorMedian(column.percent))};
        figures.RestSums = {restSum, restSquares, restProducts};
        return figures;
    }

    void FloorPass(const Examination& exam, TPassFigures& figures)
    {
        TFloorColumn column;
        column.raw.resize(CandidateCount);
        column.percent.resize(CandidateCount);
        column.facility.resize(CandidateCount);
        column.total.resize(CandidateCount);
        std::size_t c = 0;
        figures.clear();
        WalkColumns(
            exam,
            [&] {
                c = 0;
                column.passed = 0;
            },
            [&](bool passed, double raw, double percent, double facility, double total) {
                column.raw[c] = raw;
                column.percent[c] = percent;
                column.facility[c] = facility;
                column.total[c] = total;
                column.passed += passed ? 1 : 0;
                ++c;
            },
            [&] { figures.push_back(FloorDescribe(column)); });
    }

    // The project's statistics pass over the same distributions.
    void StatisticsPass(const Examination& exam, TPassFigures& figures)
    {
        TStatistics stats;
        figures.clear();
        WalkColumns(
            exam,
            [&] { stats.ClearStatistics(); },
            [&](bool passed, double raw, double percent, double facility, double total) {
                stats.SumScores(passed, raw, percent, facility, total);
            },
            [&] {
                stats.Calculate();
                TColumnFigures column;
                column.Results = {stats.fPercentPassed,
                                  stats.fMean,
                                  stats.fStdDev,
                                  stats.fLowRange,
                                  stats.fHighRange,
                                  stats.fPCMean,
                                  stats.fPCStdDev,
                                  stats.fPCLowRange,
                                  stats.fPCHighRange,
                                  stats.fFacility,
                                  stats.fCorrCoeff,
                                  stats.fMedian,
                                  stats.fPCMedian};
                column.RestSums = {
                    stats.fSumTotalScoresLessStation, stats.fSumTotalSquaresLessStation, stats.fSumProductsLessStation};
                figures.push_back(column);
            });
    }

    const TPassFigures& FloorFigures()
    {
        static const TPassFigures figures = [] {
            TPassFigures floor;
            FloorPass(Generated(), floor);
            return floor;
        }();
        return figures;
    }

    constexpr const char* FloorName = "StatisticsPassFloor";

    // The floor runs first, so that the pass reports its ratio to it measured in this process.
    void BM_StatisticsPassFloor(benchmark::State& state)
    {
        const Examination& exam = Generated();
        TIterationTimes& times = IterationTimes(FloorName);
        TPassFigures figures;
        figures.reserve(ColumnCount);
        for (auto _ : state) {
            times.Time([&] { FloorPass(exam, figures); });
            benchmark::DoNotOptimize(figures.data());
        }
        times.First->Report(state);
        state.SetItemsProcessed(state.iterations() * CandidateCount * ColumnCount);
    }

    BENCHMARK(BM_StatisticsPassFloor)->Unit(benchmark::kMillisecond);

    // One statistics pass of a report: every item, every station and the candidates' totals.
    void BM_StatisticsPass(benchmark::State& state)
    {
        const Examination& exam = Generated();
        TIterationTimes& times = IterationTimes("StatisticsPass");
        TPassFigures figures;
        figures.reserve(ColumnCount);
        for (auto _ : state) {
            times.Time([&] { StatisticsPass(exam, figures); });
            benchmark::DoNotOptimize(figures.data());
        }
        if (figures != FloorFigures()) {
            state.SkipWithError("the statistics pass gave other figures than its floor");
            return;
        }
        times.First->Report(state);
        ReportRatios(state, times, IterationTimes(FloorName));
        state.SetItemsProcessed(state.iterations() * CandidateCount * ColumnCount);
    }

    BENCHMARK(BM_StatisticsPass)->Unit(benchmark::kMillisecond);

    // Ranking the candidates by their raw totals.
    void BM_RankCandidates(benchmark::State& state)
    {
        const Examination& exam = Generated();
        TOSCE osce(nullptr);
        std::vector<std::unique_ptr<TReportCand>> cands;
        for (int c = 0; c < CandidateCount; ++c) {
            cands.push_back(std::make_unique<TReportCand>(osce));
            cands.back()->fCand->fCandRef = c + 1;
            cands.back()->fTotalRaw = exam.candidateTotals[static_cast<std::size_t>(c)];
        }
        TReportCandList list(osce);
        list.fSortType = cstRank;
        for (auto _ : state) {
            state.PauseTiming();
            list.Clear();
            for (const auto& cand : cands) {
                list.Add(cand.get());
            }
            state.ResumeTiming();
            list.Sort();
            benchmark::DoNotOptimize(list[0]);
        }
    }

    BENCHMARK(BM_RankCandidates)->Unit(benchmark::kMicrosecond);
} // namespace
