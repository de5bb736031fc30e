#!/usr/bin/env bash
# Configures and builds into ./build (or $PELORA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PELORA_BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" # one cache for every checkout beside this one
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${PELORA_JOBS:-$(nproc)}"
