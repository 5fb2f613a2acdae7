#pragma once

#include <functional>

#include "platform/sql/SqlDialect.h"

namespace benchmark
{
    class State;
} // namespace benchmark

// Whether a benchmark can run on the dialect: without a PostgreSQL test server a PostgreSQL case is skipped, the
// state told why.
bool DialectAvailable(benchmark::State& state, TSqlDialectKind kind);

// Stops the benchmark with an error that is a fault, not a skip: a floor or a path that gave other results than
// they must. RunBenchmarks then ends the program with a failure, so that the ctest run shows it.
void FailBenchmark(benchmark::State& state, const char* message);

// The body of the main of a benchmark program that keeps databases or sessions for its whole run: runs the
// benchmarks the command line names, then release frees what they kept while the application (the caller's) still
// exists, so that the database connections can be closed.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& release);
