"""The "Captured menus" skin and the image an open skinned pop-up menu must equal.

The skin is "Captures" with flat menu sections and a uniform MAINMENU border whose corners hold
fuchsia runs. Where the pop-up and its items lie is the system's choice: the capture test writes it
beside its capture (the window's size, where its client area starts, each item's rectangle in client
coordinates, its caption, shortcut text and flags) with DrawTextW's drawing of every text it may show
(black on white in the menu font). The image is composed here from the skin: the pop-up's background
(fill, icon line, border), then every item in the order the system paints them: the window's edge
strips copied from that background, the item's section, its mark or picture, its texts in the
section's colours, the disabled fade, the columns' parts; dividers and caption items their own way."""
import json
import os

from . import art
from .captures import _global_element, _two, captures_table, paint_frame, paint_glyph, section_image
from .drawings import Bordered, Glyph
from .images import FUCHSIA, Picture, bmp24_rgb_rows, png_bytes

# The skinned menus' settings the capture test leaves at their defaults: Margin, Spacing,
# BorderWidth, the glyph column of items without images, the extra line off.
MARGIN, SPACING, BORDER, GLYPH = 2, 8, 3, 16
# A disabled item is mixed with the background under it, 100 parts of 256 item; its text is
# mixed from the section's font and fill colours with the same weight.
DISABLED_BLEND = 100

_MENU_SECTIONS = [
    ("MAINMENU", _two(0xE8E0D8, 0x202020, 0xE8E0D8, 0x202020)
     + [("BORDERSMASK", Bordered(12, 12, 1, 0, (3, 3, 3, 3), border_width=3, fuchsia=True))]),
    ("MENUITEM", _two(0xF8F0E8, 0x402010, 0xC08040, 0xFFFFFF)),
    ("MENULINE", _two(0xD8D0C8, 0x101010, 0xE0D8D0, 0x000080)),
    ("ICOLINE", [("COLOR", str(0xC8B8A8))]),
    ("EXTRALINE", [("COLOR", str(0x806040)), ("FONTCOLOR", str(0xFFFFFF))]),
    ("MENUCAPTION", _two(0x805030, 0xFFF0E0, 0x805030, 0xFFF0E0)),
    ("DIVIDERV", _two(0xA09080, 0x000000, 0xA09080, 0x000000)),
]


def menus_table():
    """The "Captured menus" skin's table: "Captures" with the menu sections and a "CHECK" mark."""
    sections = captures_table(range_tab_bar=False)
    globals_ = sections[0][1] + [("CHECK", Glyph(13, 13, 3, art="arrow"))]
    return [("GLOBALINFO", globals_)] + _MENU_SECTIONS + sections[1:]


def _color(loaded, section, state=0, key="Color"):
    s = loaded.gd[loaded.skin_index(section)]
    return s["Props"][max(0, min(state, s["States"] - 1))][key]


def _mix_by_weight(a, b, weight):
    """Per colour byte (a * weight + b * (255 - weight)) >> 8."""
    return sum(((((a >> s) & 0xFF) * weight + ((b >> s) & 0xFF) * (255 - weight)) >> 8) << s for s in (0, 8, 16))


def _copy(dst, src, dx, dy, sx, sy, w, h):
    """src's w x h area at (sx, sy) to (dx, dy) of dst; an empty or negative size copies nothing,
    and what lies outside either picture is left out."""
    for y in range(max(h, 0)):
        for x in range(max(w, 0)):
            if 0 <= sx + x < src.width and 0 <= sy + y < src.height:
                dst.put(dx + x, dy + y, src.get(sx + x, sy + y))


def _edge_strips(dst, src, dx, dy, sx, sy, w, h, size):
    """The four edge strips `size` wide of a w x h rectangle, from src at (sx, sy) to dst at (dx, dy)."""
    for x0, y0, cw, ch in ((0, 0, w, size), (0, h - size, w, size), (0, 0, size, h), (w - size, 0, size, h)):
        _copy(dst, src, dx + x0, dy + y0, sx + x0, sy + y0, cw, ch)


class TextMasks:
    """The test's DrawTextW drawings of the texts, by text: True where a pixel of the text lies."""

    def __init__(self, folder, texts):
        self.masks = {}
        for t in texts:
            self.masks[t["text"]] = _read_mask(os.path.join(folder, t["file"]))

    def size(self, text):
        mask = self.mask(text)
        return len(mask[0]) if mask else 0, len(mask)

    def mask(self, text):
        if text not in self.masks:
            raise KeyError(f"no DrawTextW drawing of the text {text!r}")
        return self.masks[text]


def _read_mask(path):
    width, height, rows = bmp24_rgb_rows(path)
    return [[rows[y][x * 3] < 128 for x in range(width)] for y in range(height)]


def _draw_text(picture, masks, text, rect, color, align="left", vcenter=True, clip=False):
    """A text as DrawTextW lays out one line in rect: left, right or centred; centred from top to
    bottom as it centres a line (half the rectangle's height less half the text's, each rounded
    down), else at the top; clipped to rect when asked."""
    if not text:
        return
    mask = masks.mask(text)
    tw, th = masks.size(text)
    left, top, right, bottom = rect
    x = {"left": left, "right": right - tw, "center": left + (right - left - tw) // 2}[align]
    y = top + (bottom - top) // 2 - th // 2 if vcenter else top
    ink = art.rgb(color)
    for my in range(th):
        for mx in range(tw):
            px, py = x + mx, y + my
            if mask[my][mx] and (not clip or (left <= px < right and top <= py < bottom)):
                picture.put(px, py, ink)


def _corner_runs(loaded, pictures, width, height):
    """The fuchsia pixels of MAINMENU's border element painted over the pop-up: the runs its
    window region leaves out."""
    m = loaded.mask_index(loaded.skin_index("MAINMENU"), "BORDERSMASK")
    probe = Picture(width, height, (0, 0, 0, 255))
    paint_frame(loaded, pictures, probe, m, 0, (0, 0, width, height))
    return [(x, y) for y in range(height) for x in range(width) if probe.get(x, y)[:3] == FUCHSIA[:3]]


class Popup:
    """A pop-up's picture composed from the skin at the places the capture test wrote."""

    def __init__(self, loaded, pictures, geometry, masks):
        self.loaded, self.pictures, self.masks = loaded, pictures, masks
        self.width, self.height = geometry["window"]
        self.client = geometry["client"]
        self.items = geometry["items"]
        self.image_color = geometry["image_color"]
        m = loaded.mask_index(loaded.skin_index("MAINMENU"), "BORDERSMASK")
        width = loaded.ma[m]["BorderWidth"] if m >= 0 else 0
        self.sbw = 0 if m < 0 else (width if width > 0 else 3)
        self.rbw = BORDER if m >= 0 else 0
        self.icon_line = self.rbw + MARGIN + GLYPH + SPACING - BORDER

    def background(self):
        """MAINMENU's fill, the icon line from SBW inward down the left, MAINMENU's border over all."""
        bg = section_image(self.loaded, self.pictures, "MAINMENU", 0, self.width, self.height)
        bg.fill(self.sbw, self.sbw, self.sbw + self.icon_line, self.height - self.sbw,
                art.rgb(_color(self.loaded, "ICOLINE")))
        m = self.loaded.mask_index(self.loaded.skin_index("MAINMENU"), "BORDERSMASK")
        if m >= 0:
            paint_frame(self.loaded, self.pictures, bg, m, 0, (0, 0, self.width, self.height))
        return bg

    def image(self):
        """The window as the pop-up's painting leaves it; what nothing of it paints stays clear
        (alpha 0): the system's own drawing there is no skin's."""
        bg = self.background()
        screen = Picture(self.width, self.height)
        _edge_strips(screen, bg, 0, 0, 0, 0, self.width, self.height, 3)
        cx, cy = self.client
        canvas = Picture(self.width - 2 * cx, self.height - 2 * cy)
        for y in range(canvas.height):
            for x in range(canvas.width):
                canvas.put(x, y, screen.get(cx + x, cy + y))
        for index, item in enumerate(self.items):
            self._window_border(screen, canvas, bg, item)
            caption = item["caption"]
            if caption == "-":
                self._divider(canvas, bg, item)
            elif len(caption) > 1 and caption[0] == "-" and caption[-1] == "-":
                self._caption_item(canvas, bg, item)
            else:
                self._column_parts(canvas, bg, index)
                self._item(canvas, bg, item)
        screen.paste(canvas, cx, cy)
        return screen

    def blank(self, picture):
        """What is not compared, as rows of runs: the pixels the window's region leaves out, and
        those of the picture that nothing of the skinned painting reaches."""
        left_out = set(_corner_runs(self.loaded, self.pictures, self.width, self.height))
        runs = []
        for y in range(self.height):
            start = None
            for x in range(self.width + 1):
                out = x < self.width and ((x, y) in left_out or picture.get(x, y)[3] == 0)
                if out and start is None:
                    start = x
                elif not out and start is not None:
                    runs.append([start, y, x, y + 1])
                    start = None
        return runs

    def _window_border(self, screen, canvas, bg, item):
        """The background's edges copied into the window before an item is painted: the top, the
        left (not for a caption item), the bottom and the right beside the item."""
        left, top, right, bottom = item["rect"]
        w, h = self.width, self.height
        caption = item["caption"]
        strips = [(0, 0, w, self.rbw)]
        if not (len(caption) > 1 and caption[0] == "-" and caption[-1] == "-"):
            strips.append((0, 0, max(self.sbw, self.rbw + 1), h))
        strips += [(0, h - BORDER, w, BORDER), (w - BORDER, BORDER + top, BORDER, bottom - top)]
        cx, cy = self.client
        for x, y, sw, sh in strips:
            _copy(screen, bg, x, y, x, y, sw, sh)
            _copy(canvas, bg, x - cx, y - cy, x, y, sw, sh)

    def _column_parts(self, canvas, bg, index):
        """A bar break's line drawn into the background; below an item that ends its column and
        left of one that starts a column, the background copied."""
        item = self.items[index]
        left, top, right, bottom = item["rect"]
        w = right - left
        last = index == len(self.items) - 1
        if not last:
            if item["break"] == 2:
                bg.fill(left, 0, left + 1, bg.height, art.rgb(_color(self.loaded, "MENUITEM", 0, "FontColor")))
            if self.items[index + 1]["break"] != 0:
                _copy(canvas, bg, left, bottom, left + 3, bottom + 3, w, bg.height - 6 - bottom)
        elif bottom < bg.height - 6:
            _copy(canvas, bg, left, bottom, left + 3, bottom + 3, w, bg.height - 6 - bottom)
        if item["break"] != 0:
            _copy(canvas, bg, left - 4, top, left - 1, self.rbw + top, 4, bg.height - 6)

    def _item(self, canvas, bg, item):
        left, top, right, bottom = item["rect"]
        w, h = right - left, bottom - top
        enabled = item["enabled"]
        own = section_image(self.loaded, self.pictures, "MENUITEM", 0, w, h)
        if item["checked"] and not item["image"]:
            m = self.loaded.ma.index(_global_element(self.loaded, "RADIOCHECKED" if item["radio"] else "CHECK"))
            e = self.loaded.ma[m]
            paint_glyph(self.loaded, self.pictures, own, m, 0, max(0, (GLYPH - e["Width"]) // 2 + MARGIN),
                        (h - e["Height"]) // 2)
        if item["image"]:
            gt = (h - 16) // 2
            gl = min(self.rbw, gt)
            if item["checked"]:
                own.paste(section_image(self.loaded, self.pictures, "SPEEDBUTTON_SMALL", 2, 18, 18), gl - 1, gt - 1)
            # An opaque 32-bit picture drawn by its alpha: each byte (under + picture x 255) >> 8.
            ink = art.rgb(self.image_color)
            for y in range(gt, gt + 16):
                for x in range(gl, gl + 16):
                    under = own.get(x, y)
                    own.put(x, y, tuple((under[i] + ink[i] * 255) >> 8 for i in range(3)) + (255,))
        self._texts(own, item, w, h)
        if not enabled:
            for y in range(h):
                for x in range(w):
                    sx, sy = left + self.rbw + x, top + self.rbw + y
                    if not (0 <= sx < bg.width and 0 <= sy < bg.height) or bg.get(sx, sy)[:3] == FUCHSIA[:3]:
                        continue
                    under, mine = bg.get(sx, sy), own.get(x, y)
                    own.put(x, y, tuple((under[i] * (255 - DISABLED_BLEND) + mine[i] * DISABLED_BLEND) >> 8
                                        for i in range(3)) + (255,))
        canvas.paste(own, left, top)

    def _texts(self, own, item, w, h):
        """The caption from the text column (its part before a tab on the left, a caption led by
        character 8 on the right with six spaces after), the shortcut 8 short of the right edge,
        the part after a tab right-aligned 8 further in."""
        fore = _color(self.loaded, "MENUITEM", 0, "FontColor")
        if not item["enabled"]:
            fore = _mix_by_weight(fore, _color(self.loaded, "MENUITEM"), DISABLED_BLEND)
        caption, tab_text, align = item["caption"], "", "left"
        if "\t" in caption:
            caption, tab_text = caption.split("\t", 1)
        elif caption.startswith("\b"):
            caption, align = caption[1:] + "      ", "right"
        text_rect = (GLYPH + 2 * MARGIN + SPACING, 1 + MARGIN, w, h - MARGIN)
        _draw_text(own, self.masks, caption, text_rect, fore, align)
        if item["shortcut"]:
            kw, _ = self.masks.size(item["shortcut"])
            text_rect = (w - kw - 8, 0, w - 8, h)
            _draw_text(own, self.masks, item["shortcut"], text_rect, fore)
        if tab_text:
            text_rect = text_rect[:2] + (text_rect[2] - 8, text_rect[3])
            _draw_text(own, self.masks, tab_text, text_rect, fore, "right")

    def _divider(self, canvas, bg, item):
        """The background under the item, and a line of the palette's border colour along its top
        row from past the icon line to the margin before the right edge."""
        left, top, right, bottom = item["rect"]
        w, h = right - left, bottom - top
        _copy(canvas, bg, left, top, self.rbw + left, self.rbw + top, w, h)
        line_left = MARGIN + SPACING
        if self.icon_line > MARGIN + SPACING:
            line_left = self.icon_line + 2
        canvas.fill(left + line_left, top, left + w - MARGIN, top + 1, art.rgb(self.loaded.palette["pcBorder"]))

    def _caption_item(self, canvas, bg, item):
        """A one-pixel frame copied from the background, MENUCAPTION inside it, the caption less its
        first and last characters centred in MENUCAPTION's font colour, from the margin + 2 down."""
        left, top, right, bottom = item["rect"]
        w, h = right - left, bottom - top
        own = Picture(w, h)
        off = 3 if self.rbw else 1
        _edge_strips(own, bg, 0, 0, left + off, top + off, w, h, 1)
        own.fill(1, 1, w - 1, h - 1, art.rgb(_color(self.loaded, "MENUCAPTION")))
        text_rect = (0, MARGIN + 2, w, h - MARGIN - 2)
        fore = _color(self.loaded, "MENUCAPTION", 0, "FontColor")
        _draw_text(own, self.masks, item["caption"][1:-1], text_rect, fore, "center", vcenter=False, clip=True)
        canvas.paste(own, left, top)


def expected_popup(loaded, pictures, folder, scene):
    """The picture <scene>.bmp in folder must equal, from <scene>.json there, and the rectangles
    left out of the comparison."""
    with open(os.path.join(folder, scene + ".json")) as f:
        geometry = json.load(f)
    popup = Popup(loaded, pictures, geometry, TextMasks(folder, geometry["texts"]))
    picture = popup.image()
    return picture, popup.blank(picture)


def write_expected(picture, path):
    with open(path, "wb") as f:
        f.write(png_bytes(picture))
