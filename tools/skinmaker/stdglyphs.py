"""The program's standard glyphs (folder, folder, calendar, ellipsis and calculator strips, each two
24 x 24 glyphs side by side) and the pipette cursor, all drawn here."""
import struct

from .images import Picture

GLYPH = 24
OUTLINE = (60, 60, 60, 255)
FOLDER, FOLDER_DARK = (240, 200, 90, 255), (200, 150, 40, 255)
GREEN = (40, 160, 60, 255)
PAPER, RED = (252, 252, 252, 255), (210, 50, 50, 255)
YELLOW_TINT = (255, 236, 120)
LENS, HANDLE = (170, 210, 240, 255), (90, 70, 50, 255)
CALC, KEY, DISPLAY = (110, 110, 120, 255), (230, 230, 235, 255), (170, 200, 160, 255)

DIGITS = {"3": ["111", "001", "111", "001", "111"], "1": ["010", "110", "010", "010", "111"]}


def _box(pic, left, top, right, bottom, fill, edge=OUTLINE):
    """A filled rectangle with a one-pixel edge; right and bottom inclusive."""
    pic.fill(left, top, right + 1, bottom + 1, edge)
    pic.fill(left + 1, top + 1, right, bottom, fill)


def _folder(pic, ox):
    _box(pic, ox + 2, 5, ox + 10, 8, FOLDER_DARK)  # tab
    _box(pic, ox + 2, 7, ox + 21, 19, FOLDER)


def _magnifier(pic, ox):
    cx, cy, r = ox + 15, 14, 4
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1:
                pic.put(x, y, LENS)
            elif d <= r + 0.5:
                pic.put(x, y, OUTLINE)
    for i in range(5):
        pic.fill(ox + 18 + i, 17 + i, ox + 20 + i, 18 + i, HANDLE)


def _arrow(pic, ox):
    pic.fill(ox + 7, 12, ox + 14, 15, GREEN)
    for i in range(5):
        pic.fill(ox + 14 + i, 9 + i, ox + 15 + i, 18 - i, GREEN)


def _calendar(pic, ox, tint=None):
    _box(pic, ox + 3, 3, ox + 20, 21, PAPER)
    pic.fill(ox + 4, 4, ox + 20, 8, RED)
    for n, digit in enumerate("31"):
        for row, bits in enumerate(DIGITS[digit]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    left, top = ox + 6 + n * 7 + col * 2, 10 + row * 2
                    pic.fill(left, top, left + 2, top + 2, OUTLINE)
    if tint:
        for y in range(GLYPH):
            for x in range(ox, ox + GLYPH):
                r, g, b, a = pic.get(x, y)
                if a:
                    pic.put(x, y, tuple((c + t) // 2 for c, t in zip((r, g, b), tint)) + (a,))


def _ellipsis_page(pic, ox):
    _box(pic, ox + 5, 2, ox + 18, 21, PAPER)
    for i in range(3):
        pic.fill(ox + 7 + i * 4, 11, ox + 9 + i * 4, 13, OUTLINE)


def _calculator(pic, ox):
    _box(pic, ox + 5, 2, ox + 18, 21, CALC)
    _box(pic, ox + 7, 4, ox + 16, 7, DISPLAY)
    for row in range(3):
        for col in range(3):
            left, top = ox + 7 + col * 3, 10 + row * 3
            pic.fill(left, top, left + 2, top + 2, KEY)


def _strip(first, second):
    pic = Picture(2 * GLYPH, GLYPH)
    first(pic, 0)
    second(pic, GLYPH)
    return pic


def standard_glyphs():
    """Resource names and their 48 x 24 strips, in the order the standard image list takes them."""
    def with_lens(draw):
        return lambda pic, ox: (draw(pic, ox), _magnifier(pic, ox))

    folder_arrow = lambda pic, ox: (_folder(pic, ox), _arrow(pic, ox))  # noqa: E731
    return [("SF", _strip(folder_arrow, with_lens(_folder))),
            ("SR", _strip(_folder, with_lens(_folder))),
            ("SD", _strip(_calendar, lambda pic, ox: _calendar(pic, ox, YELLOW_TINT))),
            ("SE", _strip(_ellipsis_page, _ellipsis_page)),
            ("SC", _strip(_calculator, _calculator))]


PIPETTE_SIZE = 32
PIPETTE_HOT_SPOT = (1, 30)  # the tip


def _pipette():
    """An eyedropper lying from the top right (its bulb) to the tip at the bottom left."""
    pic = Picture(PIPETTE_SIZE, PIPETTE_SIZE)
    (tx, ty), (bx, by) = PIPETTE_HOT_SPOT, (27, 4)

    def distance(x, y):
        vx, vy = bx - tx, by - ty
        t = max(0.0, min(1.0, ((x - tx) * vx + (y - ty) * vy) / (vx * vx + vy * vy)))
        return ((x - tx - t * vx) ** 2 + (y - ty - t * vy) ** 2) ** 0.5, t

    for y in range(PIPETTE_SIZE):
        for x in range(PIPETTE_SIZE):
            d, t = distance(x, y)
            width = 0.6 if t < 0.25 else (1.8 if t < 0.8 else 3.0)
            if d <= width - 1 and t >= 0.25:
                pic.put(x, y, (255, 255, 255, 255))
            elif d <= width:
                pic.put(x, y, (0, 0, 0, 255))
    return pic


def pipette_cursor_bytes():
    """A .cur file of one 32 x 32 image with alpha, its hot spot at the pipette's tip."""
    pic = _pipette()
    size = PIPETTE_SIZE
    xor = b"".join(bytes(c for r, g, b, a in row for c in (b, g, r, a)) for row in reversed(pic.rows))
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(pic.rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, *PIPETTE_HOT_SPOT, len(image), 6 + 16)
    return header + entry + image
