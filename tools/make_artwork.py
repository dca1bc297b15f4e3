#!/usr/bin/env python3
"""Draws the register application's own pictures (two post-office logos, the splash background
and the picture-only button glyphs) and writes them into the stored window descriptions under
resources/forms/. Run it from the repository root after changing a drawing, and commit the forms.

Pictures are stored as the windows keep them: the picture class name "TPNGGraphic" (a length byte
and the name), a 32-bit length and a BMP file; glyphs are bitmap data (the length and the file)."""
import math, os, re, struct, sys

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


if __name__ == "__main__":
    main()
