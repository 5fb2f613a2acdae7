#pragma once

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <benchmark/benchmark.h>

#include "FirstIteration.h"
#include "Median.h"

// The time of every iteration of one benchmark in this process, its first among them, so that a benchmark can report
// its ratio to a floor measured in the same process: run the floor first, time both with Time, then
//
//     ReportRatios(state, IterationTimes("Pass"), IterationTimes("PassFloor"));
//
// gives the counters "first_ratio" (of the first iterations), "mean_ratio" (of the means) and "median_ratio" (of the
// medians, which a slow moment of a shared machine moves less than the mean).
struct TIterationTimes
{
    TFirstIteration* First = nullptr;
    double TotalMs = 0;
    int Iterations = 0;
    std::vector<double> Milliseconds;

    double MeanMs() const
    {
        return Iterations > 0 ? TotalMs / Iterations : std::nan("");
    }

    double MedianMs() const
    {
        return MedianOf(Milliseconds);
    }

    // Runs one iteration's work, timed.
    template <typename TWork> auto Time(TWork work)
    {
        const auto start = std::chrono::steady_clock::now();
        First->Start();
        const auto stop = [&] {
            First->Stop();
            const double milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            TotalMs += milliseconds;
            Milliseconds.push_back(milliseconds);
            ++Iterations;
        };
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            stop();
        } else {
            auto result = work();
            stop();
            return result;
        }
    }
};

// The times of the benchmark of that name in this process (its first iteration is FirstIteration(name)).
inline TIterationTimes& IterationTimes(const std::string& name)
{
    static std::map<std::string, TIterationTimes> times;
    TIterationTimes& benchmark = times[name];
    benchmark.First = &FirstIteration(name);
    return benchmark;
}

// The ratios of a benchmark to its floor, when the floor ran before it in this process.
inline void ReportRatios(benchmark::State& state, const TIterationTimes& times, const TIterationTimes& floor)
{
    if (floor.Iterations > 0 && times.Iterations > 0) {
        state.counters["first_ratio"] = times.First->Milliseconds() / floor.First->Milliseconds();
        state.counters["mean_ratio"] = times.MeanMs() / floor.MeanMs();
        state.counters["median_ratio"] = times.MedianMs() / floor.MedianMs();
    }
}
