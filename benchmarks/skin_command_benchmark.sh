#!/bin/bash
# 100,000 SendSkinCommand calls to a skinned window beside 100,000 SendMessageW calls of the same
# message to the same window, under Wine: whole processes, alternately; prints the median ratio.
# Usage: benchmarks/skin_command_benchmark.sh WIN_BUILD_DIR [COUNT] [RUNS]
set -eu
build=$(cd "$1" && pwd)
count=${2:-100000}
runs=${3:-7}
bench=$build/benchmarks/skin_command_benchmark.exe
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" skin "$count"; }
theirs() { wine "$bench" send "$count"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs SendMessageW
