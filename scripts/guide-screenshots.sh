#!/usr/bin/env bash
# Takes the user guide's pictures again from the examination day's own run (scripts/examination-day.sh) on a
# virtual display (Xvfb), with the program's icons, and writes them into guide/images, each no wider than a page's
# column, in 256 colours and fully compressed. The next build installs them with the guide and its PDF.
#
#   scripts/guide-screenshots.sh
#
# The candidate and examiner lists the run imports are written to a plainly named folder, "Spring OSCE" in your home
# folder, made for the run and removed after it, so that the field map's picture shows a file name a reader would
# have (not a test's temporary folder); the script stops if that folder exists already.
#
# BUILD_DIR names the build folder (default build). Needs xvfb-run (Debian package xvfb, which scripts/install-deps.sh
# installs).
set -euo pipefail
cd "$(dirname "$0")/.."

lists="$HOME/Spring OSCE"
if [[ -e "$lists" ]]; then
    echo "$lists exists already: move it away first (the run writes its lists there and removes the folder)." >&2
    exit 1
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/guide-screenshots.XXXXXX")
mkdir "$lists"
trap 'rm -rf "$folder" "$lists"' EXIT
mkdir -p guide/images
VT_EXAMINATION_DAY_LISTS="$lists" VT_GUIDE_PICTURES="$PWD/guide/images" \
    xvfb-run -a -s "-screen 0 1280x1024x24" scripts/examination-day.sh "$folder"

echo "The user guide's pictures in guide/images:"
ls -l guide/images
