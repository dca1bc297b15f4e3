#!/usr/bin/env bash
# The script interpreter beside Lua 5.4: five programs in benchmarks/script, each run as a
# whole process through velmora-script (host, no sanitizers) and through lua5.4, alternately,
# five times each; the median CPU time (user + system) of each, so that other work on the
# machine counts less than in wall time. Installs lua5.4 when missing; prints both times and
# their ratio. Run it under taskset to keep it off cores that others measure on.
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

cpu_seconds() {  # runs a command, its output on stderr; prints the CPU time it took
  ( "$@" >&2; times ) | awk 'NR == 2 {
    split($1, u, /[ms]/); split($2, s, /[ms]/); print u[1] * 60 + u[2] + s[1] * 60 + s[2] }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-12s %10s %10s %7s\n' program script lua ratio
for program in int_arith float_arith strings calls arrays; do
  script_times=() lua_times=()
  for run in 1 2 3 4 5; do
    script_times+=("$(cpu_seconds "$runner" PascalScript "benchmarks/script/$program.pas" 2>/dev/null)")
    lua_times+=("$(cpu_seconds lua5.4 "benchmarks/script/$program.lua" 2>/dev/null)")
  done
  s=$(median "${script_times[@]}") l=$(median "${lua_times[@]}")
  awk -v p="$program" -v s="$s" -v l="$l" 'BEGIN { printf "%-12s %9.3fs %9.3fs %6.2fx\n", p, s, l, s / l }'
done
