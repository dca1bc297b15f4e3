#!/bin/bash
# Laying out a 20 KB mini-HTML text (measuring only) in a 400-pixel area beside DrawTextW with
# DT_CALCRECT | DT_WORDBREAK of the same text without its tags, under Wine: whole processes,
# alternately; prints the median ratio (goal: at most 3).
# Usage: benchmarks/minihtml_layout_benchmark.sh WIN_BUILD_DIR [TIMES] [RUNS]
set -eu
build=$(cd "$1" && pwd)
times=${2:-200}
runs=${3:-7}
bench=$build/benchmarks/minihtml_layout_benchmark.exe
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" html "$times"; }
theirs() { wine "$bench" plain "$times"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs DrawTextW
