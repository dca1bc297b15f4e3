#!/usr/bin/env bash
# Subsetting benchmark: installs hb-subset (libharfbuzz-bin) when missing, builds the host
# configuration without sanitizers in build/bench, and runs ttf_subset_benchmark.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v hb-subset >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq --no-install-recommends libharfbuzz-bin >/dev/null
fi
cd "$repo"
cmake -S . -B build/bench -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DVELMORA_SANITIZE=OFF >/dev/null
cmake --build build/bench --target ttf_subset_benchmark | grep -vE '^\[[0-9]+/[0-9]+\] ' || true
build/bench/benchmarks/ttf_subset_benchmark
