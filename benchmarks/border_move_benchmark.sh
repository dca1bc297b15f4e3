#!/bin/bash
# 500 moves of a skinned form whose extended-border window follows beside the same moves of the
# form without one, under Wine: whole processes, alternately; prints the median ratio.
# Usage: benchmarks/border_move_benchmark.sh WIN_BUILD_DIR [COUNT] [RUNS]
set -eu
build=$(cd "$1" && pwd)
count=${2:-500}
runs=${3:-7}
bench=$build/benchmarks/border_move_benchmark.exe
skins=$(winepath -w "$build/skins" 2>/dev/null || echo "Z:${build//\//\\}\\skins")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" border "$skins" "$count"; }
theirs() { wine "$bench" plain "$skins" "$count"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs "the form without extended borders"
