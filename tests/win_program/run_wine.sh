#!/bin/bash
# Builds the Windows program (Qt for Windows first when its prefix is missing),
# starts it under Wine in a private Xvfb against the development server, signs
# in and reaches the feed, checks where the token went, and closes it.
#   run_wine.sh WIN_BUILD_DIR DEV_SERVER [SHOT_DIR]
# Exit codes: 0 passed, 1 failed, 77 skipped (no Wine).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run_wine.sh WIN_BUILD_DIR DEV_SERVER [SHOT_DIR]}
server_bin=${2:?usage: run_wine.sh WIN_BUILD_DIR DEV_SERVER [SHOT_DIR]}
shots=${3:-}
[ -n "$shots" ] && mkdir -p "$shots"
title="VELUNA Pelora"

for tool in wine wineserver wineboot; do
  command -v "$tool" >/dev/null 2>&1 || { echo "win_program: skipped, $tool is not installed"; exit 77; }
done
for tool in Xvfb xdotool import x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null 2>&1 || { echo "win_program: $tool is missing (tools/install_deps.sh)"; exit 1; }
done

passed=0 failed=0
pass() { echo "PASS win_program: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL win_program: $1"; failed=$((failed + 1)); }
finish() {
  [ "$failed" -gt 0 ] && [ -s "${work:-}/program.out" ] && sed 's/^/  program: /' "$work/program.out" | tail -n 60
  echo "win_program: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] && exit 0 || exit 1
}

# ---- the program ----
started=$SECONDS
if ! bash "$root/tools/win/build.sh" "$build" >"$build.log" 2>&1; then
  tail -n 60 "$build.log"
  echo "win_program: the Windows build failed (log: $build.log)"
  exit 1
fi
echo "win_program: Windows program built in $((SECONDS - started)) s"
program="$build/pelora-win"
# Nothing of the program uses Qt Widgets: the folder must not drag its DLL along.
if [ -e "$program/Qt6Widgets.dll" ]; then
  fail "the program folder holds Qt6Widgets.dll"
else
  pass "the program folder holds no Qt6Widgets.dll"
fi

# ---- display, server, Wine prefix ----
work=$(mktemp -d /tmp/win_program.XXXXXX)
xvfb_pid= server_pid=
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "win_program: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

"$server_bin" --port 0 --log-requests >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q 'listening on' "$work/server.log" && break; sleep 0.1; done
server=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/server.log" | head -n1)
[ -n "$server" ] || { cat "$work/server.log"; echo "win_program: the server did not start"; exit 1; }

export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineserver -p >/dev/null 2>&1
wineboot -i >/dev/null 2>&1
# A crash prints its backtrace into the program's output instead of opening a dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }

# ---- the real engine alone ----
check_dir="$work/engine_check"
mkdir -p "$check_dir"
for file in "$program"/*; do [ "${file##*/}" = data ] || ln -s "$file" "$check_dir/"; done
cp "$build/engine_check/engine_check.exe" "$check_dir/"
cp -r "$build/engine_check/data" "$check_dir/"
engine_check() { (cd "$check_dir" && wine engine_check.exe "$@" 2>"$work/engine_check.err" | tr -d '\r'); }
for dpi in 144 96; do
  set_dpi $dpi
  answer=$(engine_check dpi)
  [ "$answer" = "dpi $dpi" ] && pass "the engine answers the monitor's DPI ($dpi)" ||
    fail "at $dpi DPI the engine answered [$answer]"
done
answer=$(engine_check load 'data\app.so')
if grep -qx 'entry view 1 argc 1 arg0 probe-argument' <<<"$answer" && grep -qx 'created 1' <<<"$answer"; then
  pass "the engine loads data\\app.so as data\\app.dll and runs its entry point"
else
  fail "loading data\\app.so: [$answer] $(head -c 300 "$work/engine_check.err")"
fi
answer=$(engine_check load 'data\missing.so')
if [ "$answer" = "created 0" ] && grep -q 'cannot load' "$work/engine_check.err"; then
  pass "a missing application library gives no view and says why"
else
  fail "a missing library: [$answer] $(head -c 300 "$work/engine_check.err")"
fi

# Wine keeps QT_* variables from the Windows side: set them in the process. Under Wine in
# Xvfb, Direct3D 11 shows only its clear colour and OpenGL draws nothing into the view's
# window once it sits inside the host's; Qt's software renderer draws the whole page.
# Qt's GDI font engine crashes under Wine when it loads a fallback font for the feed's
# texts; its FreeType engine reads the same fonts.
cat >"$program/wine_start.cmd" <<CMD
@set QT_QUICK_BACKEND=software
@set QT_QPA_PLATFORM=windows:fontengine=freetype
@set QT_FORCE_STDERR_LOGGING=1
@set PELORA_SERVER=$server
@pelora_desktop.exe
CMD

# ---- helpers ----
window=
find_window() {  # waits up to $1 s for the visible top-level window
  local until=$((SECONDS + $1)) id
  while [ $SECONDS -lt $until ]; do
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
      window=$id; return 0
    done
    sleep 0.5
  done
  return 1
}
colours() { import -window "$window" -format '%k' info: 2>/dev/null || echo 0; }
shot() { import -window "$window" "$1" 2>/dev/null; [ -n "$shots" ] && cp "$1" "$shots/" ; true; }
wait_for_colours() {  # waits up to $2 s until the window shows at least $1 colours
  local until=$((SECONDS + $2))
  while [ $SECONDS -lt $until ]; do
    [ "$(colours)" -ge "$1" ] && return 0
    sleep 1
  done
  return 1
}
server_saw() { grep -q "$1" "$work/server.log"; }
wait_for_request() {  # waits up to $2 s for a request line matching $1
  local until=$((SECONDS + $2))
  while [ $SECONDS -lt $until ]; do server_saw "$1" && return 0; sleep 0.5; done
  return 1
}
# What each thread of a program that does not end is doing.
stacks() {
  local wpid raw
  wpid=$(winedbg --command "info process" 2>/dev/null | tr -d '\r' | awk "/pelora_desktop.exe/ {print \$1, \$2; exit}")
  [ -n "$wpid" ] || { echo "pelora_desktop.exe is not among Wine's processes"; return; }
  echo "pelora_desktop.exe: ${wpid#* } thread(s) left"
  raw=$(printf 'bt all\ndetach\nquit\n' | timeout 90 winedbg "0x${wpid%% *}" 2>&1 | tr -d '\r')
  # A process inside its exit refuses the debugger ("error 5"): then its answer is all there is.
  grep -q '^Backtracing for thread' <<<"$raw" || { tail -n 3 <<<"$raw"; return; }
  awk '/^Backtracing for thread/ {keep = /pelora_desktop/} keep && /^(Backtracing|=>| +[0-9]+ )/' <<<"$raw" |
    sed -e 's/ \[Z:[^]]*\]//' -e 's/(\(unknown\|entry\|msg\|count\|handle\)=[^)]*)//' | cut -c1-160
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.3; }

# ---- start ----
cd "$program" || exit 1
start=$SECONDS
wine cmd /c wine_start.cmd >"$work/program.out" 2>&1 &
wine_pid=$!
# Wine's cmd now and then fails to start a program in a fresh prefix: then once more.
if ! find_window 120 && grep -q "ShellExecuteEx failed" "$work/program.out"; then
  echo "win_program: Wine did not start the program; starting it again"
  wine cmd /c wine_start.cmd >"$work/program.out" 2>&1 &
  wine_pid=$!
fi
if find_window 120; then
  pass "the window \"$title\" appears ($((SECONDS - start)) s)"
else
  fail "no window \"$title\" within 120 s"; finish
fi
# The outer size, frame included, as the program asked Windows for it.
geometry=$(wine "$build/close_window.exe" "$title" size 2>/dev/null | tr -d '\r')
[ "$geometry" = 1280x720 ] && pass "the window is 1280x720" || fail "the window is $geometry, not 1280x720"

if wait_for_colours 200 60; then
  pass "the login screen is drawn ($(colours) colours, $((SECONDS - start)) s after start)"
else
  fail "the login screen is not drawn ($(colours) colours)"
fi
shot "$work/login.png"
# For the record beside the Linux figures, not a check: the program's memory under Wine.
memory() {
  local pid
  pid=$(pgrep -f 'pelora_desktop.exe' | head -n1)
  [ -n "$pid" ] && awk '/VmRSS|VmHWM/ {printf "%s %.1f MiB ", $1, $2 / 1024}' "/proc/$pid/status"
}
echo "win_program: at the login screen: $(memory)"

# ---- sign in ----
xdotool windowfocus --sync "$window" 2>/dev/null
# A click on the background activates the window without focusing a field.
xdotool mousemove --window "$window" 30 690 click 1; sleep 0.5
signed_in=no
for attempt in 1 2 3; do
  # With nothing focused, Tab reaches the user name field first; Return moves on to the password.
  [ $attempt -gt 1 ] && { xdotool mousemove --window "$window" 30 690 click 1; sleep 0.5; }
  key Tab
  key ctrl+a; type_text asha; key Return
  key ctrl+a; type_text pelora; key Return
  if wait_for_request 'POST /api/v1/auth/login' 20; then signed_in=yes; break; fi
done
if [ $signed_in = yes ]; then pass "the sign-in reaches the server"; else fail "no sign-in request"; fi
if wait_for_request 'GET /api/v1/pelora/feed' 60; then
  pass "the home shell loads the feed"
else
  fail "the feed was not asked for"
fi
sleep 5
shot "$work/feed.png"
echo "win_program: with the feed shown: $(memory)"
[ "$(colours)" -ge 200 ] && pass "the feed is drawn" || fail "the feed is not drawn"

# ---- close ----
wine "$build/close_window.exe" "$title" >/dev/null 2>&1
for _ in $(seq 60); do kill -0 "$wine_pid" 2>/dev/null || break; sleep 0.5; done
if kill -0 "$wine_pid" 2>/dev/null; then
  fail "the program did not end within 30 s of closing its window"
  stacks | head -n 400 | sed 's/^/  stacks: /'
  kill "$wine_pid" 2>/dev/null
  wineserver -k 2>/dev/null # what is left of it, so that the wait below ends
else
  wait "$wine_pid"; code=$?
  [ "$code" -eq 0 ] && pass "closing the window ends the program with exit code 0" ||
    fail "the program ended with exit code $code"
fi

# ---- where the token is ----
wineserver -w
token=$(sed -n 's/.*session for asha: \([0-9a-f]*\).*/\1/p' "$work/server.log" | tail -n1)
if [ -z "$token" ]; then
  fail "the server issued no session"
else
  grep -q 'Credential Manager\\\\Generic: pelora_session_token' "$WINEPREFIX/user.reg" &&
    pass "the token is in Wine's credential store" || fail "no token in Wine's credential store"
  leaks=$(grep -rlaF "$token" "$WINEPREFIX" "$program" 2>/dev/null)
  [ -z "$leaks" ] && pass "the token is in no file" || fail "the token is in: $leaks"
fi
finish
