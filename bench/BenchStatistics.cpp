#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/OSCE.h"
#include "reporting/ReportCandList.h"
#include "reporting/Statistics.h"
#include "FirstIteration.h"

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

    // One statistics pass of a report: every item, every station and the candidates' totals.
    void BM_StatisticsPass(benchmark::State& state)
    {
        const Examination& exam = Generated();
        TStatistics stats;
        TFirstIteration& first = FirstIteration("StatisticsPass");
        for (auto _ : state) {
            first.Start();
            for (int s = 0; s < StationCount; ++s) {
                for (int i = 0; i < ItemCount; ++i) {
                    stats.ClearStatistics();
                    for (int c = 0; c < CandidateCount; ++c) {
                        const float score = exam.Item(c, s, i);
                        stats.SumScores(
                            score >= ItemMax / 2, score, score / ItemMax * 100, score / ItemMax, exam.Station(c, s));
                    }
                    stats.Calculate();
                    benchmark::DoNotOptimize(stats.fCorrCoeff);
                }
                stats.ClearStatistics();
                for (int c = 0; c < CandidateCount; ++c) {
                    const float score = exam.Station(c, s);
                    stats.SumScores(true, score, score, score, exam.candidateTotals[static_cast<std::size_t>(c)]);
                }
                stats.Calculate();
                benchmark::DoNotOptimize(stats.fMedian);
            }
            first.Stop();
        }
        first.Report(state);
        state.SetItemsProcessed(state.iterations() * CandidateCount * StationCount * (ItemCount + 1));
    }

    BENCHMARK(BM_StatisticsPass)->Unit(benchmark::kMillisecond);

    // The floor of one distribution: the same sums, medians, ranges and correlation in a plain loop over vectors
    // whose capacity is kept from one column to the next.
    struct TFloorColumn
    {
        std::vector<double> raw;
        std::vector<double> percent;
        double sum = 0, squares = 0, pcSum = 0, pcSquares = 0, facility = 0, products = 0;
        double totalSum = 0, totalSquares = 0, restSum = 0, restSquares = 0, restProducts = 0;
        int passed = 0;

        void Clear()
        {
            raw.clear();
            percent.clear();
            sum = squares = pcSum = pcSquares = facility = products = 0;
            totalSum = totalSquares = restSum = restSquares = restProducts = 0;
            passed = 0;
        }

        void Add(bool pass, double score, double pc, double fac, double total)
        {
            const double rest = total - score;
            passed += pass ? 1 : 0;
            sum += score;
            squares += score * score;
            raw.push_back(score);
            facility += fac;
            pcSum += pc;
            pcSquares += pc * pc;
            percent.push_back(pc);
            totalSum += total;
            totalSquares += total * total;
            products += total * score;
            restSum += rest;
            restSquares += rest * rest;
            restProducts += rest * score;
        }

        static double Median(std::vector<double>& values)
        {
            const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
            std::nth_element(values.begin(), middle, values.end());
            if (values.size() % 2 == 1) {
                return *middle;
            }
            return (*std::max_element(values.begin(), middle) + *middle) / 2;
        }

        void Describe()
        {
            const auto n = static_cast<double>(raw.size());
            const double sxx = squares - sum * sum / n;
            const double stt = totalSquares - totalSum * totalSum / n;
            benchmark::DoNotOptimize(std::sqrt((n * squares - sum * sum) / (n * (n - 1))));
            benchmark::DoNotOptimize(std::sqrt((n * pcSquares - pcSum * pcSum) / (n * (n - 1))));
            benchmark::DoNotOptimize(sxx > 0 && stt > 0 ? (products - sum * totalSum / n) / std::sqrt(sxx * stt) : 0);
            benchmark::DoNotOptimize(facility / n + passed * 100.0 / n + restSum + restSquares + restProducts);
            const auto [low, high] = std::minmax_element(raw.begin(), raw.end());
            const auto [pcLow, pcHigh] = std::minmax_element(percent.begin(), percent.end());
            benchmark::DoNotOptimize(*low + *high + *pcLow + *pcHigh);
            benchmark::DoNotOptimize(Median(raw) + Median(percent));
        }
    };

    void BM_StatisticsPassFloor(benchmark::State& state)
    {
        const Examination& exam = Generated();
        TFloorColumn column;
        TFirstIteration& first = FirstIteration("StatisticsPassFloor");
        for (auto _ : state) {
            first.Start();
            for (int s = 0; s < StationCount; ++s) {
                for (int i = 0; i < ItemCount; ++i) {
                    column.Clear();
                    for (int c = 0; c < CandidateCount; ++c) {
                        const float score = exam.Item(c, s, i);
                        column.Add(
                            score >= ItemMax / 2, score, score / ItemMax * 100, score / ItemMax, exam.Station(c, s));
                    }
                    column.Describe();
                }
                column.Clear();
                for (int c = 0; c < CandidateCount; ++c) {
                    const float score = exam.Station(c, s);
                    column.Add(true, score, score, score, exam.candidateTotals[static_cast<std::size_t>(c)]);
                }
                column.Describe();
            }
            first.Stop();
        }
        first.Report(state);
        state.SetItemsProcessed(state.iterations() * CandidateCount * StationCount * (ItemCount + 1));
    }

    BENCHMARK(BM_StatisticsPassFloor)->Unit(benchmark::kMillisecond);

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
