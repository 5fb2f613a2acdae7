/*
 * Decides whether a benchmark may run on a dialect, and turns failures into the exit code of the
 * program.
 */
#include "DialectBench.h"

#include <benchmark/benchmark.h>

#include "tests/support/TestEnvironment.h"

bool DialectAvailable(benchmark::State& state, TSqlDialectKind kind)
{
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        state.SkipWithError("No PostgreSQL test server");
        return false;
    }
    return true;
}

namespace
{
    // Set by FailBenchmark alone: a skip from DialectAvailable leaves it false, so the program
    // still returns 0.
    bool BenchmarkFailed = false;
} // namespace

void FailBenchmark(benchmark::State& state, const char* message)
{
    BenchmarkFailed = true;
    state.SkipWithError(message);
}

int RunBenchmarks(int argc, char** argv, const std::function<void()>& release)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (release) {
        release();
    }
    return BenchmarkFailed ? 1 : 0;
}
