#!/bin/bash
# Builds the Windows host with MinGW and runs it under Wine against the test
# engine.  usage: run_tests.sh BUILD_DIR
# Exit codes: 0 all passed, 1 a failure, 77 skipped (no Wine, MinGW or Xvfb).
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run_tests.sh BUILD_DIR}

for tool in wine wineserver x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres Xvfb cmake; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "host_win: skipped, $tool is not installed"
    exit 77
  fi
done

# ---- build ----
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
mkdir -p "$build"
if ! { cmake -S "$root/host/win" -B "$build" "${generator[@]}" \
         -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build"; } >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  echo "host_win: build failed"
  exit 1
fi
if grep -q "warning:" "$build/build.log"; then
  grep "warning:" "$build/build.log"
  echo "host_win: the build has warnings"
  exit 1
fi

# ---- a private display and a fresh Wine prefix ----
work=$(mktemp -d /tmp/host_win.XXXXXX)
xvfb_pid=
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 3000x2000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
if ! [ -s "$work/display" ]; then
  echo "host_win: Xvfb did not start"
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
started=$SECONDS
wineserver -p >/dev/null 2>&1
wineboot -i >/dev/null 2>&1
echo "host_win: Wine prefix ready in $((SECONDS - started)) s"

app="$work/app"
mkdir -p "$app"
cp "$build"/bin/*.exe "$build"/bin/*.dll "$app/"
cd "$app" || exit 1

# ---- helpers ----
passed=0
failed=0
reason=

windows_path() { echo "Z:${1//\//\\}"; }

reg_set() {  # key value type data
  wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1
}
reg_delete() {
  wine reg delete "$1" /v "$2" /f >/dev/null 2>&1
}
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
set_dpi() { reg_set 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$1"; }

# run NAME [VAR=value...] -- [launch options] TAIL
# Leaves $log, $err, $code and $took (seconds).
run() {
  local name=$1; shift
  local vars=()
  while [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  log="$work/$name.log"
  err="$work/$name.err"
  rm -f "$log"
  local start=$SECONDS
  env PELORA_TEST_LOG="$(windows_path "$log")" "${vars[@]}" \
    timeout 120 wine launch.exe "${@:1:$#-1}" pelora_desktop.exe "${@: -1}" 2>"$err"
  code=$?
  took=$((SECONDS - start))
  touch "$log"
}

has() {
  grep -Fxq -- "$1" "$log" || { reason="missing line: $1"; return 1; }
}
lacks() {
  ! grep -Fq -- "$1" "$log" || { reason="unexpected line: $1"; return 1; }
}
exit_code_is() {
  [ "$code" -eq "$1" ] || { reason="exit code $code, expected $1"; return 1; }
}
in_order() {  # lines that must appear in this order
  local after=0 line n
  for line in "$@"; do
    n=$(grep -nFx -- "$line" "$log" | cut -d: -f1 | awk -v a="$after" '$1 > a {print; exit}')
    [ -n "$n" ] || { reason="not in order: $line"; return 1; }
    after=$n
  done
}
same_rect() {  # the view covers the client area
  local client view
  client=$(grep -F "$1 client " "$log" | tail -n1 | cut -d' ' -f3-)
  view=$(grep -F "$1 view " "$log" | tail -n1 | cut -d' ' -f3-)
  [ -n "$client" ] && [ "$client" = "$view" ] || { reason="$1: view [$view] client [$client]"; return 1; }
}

report() {  # NAME and the status of the checks before it
  if [ "$1" -eq 0 ]; then
    passed=$((passed + 1)); echo "PASS host_win: $2"
  else
    failed=$((failed + 1)); echo "FAIL host_win: $2: $reason"
    [ -s "$err" ] && sed 's/^/  stderr: /' "$err" | head -n 5
  fi
  reason=
}

check() {  # NAME COMMAND...: runs the checks, stops at the first failure
  local name=$1; shift
  "$@"
  report $? "$name"
}

# ---- cases ----
set_dpi 96
reg_set "$personalize" AppsUseLightTheme REG_DWORD 1

arguments_case() {  # TAIL EXPECTED-LINES...
  local tail=$1; shift
  run args PELORA_TEST_ACTIONS=close -- "$tail"
  exit_code_is 0 || return 1
  local line
  for line in "$@"; do has "$line" || return 1; done
}
check 'arguments a and "b c" arrive as two texts' \
  arguments_case 'a "b c"' 'argc 2' 'arg 0 len 1 hex 61' 'arg 1 len 3 hex 622063'
check 'no arguments: the program path is never passed' arguments_case '' 'argc 0'
check 'an empty quoted argument keeps its place' \
  arguments_case '"" x' 'argc 2' 'arg 0 len 0 hex ' 'arg 1 len 1 hex 78'
check 'a lone surrogate arrives empty and keeps its place' \
  arguments_case 'a \uD800 c' 'argc 3' 'arg 0 len 1 hex 61' 'arg 1 len 0 hex ' 'arg 2 len 1 hex 63'
check 'non-ASCII arguments arrive as UTF-8' \
  arguments_case '\u00e9 \uD83D\uDE00' 'argc 2' 'arg 0 len 2 hex c3a9' 'arg 1 len 4 hex f09f9880'

long_argument() {
  run long PELORA_TEST_EXTRA_UNITS=40000 PELORA_TEST_ACTIONS=close -- 'a'
  exit_code_is 0 && has 'argc 2' &&
    has "arg 1 len 32767 hex $(printf '78%.0s' $(seq 32767))"
}
check 'an argument of 40000 units is cut to 32767' long_argument

start_up() {
  run start PELORA_TEST_ACTIONS=close -- 'a'
  exit_code_is 0 || return 1
  local line
  for line in 'struct_size_ok 1' 'asset_folder data\bundle' 'icu_data_file data\icudtl.dat' \
      'app_library data\app.so' 'entry_point []' 'options 0'; do
    has "$line" || return 1
  done
}
check 'engine settings name the data folder exactly' start_up

check 'start-up runs in order: DPI, engine, view, plug-ins, frame callback, redraw' \
  in_order 'monitor_dpi 96 monitor_given 1' 'engine_create' 'view_create 1272 693' \
  'registrar FileSelectorPlugin' 'on_next_frame' 'force_redraw' 'frame callback_set 1'

check 'the four registrars are asked for in the fixed order' in_order \
  'registrar FileSelectorPlugin' 'channel FileSelectorPlugin pelora/file_selector handler 1' \
  'registrar AudioRecorderPlugin' 'channel AudioRecorderPlugin pelora/audio_recorder handler 1' \
  'registrar UrlLauncherPlugin' 'channel UrlLauncherPlugin pelora/url_launcher handler 1' \
  'registrar VideoPlayerPlugin' 'channel VideoPlayerPlugin pelora/video_player handler 1' \
  'on_next_frame'

window_look() {
  local line
  for line in 'title VELUNA Pelora' 'class_style 3' 'class_icon 1' 'window_style 10cf0000' \
      'view_parent_is_top_level 1' 'first_frame focus_on_view 1' 'dpi_awareness 2'; do
    has "$line" || return 1
  done
  same_rect first_frame
}
check 'window: title, class, icon, style, per-monitor DPI, view fills it with focus' window_look

closing() {
  exit_code_is 0 && in_order 'action close' 'offered WM_DESTROY' 'view_controller_destroy' \
    'engine_destroy'
}
check 'closing the window ends with exit code 0 after the engine saw WM_DESTROY' closing

geometry_case() {  # DPI X Y WIDTH HEIGHT
  set_dpi "$1"
  run "dpi$1" PELORA_TEST_ACTIONS=close -- 'a'
  exit_code_is 0 && has "monitor_dpi $1 monitor_given 1" &&
    has "first_frame window $2 $3 $4 $5" && same_rect first_frame
}
check 'at 96 DPI the window is at (10,10), 1280x720' geometry_case 96 10 10 1280 720
check 'at 120 DPI the window is at (12,12), 1600x900' geometry_case 120 12 12 1600 900
check 'at 144 DPI the window is at (15,15), 1920x1080' geometry_case 144 15 15 1920 1080
check 'at 168 DPI the window is at (17,17), 2240x1260' geometry_case 168 17 17 2240 1260
set_dpi 96

visibility_case() {  # LAUNCH-OPTION...
  run show PELORA_TEST_ACTIONS=close -- "$@" 'a'
  exit_code_is 0 && has 'before_callback visible 0 iconic 0 zoomed 0' &&
    has 'shown_in_frame_callback 1' && lacks 'shown_in_frame_callback 0' &&
    has 'after_callback visible 1 iconic 0 zoomed 0'
}
check 'hidden until the first frame, then shown normal' visibility_case
check 'started minimised: still hidden first, then shown normal' visibility_case --minimized
check 'started maximised: still hidden first, then shown normal' visibility_case --maximized

refusing_engine() {
  run refuse PELORA_TEST_REFUSE=1 -- 'a'
  exit_code_is 1 || return 1
  tr -d '\r' <"$err" | grep -Fxq 'Failed to create view controller.' ||
    { reason='stderr lacks "Failed to create view controller."'; return 1; }
  [ "$took" -le 15 ] || { reason="took $took s"; return 1; }
  has 'view_refused' && lacks 'registrar' && lacks 'on_next_frame' && lacks 'visible 1'
}
check 'a refusing engine ends at once with exit code 1 and the error line' refusing_engine

resizing() {
  run resize PELORA_TEST_ACTIONS=resize,dpichanged,close -- 'a'
  exit_code_is 0 && has 'resized window 10 10 900 500' && same_rect resized &&
    has 'dpichanged window 100 120 1000 700' && same_rect dpichanged &&
    has 'dpichanged focus_on_view 1'
}
check 'resizes and DPI changes keep the view on the client area' resizing

fonts_case() {  # CONSUMED-MESSAGE (empty: none) EXPECTED-RELOAD
  run fonts PELORA_TEST_CONSUME="$1" PELORA_TEST_ACTIONS=fontchange,close -- 'a'
  exit_code_is 0 && has 'offered WM_FONTCHANGE' || return 1
  if [ "$2" = yes ]; then
    in_order 'offered WM_FONTCHANGE' 'reload_system_fonts' 'action fontchange done'
  else
    has 'consumed WM_FONTCHANGE' && lacks 'reload_system_fonts'
  fi
}
check 'a font change makes the engine reload the system fonts' fonts_case '' yes
check 'a message the engine consumes goes no further' fonts_case 1d no

title_bar_case() {  # TYPE DATA (TYPE "none": value absent) EXPECTED (empty: no call)
  if [ "$1" = none ]; then reg_delete "$personalize" AppsUseLightTheme
  else reg_set "$personalize" AppsUseLightTheme "$1" "$2"; fi
  run theme PELORA_TEST_ACTIONS=close -- 'a'
  exit_code_is 0 || return 1
  if [ -n "$3" ]; then has "window_attribute 20 value $3 size 4"
  else lacks 'window_attribute'; fi
}
check 'AppsUseLightTheme 0 gives a dark title bar' title_bar_case REG_DWORD 0 1
check 'AppsUseLightTheme 1 gives a light title bar' title_bar_case REG_DWORD 1 0
check 'AppsUseLightTheme 7 gives a light title bar' title_bar_case REG_DWORD 7 0
check 'a missing AppsUseLightTheme leaves the title bar alone' title_bar_case none '' ''
check 'an AppsUseLightTheme text leaves the title bar alone' title_bar_case REG_SZ 0 ''

theme_switch() {
  reg_set "$personalize" AppsUseLightTheme REG_DWORD 1
  run switch PELORA_TEST_ACTIONS=go-dark,close -- 'a'
  exit_code_is 0 && in_order 'window_attribute 20 value 0 size 4' \
    'window_attribute 20 value 1 size 4' 'action go-dark done'
}
check 'switching to dark while running changes the title bar' theme_switch

resources() {
  wine resource_check.exe pelora_desktop.exe 2>/dev/null | tr -d '\r' >"$work/resources.txt"
  log="$work/resources.txt"
  local line
  for line in 'FileVersionNumber=1.0.0.1' 'ProductVersionNumber=1.0.0.1' 'CompanyName=VELUNA' \
      'FileDescription=VELUNA Pelora' 'FileVersion=1.0.0+1' 'InternalName=pelora_desktop' \
      'OriginalFilename=pelora_desktop.exe' 'ProductName=VELUNA Pelora' 'ProductVersion=1.0.0+1'; do
    has "$line" || return 1
  done
  in_order 'icon 16 16 bpp 32' 'icon 24 24 bpp 32' 'icon 32 32 bpp 32' 'icon 48 48 bpp 32' \
    'icon 64 64 bpp 32' 'icon 128 128 bpp 32' 'icon 256 256 bpp 32' || return 1
  [ "$(grep -c '^icon ' "$log")" -eq 7 ] || { reason='icon group has not 7 images'; return 1; }
  grep -q 'level="asInvoker" uiAccess="false"' "$log" &&
    grep -q '>PerMonitorV2</dpiAwareness>' "$log" &&
    grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' "$log" ||
    { reason='manifest lacks an entry'; return 1; }
}
err=/dev/null
check 'version resource, icon group 101 and manifest' resources

# toUtf8 called directly, one line per case.
wine utils_test.exe 2>/dev/null | tr -d '\r' >"$work/utils.txt"
if ! grep -q '^PASS' "$work/utils.txt"; then
  failed=$((failed + 1)); echo "FAIL host_win: utils_test did not run"
fi
while IFS= read -r line; do
  case "$line" in
    PASS*) passed=$((passed + 1)); echo "PASS host_win: ${line#PASS }" ;;
    FAIL*) failed=$((failed + 1)); echo "FAIL host_win: ${line#FAIL }" ;;
    *) echo "  $line" ;;
  esac
done <"$work/utils.txt"

echo "host_win: whole run $((SECONDS - started)) s"
echo "host_win: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
