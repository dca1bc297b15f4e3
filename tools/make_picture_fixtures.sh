#!/usr/bin/env bash
# Writes the JPEG files of other writers that the picture tests decode (tests/data/ui), with
# ImageMagick: a progressive colour picture, a grey one and a CMYK one.
set -euo pipefail
out=$(cd "$(dirname "$0")/.." && pwd)/tests/data/ui
mkdir -p "$out"
convert -size 16x8 xc:red -fill blue -draw 'rectangle 8,0 15,7' -quality 95 -interlace Plane \
  -strip "$out/progressive.jpg"
convert -size 8x8 xc:'#808080' -colorspace Gray -quality 95 -strip "$out/gray.jpg"
convert -size 8x8 xc:'#00ff00' -colorspace CMYK -quality 95 -strip "$out/cmyk.jpg"
