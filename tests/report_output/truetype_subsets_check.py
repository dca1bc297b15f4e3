#!/usr/bin/env python3
"""Judges with fontTools the font subsets that truetype_subsets_test.cpp keeps in the folder given
as argument: each NAME.ttf beside NAME.txt, which names the source font, the face in it, the
character codes of the text and the width the subsetter gave each glyph it collected.

A subset must open with every table checksum verified, sum to 0xB1B0AFBA, carry search fields
that match its table count, lack the tables a subset drops, keep the source's OS/2 bytes and
glyph count, hold every glyph of the text and their components (recursively) exactly as the
source has them and nothing in any other glyph, and give each collected glyph its advance width
in thousandths of an em, to the nearest integer with halves to even."""
import pathlib
import struct
import sys
from fractions import Fraction

from fontTools.ttLib import TTCollection, TTFont

DROPPED = ("DSIG", "EBLC", "EBDT", "hdmx", "VDMX")


def read_manifest(path):
    fields = {}
    for line in path.read_text().splitlines():
        key, _, value = line.partition(" ")
        fields[key] = value.split()
    widths = {int(g): int(w) for g, w in (item.split(":") for item in fields["widths"])}
    return fields["source"][0], int(fields["face"][0]), [int(c) for c in fields["text"]], widths


def open_source(path, face):
    if path.endswith(".ttc"):
        return TTCollection(path).fonts[face]
    return TTFont(path)


def closure(font, roots):
    """The glyph names of `roots` and of their components, recursively."""
    glyf = font["glyf"]
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        glyph = glyf[name]
        if glyph.isComposite():
            todo.extend(c.glyphName for c in glyph.components)
    return seen


def glyph_fields(font, name):
    glyph = font["glyf"][name]
    glyph.expand(font["glyf"])
    if glyph.numberOfContours == 0:
        return None
    if glyph.isComposite():
#By glyph index : the subset's post table names no glyphs.
        components = [(font.getGlyphID(c.glyphName), c.flags, c.x, c.y,
                       getattr(c, "transform", None)) for c in glyph.components]
        program = glyph.program.getBytecode() if hasattr(glyph, "program") else b""
        return ("composite", components, program)
    return ("simple", list(glyph.coordinates), list(glyph.flags), list(glyph.endPtsOfContours),
            glyph.program.getBytecode())


def check(subset_path, manifest_path):
    problems = []
    source_path, face, text, widths = read_manifest(manifest_path)
    raw = subset_path.read_bytes()
    total = sum(struct.unpack(f">{len(raw) // 4}I", raw)) & 0xFFFFFFFF
    if len(raw) % 4 or total != 0xB1B0AFBA:
        problems.append(f"file sums to {total:#x}, length {len(raw)}")
    num_tables, search_range, entry_selector, range_shift = struct.unpack(">4H", raw[4:12])
    power = 1 << (num_tables.bit_length() - 1)
    if (search_range, entry_selector, range_shift) != (16 * power, power.bit_length() - 1,
                                                       16 * (num_tables - power)):
        problems.append(f"search fields {search_range} {entry_selector} {range_shift} "
                        f"for {num_tables} tables")

    subset = TTFont(str(subset_path), checkChecksums=2)
    for tag in subset.keys():
        subset[tag]  # every table must decompile
    source = open_source(source_path, face)
    for tag in DROPPED:
        if tag in subset:
            problems.append(f"table {tag} kept")
    if subset.reader["OS/2"] != source.reader["OS/2"]:
        problems.append("OS/2 bytes differ from the source's")
    if subset["maxp"].numGlyphs != source["maxp"].numGlyphs:
        problems.append("numGlyphs changed")

    cmap = source.getBestCmap()
    order = source.getGlyphOrder()
    kept = closure(source, {cmap.get(c, order[0]) for c in text})
    for gid, name in enumerate(order):
        subset_name = subset.getGlyphOrder()[gid]
        ours = glyph_fields(subset, subset_name)
        if name in kept:
            if ours != glyph_fields(source, name):
                problems.append(f"glyph {gid} ({name}) differs from the source's")
        elif ours is not None:
            problems.append(f"glyph {gid} ({name}) kept but not used")

    units = source["head"].unitsPerEm
    collected = {source.getGlyphID(name) for name in kept}
    if set(widths) != collected:
        problems.append(f"widths given for {sorted(set(widths) ^ collected)} differ from the glyphs "
                        "collected")
    for gid, width in widths.items():
        advance = source["hmtx"][order[gid]][0]
        expected = round(Fraction(advance * 1000, units))
        if width != expected:
            problems.append(f"glyph {gid} width {width}, expected {expected}")
    return problems


def main():
    folder = pathlib.Path(sys.argv[1])
    subsets = sorted(folder.glob("*.ttf"))
    if not subsets:
        print(f"no subsets in {folder}")
        return 1
    failed = False
    for subset in subsets:
        problems = check(subset, subset.with_suffix(".txt"))
        print(f"{subset.name}: {'ok' if not problems else 'FAILED'}")
        for problem in problems:
            print(f"  {problem}")
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
