#!/usr/bin/env bash
# Builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
cd "${PELORA_BUILD_DIR:-build}"
ctest --output-on-failure -j "$(( $(nproc) > 8 ? 8 : $(nproc) ))"
