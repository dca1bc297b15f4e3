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

ours() {
  "$bench" "$input" "$rounds"
}

. "$(dirname "$0")/side_by_side.sh"
side_by_side "$runs" ours pillow Pillow
