#!/bin/bash
# Dragging the register grid's thumb through 10,000 rows in 200 steps, skinned beside the plain
# grid, under Wine: whole processes, alternately; prints the median ratio (goal: at most 1.5).
# Usage: benchmarks/grid_drag_benchmark.sh WIN_BUILD_DIR [RUNS]
set -eu
build=$(cd "$1" && pwd)
runs=${2:-7}
bench=$build/benchmarks/grid_drag_benchmark.exe
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display
db=$(mktemp -d)/grid_drag.mdb
# The register is made once, before the timed runs.
wine "$bench" plain "$(winepath -w "$db")" >/dev/null

ours() { wine "$bench" skinned "$(winepath -w "$db")"; }
theirs() { wine "$bench" plain "$(winepath -w "$db")"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs "the plain grid"
