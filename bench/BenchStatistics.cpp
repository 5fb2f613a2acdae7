#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/OSCE.h"
#include "reporting/ReportCandList.h"
#include "reporting/Statistics.h"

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
        for (auto _ : state) {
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
        }
        state.SetItemsProcessed(state.iterations() * CandidateCount * StationCount * (ItemCount + 1));
    }

    BENCHMARK(BM_StatisticsPass)->Unit(benchmark::kMillisecond);

    // Ranking the candidates by their raw totals.
    void BM_RankCandidates(benchmark::State& state)
    {
        const Examination& exam = Generated();
        TOSCE osce;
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
