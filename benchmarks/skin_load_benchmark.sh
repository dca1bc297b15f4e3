#!/bin/sh
# Loading the maker's packed Counter skin ROUNDS times beside a Python peer reading the same
# container ROUNDS times: zlib for every member, Pillow decoding its pictures, configparser for the
# options (the peer builds no skin from them). Whole processes, alternately; prints the median
# ratio of our time to Python's. Needs python3-pil.
# Usage: benchmarks/skin_load_benchmark.sh HOST_BENCH_BUILD_DIR [ROUNDS] [RUNS]
# (a host build without sanitizers, see benchmarks/CMakeLists.txt).
set -eu
build=$(cd "$1" && pwd)
rounds=${2:-50}
runs=${3:-7}
cmake --build "$build" --target skin_load_benchmark | grep -vE '^\[[0-9]+/[0-9]+\] ' || true
packed=$build/skins/Counter.asz

python() {
  /usr/bin/python3 - "$packed" "$rounds" <<'PY'
import configparser, io, struct, sys, zlib
from PIL import Image
total = 0
for _ in range(int(sys.argv[2])):
    data = open(sys.argv[1], "rb").read()
    (count,) = struct.unpack_from("<i", data, 4)
    at, options, pictures = 8, None, []
    for _ in range(count):
        (length,) = struct.unpack_from("<i", data, at)
        name = data[at + 4:at + 4 + length].decode("cp1252")
        (size,) = struct.unpack_from("<i", data, at + 4 + length)
        inflater = zlib.decompressobj()
        member = inflater.decompress(data[at + 8 + length:], size)
        at = len(data) - len(inflater.unused_data)
        if name.upper() == "OPTIONS.DAT":
            options = member
        else:
            pictures.append(member)
    parser = configparser.ConfigParser(strict=False, interpolation=None)
    parser.optionxform = str
    parser.read_string(options.decode("cp1252"))
    for picture in pictures:
        image = Image.open(io.BytesIO(picture))
        image.load()
        total += image.size[0]
    total += len(parser.sections())
print(total)
PY
}

ours() { "$build/benchmarks/skin_load_benchmark" "$packed" "$rounds"; }

. "$(dirname "$0")/side_by_side.sh"
side_by_side "$runs" ours python Python
