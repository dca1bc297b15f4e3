#!/bin/bash
# The register's main window shown skinned ("Counter" skin, a provider on the window, the
# register's classes in the class lists) beside the same window shown without a skin, under Wine:
# whole processes, alternately, each timing its Show to the end of the first complete paint;
# prints each run and the median ratio (goal: at most 3).
# Usage: benchmarks/register_show_benchmark.sh WIN_BUILD_DIR [RUNS]
set -eu
build=$(cd "$1" && pwd)
runs=${2:-11}
bench=$build/benchmarks/register_show_benchmark.exe
skins=$(winepath -w "$build/skins" 2>/dev/null || echo "Z:${build//\//\\}\\skins")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display
folder=$(mktemp -d)
windows_folder=$(winepath -w "$folder")

show() { wine "$bench" "$1" "$skins" "$windows_folder" | tr -d '\r' | tail -1; }
show plain >/dev/null  # Wine's prefix and the fonts are warm before the timed runs

ratios=""
for i in $(seq "$runs"); do
  skinned=$(show skinned)
  plain=$(show plain)
  ratio=$(echo "$skinned / $plain" | bc -l)
  printf 'run %d: skinned %.1f ms, plain %.1f ms, ratio %.2f\n' "$i" "$skinned" "$plain" "$ratio"
  ratios="$ratios $ratio"
done
median=$(printf '%s\n' $ratios | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
printf 'median ratio (skinned / plain): %.2f\n' "$median"
rm -rf "$folder"
