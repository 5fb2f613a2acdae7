#!/usr/bin/env bash
# Checks that every include points down, installs what is missing, builds with warnings as errors, starts a
# throwaway PostgreSQL server and runs every test, then every benchmark once (after the tests, never beside them:
# each would slow the other down). Each phase ends with the time it took, so that a slow run shows where its time
# went.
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
VT_WERROR=ON scripts/build.sh
phase_done "configure and build"
source scripts/pg-test-server.sh
pg_test_server_start
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 600 -LE bench "$@"
phase_done "tests"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 -L bench "$@"
phase_done "benchmarks"
