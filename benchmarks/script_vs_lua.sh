#!/usr/bin/env bash
# The script interpreter beside Lua 5.4: five programs in benchmarks/script, each run as a
# whole process through velmora-script (host, no sanitizers) and through lua5.4, alternately,
# best of five each. Installs lua5.4 when missing; prints both times and their ratio.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v lua5.4 >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq --no-install-recommends lua5.4 >/dev/null
fi
cd "$repo"
cmake -S . -B build/bench -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DVELMORA_SANITIZE=OFF >/dev/null
cmake --build build/bench --target velmora-script | grep -vE '^\[[0-9]+/[0-9]+\] ' || true
runner=build/bench/tools/script/velmora-script

seconds() {  # runs a command, prints its output on stderr and its wall time on stdout
  local start end
  start=$(date +%s.%N)
  "$@" >&2
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

printf '%-12s %10s %10s %7s\n' program script lua ratio
for program in int_arith float_arith strings calls arrays; do
  best_script=999999 best_lua=999999
  for run in 1 2 3 4 5; do
    s=$(seconds "$runner" PascalScript "benchmarks/script/$program.pas" 2>/dev/null)
    l=$(seconds lua5.4 "benchmarks/script/$program.lua" 2>/dev/null)
    best_script=$(echo "if ($s < $best_script) $s else $best_script" | bc -l)
    best_lua=$(echo "if ($l < $best_lua) $l else $best_lua" | bc -l)
  done
  printf '%-12s %9.3fs %9.3fs %6.2fx\n' "$program" "$best_script" "$best_lua" \
    "$(echo "$best_script / $best_lua" | bc -l)"
done
