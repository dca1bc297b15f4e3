#!/bin/bash
# A button's skin painted into a 240 x 32 cache ROUNDS times (texture, gradient, masked nine-part
# border) beside cairo painting the same picture natively: installs libcairo2-dev when missing,
# builds both, and runs them alternately as whole processes; prints the median ratio of our time
# to cairo's. Usage: benchmarks/skin_render_benchmark.sh HOST_BENCH_BUILD_DIR [ROUNDS] [RUNS]
# (a host build without sanitizers, see benchmarks/CMakeLists.txt).
set -eu
build=$(cd "$1" && pwd)
rounds=${2:-20000}
runs=${3:-7}
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target skin_render_benchmark | grep -vE '^\[[0-9]+/[0-9]+\] ' || true
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$here/cairo_reference.sh"
cairo_reference "$here/skin_render_reference.c" "$out/reference"

ours() { "$build/benchmarks/skin_render_benchmark" "$rounds"; }
cairo() { "$out/reference" "$rounds"; }

. "$here/side_by_side.sh"
side_by_side "$runs" ours cairo cairo
