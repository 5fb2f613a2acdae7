#pragma once

#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Median.h"

// The wall time and the CPU time of every iteration of one benchmark in this process, the first among them. The CPU
// time is the process's (user and system, every thread), so that work handed to a thread of its own counts, and so
// that a run held to one core shows what its threads cost together. Counters: "wall_ms" and "cpu_ms" (the mean of
// the iterations), "median_ms" (the wall time's median), "first_ms" and "first_cpu_ms" (the first iteration this
// process ran). Each benchmark is one
// static object (RunTimes below, by its name), so that repetitions report the same first iteration:
//
//     TRunTimes& times = RunTimes("Scores");
//     for (auto _ : state) {
//         times.Start();
//         ...
//         times.Stop();
//     }
//     times.Report(state);
class TRunTimes final
{
public:
    void Start()
    {
        FWallStart = std::chrono::steady_clock::now();
        FCpuStart = ProcessCpuMilliseconds();
    }

    void Stop()
    {
        const double cpu = ProcessCpuMilliseconds() - FCpuStart;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FWallStart).count();
        if (FIterations == 0) {
            FFirstWallMs = wall;
            FFirstCpuMs = cpu;
        }
        FTotalWallMs += wall;
        FTotalCpuMs += cpu;
        FWallMs.push_back(wall);
        ++FIterations;
    }

    int Iterations() const
    {
        return FIterations;
    }

    double FirstWallMs() const
    {
        return FFirstWallMs;
    }

    double FirstCpuMs() const
    {
        return FFirstCpuMs;
    }

    double MeanWallMs() const
    {
        return FIterations > 0 ? FTotalWallMs / FIterations : 0;
    }

    double MeanCpuMs() const
    {
        return FIterations > 0 ? FTotalCpuMs / FIterations : 0;
    }

    void Report(benchmark::State& state) const
    {
        if (FIterations == 0) {
            return;
        }
        state.counters["first_ms"] = FFirstWallMs;
        state.counters["first_cpu_ms"] = FFirstCpuMs;
        state.counters["wall_ms"] = MeanWallMs();
        state.counters["cpu_ms"] = MeanCpuMs();
        state.counters["median_ms"] = MedianOf(FWallMs);
    }

    // The ratios of these times to a floor's, when the floor ran before in this process: "first_ratio" and
    // "first_cpu_ratio" of the first iterations, "wall_ratio" and "cpu_ratio" of the means, "median_ratio" of the wall
    // times' medians.
    void ReportRatios(benchmark::State& state, const TRunTimes& floor) const
    {
        if (FIterations == 0 || floor.FIterations == 0) {
            return;
        }
        state.counters["first_ratio"] = FFirstWallMs / floor.FFirstWallMs;
        state.counters["first_cpu_ratio"] = FFirstCpuMs / floor.FFirstCpuMs;
        state.counters["wall_ratio"] = MeanWallMs() / floor.MeanWallMs();
        state.counters["cpu_ratio"] = MeanCpuMs() / floor.MeanCpuMs();
        state.counters["median_ratio"] = MedianOf(FWallMs) / MedianOf(floor.FWallMs);
    }

private:
    static double ProcessCpuMilliseconds()
    {
        timespec now {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    std::chrono::steady_clock::time_point FWallStart;
    double FCpuStart = 0;
    double FFirstWallMs = 0;
    double FFirstCpuMs = 0;
    double FTotalWallMs = 0;
    double FTotalCpuMs = 0;
    std::vector<double> FWallMs;
    int FIterations = 0;
};

// The times of the benchmark of that name in this process.
inline TRunTimes& RunTimes(const std::string& name)
{
    static std::map<std::string, TRunTimes> times;
    return times[name];
}
