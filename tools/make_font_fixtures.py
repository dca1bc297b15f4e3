#!/usr/bin/env python3
"""Writes the fonts of the TrueType tests into the folder given as argument (the build runs it).

small.ttf                a few glyphs: simple ones, an empty space, a composite of three
                         components and a composite of composites; its last glyphs share the
                         last advance width (numberOfHMetrics below numGlyphs).
sans_dsig.ttf            Liberation Sans with a DSIG table.
sans_os2v5.ttf           Liberation Sans with a version-5 OS/2 table (100 bytes).
sans_serif.ttc           a collection of Liberation Sans and Liberation Serif.
damaged/*                small.ttf (or a collection of it) broken in one place each: cut inside
                         its directory, at the start and inside each table, entries past the
                         end, tables overlapping, loca past glyf, a composite inside itself, composites nested deeper
                         than maxp allows, more metrics than hmtx holds, collection offsets
                         outside the data. Each is listed in
                         damaged/expected.txt with the message the subsetter must raise.
"""
import io
import os
import shutil
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont, newTable

LIBERATION = "/usr/share/fonts/truetype/liberation"
FORMAT_ERROR = "TrueType font format error: "


def polygon(points, glyph_set=None):
    pen = TTGlyphPen(glyph_set)
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()
    return pen.glyph()


def composite(parts, glyph_set):
    pen = TTGlyphPen(glyph_set)
    for name, dx, dy in parts:
        pen.addComponent(name, (1, 0, 0, 1, dx, dy))
    return pen.glyph()


def small_font():
    order = [".notdef", "space", "A", "B", "ring", "Aring", "three", "nested"]
    fb = FontBuilder(2048, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x41: "A", 0x42: "B", 0xB0: "ring", 0xC5: "Aring",
                          0x43: "three", 0x44: "nested"})
    glyphs = {
        ".notdef": polygon([(100, 0), (100, 1400), (900, 1400), (900, 0)]),
        "space": TTGlyphPen(None).glyph(),
        "A": polygon([(0, 0), (600, 1400), (1200, 0)]),
        "B": polygon([(100, 0), (100, 1400), (1000, 1400), (1000, 0)]),
        "ring": polygon([(200, 1500), (400, 1700), (600, 1500), (400, 1300)]),
    }
    glyphs["Aring"] = composite([("A", 0, 0), ("ring", 200, 100)], glyphs)
    glyphs["three"] = composite([("A", 0, 0), ("B", 1200, 0), ("ring", 300, 200)], glyphs)
    glyphs["nested"] = composite([("Aring", 0, 0), ("B", 1300, 0)], glyphs)
    fb.setupGlyf(glyphs)
    advances = {".notdef": 1000, "space": 384, "A": 1366, "B": 1229, "ring": 128,
                "Aring": 1366, "three": 2500, "nested": 2500}
    fb.setupHorizontalMetrics({n: (advances[n], glyphs[n].xMin if hasattr(glyphs[n], "xMin") else 0)
                               for n in order})
    fb.setupHorizontalHeader(ascent=1854, descent=-434)
    fb.setupNameTable({"familyName": "Velmora Small", "styleName": "Regular",
                     "fullName": "Velmora Small Regular"})
    fb.setupOS2(sTypoAscender=1491, usWinAscent=1854, usWinDescent=434)
    fb.setupPost()
    out = io.BytesIO()
    fb.save(out)
    return out.getvalue()


def directory(data, at=0):
    """{tag: (entry offset, table offset, length)} of the face directory at `at`."""
    count = struct.unpack(">H", data[at + 4:at + 6])[0]
    tables = {}
    for i in range(count):
        entry = at + 12 + 16 * i
        tag, _, offset, length = struct.unpack(">4sIII", data[entry:entry + 16])
        tables[tag.decode("latin-1")] = (entry, offset, length)
    return tables


def patched(data, offset, fmt, *values):
    data = bytearray(data)
    struct.pack_into(fmt, data, offset, *values)
    return bytes(data)


def damaged_fonts(small):
    """(file name, bytes, expected message) of each damaged font."""
    tables = directory(small)
    count = len(tables)
    cases = [
        ("cut_in_signature.ttf", small[:2],
         "signature at offset 0 (4 bytes) ends past the font data (2 bytes)"),
        ("cut_in_directory_header.ttf", small[:6],
         "face directory at offset 0 (12 bytes) ends past the font data (6 bytes)"),
    ]
    for cut in (12 + 8, 12 + 16 * count - 1):
        cases.append((f"cut_in_directory_at_{cut}.ttf", small[:cut],
                      f"table directory entries at offset 12 ({16 * count} bytes) ends past the "
                      f"font data ({cut} bytes)"))
    # The first entry, in directory order, that the cut leaves incomplete is named.
    by_entry = sorted(tables.items(), key=lambda t: t[1][0])
    for tag, (_, offset, length) in sorted(tables.items(), key=lambda t: t[1][1]):
        name = tag.strip().replace("/", "")
        cuts = [(f"cut_at_start_of_{name}.ttf", offset)]
        if length > 4:
            cuts.append((f"cut_inside_{name}.ttf", offset + length - 2))
        for file_name, cut in cuts:
            first = next((t, o, n) for t, (_, o, n) in by_entry if o + n > cut)
            cases.append((file_name, small[:cut],
                          f'table "{first[0]}" ends past the font data (offset {first[1]}, '
                          f"length {first[2]}, data {cut} bytes)"))

    entry, offset, length = tables["hmtx"]
    cases.append(("offset_past_end.ttf", patched(small, entry + 8, ">I", len(small) + 64),
                  f'table "hmtx" ends past the font data (offset {len(small) + 64}, length '
                  f"{length}, data {len(small)} bytes)"))
    cases.append(("length_past_end.ttf", patched(small, entry + 12, ">I", 0x7FFFFFF0),
                  f'table "hmtx" ends past the font data (offset {offset}, length 2147483632, '
                  f"data {len(small)} bytes)"))
    cases.append(("offset_wraps_around.ttf", patched(small, entry + 8, ">I", 0xFFFFFFF0),
                  f'table "hmtx" ends past the font data (offset 4294967280, length {length}, '
                  f"data {len(small)} bytes)"))

    entry, _, _ = tables["name"]
    cases.append(("tables_overlap.ttf", patched(small, entry + 8, ">II", 0, len(small)),
                  f"the face's tables take more than the {len(small)} bytes of the font data"))

    font = TTFont(io.BytesIO(small))
    order = font.getGlyphOrder()
    _, loca, _ = tables["loca"]
    _, glyf, glyf_length = tables["glyf"]
    short = font["head"].indexToLocFormat == 0

    def location(glyph):  # where the glyph's data starts inside glyf
        if short:
            return 2 * struct.unpack(">H", small[loca + 2 * glyph:loca + 2 * glyph + 2])[0]
        return struct.unpack(">I", small[loca + 4 * glyph:loca + 4 * glyph + 4])[0]

    last = len(order) - 1
    end = glyf_length + 8
    cases.append(("loca_past_glyf.ttf",
                  patched(small, loca + (2 if short else 4) * (last + 1), ">H" if short else ">I",
                          end // 2 if short else end),
                  f"glyph {last} at offset {location(last)} ({end - location(last)} bytes) ends "
                  f'past table "glyf" ({glyf_length} bytes)'))

    # "three" names itself as its first component (after the 10-byte header and the flags).
    three = order.index("three")
    cases.append(("composite_contains_itself.ttf",
                  patched(small, glyf + location(three) + 12, ">H", three),
                  f"glyph {three} contains itself"))

    # "nested" holds "Aring", itself a composite: two levels where maxp allows one.
    _, maxp, _ = tables["maxp"]
    cases.append(("nested_too_deep.ttf", patched(small, maxp + 30, ">H", 1),
                  f"glyph {order.index('nested')} nests components 2 levels deep, deeper than the "
                  f"1 that maxp allows"))

    _, hhea, _ = tables["hhea"]
    _, _, hmtx_length = tables["hmtx"]
    cases.append(("hmetrics_beyond_hmtx.ttf", patched(small, hhea + 34, ">H", hmtx_length // 4 + 1),
                  f'table "hmtx" ({hmtx_length} bytes) holds fewer than the '
                  f'{hmtx_length // 4 + 1} metrics that "hhea" gives'))

    _, os2, os2_length = tables["OS/2"]
    cases.append(("os2_version_beyond_length.ttf", patched(small, os2, ">H", 5),
                  f'table "OS/2" ({os2_length} bytes) is shorter than its 100-byte layout'))

    _, head, _ = tables["head"]
    cases.append(("units_per_em_zero.ttf", patched(small, head + 18, ">H", 0),
                  'table "head" gives unitsPerEm 0'))

    # A collection of the small font whose second face lies past the data.
    header = struct.pack(">4sIIII", b"ttcf", 0x00010000, 2, 20, 1 << 20)
    shifted = shift_face(small, 20)
    cases.append(("collection_offset_outside.ttc", header + shifted,
                  f"face directory at offset {1 << 20} (12 bytes) ends past the font data "
                  f"({len(header) + len(shifted)} bytes)"))
    header = struct.pack(">4sII", b"ttcf", 0x00010000, 0x40000000)
    cases.append(("collection_count_outside.ttc", header + shifted,
                  f"face offsets at offset 12 (4294967296 bytes) ends past the font data "
                  f"({len(header) + len(shifted)} bytes)"))
    cases.append(("collection_version_3.ttc", struct.pack(">4sIII", b"ttcf", 0x00030000, 1, 16)
                  + shift_face(small, 16), "Unknown font collection version"))
    return cases


def shift_face(data, by):
    """The font with its table offsets moved by `by` bytes, to follow a collection header."""
    out = bytearray(data)
    for entry, offset, _ in directory(data).values():
        struct.pack_into(">I", out, entry + 8, offset + by)
    return bytes(out)


def liberation(name):
    return TTFont(os.path.join(LIBERATION, name))


def main():
    folder = sys.argv[1]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "damaged"))
    small = small_font()
    with open(os.path.join(folder, "small.ttf"), "wb") as f:
        f.write(small)

    sans = liberation("LiberationSans-Regular.ttf")
    sans["DSIG"] = newTable("DSIG")
    sans["DSIG"].ulVersion, sans["DSIG"].usFlag = 1, 0
    sans["DSIG"].usNumSigs, sans["DSIG"].signatureRecords = 0, []
    sans.save(os.path.join(folder, "sans_dsig.ttf"))

    sans = liberation("LiberationSans-Regular.ttf")
    os2 = sans["OS/2"]
    os2.version = 5
    os2.usLowerOpticalPointSize, os2.usUpperOpticalPointSize = 8, 72
    sans.save(os.path.join(folder, "sans_os2v5.ttf"))

    collection = TTCollection()
    collection.fonts = [liberation("LiberationSans-Regular.ttf"),
                        liberation("LiberationSerif-Regular.ttf")]
    collection.save(os.path.join(folder, "sans_serif.ttc"))

    lines = []
    for name, data, message in damaged_fonts(small):
        with open(os.path.join(folder, "damaged", name), "wb") as f:
            f.write(data)
        if not message.startswith("Unknown"):
            message = FORMAT_ERROR + message
        lines.append(f"{name}\t{message}\n")
    with open(os.path.join(folder, "damaged", "expected.txt"), "w", encoding="utf-8") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
