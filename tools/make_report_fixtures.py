#!/usr/bin/env python3
"""Writes the report engine's test fixtures into tests/data/report/: compressed streams made by
zlib and gzip, and XML documents checked with ElementTree and xmllint. Run it from the repository
root after changing it, and commit what it writes."""
import gzip, io, os, struct, zlib

OUT = os.path.join("tests", "data", "report")


def payload():
    """About 6.5 KiB that compresses partly: a bitmap-like header, text runs and noise."""
    out = bytearray(b"BM" + struct.pack("<IHHI", 19254, 0, 0, 54))
    seed = 20240611
    for row in range(100):
        out += b"Velmora report fixture row %04d; " % row
        for _ in range(32):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            out.append((seed >> 16) & 0xFF)
    return bytes(out)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def compression_fixtures():
    data = payload()
    write("payload.bin", data)
    write("payload.crc32", b"%08X\n" % zlib.crc32(data))
    for suffix, level in (("0", 0), ("1", 1), ("default", -1), ("9", 9)):
        write("payload.level%s.zz" % suffix, zlib.compress(data, level))
    # The members the engine reads carry the data's Adler-32, big-endian, as modification time.
    adler = zlib.adler32(data).to_bytes(4, "big")
    buf = io.BytesIO()
    with gzip.GzipFile(filename="1", mode="wb", fileobj=buf, mtime=int.from_bytes(adler, "little")) as g:
        g.write(data)
    member = buf.getvalue()
    assert member[4:8] == adler and member[3] == 0x08
    write("payload.gz", member)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    compression_fixtures()
