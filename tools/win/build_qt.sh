#!/usr/bin/env bash
# Builds Qt for Windows (and QtKeychain, QCoro) with MinGW-w64 from the source
# archives into a prefix outside the clone, keyed by the archives' checksums and
# the build options: a second run with the same key reuses the prefix.
#
#   tools/win/build_qt.sh            build when missing; print the prefix last
#   tools/win/build_qt.sh --prefix   only print the prefix this key names
#
# Settings (environment):
#   PELORA_WIN_SOURCES      folder of the archives and SHA256SUMS
#                           (default: shared/vendor/win-sources beside the clone)
#   PELORA_WIN_CACHE        where prefixes live (default: /var/cache/pelora-win)
#   PELORA_WIN_JOBS         parallel build jobs (default: 8)
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
default_sources() {  # beside the clone; for a worktree or a local clone, beside the one it came from
  local common origin dir
  common=$(git -C "$repo" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
  origin=$(git -C "$repo" remote get-url origin 2>/dev/null || true)
  for dir in "$repo/.." "${common:+$common/../..}" "${origin:+$origin/..}"; do
    [ -n "$dir" ] && [ -d "$dir/shared/vendor/win-sources" ] &&
      { (cd "$dir/shared/vendor/win-sources" && pwd); return; }
  done
  echo "$repo/../shared/vendor/win-sources"
}
sources=${PELORA_WIN_SOURCES:-$(default_sources)}
cache=${PELORA_WIN_CACHE:-/var/cache/pelora-win}
jobs=${PELORA_WIN_JOBS:-8}
host_qt=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

archives=(
  qt6-base_6.4.2+dfsg.orig.tar.xz
  qt6-shadertools_6.4.2.orig.tar.xz
  qtdeclarative-everywhere-src-6.4.2.tar.xz
  qtsvg-everywhere-src-6.4.2.tar.xz
  qt5compat-everywhere-src-6.4.2.tar.xz
  qt6-multimedia_6.4.2.orig.tar.xz
  qtkeychain-0.13.2.tar.xz
  qcoro-0.8.0.tar.xz
)
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
qtbase_opts=(
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_openssl=OFF -DFEATURE_pkg_config=OFF -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DINPUT_opengl=dynamic
)
module_opts=(-DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF)
declarative_opts=(
  -DFEATURE_quickcontrols2_fusion=OFF -DFEATURE_quickcontrols2_imagine=OFF
  -DFEATURE_quickcontrols2_universal=OFF -DFEATURE_quickcontrols2_macos=OFF
  -DFEATURE_quickcontrols2_ios=OFF -DFEATURE_quickcontrols2_windows=OFF
)
multimedia_opts=(-DFEATURE_ffmpeg=OFF)
keychain_opts=(-DBUILD_WITH_QT6=ON -DBUILD_TRANSLATIONS=OFF -DBUILD_TEST_APPLICATION=OFF)
qcoro_opts=(-DUSE_QT_VERSION=6 -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QTDBUS=OFF
            -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QML=ON
            -DQCORO_WITH_QTNETWORK=ON)
json_header=/usr/include/nlohmann/json.hpp

die() { echo "build_qt: $*" >&2; exit 1; }

check_sources() {
  [ -d "$sources" ] || die "no folder of Windows sources at $sources (set PELORA_WIN_SOURCES)"
  [ -f "$sources/SHA256SUMS" ] || die "$sources/SHA256SUMS is missing"
  local missing=() a
  for a in "${archives[@]}"; do [ -f "$sources/$a" ] || missing+=("$a"); done
  [ ${#missing[@]} -eq 0 ] || die "missing in $sources: ${missing[*]}"
  for a in "${archives[@]}"; do
    grep -q "  $a\$" "$sources/SHA256SUMS" || die "$a has no line in $sources/SHA256SUMS"
  done
  (cd "$sources" && grep -F -f <(printf '  %s\n' "${archives[@]}") SHA256SUMS | sha256sum --quiet -c -) \
    || die "checksums in $sources do not match"
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || die "x86_64-w64-mingw32-g++-posix is missing (tools/install_deps.sh)"
  [ -f "$json_header" ] || die "$json_header is missing (nlohmann-json3-dev)"
}

# The key changes with any archive, any option or the toolchain file.
build_key() {
  {
    (cd "$sources" && for a in "${archives[@]}"; do grep "  $a\$" SHA256SUMS; done)
    printf '%s\n' "${common[@]}" "${host_qt[@]}" "${qtbase_opts[@]}" "${module_opts[@]}" \
      "${declarative_opts[@]}" "${multimedia_opts[@]}" "${keychain_opts[@]}" "${qcoro_opts[@]}"
    cat "$repo/cmake/mingw-w64.cmake"
    sha256sum < "$json_header"
    echo layout-2
  } | sha256sum | cut -c1-16
}

write_toolchain() {
  cp "$repo/cmake/mingw-w64.cmake" "$prefix/mingw-w64.cmake"
  cat > "$prefix/toolchain.cmake" <<TOOLCHAIN
# MinGW-w64 with this Qt for Windows prefix on the find-root path.
include("\${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH "$prefix")
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
}

unpack() {  # archive -> prints the folder it unpacked into
  local dir="$work/src/${1%%.tar.xz}"
  rm -rf "$dir" && mkdir -p "$dir"
  tar -xf "$sources/$1" -C "$dir"
  echo "$dir/$(ls "$dir" | head -1)"
}

configure() {  # name source-folder cmake-args...
  local name=$1 src=$2; shift 2
  cmake -S "$src" -B "$work/build/$name" "${common[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" "$@" > "$work/$name.configure.log" 2>&1 \
    || { tail -40 "$work/$name.configure.log" >&2; die "$name: configure failed (log: $work/$name.configure.log)"; }
}

build() {  # name archive cmake-args...
  local name=$1 archive=$2; shift 2
  local started=$SECONDS src
  # A run that was stopped goes on from the first module it had not installed.
  if [ -f "$prefix/.built-$name" ]; then echo "build_qt: $name is already in the prefix"; return; fi
  echo "build_qt: $name ..."
  local unpacked="$work/src/${archive%%.tar.xz}"
  if [ -f "$work/build/$name/build.ninja" ] && [ -d "$unpacked" ]; then
    src="$unpacked/$(ls "$unpacked" | head -1)"  # configured before the stop: build on
  else
    src=$(unpack "$archive")
    configure "$name" "$src" "$@"
  fi
  cmake --build "$work/build/$name" -j "$jobs" >> "$work/$name.build.log" 2>&1 \
    || { grep -m20 -B2 -A8 'error' "$work/$name.build.log" >&2; die "$name: build failed (log: $work/$name.build.log)"; }
  cmake --install "$work/build/$name" > "$work/$name.install.log" 2>&1 || die "$name: install failed"
  rm -rf "$work/build/$name" "$(dirname "$src")"
  touch "$prefix/.built-$name"
  echo "build_qt: $name done in $((SECONDS - started)) s"
}

# Qt Multimedia's Windows sources name headers as Windows spells them.
multimedia_includes() {
  local dir="$work/case-headers" mingw=/usr/x86_64-w64-mingw32/include n
  mkdir -p "$dir"
  for n in Mferror.h Mfidl.h Mfreadwrite.h Dbt.h Functiondiscoverykeys_devpkey.h InitGuid.h Wmcodecdsp.h; do
    ln -sf "$mingw/${n,,}" "$dir/$n"
  done
  ln -sf "$prefix/include/QtCore/qurl.h" "$dir/QUrl.h"
  echo "$dir"
}

build_all() {
  write_toolchain
  build qtbase qt6-base_6.4.2+dfsg.orig.tar.xz "${host_qt[@]}" "${qtbase_opts[@]}"
  build qtshadertools qt6-shadertools_6.4.2.orig.tar.xz "${host_qt[@]}" "${module_opts[@]}"
  build qtdeclarative qtdeclarative-everywhere-src-6.4.2.tar.xz "${host_qt[@]}" "${module_opts[@]}" "${declarative_opts[@]}"
  build qtsvg qtsvg-everywhere-src-6.4.2.tar.xz "${host_qt[@]}" "${module_opts[@]}"
  build qt5compat qt5compat-everywhere-src-6.4.2.tar.xz "${host_qt[@]}" "${module_opts[@]}"
  local lib=/usr/x86_64-w64-mingw32/lib inc
  inc=$(multimedia_includes)
  build qtmultimedia qt6-multimedia_6.4.2.orig.tar.xz "${host_qt[@]}" "${module_opts[@]}" "${multimedia_opts[@]}" \
    -DCMAKE_CXX_FLAGS="-I$inc" -DWMF_MF_LIBRARY=$lib/libmf.a -DWMF_MFUUID_LIBRARY=$lib/libmfuuid.a \
    -DWMF_MFPLAT_LIBRARY=$lib/libmfplat.a -DWMF_MFCORE_LIBRARY=$lib/libmfcore.a \
    -DWMF_PROPSYS_LIBRARY=$lib/libpropsys.a
  build qtkeychain qtkeychain-0.13.2.tar.xz "${keychain_opts[@]}"
  build qcoro qcoro-0.8.0.tar.xz "${qcoro_opts[@]}"
  # nlohmann-json is header-only: Debian's headers and CMake files serve.
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

check_sources
key=$(build_key)
prefix="$cache/$key"
if [ "${1:-}" = "--prefix" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$cache"
exec 9> "$cache/$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "build_qt: reusing $prefix" >&2
else
  echo "build_qt: building Qt for Windows into $prefix (about 20-25 minutes at $jobs jobs)" >&2
  mkdir -p "$prefix"
  work="$cache/$key.work"
  mkdir -p "$work"
  started=$SECONDS
  build_all >&2
  rm -rf "$work"
  date -u > "$prefix/.complete"
  echo "build_qt: done in $(( (SECONDS - started) / 60 )) min" >&2
fi
echo "$prefix"
