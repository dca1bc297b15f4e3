#!/bin/bash
# Switching the pages of a four-page page control 200 times, skinned beside the plain control,
# under Wine: whole processes, alternately; prints the median ratio (goal: at most 2).
# Usage: benchmarks/page_switch_benchmark.sh WIN_BUILD_DIR [RUNS]
set -eu
build=$(cd "$1" && pwd)
runs=${2:-7}
bench=$build/benchmarks/page_switch_benchmark.exe
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" skinned; }
theirs() { wine "$bench" plain; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs "the plain page control"
