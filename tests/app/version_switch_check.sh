#!/bin/bash
# velmora.exe with "/acver" shows the skinning library's version box before any other window,
# and the main window appears once the box is closed; without the switch no box comes. Runs on
# the test display (DISPLAY set, Wine environment started by the caller), with a demonstration
# register in a folder of its own.
#   version_switch_check.sh VELMORA_EXE DBSETUP_EXE WORKDIR
set -u
exe=$1 dbsetup=$2 workdir=$3
mkdir -p "$workdir"
cd "$workdir"
for _ in 1 2 3; do
  [ -f VELMORA.mdb ] || wine "$dbsetup" VELMORA.mdb --demo >/dev/null 2>&1
done
[ -f VELMORA.mdb ] || { echo "version_switch_check: no demonstration register was made" >&2; exit 1; }
# The test display has no window manager, and Wine waits 2 s for one each time a window it left
# to one goes away (the box, the splash window): on this display the program's windows are
# Wine's own, as the test programs' are (tools/wine-env).
wine reg add 'HKCU\Software\Wine\AppDefaults\velmora.exe\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || { echo "version_switch_check: could not set up the display" >&2; exit 1; }

# The first visible window whose title matches (xdotool ignores case: the box is titled "velmora",
# the main window "VELMORA  [ VELM ] ..."), into `window`, waiting up to 20 s while the program
# runs. When the program has ended, `ended` says how. xdotool itself looks twice a second: a loop
# here would start several processes ten times a second, about a core's time beside the tests.
find_window() {
  local finder which status
  ended=""
  timeout 20 xdotool search --sync --onlyvisible --name "$1" >window.id 2>/dev/null &
  finder=$!
  wait -n -p which "$finder" "$program"
  status=$?
  if [ "$which" != "$finder" ]; then
    ended="velmora.exe ended (exit status $status)"
    kill "$finder" 2>/dev/null
    wait "$finder"
    return 1
  fi
  read -r window <window.id
  [ -n "$window" ]
}

# start <title> <arguments...>: velmora.exe in the background until a window titled so shows.
# Under load Wine now and then loses a process before it runs any of the program: one that ends
# before its first window is started again (twice at most), as the test programs' runner does.
start() {
  local title=$1 attempt
  shift
  for attempt in 1 2 3; do
    wine "$exe" "$@" >/dev/null 2>program.err &
    program=$!
    find_window "$title" && return 0
    [ -n "$ended" ] || return 1
    echo "version_switch_check: $ended before its first window (attempt $attempt)" >&2
    # What the program or Wine said as it ended (an uncaught error's text, a failed check).
    tail -n 20 program.err >&2
  done
  return 1
}

stop_program() {
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null
}

fail() {
  echo "version_switch_check: $*" >&2
  stop_program
  exit 1
}

start '^velmora$' /acver || fail "no version box appeared${ended:+ ($ended)}"
box=$window
[ -z "$(timeout 5 xdotool search --onlyvisible --name '^VELMORA ' 2>/dev/null)" ] ||
  fail "the main window exists while the version box shows"
timeout 5 xdotool windowactivate --sync "$box" >/dev/null 2>&1
# The box goes as soon as the key's press reaches it, so the release follows the press at once;
# should it still find the box gone, the key did its work: only a box still there is a failure.
timeout 5 xdotool key --delay 0 --window "$box" Return 2>/dev/null ||
  ! xdotool getwindowname "$box" >/dev/null 2>&1 || fail "could not press Return"
find_window '^VELMORA ' ||
  fail "the main window did not appear after the box closed${ended:+ ($ended)}"
stop_program

start '^VELMORA ' || fail "the main window did not appear without the switch${ended:+ ($ended)}"
[ -z "$(timeout 5 xdotool search --onlyvisible --name '^velmora$' 2>/dev/null)" ] ||
  fail "a version box appeared without the switch"
stop_program
echo "version_switch_check: passed"
