#!/bin/bash
# 2,000 files enumerated with their display name, folder flag and icon index through
# TacShellFolder beside the same calls straight on IShellFolder, under Wine: whole processes,
# alternately; prints the median ratio (goal: at most 1.3).
# Usage: benchmarks/shell_folder_benchmark.sh WIN_BUILD_DIR [RUNS]
set -eu
build=$(cd "$1" && pwd)
runs=${2:-7}
bench=$build/benchmarks/shell_folder_benchmark.exe
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d)
source "$here/../tools/wine-env"
trap 'wine_env_stop; rm -rf "$folder"' EXIT
wine_env_start force-virtual-display
for i in $(seq 2000); do : > "$folder/file$i.txt"; done
path=$(winepath -w "$folder")

ours() { wine "$bench" ours "$path"; }
theirs() { wine "$bench" direct "$path"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs IShellFolder
