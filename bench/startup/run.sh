#!/usr/bin/env bash
# Start-up benchmark: time from launch to the first frame, and peak memory (VmHWM) at that
# frame, for pelora_desktop and for an empty Material window of the same size (bench_bare_window).
# Builds nothing: usage  bench/startup/run.sh BUILD_DIR [RUNS]   (default 15 runs of each).
# Runs are interleaved under a private Xvfb, with one discarded warm-up run of each program.
# The caller's environment passes through (e.g. QT_QUICK_BACKEND=software, PELORA_SERVER).
# Under Xvfb, Qt Quick draws with llvmpipe: the first textured draw (any text, icon or image)
# JIT-compiles a shader and maps ~15 MiB more of libLLVM, which the empty window never pays.
set -euo pipefail

build=$(cd "${1:?usage: run.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-15}
programs=(bench_bare_window pelora_desktop)
for program in "${programs[@]}"; do
  [[ -x $build/$program ]] || { echo "missing $build/$program (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
  done
  [[ -s $work/display ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

# One run: prints "<ms from launch to first frame> <VmHWM kB at it> <VmHWM kB once settled>".
run_once() {
  local program=$1 err="$work/stderr"
  (
    cd "$build"
    echo "launch ${EPOCHREALTIME/./}" >&2
    exec timeout 60 "./$program"
  ) 2>"$err" || true
  awk '$1 == "launch" { t0 = $2 }
       $1 == "first-frame" { ms = ($4 - t0) / 1000; hwm = $3; found = 1 }
       $1 == "settled" { settled = $3 }
       END { if (found) printf "%.1f %d %d\n", ms, hwm, settled; exit !found }' "$err" || {
    echo "$program printed no first frame:" >&2
    cat "$err" >&2
    exit 1
  }
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PELORA_BENCH_FIRST_FRAME=1
export PELORA_BENCH_SETTLE_MS=${PELORA_BENCH_SETTLE_MS:-2000}
start_xvfb

for program in "${programs[@]}"; do run_once "$program" >/dev/null; done
for ((i = 0; i < runs; i++)); do
  order=("${programs[@]}")
  ((i % 2)) && order=("${programs[1]}" "${programs[0]}")
  for program in "${order[@]}"; do run_once "$program" >>"$work/$program.txt"; done
done

declare -A ms kb settled
printf '%-18s %5s %12s %10s %10s %14s %16s\n' program runs "median ms" "min ms" "max ms" "VmHWM MiB" "settled MiB"
for program in "${programs[@]}"; do
  file="$work/$program.txt"
  ms[$program]=$(cut -d' ' -f1 "$file" | median)
  kb[$program]=$(cut -d' ' -f2 "$file" | median)
  settled[$program]=$(cut -d' ' -f3 "$file" | median)
  printf '%-18s %5d %12.1f %10.1f %10.1f %14.1f %16.1f\n' "$program" "$(wc -l <"$file")" "${ms[$program]}" \
    "$(cut -d' ' -f1 "$file" | sort -n | head -n1)" "$(cut -d' ' -f1 "$file" | sort -n | tail -n1)" \
    "$(awk -v k="${kb[$program]}" 'BEGIN { print k / 1024 }')" "$(awk -v k="${settled[$program]}" 'BEGIN { print k / 1024 }')"
done
awk -v a="${ms[pelora_desktop]}" -v b="${ms[bench_bare_window]}" \
    -v ka="${kb[pelora_desktop]}" -v kb="${kb[bench_bare_window]}" \
    -v sa="${settled[pelora_desktop]}" -v sb="${settled[bench_bare_window]}" 'BEGIN {
  ratio = a / b; extra = (ka - kb) / 1024; later = (sa - sb) / 1024
  printf "start-up ratio     %.2fx  (target <= 1.25x: %s)\n", ratio, ratio <= 1.25 ? "met" : "MISSED"
  printf "memory difference  %+.1f MiB  (target <= +15 MiB: %s)\n", extra, extra <= 15 ? "met" : "MISSED"
  if (sa > 0)
    printf "settled difference %+.1f MiB  (peak 2 s after the first frame; target <= +30 MiB: %s)\n", later, later <= 30 ? "met" : "MISSED"
}'
