#!/usr/bin/env bash
# Runs a test with an empty cache folder ($XDG_CACHE_HOME, set per test by CTest).
set -eu
if [[ -n ${XDG_CACHE_HOME:-} ]]; then
  rm -rf "$XDG_CACHE_HOME"
  mkdir -p "$XDG_CACHE_HOME"
fi
exec "$@"
