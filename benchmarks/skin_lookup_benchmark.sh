#!/bin/sh
# 1,000,000 name look-ups in the maker's Counter skin (sections, elements by section index and by
# section name, inherited elements, textures) beside CPython dict look-ups of the same names in
# one loop: whole processes, alternately; prints the median ratio of our time to CPython's.
# Usage: benchmarks/skin_lookup_benchmark.sh BUILD_DIR [COUNT] [RUNS]
set -eu
build=$1
count=${2:-1000000}
runs=${3:-7}
bench=$build/benchmarks/skin_lookup_benchmark
options=$build/skins/Counter/Options.dat
queries=$(mktemp)
trap 'rm -f "$queries"' EXIT
"$bench" "$options" "$queries" --write

python() {
  /usr/bin/python3 - "$queries" "$count" <<'PY'
import sys
sections, parents, by_index, by_class, textures = {}, {}, {}, {}, {}
queries = []
for line in open(sys.argv[1]):
    f = line.rstrip("\n").split("\t")
    if f[0] == "S":
        sections.setdefault(f[1], len(parents)); parents[len(parents)] = f[2]
    elif f[0] == "E":
        n = len(by_index) + len(by_class)
        by_index.setdefault((int(f[1]), f[3]), n); by_class.setdefault((f[2], f[3]), n)
        if f[4] == "1": textures.setdefault((int(f[1]), f[3]), n)
    else:
        queries.append((int(f[1]), f[2], f[3]))
# The same work per query as the engine: a section's index, then a pair's entry.
prepared = [(k, s, sections.get(s, -1), (sections.get(s, -1), n), (s, n)) for k, s, n in queries]
total, count, i = 0, int(sys.argv[2]), 0
n = len(prepared)
for i in range(count):
    k, s, idx, pair, named = prepared[i % n]
    if k == 0: total += sections.get(s, -1)
    elif k == 1 or k == 3: total += by_index.get(pair, -1)
    elif k == 2: total += by_class.get(named, -1)
    else: total += textures.get(pair, -1)
print(total)
PY
}

ours() {
  "$bench" "$options" "$queries" "$count"
}

. "$(dirname "$0")/side_by_side.sh"
side_by_side "$runs" ours python CPython
