#!/usr/bin/env bash
# Checks that every include points down, installs what is missing, builds with warnings as errors, starts a
# throwaway PostgreSQL server and runs every test, then builds the benchmarks and runs each once (after the tests,
# never beside them: each would slow the other down, and a first build reaches the tests sooner without them). Each
# phase ends with the time it took, so that a slow run shows where its time went.
set -euo pipefail
cd "$(dirname "$0")/.."

phase_start=$SECONDS
phase_done() {
    echo "-- $1 took $((SECONDS - phase_start)) s"
    phase_start=$SECONDS
}

scripts/check-includes.sh
scripts/install-deps.sh
phase_done "install"
VT_WERROR=ON VT_BUILD_TARGETS=all scripts/build.sh
phase_done "configure and build"
source scripts/pg-test-server.sh
pg_test_server_start
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 600 -LE bench "$@"
phase_done "tests"
cmake --build "${BUILD_DIR:-build}" --parallel "$(nproc)" --target benchmarks
phase_done "benchmarks build"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 -L bench "$@"
phase_done "benchmarks"
