#!/bin/sh
# The Mitchell resampler (1920 x 1080 to 1280 x 720, RGBA) beside Pillow's BICUBIC resize of the
# same picture: whole processes, alternately, each resizing ROUNDS times; prints the median ratio
# of our time to Pillow's. Needs python3-pil. Usage:
#   benchmarks/resample_benchmark.sh BUILD_DIR [ROUNDS] [RUNS]
set -eu
build=$1
rounds=${2:-20}
runs=${3:-7}
bench=$build/benchmarks/resample_benchmark
input=$(mktemp)
trap 'rm -f "$input"' EXIT
"$bench" --write-input "$input"

pillow() {
  /usr/bin/python3 - "$input" "$rounds" <<'PY'
import sys
from PIL import Image
data = open(sys.argv[1], "rb").read()
src = Image.frombytes("RGBA", (1920, 1080), data)
for _ in range(int(sys.argv[2])):
    dst = src.resize((1280, 720), Image.BICUBIC)
print(dst.getpixel((640, 360)))
PY
}

seconds() {
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

ratios=""
for i in $(seq "$runs"); do
  ours=$(seconds "$bench" "$input" "$rounds")
  theirs=$(seconds pillow)
  ratio=$(echo "$ours / $theirs" | bc -l)
  printf 'run %d: ours %.3f s, Pillow %.3f s, ratio %.2f\n' "$i" "$ours" "$theirs" "$ratio"
  ratios="$ratios $ratio"
done
median=$(printf '%s\n' $ratios | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
printf 'median ratio (ours / Pillow): %.2f\n' "$median"
