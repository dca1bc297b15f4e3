"""Pictures in memory (RGBA rows) and their files: PNG, 24-bit BMP and 32-bit BMP with inverted alpha
written here, JPEG by convert; the tests' 24-bit BMP files read here."""
import os
import struct
import subprocess
import tempfile
import zlib

FUCHSIA = (255, 0, 255, 255)


class Picture:
    """A width x height picture of (r, g, b, a) tuples, top row first."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.rows = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = rgba

    def fill(self, left, top, right, bottom, rgba):
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.rows[y]
            for x in range(max(left, 0), min(right, self.width)):
                row[x] = rgba

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.put(left + x, top + y, other.rows[y][x])


def png_bytes(picture):
    """An 8-bit RGBA PNG, compressed at a fixed level so that every run writes the same bytes."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in picture.rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def bmp_bytes(picture):
    """A bottom-up 24-bit BMP; alpha is dropped (skins mark transparency with fuchsia)."""
    stride = (picture.width * 3 + 3) & ~3
    pad = b"\0" * (stride - picture.width * 3)
    body = b"".join(bytes(c for r, g, b, _ in row for c in (b, g, r)) + pad for row in reversed(picture.rows))
    info = struct.pack("<IiiHHIIiiII", 40, picture.width, picture.height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info)) + info + body


def bmp32_inverted_alpha_bytes(picture, key=(255, 0, 255)):
    """A bottom-up 32-bit BMP whose fourth byte holds 255 - alpha; key-coloured pixels are stored
    with 0 there, so that a reader can tell them apart from opaque ones of the same colour."""
    def stored(r, g, b, a):
        return (b, g, r, 0) if (r, g, b) == key else (b, g, r, 255 - a)

    body = b"".join(bytes(c for px in row for c in stored(*px)) for row in reversed(picture.rows))
    info = struct.pack("<IiiHHIIiiII", 40, picture.width, picture.height, 1, 32, 0, len(body), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info)) + info + body


def bmp24_rgb_rows(path):
    """The colours of an uncompressed 24-bit BMP file, as the tests save their captures and text
    drawings: its width, its height and one bytes object of R, G, B triples per row, top first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP file")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if (bits, compression) != (24, 0):
        raise ValueError(f"{path}: only uncompressed 24-bit BMP files are read")
    stride, rows = (width * 3 + 3) & ~3, []
    for y in range(abs(height)):
        stored, row = data[offset + y * stride:offset + y * stride + width * 3], bytearray(width * 3)
        row[0::3], row[1::3], row[2::3] = stored[2::3], stored[1::3], stored[0::3]
        rows.append(bytes(row))
    if height > 0:  # bottom-up
        rows.reverse()
    return width, abs(height), rows


def jpeg_bytes(picture):
    """A baseline JPEG through ImageMagick; no time stamps or comments, so runs agree byte for byte."""
    with tempfile.TemporaryDirectory() as work:
        source, target = os.path.join(work, "in.bmp"), os.path.join(work, "out.jpg")
        with open(source, "wb") as f:
            f.write(bmp_bytes(picture))
        subprocess.run(["convert", source, "-strip", "-quality", "92", "-sampling-factor", "1x1", target],
                       check=True)
        with open(target, "rb") as f:
            return f.read()


def encode(name, picture):
    """The file bytes for a picture by the extension of its name."""
    upper = name.upper()
    if upper.endswith(".PNG"):
        return png_bytes(picture)
    if upper.endswith(".BMP"):
        return bmp_bytes(picture)
    if upper.endswith(".JPG"):
        return jpeg_bytes(picture)
    raise ValueError(f"{name}: no writer for this picture format")
