"""Turns a skin table into its options text and picture files: lays out the master bitmap and
writes every element value with the positions the loader reads."""
from . import art
from .images import FUCHSIA, Picture, encode
from .options import Options
from .specs import Bordered, Glyph, Own, Plain, Texture

MASTER_WIDTH = 480
GAP = 3
FIRST_FREE_ROW = 64  # rows above stay free for elements pinned to a place of their own


class Skin:
    """A built skin: options, the pictures by upper-case file name and the bytes of every file."""

    def __init__(self, name, options, pictures, files):
        self.name, self.options, self.pictures, self.files = name, options, pictures, files

    def folder_files(self):
        """Options.dat first, then the pictures by name: the order packed skins keep too."""
        return [("Options.dat", self.options.text())] + sorted(self.files.items())


class _Shelves:
    """Places blocks left to right in rows of the master bitmap."""

    def __init__(self):
        self.x, self.y, self.row_height, self.bottom = GAP, FIRST_FREE_ROW, 0, FIRST_FREE_ROW

    def place(self, w, h):
        if self.x + w + GAP > MASTER_WIDTH:
            self.x, self.y, self.row_height = GAP, self.y + self.row_height + GAP, 0
        at = (self.x, self.y)
        self.x += w + GAP
        self.row_height = max(self.row_height, h)
        self.bottom = max(self.bottom, self.y + h + GAP)
        return at


def _rect(at, block):
    return f"{at[0]:04d},{at[1]:04d},{at[0] + block.width:04d},{at[1] + block.height:04d}"


def _frames(spec, color):
    if isinstance(spec, Glyph) or (isinstance(spec, Own) and spec.img_type != 0):
        return [art.glyph_frame(spec.art, spec.width, spec.height, color, f) for f in range(spec.frames)]
    return [art.bordered_frame(spec.width, spec.height, color, f, spec.fuchsia) for f in range(spec.frames)]


def _own_picture(spec, color):
    block = art.strip(_frames(spec, color), spec.mask_type)
    if spec.img_type == 0:
        return art.with_alpha(block, 3)
    clear = Picture(block.width, block.height)
    for y in range(block.height):
        for x in range(block.width):
            px = block.get(x, y)
            clear.put(x, y, (0, 0, 0, 0) if px[:3] == FUCHSIA[:3] else px)
    return art.with_alpha(clear, 0)


def build(name, table):
    """table: [(section, [(key, text or picture spec)])] in the order the options list them."""
    shelves = _Shelves()
    placed = []  # (position, picture) for the master bitmap
    pictures, files, sections = {}, {}, []

    def own_file(file, picture):
        pictures[file.upper()] = picture
        files[file] = encode(file, picture)

    for section, keys in table:
        written = []
        for key, spec in keys:
            color = art.tint(f"{section}.{key}")
            if isinstance(spec, str):
                written.append((key, spec))
                continue
            if isinstance(spec, Glyph):
                block = art.strip(_frames(spec, color), spec.mask_type)
                if spec.pad:
                    wider = Picture(block.width + spec.pad, block.height, FUCHSIA)
                    wider.paste(block, 0, 0)
                    block = wider
                at = spec.at or shelves.place(block.width, block.height)
                placed.append((at, block))
                value = f"@{_rect(at, block)},{spec.frames},{spec.mask_type}"
            elif isinstance(spec, Bordered):
                block = art.strip(_frames(spec, color), spec.mask_type)
                at = shelves.place(block.width, block.height)
                placed.append((at, block))
                wl, wt, wr, wb = spec.margins
                value = (f"^{_rect(at, block)},{wl:04d},{wt:04d},{wr:04d},{wb:04d},"
                         f"{spec.frames},{spec.mask_type},{spec.draw_mode},{spec.border_width}")
                if spec.img_type is not None:
                    value += f"!0!0!{spec.img_type}"
            elif isinstance(spec, Texture):
                block = art.texture(spec.art, spec.width, spec.height, color)
                if spec.mask_type:
                    block = art.strip([block], spec.mask_type)
                if spec.file:
                    own_file(spec.file, block)
                    at = (0, 0)
                else:
                    at = shelves.place(block.width, block.height)
                    placed.append((at, block))
                value = f"~{_rect(at, block)},{spec.draw_mode:02d}"
                if spec.mask_type is not None:
                    value += f",{spec.mask_type}"
                if spec.file:
                    value += f"~0~0~0~0~0~{spec.file}"
            elif isinstance(spec, Own):
                own_file(spec.file, _own_picture(spec, color))
                value = f"!{spec.file}!{spec.frames}!{spec.mask_type}!{spec.img_type}"
                if spec.margins is not None:
                    value += "".join(f"!{m}" for m in spec.margins)
                    if spec.draw_mode is not None:
                        value += f"!{spec.draw_mode}"
            elif isinstance(spec, Plain):
                own_file(spec.file, art.texture(spec.art, spec.width, spec.height, color))
                value = spec.file
            else:
                raise TypeError(f"{section}.{key}: unknown picture kind {spec!r}")
            written.append((key, value))
        sections.append((section, written))

    options = Options(sections)
    master_name = options.value("GLOBALINFO", "MASTERBITMAP")
    if master_name:
        master = Picture(MASTER_WIDTH, shelves.bottom + GAP, FUCHSIA)
        for at, block in placed:
            master.paste(block, *at)
        own_file(master_name, master)
    elif placed:
        raise ValueError(f"{name}: elements in the master bitmap, but no MASTERBITMAP")
    return Skin(name, options, pictures, files)
