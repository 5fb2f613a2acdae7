#!/usr/bin/env bash
# Takes the user guide's pictures again from the examination day's own run (scripts/examination-day.sh) on a
# virtual display (Xvfb), with the program's icons, and writes them into guide/images, each no wider than a page's
# column, in 256 colours and fully compressed. The next build installs them with the guide and its PDF.
#
#   scripts/guide-screenshots.sh
#
# BUILD_DIR names the build folder (default build). Needs xvfb-run (Debian package xvfb, which scripts/install-deps.sh
# installs).
set -euo pipefail
cd "$(dirname "$0")/.."

folder=$(mktemp -d "${TMPDIR:-/tmp}/guide-screenshots.XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir -p guide/images
VT_GUIDE_PICTURES="$PWD/guide/images" xvfb-run -a -s "-screen 0 1280x1024x24" scripts/examination-day.sh "$folder"

echo "The user guide's pictures in guide/images:"
ls -l guide/images
