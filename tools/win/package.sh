#!/usr/bin/env bash
# Lays out the Windows program folder from a cross build and zips it:
# the program, the engine and plug-ins, data/ (app.dll and its assets), the Qt
# and MinGW DLLs they load, the Qt plug-ins and the QML modules the app imports.
#
#   tools/win/package.sh BUILD_DIR QT_PREFIX   ->  BUILD_DIR/pelora-win/ and BUILD_DIR/pelora-win.zip
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: package.sh BUILD_DIR QT_PREFIX}" && pwd)
prefix=${2:?usage: package.sh BUILD_DIR QT_PREFIX}
out="$build/pelora-win"
objdump=x86_64-w64-mingw32-objdump
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
dll_dirs=("$prefix/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib)
# No "styles": that plug-in is the Qt Widgets style, and it would bring Qt6Widgets.dll.
qt_plugins=(platforms imageformats iconengines tls networkinformation multimedia)

rm -rf "$out" "$build/pelora-win.zip"
mkdir -p "$out/data" "$out/plugins" "$out/qml"
cp "$build/pelora_desktop.exe" "$build"/pelora_*.dll "$out/"
cp "$build/data/app.dll" "$out/data/"
cp -r "$build/data/bundle" "$out/data/"
for dir in "${qt_plugins[@]}"; do
  [ -d "$prefix/plugins/$dir" ] && cp -r "$prefix/plugins/$dir" "$out/plugins/"
done
find "$out/plugins" -name '*.debug' -delete

# QML modules: those the app's QML imports, then what their qmldir files import.
module_dir() { echo "$prefix/qml/${1//.//}"; }
declare -A seen=()
queue=($(grep -rhoE '^import [A-Za-z][A-Za-z0-9_.]*' "$repo/app" --include='*.qml' | awk '{print $2}' | sort -u))
while [ ${#queue[@]} -gt 0 ]; do
  uri=${queue[0]}; queue=("${queue[@]:1}")
  [ -n "${seen[$uri]:-}" ] && continue
  seen[$uri]=1
  dir=$(module_dir "$uri")
  [ -f "$dir/qmldir" ] || continue
  mkdir -p "$out/qml/${uri//.//}"
  find "$dir" -maxdepth 1 -type f ! -name '*.debug' -exec cp {} "$out/qml/${uri//.//}/" \;
  # Sub-folders that are not modules of their own (impl, designer parts) travel with it.
  for sub in "$dir"/*/; do
    [ -d "$sub" ] && [ ! -f "$sub/qmldir" ] && cp -r "$sub" "$out/qml/${uri//.//}/"
  done
  queue+=($(awk '$1 == "import" || $1 == "depends" || $1 == "optional" && $2 == "import" {print ($1 == "optional" ? $3 : $2)}' "$dir/qmldir"))
  # What the module's own QML files import (the Material style's menus need QtQuick.Window).
  queue+=($( (grep -rhoE '^import [A-Za-z][A-Za-z0-9_.]*' "$dir" --include='*.qml' || true) | awk '{print $2}' | sort -u))
  # A module's implementation folder is a module of its own.
  [ -f "$dir/impl/qmldir" ] && queue+=("$uri.impl")
done
find "$out/qml" -name '*.debug' -delete

# The DLLs every binary loads, found by walking their import tables.
find_dll() {
  local dir
  for dir in "${dll_dirs[@]}"; do
    [ -f "$dir/$1" ] && { echo "$dir/$1"; return; }
  done
  return 0 # not ours to ship: a system DLL
}
declare -A have=()
pending=($(find "$out" -iname '*.dll' -o -iname '*.exe'))
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}; pending=("${pending[@]:1}")
  for dll in $("$objdump" -p "$file" | awk '/DLL Name:/ {print $3}'); do
    [ -n "${have[$dll]:-}" ] && continue
    have[$dll]=1
    [ -f "$out/$dll" ] && continue
    source=$(find_dll "$dll")
    [ -n "$source" ] || continue
    cp "$source" "$out/"
    pending+=("$out/$dll")
  done
done
x86_64-w64-mingw32-strip --strip-unneeded "$out"/*.dll "$out"/*.exe "$out/data/app.dll" 2>/dev/null || true

cat > "$out/qt.conf" <<'CONF'
[Paths]
Prefix = .
Plugins = plugins
QmlImports = qml
CONF
(cd "$build" && cmake -E tar cf pelora-win.zip --format=zip pelora-win)
echo "package: $out ($(du -sh "$out" | cut -f1)), $build/pelora-win.zip ($(du -sh "$build/pelora-win.zip" | cut -f1))"
