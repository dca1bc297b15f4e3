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
[ -f VELMORA.mdb ] || wine "$dbsetup" VELMORA.mdb --demo >/dev/null 2>&1

# The first visible window whose title matches (xdotool ignores case: the box is titled "velmora",
# the main window "VELMORA  [ VELM ] ..."), waiting up to 20 s while the program runs.
find_window() {
  for _ in $(seq 200); do
    w=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$program" 2>/dev/null || return 1
    sleep 0.1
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

wine "$exe" /acver >/dev/null 2>&1 &
program=$!
box=$(find_window '^velmora$') || fail "no version box appeared"
[ -z "$(timeout 5 xdotool search --onlyvisible --name '^VELMORA ' 2>/dev/null)" ] ||
  fail "the main window exists while the version box shows"
timeout 5 xdotool windowactivate --sync "$box" >/dev/null 2>&1
timeout 5 xdotool key --window "$box" Return || fail "could not press Return"
find_window '^VELMORA ' >/dev/null || fail "the main window did not appear after the box closed"
stop_program

wine "$exe" >/dev/null 2>&1 &
program=$!
find_window '^VELMORA ' >/dev/null || fail "the main window did not appear without the switch"
[ -z "$(timeout 5 xdotool search --onlyvisible --name '^velmora$' 2>/dev/null)" ] ||
  fail "a version box appeared without the switch"
stop_program
echo "version_switch_check: passed"
