#!/bin/bash
# The 30 items of a pop-up measured and painted 1,000 times by the skinned menu painter (its
# background built once) beside a plain owner-draw painter (FillRect and DrawTextW per item) on the
# same 32-bit memory canvas, under Wine: whole processes, alternately; prints the median ratio.
# Usage: benchmarks/menu_paint_benchmark.sh WIN_BUILD_DIR [COUNT] [RUNS]
set -eu
build=$(cd "$1" && pwd)
count=${2:-1000}
runs=${3:-7}
bench=$build/benchmarks/menu_paint_benchmark.exe
skins=$(winepath -w "$build/skins" 2>/dev/null || echo "Z:${build//\//\\}\\skins")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" skinned "$skins" "$count"; }
theirs() { wine "$bench" plain "$skins" "$count"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs "a plain owner-draw painter"
