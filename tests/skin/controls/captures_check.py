#!/usr/bin/env python3
"""Compares the screen captures of skinned controls (SkinCapturesForTheChecker) with the images
the skin maker expects: every compared pixel must agree in its colour (alpha is left out).

usage: captures_check.py EXPECTED_FOLDER CAPTURES_FOLDER GROUP
EXPECTED_FOLDER holds <scene>.png and index.json; the scenes of GROUP must have their capture
<scene>.bmp in CAPTURES_FOLDER. A scene's "blank" rectangles (left, top, right, bottom) are left out
of the comparison: what the control draws itself, such as the text inside a frame. A capture with
a text reference (<scene>.text.bmp, the test's DrawTextW drawing of the text over the expected
background, and <scene>.text, where it lies) has that area compared with the reference instead.
The pictures are read here, not by a tool started for each: the skin maker's PNG files (8-bit RGBA,
unfiltered) and the tests' 24-bit BMP files.
Prints each problem; exits 1 when there is one."""
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from skinmaker.images import bmp24_rgb_rows  # noqa: E402


class RgbPicture:
    """A picture's colours: `rows` holds one bytes object of R, G, B triples per row, top first."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def crop(self, left, top, right, bottom):
        """The part inside the rectangle, which is clipped to the picture."""
        left, top = max(left, 0), max(top, 0)
        right, bottom = max(min(right, self.width), left), max(min(bottom, self.height), top)
        rows = [row[left * 3:right * 3] for row in self.rows[top:bottom]]
        return RgbPicture(right - left, bottom - top, rows)


def _rgb(line, order, size):
    """The R, G, B triples of a row whose pixels are `size` bytes, colours at the offsets `order`."""
    out = bytearray(len(line) // size * 3)
    for i, at in enumerate(order):
        out[i::3] = line[at::size]
    return bytes(out)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, header, compressed = 8, None, []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, color, _, _, interlace = header
    if (depth, color, interlace) != (8, 6, 0):
        raise ValueError(f"{path}: only 8-bit RGBA PNG files without interlacing are read")
    data, stride = zlib.decompress(b"".join(compressed)), width * 4 + 1
    rows = [data[y * stride:(y + 1) * stride] for y in range(height)]
    # The skin maker writes every scanline unfiltered.
    if any(row[0] != 0 for row in rows):
        raise ValueError(f"{path}: only PNG files with unfiltered scanlines are read")
    return RgbPicture(width, height, [_rgb(row[1:], (0, 1, 2), 4) for row in rows])


def read_bmp(path):
    return RgbPicture(*bmp24_rgb_rows(path))


def read_picture(path):
    return read_png(path) if path.lower().endswith(".png") else read_bmp(path)


def differing_pixels(a, b, blank=()):
    """The pixels whose colours differ, outside the `blank` rectangles; -1 when the sizes differ."""
    if (a.width, a.height) != (b.width, b.height):
        return -1
    count = 0
    for y, (row_a, row_b) in enumerate(zip(a.rows, b.rows)):
        if row_a == row_b:
            continue
        left_out = [(left, right) for left, top, right, bottom in blank if top <= y < bottom]
        for x in range(a.width):
            if row_a[x * 3:x * 3 + 3] != row_b[x * 3:x * 3 + 3]:
                count += not any(lo <= x < hi for lo, hi in left_out)
    return count


def text_area(captures_dir, scene):
    """The rectangle of the scene's text reference, or None when it has none."""
    path = os.path.join(captures_dir, scene + ".text")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return [int(v) for v in f.read().split()]


def differing_text(capture, reference, area):
    """The pixels of the capture's text area that differ from the reference (-1: sizes differ).
    Where the area reaches past the capture's edge, only the part inside it is compared."""
    left, top, right, bottom = area
    if (reference.width, reference.height) != (right - left, bottom - top):
        return -1
    inside = capture.crop(left, top, right, bottom)
    skip_x, skip_y = max(-left, 0), max(-top, 0)
    shown = reference.crop(skip_x, skip_y, skip_x + inside.width, skip_y + inside.height)
    return differing_pixels(inside, shown)


def main():
    expected_dir, captures_dir, group = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(os.path.join(expected_dir, "index.json")) as f:
        scenes = json.load(f)
    problems = []
    for scene, how in sorted(scenes.items()):
        if how["group"] != group:
            continue
        capture_file = os.path.join(captures_dir, scene + ".bmp")
        if not os.path.exists(capture_file):
            problems.append(f"{scene}: no capture")
            continue
        expected = read_picture(os.path.join(expected_dir, scene + ".png"))
        capture = read_picture(capture_file)
        if (expected.width, expected.height) != (capture.width, capture.height):
            problems.append(f"{scene}: captured {(capture.width, capture.height)}, "
                            f"expected {(expected.width, expected.height)}")
            continue
        text = text_area(captures_dir, scene)
        blank = how["blank"] + ([text] if text is not None else [])
        different = differing_pixels(expected, capture, blank)
        if different != 0:
            problems.append(f"{scene}: {different} pixels differ from the expected image")
            continue
        if text is not None:
            reference = read_picture(os.path.join(captures_dir, scene + ".text.bmp"))
            different = differing_text(capture, reference, text)
            if different != 0:
                problems.append(f"{scene}: {different} pixels of the text differ from its DrawTextW "
                                "reference")
                continue
        print(f"{scene}: equal")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
