#!/bin/bash
# The PDF export of a 1,000-page text report under Wine beside cairo's PDF surface writing the
# same lines in the same font file natively: installs libcairo2-dev when missing, builds the
# reference, and runs both alternately; prints each run's time and file size.
# Usage: benchmarks/pdf_export_benchmark.sh WIN_BUILD_DIR [PAGES] [RUNS]
set -eu
build=$(cd "$1" && pwd)
pages=${2:-1000}
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target pdf_export_benchmark | grep -vE '^\[[0-9]+/[0-9]+\] ' || true
out=$(mktemp -d)
trap 'rm -rf "$out"; wine_env_stop' EXIT
. "$here/cairo_reference.sh"
cairo_reference "$here/pdf_export_reference.c" "$out/reference"
source "$here/../tools/wine-env"
wine_env_start force-virtual-display
for i in $(seq "$runs"); do
  echo "run $i: ours   $(wine "$build/benchmarks/pdf_export_benchmark.exe" "Z:$out/ours.pdf" "$pages")"
  echo "run $i: cairo  $("$out/reference" "$out/cairo.pdf" "$pages")"
done
