#!/usr/bin/env bash
# Takes the user guide's pictures again from the examination day's own run (scripts/examination-day.sh) on a
# virtual display (Xvfb), with the program's icons, and writes them into guide/images, each no wider than a page's
# column, in 256 colours and fully compressed. The next build installs them with the guide and its PDF.
#
#   scripts/guide-screenshots.sh
#
# No picture may show a path of the machine that takes it. The candidate and examiner lists the run imports are
# written to "/home/office/Spring OSCE", in a home folder that only the run sees (an empty /home of its own, in a
# private mount namespace made with unshare), so that the field map's picture shows a file name as an office's user
# would have it; nothing is written to the machine's /home. Look at each picture before committing it.
#
# BUILD_DIR names the build folder (default build). Needs xvfb-run (Debian package xvfb, which scripts/install-deps.sh
# installs) and unshare (util-linux) with user namespaces, or the superuser.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${VT_GUIDE_SCREENSHOTS_HOME:-}" ]]; then
    # Again, inside a mount namespace of its own (as its superuser, so that it may mount there).
    exec env VT_GUIDE_SCREENSHOTS_HOME=/home/office unshare --mount --map-root-user "$0" "$@"
fi
mount -t tmpfs -o mode=0755 vantrel-guide /home
lists="$VT_GUIDE_SCREENSHOTS_HOME/Spring OSCE"
mkdir -p "$lists"
folder=$(mktemp -d "${TMPDIR:-/tmp}/guide-screenshots.XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir -p guide/images
VT_EXAMINATION_DAY_LISTS="$lists" VT_GUIDE_PICTURES="$PWD/guide/images" \
    xvfb-run -a -s "-screen 0 1280x1024x24" scripts/examination-day.sh "$folder"

echo "The user guide's pictures in guide/images:"
ls -l guide/images
