#!/usr/bin/env bash
# Installs what is needed, builds, starts the development server and the program against it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
bash tools/build.sh
build=${PELORA_BUILD_DIR:-build}
port=${PELORA_DEV_PORT:-8765}
if [ -x "$build/pelora_dev_server" ]; then
  "$build/pelora_dev_server" --port "$port" &
  server=$!
  trap 'kill $server 2>/dev/null' EXIT
  export PELORA_SERVER="http://127.0.0.1:$port"
fi
cd "$build"
./pelora_desktop "$@"
