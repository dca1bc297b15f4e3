#!/bin/bash
# Repainting the register's 27 speed buttons 500 times under the speed-button handler, beside their
# own painting, under Wine: whole processes, alternately; prints the median ratio (goal: at most 2).
# Usage: benchmarks/speedbutton_paint_benchmark.sh WIN_BUILD_DIR [RUNS]
set -eu
build=$(cd "$1" && pwd)
runs=${2:-7}
bench=$build/benchmarks/speedbutton_paint_benchmark.exe
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display
forms=$(winepath -w "$here/../resources/forms")

ours() { wine "$bench" skinned "$forms"; }
theirs() { wine "$bench" plain "$forms"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs "their own painting"
