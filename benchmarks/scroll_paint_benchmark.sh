#!/bin/bash
# Painting both scroll bars of a 300 x 200 list box 2,000 times (WM_NCPAINT) through the scroll
# handler beside the system's own painting of the bars with no handler, under Wine: whole
# processes, alternately; prints the median ratio (goal: at most 2).
# Usage: benchmarks/scroll_paint_benchmark.sh WIN_BUILD_DIR [COUNT] [RUNS]
set -eu
build=$(cd "$1" && pwd)
count=${2:-2000}
runs=${3:-7}
bench=$build/benchmarks/scroll_paint_benchmark.exe
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" skinned "$count"; }
theirs() { wine "$bench" system "$count"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs system
