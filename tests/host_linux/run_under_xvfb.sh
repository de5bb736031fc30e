#!/usr/bin/env bash
# Runs a command against a private Xvfb display; exits 77 (skipped) when Xvfb is missing.
set -u
command -v Xvfb >/dev/null || { echo "Xvfb missing: skipped"; exit 77; }
n=120
while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.05; done
DISPLAY=:$n "$@"
