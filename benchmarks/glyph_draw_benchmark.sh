#!/bin/bash
# 10,000 cached 32 x 32 glyphs drawn with DrawListImageToBitmap beside 10,000 ImageList_DrawEx
# calls (ILD_TRANSPARENT) of the same images from the 32-bit system image list, under Wine: whole
# processes, alternately; prints the median ratio. The glyphs are the skin maker's pictures.
# Usage: benchmarks/glyph_draw_benchmark.sh WIN_BUILD_DIR [COUNT] [RUNS]
set -eu
build=$(cd "$1" && pwd)
count=${2:-10000}
runs=${3:-7}
bench=$build/benchmarks/glyph_draw_benchmark.exe
folder=$(winepath -w "$build/skins/Counter" 2>/dev/null || echo "Z:${build//\//\\}\\skins\\Counter")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

ours() { wine "$bench" ours "$folder" "$count"; }
theirs() { wine "$bench" system "$folder" "$count"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours theirs ImageList_DrawEx
