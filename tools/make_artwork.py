#!/usr/bin/env python3
"""Draws the register application's own pictures (two post-office logos, the splash background
and the picture-only button glyphs) and writes them into the stored window descriptions under
resources/forms/; and the report engine's preview button strip and cursors under resources/report/. Run it from the repository root after changing a drawing, and commit the forms.

Pictures are stored as the windows keep them: the picture class name "TPNGGraphic" (a length byte
and the name), a 32-bit length and a BMP file; glyphs are bitmap data (the length and the file)."""
import gzip, io, math, os, re, struct, sys, zlib

FORMS = os.path.join("resources", "forms")


# ---------------------------------------------------------------------------------------------
# BMP files and stored picture data

def bmp_file(width, height, bits, rows, palette=()):
    """rows: the picture's rows top first, each already packed to `bits` per pixel."""
    stride = (width * bits + 31) // 32 * 4
    body = b"".join(r.ljust(stride, b"\0") for r in reversed(rows))  # files keep rows bottom-up
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 3780, 3780,
                       len(palette), 0)
    return struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset) + info + colours + body


def bitmap_data(bmp):
    return struct.pack("<I", len(bmp)) + bmp


def stored_picture(class_name, bmp):
    name = class_name.encode("ascii")
    return bytes([len(name)]) + name + bitmap_data(bmp)


# ---------------------------------------------------------------------------------------------
# Soft-edged drawing with signed distances (negative inside, in pixels)

def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_box(x, y, cx, cy, hw, hh, radius=0.0):
    qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def sd_segment(x, y, ax, ay, bx, by):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t)


def sd_polygon(x, y, points):
    d = min(sd_segment(x, y, *points[i - 1], *points[i]) for i in range(len(points)))
    inside = False
    for i in range(len(points)):
        (ax, ay), (bx, by) = points[i - 1], points[i]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return -d if inside else d


def stroke(d, width):
    return abs(d) - width / 2


def coverage(d, softness=1.0):
    return max(0.0, min(1.0, 0.5 - d / softness))


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


class Canvas32:
    """Straight-alpha RGBA pixels; shapes are composited with the 'over' rule."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def paint(self, sdf, colour, alpha=1.0, softness=1.0, box=None):
        """colour: an (r, g, b) tuple or a function of (x, y) giving one."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.width, x1)):
                cx, cy = x + 0.5, y + 0.5
                a = coverage(sdf(cx, cy), softness) * alpha
                if a <= 0.0:
                    continue
                r, g, b = colour(cx, cy) if callable(colour) else colour
                dr, dg, db, da = row[x]
                oa = a + da * (1 - a)
                k = da * (1 - a)
                row[x] = ((r * a + dr * k) / oa, (g * a + dg * k) / oa, (b * a + db * k) / oa, oa)

    def bmp(self):
        rows = []
        for row in self.px:
            rows.append(b"".join(struct.pack("<BBBB", round(b), round(g), round(r), round(a * 255))
                                 for r, g, b, a in row))
        return bmp_file(self.width, self.height, 32, rows)


NAVY, BLUE, SKY = hex_rgb("#1F3B73"), hex_rgb("#2E5AA8"), hex_rgb("#7FB2E8")
ORANGE, DEEP_ORANGE = hex_rgb("#FFB062"), hex_rgb("#E08A2E")
CREAM, WHITE, SHADOW = hex_rgb("#FFF8EC"), (255, 255, 255), (0, 0, 0)


def envelope(c, cx, cy, hw, hh, line, body=WHITE, ink=NAVY):
    """A closed envelope: body, outline, the flap's V and the two lower folds."""
    left, right, top, bottom = cx - hw, cx + hw, cy - hh, cy + hh
    c.paint(lambda x, y: sd_box(x, y, cx, cy, hw, hh, line), body)
    c.paint(lambda x, y: stroke(sd_box(x, y, cx, cy, hw, hh, line), line), ink)
    tip = (cx, cy + hh * 0.15)
    c.paint(lambda x, y: min(sd_segment(x, y, left + line, top + line, *tip),
                             sd_segment(x, y, *tip, right - line, top + line)) - line / 2, ink)
    c.paint(lambda x, y: min(sd_segment(x, y, left + line, bottom - line, cx - hw * 0.35, cy + 2),
                             sd_segment(x, y, right - line, bottom - line, cx + hw * 0.35, cy + 2))
            - line * 0.3, ink, alpha=0.55)


def counter_logo():
    """Main window logo: an envelope in a round blue seal with an orange ring and a ribbon."""
    c = Canvas32(164, 190)
    cx, cy, r = 82.0, 80.0, 74.0
    c.paint(lambda x, y: sd_circle(x, y, cx + 3, cy + 4, r), SHADOW, alpha=0.35, softness=7)
    c.paint(lambda x, y: sd_circle(x, y, cx, cy, r),
            lambda x, y: mix(BLUE, NAVY, (y - cy + r) / (2 * r)))
    c.paint(lambda x, y: stroke(sd_circle(x, y, cx, cy, r - 9), 4), ORANGE)
    c.paint(lambda x, y: sd_circle(x, y, cx, cy, r - 13), CREAM)
    envelope(c, cx, cy + 4, 40, 27, 3)
    c.paint(lambda x, y: sd_box(x, y, cx + 27, cy - 12, 7, 8, 1.5), ORANGE)
    c.paint(lambda x, y: stroke(sd_box(x, y, cx + 27, cy - 12, 7, 8, 1.5), 1.5), DEEP_ORANGE)
    # the ribbon under the seal, with a stitched line
    ribbon = lambda x, y: sd_box(x, y, cx, 168, 70, 13, 6)
    c.paint(lambda x, y: ribbon(x - 2, y - 3), SHADOW, alpha=0.3, softness=5)
    c.paint(ribbon, lambda x, y: mix(ORANGE, DEEP_ORANGE, (y - 155) / 26))
    c.paint(lambda x, y: stroke(sd_box(x, y, cx, 168, 63, 7, 4), 1.4), WHITE, alpha=0.9)
    for dx in (-40, 0, 40):
        c.paint(lambda x, y, dx=dx: sd_circle(x, y, cx + dx, 168, 3.2), WHITE)
    return c.bmp()


def stamp_logo():
    """Splash logo: a perforated postage stamp holding a paper plane over an envelope."""
    c = Canvas32(164, 190)
    cx, cy, hw, hh = 82.0, 95.0, 70.0, 86.0

    def perforated(x, y):
        d = sd_box(x, y, cx, cy, hw, hh)
        holes = min(min(sd_circle(x, y, cx - hw + 14 * i, cy - hh, 5),
                        sd_circle(x, y, cx - hw + 14 * i, cy + hh, 5)) for i in range(11))
        holes = min(holes, min(min(sd_circle(x, y, cx - hw, cy - hh + 14.333 * i, 5),
                                   sd_circle(x, y, cx + hw, cy - hh + 14.333 * i, 5))
                               for i in range(13)))
        return max(d, -holes)

    c.paint(lambda x, y: perforated(x - 3, y - 4), SHADOW, alpha=0.35, softness=6)
    c.paint(perforated, WHITE)
    inner = lambda x, y: sd_box(x, y, cx, cy, hw - 12, hh - 12, 3)
    c.paint(inner, lambda x, y: mix(SKY, NAVY, (y - 21) / 148))
    # a dashed trail that ends at the plane
    for i in range(9):
        t = i / 8
        px, py = 30 + 68 * t, 96 - 44 * t - 16 * math.sin(t * math.pi)
        c.paint(lambda x, y, px=px, py=py: sd_circle(x, y, px, py, 2.2), ORANGE, alpha=0.9)
    plane = [(96, 44), (134, 30), (118, 66), (110, 54)]
    c.paint(lambda x, y: sd_polygon(x, y, plane), WHITE)
    c.paint(lambda x, y: sd_polygon(x, y, [(110, 54), (134, 30), (106, 62)]), hex_rgb("#D5E5F7"))
    envelope(c, cx, cy + 40, 44, 28, 3, body=CREAM)
    c.paint(lambda x, y: stroke(inner(x, y), 2), WHITE, alpha=0.8)
    return c.bmp()


# ---------------------------------------------------------------------------------------------
# The 16-colour splash background: a dithered evening-blue ramp, a globe of thin lines, a dashed
# orange route carrying letters to a large envelope.

SPLASH_PALETTE = [hex_rgb(h) for h in (
    "#0B1526", "#102036", "#152B47", "#1B3759", "#21436B", "#284F7D", "#305C90", "#3868A3",
    "#4A7CB8", "#6C9AD0", "#A9C8EC", "#FFFFFF", "#FFB062", "#E08A2E", "#414141", "#000000")]
GRID, LIGHT, PALE, PAPER, ROUTE, ROUTE_DARK = 8, 9, 10, 11, 12, 13
BAYER = [[0, 32, 8, 40, 2, 34, 10, 42], [48, 16, 56, 24, 50, 18, 58, 26],
         [12, 44, 4, 36, 14, 46, 6, 38], [60, 28, 52, 20, 62, 30, 54, 22],
         [3, 35, 11, 43, 1, 33, 9, 41], [51, 19, 59, 27, 49, 17, 57, 25],
         [15, 47, 7, 39, 13, 45, 5, 37], [63, 31, 55, 23, 61, 29, 53, 21]]


class Canvas4:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [bytearray(width) for _ in range(height)]

    def disc(self, cx, cy, r, index):
        for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 2)):
            for x in range(max(0, int(cx - r)), min(self.width, int(cx + r) + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.px[y][x] = index

    def curve(self, point, width, index, dash=None, steps=None):
        """Stamps discs along point(t), t in 0..1; dash=(on, off) in pixels of length."""
        steps = steps or 2000
        run = 0.0
        last = point(0.0)
        for i in range(steps + 1):
            p = point(i / steps)
            run += math.hypot(p[0] - last[0], p[1] - last[1])
            last = p
            if dash is None or run % (dash[0] + dash[1]) < dash[0]:
                self.disc(p[0], p[1], width / 2, index)

    def box(self, x0, y0, x1, y1, index):
        for y in range(max(0, y0), min(self.height, y1)):
            self.px[y][max(0, x0):min(self.width, x1)] = bytes([index]) * (min(self.width, x1) - max(0, x0))

    def bmp(self):
        rows = [bytes((row[x] << 4) | row[x + 1] for x in range(0, self.width, 2)) for row in self.px]
        return bmp_file(self.width, self.height, 4, rows, SPLASH_PALETTE)


def line(a, b):
    return lambda t: (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def splash_background():
    w, h = 1640, 624
    c = Canvas4(w, h)
    glow_x, glow_y = 1360.0, 320.0
    for y in range(h):
        row = c.px[y]
        for x in range(w):
            t = 0.35 * x / w + 0.25 * (1 - y / h)
            t += 0.45 * max(0.0, 1 - math.hypot(x - glow_x, (y - glow_y) * 1.4) / 700)
            level = t * 7 + (BAYER[y & 7][x & 7] + 0.5) / 64 - 0.5
            row[x] = max(0, min(7, int(level + 0.5)))
    # globe: parallels and meridians behind the envelope
    gx, gy, gr = 1360.0, 330.0, 300.0
    c.curve(lambda t: (gx + gr * math.cos(2 * math.pi * t), gy + gr * math.sin(2 * math.pi * t)),
            3, GRID, steps=4000)
    for k in (1, 2, 3):
        rx = gr * math.cos(k * math.pi / 8)
        c.curve(lambda t, rx=rx: (gx + rx * math.cos(2 * math.pi * t), gy + gr * math.sin(2 * math.pi * t)),
                2, GRID, steps=3000)
    for k in (-2, -1, 0, 1, 2):
        yy = gy + gr * math.sin(k * math.pi / 6)
        half = gr * math.cos(k * math.pi / 6)
        c.curve(line((gx - half, yy), (gx + half, yy)), 2, GRID, steps=1500)
    # the large envelope on the globe
    left, top, right, bottom = 1190, 200, 1530, 430
    c.box(left, top, right, bottom, 6)
    for a, b in (((left, top), (right, top)), ((right, top), (right, bottom)),
                 ((right, bottom), (left, bottom)), ((left, bottom), (left, top))):
        c.curve(line(a, b), 8, PAPER, steps=800)
    mid = ((left + right) / 2, top + 140)
    c.curve(line((left, top), mid), 7, PAPER, steps=800)
    c.curve(line(mid, (right, top)), 7, PAPER, steps=800)
    c.curve(line((left, bottom), (left + 120, top + 120)), 4, PALE, steps=600)
    c.curve(line((right, bottom), (right - 120, top + 120)), 4, PALE, steps=600)
    c.box(right - 62, top + 16, right - 16, top + 72, ROUTE)
    c.box(right - 56, top + 22, right - 22, top + 66, ROUTE_DARK)
    # the dashed route, from the lower middle up to the envelope, with two letters on it
    route = lambda t: ((1 - t) ** 2 * 520 + 2 * (1 - t) * t * 860 + t * t * 1170,
                       (1 - t) ** 2 * 560 + 2 * (1 - t) * t * 140 + t * t * 300)
    c.curve(route, 7, ROUTE, dash=(26, 18), steps=3000)
    for t, size in ((0.3, 1.0), (0.68, 0.8)):
        ex, ey = route(t)
        hw, hh = 44 * size, 29 * size
        c.box(int(ex - hw), int(ey - hh), int(ex + hw), int(ey + hh), PAPER)
        tip = (ex, ey + 4 * size)
        c.curve(line((ex - hw + 3, ey - hh + 3), tip), 4, 3, steps=300)
        c.curve(line(tip, (ex + hw - 3, ey - hh + 3)), 4, 3, steps=300)
    # faint stars of light over the dark left part
    seed = 20261212
    for _ in range(140):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed % 1000
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        y = seed % 600
        c.disc(x + 10, y + 10, 1.6 if seed & 1 else 1.1, LIGHT if seed & 2 else PALE)
    return c.bmp()


# ---------------------------------------------------------------------------------------------
# Button glyphs: 24-bit bitmaps whose lower-left pixel colour shows as transparent

GLYPH_CLEAR = (255, 0, 255)


def glyph(width, height, draw):
    c = Canvas32(width, height)
    draw(c)
    rows = []
    for row in c.px:
        out = bytearray()
        for r, g, b, a in row:
            # blend over the transparent key where solid enough, else keep the key
            if a < 0.35:
                out += bytes((GLYPH_CLEAR[2], GLYPH_CLEAR[1], GLYPH_CLEAR[0]))
            else:
                out += bytes((round(b), round(g), round(r)))
        rows.append(bytes(out))
    return bitmap_data(bmp_file(width, height, 24, rows))


def refresh_glyph(c):
    cx, cy = 12.0, 12.0
    arc = lambda x, y: max(stroke(sd_circle(x, y, cx, cy, 7), 3),
                           -(math.atan2(y - cy, x - cx) + 2.4) * 8 if math.atan2(y - cy, x - cx) < -2.0 else -1)
    c.paint(arc, hex_rgb("#1E7B34"))
    c.paint(lambda x, y: sd_polygon(x, y, [(4, 3), (11, 5), (5, 11)]), hex_rgb("#1E7B34"))


def export_glyph(c):
    # a sheet with a grid, an arrow leaving it, and a bar of cells
    c.paint(lambda x, y: sd_box(x, y, 40, 24, 22, 20, 2), WHITE)
    c.paint(lambda x, y: stroke(sd_box(x, y, 40, 24, 22, 20, 2), 2), hex_rgb("#1E7B34"))
    c.paint(lambda x, y: sd_box(x, y, 40, 10, 21, 5), hex_rgb("#1E7B34"))
    for gx in (30, 40, 50):
        c.paint(lambda x, y, gx=gx: sd_segment(x, y, gx, 15, gx, 42) - 0.6, hex_rgb("#1E7B34"))
    for gy in (22, 30, 38):
        c.paint(lambda x, y, gy=gy: sd_segment(x, y, 19, gy, 61, gy) - 0.6, hex_rgb("#1E7B34"))
    c.paint(lambda x, y: sd_segment(x, y, 72, 24, 100, 24) - 3, ORANGE)
    c.paint(lambda x, y: sd_polygon(x, y, [(98, 14), (114, 24), (98, 34)]), ORANGE)
    for i in range(4):
        c.paint(lambda x, y, i=i: sd_box(x, y, 130 + 16 * i, 24, 6, 9, 1.5),
                mix(hex_rgb("#1E7B34"), hex_rgb("#7FD08F"), i / 3))


def contact_glyph(c):
    envelope(c, 16, 14, 12, 8, 1.6, body=WHITE, ink=hex_rgb("#414141"))


# ---------------------------------------------------------------------------------------------
# The report engine's pictures: the preview's 25 button glyphs of 16 x 16 in one 400 x 16 strip
# (packed as a gzip member named "1" whose time field holds the data's Adler-32, big-endian),
# and its three cursors.

REPORT = os.path.join("resources", "report")
GREY, RED, GREEN = hex_rgb("#6E6E6E"), hex_rgb("#C8302C"), hex_rgb("#1E7B34")


def sheet(c, x0, y0, x1, y1, fill=WHITE, ink=NAVY):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    c.paint(lambda x, y: sd_box(x, y, cx, cy, hw, hh), fill)
    c.paint(lambda x, y: stroke(sd_box(x, y, cx, cy, hw, hh), 1), ink)


def bar(c, ax, ay, bx, by, width, colour):
    c.paint(lambda x, y: sd_segment(x, y, ax, ay, bx, by) - width / 2, colour)


def triangle(c, points, colour):
    c.paint(lambda x, y: sd_polygon(x, y, points), colour)


def magnifier(c, sign=None):
    c.paint(lambda x, y: sd_circle(x, y, 6.5, 6.5, 4.5), WHITE)
    c.paint(lambda x, y: stroke(sd_circle(x, y, 6.5, 6.5, 4.5), 1.5), NAVY)
    bar(c, 10, 10, 14, 14, 2.2, NAVY)
    if sign:
        bar(c, 4.5, 6.5, 8.5, 6.5, 1.2, NAVY)
    if sign == "+":
        bar(c, 6.5, 4.5, 6.5, 8.5, 1.2, NAVY)


def boxed_sign(c, plus):
    sheet(c, 3, 3, 13, 13)
    bar(c, 5.5, 8, 10.5, 8, 1.2, NAVY)
    if plus:
        bar(c, 8, 5.5, 8, 10.5, 1.2, NAVY)


PREVIEW_GLYPHS = [
    # 0 open: a folder
    lambda c: (c.paint(lambda x, y: sd_box(x, y, 5, 4.5, 3, 1.5), DEEP_ORANGE),
               c.paint(lambda x, y: sd_box(x, y, 8, 9, 6.5, 4.5, 1), ORANGE)),
    # 1 save: a diskette
    lambda c: (c.paint(lambda x, y: sd_box(x, y, 8, 8, 6.5, 6.5, 1), NAVY),
               c.paint(lambda x, y: sd_box(x, y, 8, 5, 4, 2.5), WHITE),
               c.paint(lambda x, y: sd_box(x, y, 8, 12, 3, 1.5), SKY)),
    # 2 print: a printer with its paper
    lambda c: (sheet(c, 4, 1.5, 12, 7),
               c.paint(lambda x, y: sd_box(x, y, 8, 9.5, 7, 3.5, 1), GREY),
               c.paint(lambda x, y: sd_box(x, y, 8, 13, 4, 1.5), WHITE)),
    # 3 export: a sheet and an arrow leaving it
    lambda c: (sheet(c, 1.5, 1.5, 10, 14.5), bar(c, 6, 8, 12, 8, 2, GREEN),
               triangle(c, [(11, 4.5), (15, 8), (11, 11.5)], GREEN)),
    # 4 find: a magnifier
    lambda c: magnifier(c),
    # 5 thumbnails: four small pages
    lambda c: [sheet(c, x, y, x + 5.5, y + 5.5) for x in (2, 8.5) for y in (2, 8.5)],
    # 6 whole page
    lambda c: sheet(c, 3.5, 1.5, 12.5, 14.5),
    # 7 page settings: a page and a setting wheel
    lambda c: (sheet(c, 1.5, 1.5, 10, 14.5),
               c.paint(lambda x, y: stroke(sd_circle(x, y, 11, 11, 3), 2), GREY),
               c.paint(lambda x, y: sd_circle(x, y, 11, 11, 1), GREY)),
    # 8 first, 9 prior, 10 next, 11 last
    lambda c: (bar(c, 4, 3, 4, 13, 2, NAVY), triangle(c, [(12, 3), (5.5, 8), (12, 13)], NAVY)),
    lambda c: triangle(c, [(11, 3), (4.5, 8), (11, 13)], NAVY),
    lambda c: triangle(c, [(5, 3), (11.5, 8), (5, 13)], NAVY),
    lambda c: (bar(c, 12, 3, 12, 13, 2, NAVY), triangle(c, [(4, 3), (10.5, 8), (4, 13)], NAVY)),
    # 12 outline: a tree
    lambda c: (bar(c, 3, 2, 3, 13, 1, GREY), bar(c, 3, 5, 7, 5, 1, GREY), bar(c, 3, 12, 7, 12, 1, GREY),
               c.paint(lambda x, y: sd_box(x, y, 10.5, 5, 3.5, 1.5), BLUE),
               c.paint(lambda x, y: sd_box(x, y, 10.5, 12, 3.5, 1.5), BLUE)),
    # 13 collapse, 14 expand
    lambda c: boxed_sign(c, False),
    lambda c: boxed_sign(c, True),
    # 15 zoom in, 16 zoom out
    lambda c: magnifier(c, "+"),
    lambda c: magnifier(c, "-"),
    # 17 the close glyph of a tab
    lambda c: (bar(c, 4.5, 4.5, 11.5, 11.5, 1.8, GREY), bar(c, 11.5, 4.5, 4.5, 11.5, 1.8, GREY)),
    # 18 page width: arrows to both sides
    lambda c: (bar(c, 4, 8, 12, 8, 1.5, NAVY), triangle(c, [(5, 4.5), (1.5, 8), (5, 11.5)], NAVY),
               triangle(c, [(11, 4.5), (14.5, 8), (11, 11.5)], NAVY)),
    # 19 many pages
    lambda c: (sheet(c, 1.5, 1.5, 9, 11), sheet(c, 6.5, 5, 14, 14.5)),
    # 20 tools: a spanner
    lambda c: (bar(c, 4, 12, 10, 6, 2.2, GREY),
               c.paint(lambda x, y: max(sd_circle(x, y, 11, 5, 3.5), -sd_circle(x, y, 12.5, 3.5, 1.8)), GREY)),
    # 21 edit: a pencil
    lambda c: (bar(c, 5, 11, 12, 4, 3, DEEP_ORANGE), triangle(c, [(2.5, 13.5), (3.5, 10), (6, 12.5)], NAVY)),
    # 22 full screen: four corners
    lambda c: [bar(c, ax, ay, bx, by, 1.5, NAVY) for ax, ay, bx, by in (
        (2, 2, 6, 2), (2, 2, 2, 6), (14, 2, 10, 2), (14, 2, 14, 6),
        (2, 14, 6, 14), (2, 14, 2, 10), (14, 14, 10, 14), (14, 14, 14, 10))],
    # 23 e-mail: an envelope
    lambda c: envelope(c, 8, 8, 6.5, 4.5, 1.0),
    # 24 PDF: a sheet with a red band
    lambda c: (sheet(c, 2.5, 1.5, 13.5, 14.5, ink=RED), c.paint(lambda x, y: sd_box(x, y, 8, 9, 4.5, 2), RED)),
]


def append_keyed(c, rows):
    """Appends the canvas to 24-bit strip rows: the key colour where little is drawn, else the
    drawing blended over white, as the pictures are shown on light controls."""
    for y, row in enumerate(c.px):
        for r, g, b, a in row:
            if a < 0.35:
                rows[y] += bytes((GLYPH_CLEAR[2], GLYPH_CLEAR[1], GLYPH_CLEAR[0]))
            else:
                rows[y] += bytes(round(v * a + 255 * (1 - a)) for v in (b, g, r))


def preview_buttons():
    """The 400 x 16 strip of 24 bits per pixel; each tile's bottom-left pixel is its key colour."""
    rows = [bytearray() for _ in range(16)]
    for draw in PREVIEW_GLYPHS:
        c = Canvas32(16, 16)
        draw(c)
        append_keyed(c, rows)
    assert len(PREVIEW_GLYPHS) == 25 and all(row[:3] != b"" for row in rows)
    return bmp_file(400, 16, 24, [bytes(r) for r in rows])


# ---------------------------------------------------------------------------------------------
# The print and page settings dialogs' pictures: one strip of 32-pixel-high tiles, 24 bits per
# pixel, the key colour where nothing is drawn: collated and uncollated copies (64 wide), the
# four print modes (64 wide each) and a portrait and a landscape sheet (32 wide).

def numbered_sheet(c, x0, y0, number, w=12, h=16):
    """A sheet with a folded corner and `number` strokes on it."""
    sheet(c, x0, y0, x0 + w, y0 + h)
    for i in range(number):
        bar(c, x0 + 3 + i * 2.5, y0 + 4, x0 + 3 + i * 2.5, y0 + h - 4, 1.2, RED)


def copies_picture(collated):
    def draw(c):
        order = [1, 2, 3] if collated else [1, 1, 2]
        for stack in range(2):
            for i, n in enumerate(order if stack == 0 else ([1, 2, 3] if collated else [2, 3, 3])):
                numbered_sheet(c, 2 + stack * 32 + i * 6, 2 + i * 5, n)
    return draw


def print_mode_picture(mode):
    def draw(c):
        if mode == 0:    # the page as it is
            numbered_sheet(c, 24, 4, 1, 16, 24)
        elif mode == 1:  # a big page over two sheets
            sheet(c, 6, 4, 26, 28, fill=WHITE)
            sheet(c, 26, 4, 46, 28, fill=WHITE)
            bar(c, 8, 16, 44, 16, 1.2, RED)
            triangle(c, [(50, 12), (58, 16), (50, 20)], GREEN)
        elif mode == 2:  # two small pages on one sheet
            sheet(c, 20, 2, 44, 30)
            numbered_sheet(c, 23, 8, 1, 8, 14)
            numbered_sheet(c, 33, 8, 2, 8, 14)
        else:            # a small page scaled to the sheet
            numbered_sheet(c, 6, 12, 1, 10, 14)
            triangle(c, [(20, 15), (28, 19), (20, 23)], GREEN)
            numbered_sheet(c, 34, 3, 1, 20, 27)
    return draw


def orientation_picture(landscape):
    def draw(c):
        if landscape:
            numbered_sheet(c, 3, 8, 3, 26, 18)
        else:
            numbered_sheet(c, 7, 3, 3, 18, 26)
    return draw


PRINT_PICTURES = [(64, copies_picture(True)), (64, copies_picture(False))] + \
    [(64, print_mode_picture(m)) for m in range(4)] + \
    [(32, orientation_picture(False)), (32, orientation_picture(True))]


def print_pictures():
    rows = [bytearray() for _ in range(32)]
    for width, draw in PRINT_PICTURES:
        c = Canvas32(width, 32)
        draw(c)
        append_keyed(c, rows)
    width = sum(w for w, _ in PRINT_PICTURES)
    return bmp_file(width, 32, 24, [bytes(r) for r in rows])


def gzip_member(data):
    adler = zlib.adler32(data).to_bytes(4, "big")
    buf = io.BytesIO()
    with gzip.GzipFile(filename="1", mode="wb", fileobj=buf, mtime=int.from_bytes(adler, "little")) as g:
        g.write(data)
    return buf.getvalue()


def cursor_file(draw, hotspot):
    """A 32 x 32 monochrome cursor: dark ink, light fill, the rest transparent."""
    c = Canvas32(32, 32)
    draw(c)
    xor_rows, and_rows = [], []
    for row in c.px:
        xor_bits = and_bits = 0
        for x, (r, g, b, a) in enumerate(row):
            bit = 1 << (31 - x)
            if a < 0.5:
                and_bits |= bit
            elif (r + g + b) / 3 > 128:
                xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = info + palette + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, hotspot[0], hotspot[1], len(image), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + image


def outlined(c, sdf):
    c.paint(lambda x, y: sdf(x, y) - 1.2, SHADOW)
    c.paint(sdf, WHITE)


def hand_cursor(c):
    def hand(x, y):
        palm = sd_box(x, y, 16, 20, 7, 6, 3)
        fingers = min(sd_box(x, y, fx, 11, 1.6, 5.5, 1.6) for fx in (11, 14.5, 18, 21.5))
        thumb = sd_segment(x, y, 9, 21, 5, 15) - 1.8
        return min(palm, fingers, thumb)
    outlined(c, hand)


def zoom_cursor(c):
    c.paint(lambda x, y: sd_segment(x, y, 18, 18, 27, 27) - 2.5, SHADOW)
    outlined(c, lambda x, y: sd_circle(x, y, 12, 12, 8))
    c.paint(lambda x, y: stroke(sd_circle(x, y, 12, 12, 8), 1.5), SHADOW)
    c.paint(lambda x, y: min(sd_segment(x, y, 8, 12, 16, 12), sd_segment(x, y, 12, 8, 12, 16)) - 1, SHADOW)


def format_cursor(c):
    outlined(c, lambda x, y: sd_polygon(x, y, [(2, 2), (2, 20), (7, 15), (11, 23), (14, 21), (10, 14), (16, 14)]))
    outlined(c, lambda x, y: sd_box(x, y, 23, 10, 6, 3, 1))
    outlined(c, lambda x, y: sd_box(x, y, 23, 19, 1.6, 6))


def write_report_pictures():
    os.makedirs(REPORT, exist_ok=True)
    with open(os.path.join("resources", "report_output", "frxPrintPictures.bmp"), "wb") as f:
        f.write(print_pictures())
    with open(os.path.join(REPORT, "PreviewButtons.gz"), "wb") as f:
        f.write(gzip_member(preview_buttons()))
    for name, draw, hotspot in (("frxHAND", hand_cursor, (16, 16)), ("frxZOOM", zoom_cursor, (12, 12)),
                                ("frxFORMAT", format_cursor, (2, 2))):
        with open(os.path.join(REPORT, name + ".cur"), "wb") as f:
            f.write(cursor_file(draw, hotspot))


# ---------------------------------------------------------------------------------------------
# The report password prompt's key, on the dialog's face colour

DIALOG_FACE = (240, 240, 240)
BRASS, DARK_BRASS = hex_rgb("#E0A526"), hex_rgb("#8A5A12")


def key_picture():
    c = Canvas32(32, 32)
    c.paint(lambda x, y: -1, DIALOG_FACE)
    bow = lambda x, y: sd_circle(x, y, 10, 11, 7)
    shaft = lambda x, y: sd_segment(x, y, 14.5, 15.5, 26, 27) - 2.2
    bit1 = lambda x, y: sd_segment(x, y, 22, 23, 19.5, 25.5) - 1.6
    bit2 = lambda x, y: sd_segment(x, y, 25, 26, 22.5, 28.5) - 1.6
    body = lambda x, y: min(bow(x, y), shaft(x, y), bit1(x, y), bit2(x, y))
    c.paint(lambda x, y: body(x, y) - 1.0, DARK_BRASS)
    c.paint(body, BRASS)
    c.paint(lambda x, y: sd_circle(x, y, 8.5, 9.5, 2.4), DIALOG_FACE)
    rows = [b"".join(struct.pack("<BBB", round(b), round(g), round(r)) for r, g, b, a in row)
            for row in c.px]
    return stored_picture("TBitmap", bmp_file(32, 32, 24, rows))


def inherit_picture():
    """Two sheets of the same name, one over the other: the duplicates dialog's picture."""
    c = Canvas32(32, 32)
    c.paint(lambda x, y: -1, DIALOG_FACE)
    for dx in (0, 8):
        sheet(c, 4 + dx, 3 + dx, 20 + dx, 24 + dx)
    c.paint(lambda x, y: sd_segment(x, y, 15, 16, 23, 16) - 0.8, NAVY)
    c.paint(lambda x, y: sd_segment(x, y, 15, 20, 23, 20) - 0.8, NAVY)
    c.paint(lambda x, y: sd_circle(x, y, 25, 25, 5.5), ORANGE)
    c.paint(lambda x, y: sd_segment(x, y, 25, 22, 25, 25.5) - 0.9, WHITE)
    c.paint(lambda x, y: sd_circle(x, y, 25, 28, 0.9), WHITE)
    rows = [b"".join(struct.pack("<BBB", round(b), round(g), round(r)) for r, g, b, a in row)
            for row in c.px]
    return bmp_file(32, 32, 24, rows)


# ---------------------------------------------------------------------------------------------
# Writing the data into the stored descriptions

def hex_block(data, indent):
    text = data.hex().upper()
    lines = [text[i:i + 64] for i in range(0, len(text), 64)]
    pad = " " * indent
    return "{\n" + "\n".join(pad + l for l in lines) + "}"


def store(form, component, prop, data):
    path = os.path.join(FORMS, form)
    text = open(path, encoding="utf-8", newline="").read()
    start = re.search(r"^( *)object %s: " % re.escape(component), text, re.M)
    if not start:
        sys.exit("%s: no object %s" % (path, component))
    indent = len(start.group(1)) + 2
    prop_at = re.compile(r"^ {%d}%s = \{" % (indent, re.escape(prop)), re.M).search(text, start.end())
    if not prop_at:
        sys.exit("%s: object %s has no %s" % (path, component, prop))
    end = text.index("}", prop_at.end()) + 1
    text = text[:prop_at.start()] + " " * indent + prop + " = " + hex_block(data, indent + 2) + text[end:]
    open(path, "w", encoding="utf-8", newline="").write(text)


def main():
    store("unit1_main_window.form", "Image1", "Picture.Data", stored_picture("TPNGGraphic", counter_logo()))
    store("unit1_main_window.form", "SpeedButton7", "Glyph.Data", glyph(24, 24, refresh_glyph))
    store("unit1_main_window.form", "SpeedButton4", "Glyph.Data", glyph(184, 46, export_glyph))
    store("unit1_main_window.form", "SpeedButton3", "Glyph.Data", glyph(32, 28, contact_glyph))
    store("unit2_splash.form", "Image1", "Picture.Data",
          stored_picture("TPNGGraphic", splash_background()))
    store("unit2_splash.form", "Image2", "Picture.Data", stored_picture("TPNGGraphic", stamp_logo()))
    store("frxPassw.form", "Image1", "Picture.Data", key_picture())
    with open(os.path.join("resources", "report_output", "frxInheritError.bmp"), "wb") as f:
        f.write(inherit_picture())
    write_report_pictures()


if __name__ == "__main__":
    main()
