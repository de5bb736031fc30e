#!/usr/bin/env bash
# Feed benchmark: 1,000 posts paged in from the development server and scrolled to the end
# under a private Xvfb with Qt's software renderer; prints memory and frame times.
# Builds nothing: usage  bench/feed/run.sh BUILD_DIR [bench_feed options]
# Screenshots the same way:  bench/feed/run.sh BUILD_DIR --shot /tmp/feed.png [--light] [--row N]
# BENCH_WRAP runs the bench under a tool, e.g. BENCH_WRAP="perf record -o /tmp/perf.data"
set -euo pipefail

build=$(cd "${1:?usage: run.sh BUILD_DIR [options]}" && pwd)
shift
for program in bench_feed pelora_dev_server; do
  [[ -x $build/$program ]] || { echo "missing $build/$program (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid= server_pid=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$build/pelora_dev_server" --port "$port" --feed-pages 35 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/server.log" 2>/dev/null && break; sleep 0.05; done

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PELORA_SETTINGS_FILE="$work/settings.ini"
export PELORA_SERVER="http://127.0.0.1:$port" QT_QUICK_BACKEND=${QT_QUICK_BACKEND-software}
${BENCH_WRAP:-} "$build/bench_feed" "$@"
