#!/bin/bash
# Frames of the atAero show of an 800 x 600 image (stretch into the frame bitmap plus the
# layered window's update) beside the update alone of an already prepared frame, under Wine:
# whole processes, alternately; prints the median ratio (goal: at most 1.3).
# Usage: benchmarks/aero_frame_benchmark.sh WIN_BUILD_DIR [FRAMES] [RUNS]
set -eu
build=$(cd "$1" && pwd)
frames=${2:-500}
runs=${3:-7}
bench=$build/benchmarks/aero_frame_benchmark.exe
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" aero "$frames"; }
theirs() { wine "$bench" prepared "$frames"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs UpdateLayeredWindow
