#!/usr/bin/env bash
# Checks that every include points down, installs what is missing, builds with warnings as errors, starts a
# throwaway PostgreSQL server and runs every test, then every benchmark once (after the tests, never beside them:
# each would slow the other down).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-includes.sh
scripts/install-deps.sh
VT_WERROR=ON scripts/build.sh
source scripts/pg-test-server.sh
pg_test_server_start
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 600 -LE bench "$@"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 -L bench "$@"
