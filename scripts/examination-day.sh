#!/usr/bin/env bash
# An examination office's day in one command, on the embedded SQLite database of a new user: the program starts,
# installs its standard definitions, and its own windows define an examination of three stations, import twenty
# candidates, print the marked sheets to PDF, read the completed sheets through a reader simulated on a
# pseudo-terminal (one ambiguous mark reviewed, one sheet cut off and fed again), set the borderline pass marks and
# write the station scores report, the results list (as PDF and as a workbook) and the score export. The run is the
# end-to-end test of the suite; its documents and pictures of its windows are kept in the folder named at the end (the
# first argument, or a new one). A run that fails names the step it stopped in and that folder, where its output is.
#
#   scripts/examination-day.sh [folder]
#
# With DISPLAY set (a desktop, or Xvfb) the windows are shown on it and the pictures are screenshots of the display;
# otherwise the run is off screen. BUILD_DIR names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
folder=${1:-$(mktemp -d "${TMPDIR:-/tmp}/examination-day.XXXXXX")}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

if [[ ! -f "$build/build.ninja" && ! -f "$build/Makefile" ]]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target qtest_shell_ui

if [[ -n "${DISPLAY:-}" ]]; then
    platform=${QT_QPA_PLATFORM:-xcb}
else
    platform=offscreen
fi
# The run's output is kept beside its documents; a run that fails says in which step it stopped and where what it
# left lies, whether it failed a check, crashed or was interrupted.
log="$folder/examination-day.log"
report_failure() {
    local status=$1
    local step
    step=$(sed -n "s/.*The examination day's step: //p" "$log" 2>/dev/null | tail -n 1)
    echo >&2
    echo "The examination day failed in its step \"${step:-start}\" (exit status $status)." >&2
    echo "What it left (its output in examination-day.log) is in $folder:" >&2
    ls -1 "$folder" >&2
}
trap 'report_failure 130; exit 130' INT TERM
set +e
VT_EXAMINATION_DAY_OUTPUT="$folder" QT_QPA_PLATFORM="$platform" \
    "$build/tests/shell/ui/qtest_shell_ui" TestExaminationDay theExaminationDay:SQLite 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
trap - INT TERM
if ((status != 0)); then
    report_failure "$status"
    exit "$status"
fi

echo
echo "The examination day's documents and pictures are in $folder:"
ls -1 "$folder"
