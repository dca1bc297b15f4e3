#!/bin/bash
# The register's windows opened and closed skinned beside the same without a skin manager, under
# Wine: whole processes, alternately; prints the median ratio. With KIND form: COUNT openings and
# closings of the delivery window, each with a run-time skin provider and its frame painted (100
# is the count to compare). With KIND box: COUNT system message boxes shown and closed while the
# default skin manager skins them (handlers made, frame painted).
# Usage: benchmarks/window_open_benchmark.sh WIN_BUILD_DIR [COUNT] [RUNS] [form|box]
set -eu
build=$(cd "$1" && pwd)
count=${2:-100}
runs=${3:-7}
kind=${4:-form}
bench=$build/benchmarks/window_open_benchmark.exe
skins=$(winepath -w "$build/skins" 2>/dev/null || echo "Z:${build//\//\\}\\skins")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" "$kind" "$skins" "$count"; }
theirs() { wine "$bench" "${kind}plain" "$skins" "$count"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs "the same without a skin manager"
