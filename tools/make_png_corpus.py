#!/usr/bin/env python3
"""Writes the PNG test corpus into tests/data/png/.

valid/    legal files of every colour type, bit depth and interlace, in several sizes, with
          odd IDAT splits, tRNS, bKGD and gAMA; each is checked with pngfix, and its samples as
          libpng unpacks them are dumped beside it (NAME.dump) by the reference tool.
quirks/   files outside the standard that still load, each with the valid twin it must equal.
damaged/  broken files, listed in damaged/expected.txt with the message each must raise.

Usage: tools/make_png_corpus.py PATH_TO_png_reference_dump
(build it with: cmake --build build/host --target png_reference_dump)
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "png")
SIGNATURE = b"\x89PNG\r\n\x1a\n"
DEPTHS = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
SIZES = ((1, 1), (1, 9), (7, 5), (13, 11), (33, 3))
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2))  # first column, first row, column step, row step


class Lcg:
    """A small generator of our own, so that the corpus never depends on a library's."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, bound):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % bound


def chunk(kind, data, crc=None):
    if crc is None:
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def ihdr(width, height, depth, color, interlace, compression=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color, compression, 0,
                                      interlace))


def make_samples(width, height, depth, color, seed, palette_size=None, smooth=False):
    """Rows of sample lists: ramps with a little noise, always touching 0 and the maximum; smooth
    images (the large ones) have rare noise, like the pictures of a user interface."""
    rng = Lcg(seed)
    top = (palette_size or (1 << depth)) - 1 if color == 3 else (1 << depth) - 1
    step = max(1, (top + 1) // 128)
    noise = max(2, step // 2)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            for c in range(CHANNELS[color]):
                v = x * (c + 2) * step + y * (c + 1) * step
                if not smooth or rng.next(16) == 0:
                    v += rng.next(noise)
                if (x + y + c) % 11 == 0 and not smooth:
                    v = top if (x + c) % 2 else 0
                row.append(v % (top + 1))
        rows.append(row)
    return rows


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, prev, bpp):
    out = bytearray([kind])
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i] if prev else 0
        c = prev[i - bpp] if prev and i >= bpp else 0
        pred = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
        out.append((x - pred) & 0xFF)
    return bytes(out)


def raw_image_data(rows, width, height, depth, color, interlace):
    """Filtered scan lines; the filter type cycles so that every type meets first rows."""
    bpp = max(1, CHANNELS[color] * depth // 8)
    data = bytearray()
    passes = ADAM7 if interlace else ((0, 0, 1, 1),)
    for p, (x0, y0, dx, dy) in enumerate(passes):
        if x0 >= width or y0 >= height:
            continue
        prev = None
        for n, y in enumerate(range(y0, height, dy)):
            samples = []
            for x in range(x0, width, dx):
                k = CHANNELS[color]
                samples.extend(rows[y][x * k:(x + 1) * k])
            packed = pack_row(samples, depth)
            data += filter_row((n + p + y0) % 5, packed, prev, bpp)
            prev = packed
    return bytes(data)


def split_idat(stream, mode, seed):
    if mode == "one":
        return [chunk(b"IDAT", stream)]
    if mode == "8k":  # as encoders commonly write them
        return [chunk(b"IDAT", stream[i:i + 8192]) for i in range(0, len(stream), 8192)]
    if mode == "bytes":  # one byte each, with empty chunks between
        parts = []
        for i in range(len(stream)):
            parts.append(chunk(b"IDAT", stream[i:i + 1]))
            if i % 3 == 0:
                parts.append(chunk(b"IDAT", b""))
        return parts
    rng, parts, i = Lcg(seed), [], 0
    while i < len(stream):
        n = 1 + rng.next(23)
        parts.append(chunk(b"IDAT", stream[i:i + n]))
        i += n
    return parts


def palette(size, seed):
    rng = Lcg(seed)
    return bytes(rng.next(256) for _ in range(size * 3))


def build(width, height, depth, color, interlace, seed, extras=(), split="one", pal_size=None,
          level=9, smooth=False):
    """extras: (name, data) chunks placed before the palette (gAMA) or after it (tRNS, bKGD)."""
    pal_size = pal_size or (1 << depth if color == 3 else 0)
    rows = make_samples(width, height, depth, color, seed, pal_size, smooth)
    stream = zlib.compress(raw_image_data(rows, width, height, depth, color, interlace), level)
    out = SIGNATURE + ihdr(width, height, depth, color, interlace)
    out += b"".join(chunk(k, d) for k, d in extras if k == b"gAMA")
    if color == 3:
        out += chunk(b"PLTE", palette(pal_size, seed))
    out += b"".join(chunk(k, d) for k, d in extras if k != b"gAMA")
    out += b"".join(split_idat(stream, split, seed))
    return out + chunk(b"IEND", b"")


def ancillary(color, depth, variant):
    """tRNS, bKGD and gAMA chunks of the kind the colour type takes, chosen by variant."""
    top = (1 << depth) - 1
    extras = []
    if variant % 3 == 1:
        extras.append((b"gAMA", struct.pack(">I", (45455, 100000, 22000)[variant % 4 % 3])))
    if variant % 2 == 1:
        if color in (0, 4):
            extras.append((b"bKGD", struct.pack(">H", top * 2 // 3)))
        elif color in (2, 6):
            extras.append((b"bKGD", struct.pack(">HHH", top, top // 3, 0)))
        else:
            extras.append((b"bKGD", bytes([1])))
    if variant % 4 in (2, 3):
        if color == 0:
            extras.append((b"tRNS", struct.pack(">H", top // 2)))
        elif color == 2:
            extras.append((b"tRNS", struct.pack(">HHH", top, 0, top // 5)))
        elif color == 3:
            extras.append((b"tRNS", bytes((i * 67) % 256 for i in range(min(3, 1 << depth)))))
    return extras


def valid_files():
    files = {}
    variant = 0
    for color, depths in DEPTHS.items():
        for depth in depths:
            for width, height in SIZES:
                variant += 1
                seed = variant * 7919
                extras = ancillary(color, depth, variant)
                split = ("one", "bytes", "random")[variant % 3]
                if split == "bytes" and width * height > 35:  # keep the corpus small
                    split = "random"
                for interlace in (0, 1):
                    name = "c%dd%d%s_%dx%d" % (color, depth, "i" if interlace else "n", width, height)
                    files[name] = build(width, height, depth, color, interlace, seed, extras, split)
    # A palette shorter than the depth allows, with a tRNS longer than the palette is not legal:
    # keep them equal but short.
    files["c3d4n_short_palette"] = build(9, 4, 4, 3, 0, 5, [(b"tRNS", bytes([0, 128, 255]))],
                                         pal_size=5)
    # Larger images for the benchmark and for long runs of every filter.
    for name, (w, h, depth, color, interlace) in {
            "large_rgba8_400x300": (400, 300, 8, 6, 0), "large_rgb8i_400x300": (400, 300, 8, 2, 1),
            "large_pal8_400x300": (400, 300, 8, 3, 0), "large_grey16_200x150": (200, 150, 16, 0, 0),
    }.items():
        files[name] = build(w, h, depth, color, interlace, len(files), level=6, smooth=True)
    # Screen-sized pictures, the benchmark's measure against libpng.
    for name, (w, h, depth, color) in {
            "large_rgba8_1024x768": (1024, 768, 8, 6), "large_rgb8_1024x768": (1024, 768, 8, 2),
            "large_pal8_512x512": (512, 512, 8, 3),
    }.items():
        files[name] = build(w, h, depth, color, 0, len(files), split="8k", level=6, smooth=True)
    return files


def replace_chunk(png, kind, new_bytes):
    """Replaces the first chunk of `kind` (header, data and CRC) with new_bytes."""
    pos = 8
    while pos < len(png):
        length, k = struct.unpack(">I4s", png[pos:pos + 8])
        end = pos + 12 + length
        if k == kind:
            return png[:pos] + new_bytes + png[end:]
        pos = end
    raise KeyError(kind)


def retype(png, kind, new_kind):
    """Every chunk of `kind` renamed, with its CRC made right for the new name."""
    pos, out = 8, png[:8]
    while pos < len(png):
        length, k = struct.unpack(">I4s", png[pos:pos + 8])
        data = png[pos + 8:pos + 8 + length]
        out += chunk(new_kind, data) if k == kind else png[pos:pos + 12 + length]
        pos += 12 + length
    return out


def insert_before(png, kind, new_bytes):
    pos, _ = chunk_offset(png, kind)
    return png[:pos] + new_bytes + png[pos:]


def chunk_offset(png, kind):
    pos = 8
    while pos < len(png):
        length, k = struct.unpack(">I4s", png[pos:pos + 8])
        if k == kind:
            return pos, length
        pos += 12 + length
    raise KeyError(kind)


def with_crc_flipped(png, kind):
    pos, length = chunk_offset(png, kind)
    end = pos + 8 + length
    return png[:end] + bytes([png[end] ^ 0x40]) + png[end + 1:]


def with_length(png, kind, length):
    pos, _ = chunk_offset(png, kind)
    return png[:pos] + struct.pack(">I", length) + png[pos + 4:]


def quirk_files(valid):
    """name -> (file, the valid twin it must decode to)."""
    base = build(13, 11, 8, 2, 0, 77, [(b"gAMA", struct.pack(">I", 100000))])
    quirks = {
        # Chunk types are compared ignoring case.
        "gama_in_capitals": (retype(base, b"gAMA", b"GAMA"), "q_base_gamma"),
        "idat_in_lower_case": (retype(build(7, 5, 8, 6, 0, 78, split="random"), b"IDAT", b"idat"),
                               "q_base_rgba"),
        # Ancillary chunks the reader does not know are skipped, whatever their CRC.
        "unknown_ancillary_bad_crc": (
            replace_chunk(base, b"IHDR", ihdr(13, 11, 8, 2, 0) + chunk(b"teSt", b"xyz", 1)),
            "q_base_gamma"),
        "iend_bad_crc": (with_crc_flipped(base, b"IEND"), "q_base_gamma"),
        # Short ancillary chunks are ignored.
        "short_gama": (replace_chunk(base, b"gAMA", chunk(b"gAMA", b"\x00\x01")), "q_base_plain"),
        "short_bkgd": (insert_before(base, b"IDAT", chunk(b"bKGD", b"\x00\x01")), "q_base_gamma"),
        # tRNS and bKGD after the image data are skipped, not interpreted.
        "trns_after_idat": (base[:-12] + chunk(b"tRNS", b"\x00\x01\x00\x02\x00\x03") + base[-12:],
                            "q_base_gamma"),
    }
    twins = {
        "q_base_gamma": base,
        "q_base_rgba": build(7, 5, 8, 6, 0, 78),
        "q_base_plain": build(13, 11, 8, 2, 0, 77),
    }
    return quirks, twins


def damaged_files(valid):
    """name -> (file, exception class, message)."""
    rgb = valid["c2d8n_13x11"]
    pal = valid["c3d8n_7x5"]
    invalid = "Cannot load image. Invalid or unexpected PNG image format."
    crc = "Cannot load image. CRC error found in PNG file."
    critical = "Cannot load PNG image. Unexpected but critical chunk detected."
    color = "Invalid color format in PNG file."
    extra = "Cannot load image. Extra compressed data found in PNG file."
    stream = zlib.compress(raw_image_data(make_samples(13, 11, 8, 2, 1), 13, 11, 8, 2, 0))
    e = "EInvalidGraphic"
    return {
        "not_png": (b"\x89PNX" + rgb[4:], e, invalid),
        "first_chunk_not_ihdr": (SIGNATURE + rgb[33:], e, invalid),
        "ihdr_12_bytes": (replace_chunk(rgb, b"IHDR", chunk(b"IHDR", ihdr(13, 11, 8, 2, 0)[8:20])),
                          e, invalid),
        "ihdr_14_bytes": (replace_chunk(rgb, b"IHDR", chunk(b"IHDR", ihdr(13, 11, 8, 2, 0)[8:21] +
                                                             b"\x00")), e, invalid),
        "width_zero": (replace_chunk(rgb, b"IHDR", ihdr(0, 11, 8, 2, 0)), e, invalid),
        "width_2g": (replace_chunk(rgb, b"IHDR", ihdr(0x80000000, 11, 8, 2, 0)), e, invalid),
        "size_too_large": (replace_chunk(rgb, b"IHDR", ihdr(65535, 65535, 16, 6, 0)), e, invalid),
        "ihdr_bad_crc": (with_crc_flipped(rgb, b"IHDR"), e, crc),
        "idat_bad_crc": (with_crc_flipped(rgb, b"IDAT"), e, crc),
        "plte_bad_crc": (with_crc_flipped(pal, b"PLTE"), e, crc),
        "gama_bad_crc": (with_crc_flipped(valid["c2d8n_7x5"], b"gAMA"), e, crc),
        "idat_length_2g": (with_length(rgb, b"IDAT", 0x80000000), e, invalid),
        "idat_length_4g": (with_length(rgb, b"IDAT", 0xFFFFFFF0), e, invalid),
        "idat_length_past_end": (with_length(rgb, b"IDAT", len(rgb)), e, invalid),
        "compression_method_1": (replace_chunk(rgb, b"IHDR", ihdr(13, 11, 8, 2, 0, 1)), e,
                                 "Cannot load image. The compression scheme is not supported for "
                                 "PNG files."),
        "color_type_5": (replace_chunk(rgb, b"IHDR", ihdr(13, 11, 8, 5, 0)), e, color),
        "rgb_depth_4": (replace_chunk(rgb, b"IHDR", ihdr(13, 11, 4, 2, 0)), e, color),
        "palette_7_bytes": (replace_chunk(pal, b"PLTE", chunk(b"PLTE", bytes(7))), e,
                            "Cannot load image. Palette in PNG file is invalid."),
        "indexed_without_palette": (replace_chunk(pal, b"PLTE", b""), e,
                                    "Cannot load image. Palette in PNG file is invalid."),
        "unknown_critical_chunk": (insert_before(rgb, b"IDAT", chunk(b"CrIT", b"\x01")), e, critical),
        "second_ihdr": (rgb[:-12] + ihdr(13, 11, 8, 2, 0) + rgb[-12:], e, critical),
        "corrupt_deflate": (replace_chunk(rgb, b"IDAT", chunk(b"IDAT", stream[:2] + b"\xff" * 40 +
                                                              stream[42:])), e,
                            "Cannot load image. Compression error found in PNG file."),
        "data_after_stream_end": (replace_chunk(rgb, b"IDAT", chunk(b"IDAT", stream + b"\x00")), e,
                                  extra),
        "stream_ends_early": (replace_chunk(rgb, b"IDAT", chunk(b"IDAT", zlib.compress(
            raw_image_data(make_samples(13, 11, 8, 2, 1), 13, 11, 8, 2, 0)[:200]))), e, extra),
    }


def without_empty_idat(png):
    pos, out = 8, png[:8]
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        if not (kind == b"IDAT" and length == 0):
            out += png[pos:pos + 12 + length]
        pos += 12 + length
    return out


def pngfix(data):
    """pngfix loops forever on a zero-length IDAT chunk, so it sees the file without them; the
    reference unpacker reads every file as it is."""
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        f.write(without_empty_idat(data))
        f.flush()
        return subprocess.run(["pngfix", "--quiet", f.name], capture_output=True, text=True,
                              timeout=60)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    reference = sys.argv[1]
    if os.path.isdir(ROOT):
        shutil.rmtree(ROOT)
    valid = valid_files()
    for name, data in valid.items():
        path = os.path.join(ROOT, "valid", name + ".png")
        write(path, data)
        check = pngfix(data)
        if check.returncode != 0:
            sys.exit("pngfix rejects %s: %s%s" % (name, check.stdout, check.stderr))
        subprocess.run([reference, path, os.path.join(ROOT, "valid", name + ".dump")], check=True)
    quirks, twins = quirk_files(valid)
    for name, data in twins.items():
        write(os.path.join(ROOT, "quirks", name + ".png"), data)
    with open(os.path.join(ROOT, "quirks", "twins.txt"), "w") as f:
        for name, (data, twin) in quirks.items():
            write(os.path.join(ROOT, "quirks", name + ".png"), data)
            f.write("%s %s\n" % (name, twin))
    os.makedirs(os.path.join(ROOT, "damaged"))
    with open(os.path.join(ROOT, "damaged", "expected.txt"), "w") as f:
        for name, (data, cls, message) in damaged_files(valid).items():
            write(os.path.join(ROOT, "damaged", name + ".png"), data)
            f.write("%s|%s|%s\n" % (name, cls, message))


if __name__ == "__main__":
    main()
