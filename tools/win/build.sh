#!/usr/bin/env bash
# Builds the Windows program folder and its zip, building Qt for Windows first
# when its prefix is missing (tools/win/build_qt.sh).
#   tools/win/build.sh [BUILD_DIR]   (default: build-win)
#   -> BUILD_DIR/pelora-win/ and BUILD_DIR/pelora-win.zip
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build-win}
prefix=$(bash "$repo/tools/win/build_qt.sh" | tail -n1)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELORA_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${PELORA_WIN_JOBS:-8}"
bash "$repo/tools/win/package.sh" "$build" "$prefix"
