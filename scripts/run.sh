#!/usr/bin/env bash
# Installs what is missing, builds, and starts the examination manager on its embedded SQLite database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${BUILD_DIR:-build}/shell/vantrel" "$@"
