#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the project. Quiet and idempotent:
# nothing is downloaded when everything is already installed.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config git lld
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
    qt6-serialport-dev qt6-multimedia-dev libgl-dev libegl-dev libxkbcommon-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    zlib1g-dev libzip-dev libxlsxwriter-dev pxlib-dev libfreexl-dev libgcrypt20-dev libsqlite3-dev libpq-dev
    postgresql sqlite3 xvfb xauth poppler-utils python3-openpyxl unzip fonts-dejavu-core fonts-liberation2
    tango-icon-theme
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
