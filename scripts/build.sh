#!/usr/bin/env bash
# Configures (once) and builds everything into ./build with all cores, through ccache: the program, the tests and the
# benchmarks. VT_BUILD_TARGETS names other targets instead (the run script builds only "program", the program and
# what it loads at run time; the test script builds the benchmarks after the tests).
# VT_JOBS caps the parallel jobs (all cores by default), for builds that share the machine.
# VT_WERROR=ON in the environment turns warnings into errors (the test script and CI do; a user's build does not,
# so that a newer compiler's new warning cannot stop it).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# Cache hits across clones in other folders: paths are hashed relative to the tree.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Precompiled headers are cacheable only when ccache may ignore their time stamps and defines.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    configure_start=$SECONDS
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DVT_WERROR="${VT_WERROR:-OFF}" "$@"
    echo "-- configure took $((SECONDS - configure_start)) s"
elif [ -n "${VT_WERROR:-}" ] && ! grep -qx "VT_WERROR:BOOL=${VT_WERROR}" "$BUILD_DIR/CMakeCache.txt"; then
    cmake -S . -B "$BUILD_DIR" -DVT_WERROR="${VT_WERROR}" >/dev/null
fi
if [ -n "${VT_BUILD_TARGETS:-}" ]; then
    read -ra targets <<<"$VT_BUILD_TARGETS"
else
    targets=(all)
    # A build folder configured without benchmarks has no such target.
    if grep -q '^build benchmarks:' "$BUILD_DIR/build.ninja"; then
        targets+=(benchmarks)
    fi
fi
cmake --build "$BUILD_DIR" --parallel "${VT_JOBS:-$(nproc)}" --target "${targets[@]}"
