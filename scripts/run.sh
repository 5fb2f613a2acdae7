#!/usr/bin/env bash
# Installs what is missing, builds the program with what it needs at run time (not the tests, the tools or the
# benchmarks: scripts/test.sh builds those), and starts the examination manager on its embedded SQLite database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
VT_BUILD_TARGETS=program scripts/build.sh
exec "${BUILD_DIR:-build}/shell/vantrel" "$@"
