#pragma once

#include <chrono>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

// The wall time of the first measured iteration this process runs of one benchmark, reported as the counter
// "first_ms" beside Google Benchmark's figure over all iterations. A report, a score run or a first walk runs in a
// process that has not touched that memory yet, a cost the later iterations no longer pay. One static object per
// benchmark (FirstIteration below, by its name), so that repetitions report the same first iteration:
//
//     TFirstIteration& first = FirstIteration("OpenAndWalk/SQLite");
//     for (auto _ : state) {
//         first.Start();
//         ...
//         first.Stop();
//     }
//     first.Report(state);
class TFirstIteration final
{
public:
    void Start()
    {
        if (!FDone) {
            FStart = std::chrono::steady_clock::now();
        }
    }

    void Stop()
    {
        if (!FDone) {
            FMilliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FStart).count();
            FDone = true;
        }
    }

    // The first iteration's time; 0 until it ran.
    double Milliseconds() const
    {
        return FMilliseconds;
    }

    void Report(benchmark::State& state) const
    {
        if (FDone) {
            state.counters["first_ms"] = FMilliseconds;
        }
    }

private:
    std::chrono::steady_clock::time_point FStart;
    double FMilliseconds = 0;
    bool FDone = false;
};

// The first iteration of the benchmark of that name in this process.
inline TFirstIteration& FirstIteration(const std::string& name)
{
    static std::map<std::string, TFirstIteration> iterations;
    return iterations[name];
}
