"""Turns a skin table into its options text and picture files: lays out the master bitmap and
writes every element value with the positions the loader reads."""
from . import art
from .images import FUCHSIA, Picture, encode
from .options import Options
from .drawings import Bordered, Glyph, Own, Plain, Texture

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


def _frames(drawing, color):
    if isinstance(drawing, Glyph) or (isinstance(drawing, Own) and drawing.img_type != 0):
        return [art.glyph_frame(drawing.art, drawing.width, drawing.height, color, f) for f in range(drawing.frames)]
    return [art.bordered_frame(drawing.width, drawing.height, color, f, drawing.fuchsia) for f in range(drawing.frames)]


def _own_picture(drawing, color):
    block = art.strip(_frames(drawing, color), drawing.mask_type)
    if drawing.img_type == 0:
        return art.with_alpha(block, 3)
    clear = Picture(block.width, block.height)
    for y in range(block.height):
        for x in range(block.width):
            px = block.get(x, y)
            clear.put(x, y, (0, 0, 0, 0) if px[:3] == FUCHSIA[:3] else px)
    return art.with_alpha(clear, 0)


def build(name, table):
    """table: [(section, [(key, text or picture drawing)])] in the order the options list them."""
    shelves = _Shelves()
    placed = []  # (position, picture) for the master bitmap
    pictures, files, sections = {}, {}, []

    def own_file(file, picture):
        pictures[file.upper()] = picture
        files[file] = encode(file, picture)

    for section, keys in table:
        written = []
        for key, drawing in keys:
            color = art.tint(f"{section}.{key}")
            if isinstance(drawing, str):
                written.append((key, drawing))
                continue
            if isinstance(drawing, Glyph):
                block = art.strip(_frames(drawing, color), drawing.mask_type)
                if drawing.pad:
                    wider = Picture(block.width + drawing.pad, block.height, FUCHSIA)
                    wider.paste(block, 0, 0)
                    block = wider
                at = drawing.at or shelves.place(block.width, block.height)
                placed.append((at, block))
                value = f"@{_rect(at, block)},{drawing.frames},{drawing.mask_type}"
            elif isinstance(drawing, Bordered):
                block = art.strip(_frames(drawing, color), drawing.mask_type)
                at = shelves.place(block.width, block.height)
                placed.append((at, block))
                wl, wt, wr, wb = drawing.margins
                value = (f"^{_rect(at, block)},{wl:04d},{wt:04d},{wr:04d},{wb:04d},"
                         f"{drawing.frames},{drawing.mask_type},{drawing.draw_mode},{drawing.border_width}")
                if drawing.img_type is not None:
                    value += f"!0!0!{drawing.img_type}"
            elif isinstance(drawing, Texture):
                block = art.texture(drawing.art, drawing.width, drawing.height, color)
                if drawing.mask_type:
                    block = art.strip([block], drawing.mask_type)
                if drawing.file:
                    own_file(drawing.file, block)
                    at = (0, 0)
                else:
                    at = shelves.place(block.width, block.height)
                    placed.append((at, block))
                value = f"~{_rect(at, block)},{drawing.draw_mode:02d}"
                if drawing.mask_type is not None:
                    value += f",{drawing.mask_type}"
                if drawing.file:
                    value += f"~0~0~0~0~0~{drawing.file}"
            elif isinstance(drawing, Own):
                own_file(drawing.file, _own_picture(drawing, color))
                value = f"!{drawing.file}!{drawing.frames}!{drawing.mask_type}!{drawing.img_type}"
                if drawing.margins is not None:
                    value += "".join(f"!{m}" for m in drawing.margins)
                    if drawing.draw_mode is not None:
                        value += f"!{drawing.draw_mode}"
            elif isinstance(drawing, Plain):
                own_file(drawing.file, art.texture(drawing.art, drawing.width, drawing.height, color))
                value = drawing.file
            else:
                raise TypeError(f"{section}.{key}: unknown picture kind {drawing!r}")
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
