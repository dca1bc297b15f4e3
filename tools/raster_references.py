#!/usr/bin/python3
"""Reference pictures for the skin rasteriser's tests, drawn with cairo.

Run once by hand (needs python3-cairo); the pictures are committed, so the tests need no cairo.
Coordinates follow the rasteriser's convention: pixel (x, y) is the unit square centred on the
point (x, y), which is cairo's square [x, x + 1] - so every point is moved by half a pixel.
Lines are drawn 16 times larger and each 16 x 16 block averaged, which gives every pixel the
exact share of its square inside the line to well within one level.

Each picture is a PAM file (RGB_ALPHA, straight alpha) in tests/data/raster.
"""
import math
import os
import sys

import cairo

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "raster")
SCALE = 16
CELL = 24
LINE_COLOR = (40, 90, 200)


def write_pam(name, width, height, rgba):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (width, height))
        f.write(bytes(rgba))


def surface_pixels(surface, width, height):
    """Straight RGBA bytes of an ARGB32 surface that is opaque everywhere."""
    surface.flush()
    data = surface.get_data()
    stride = surface.get_stride()
    out = bytearray()
    for y in range(height):
        for x in range(width):
            b, g, r, a = data[y * stride + 4 * x: y * stride + 4 * x + 4]
            out += bytes((r, g, b, a))
    return out


def averaged(big, w, h, scale, centre=None):
    """Each scale x scale block of a surface drawn that much larger, averaged; with centre, only
    the centre x centre sub-pixels in the block's middle."""
    pixels = surface_pixels(big, w * scale, h * scale)
    out = bytearray()
    part = centre or scale
    first = (scale - part) // 2
    n = part * part
    for y in range(h):
        for x in range(w):
            sums = [0, 0, 0, 0]
            for sy in range(first, first + part):
                base = ((y * scale + sy) * w * scale + x * scale) * 4
                for sx in range(first, first + part):
                    for c in range(4):
                        sums[c] += pixels[base + 4 * sx + c]
            out += bytes((s + n // 2) // n for s in sums)
    return out


def lines(width):
    # 24 angles (every 15 degrees) at a whole and a half pixel offset: 8 columns, 6 rows.
    cols, rows = 8, 6
    w, h = cols * CELL, rows * CELL
    big = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * SCALE, h * SCALE)
    cr = cairo.Context(big)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    cr.scale(SCALE, SCALE)
    cr.set_line_cap(cairo.LINE_CAP_BUTT)
    cr.set_line_width(width)
    cr.set_source_rgb(*(c / 255 for c in LINE_COLOR))
    for x1, y1, x2, y2 in line_cells():
        cr.move_to(x1 + 0.5, y1 + 0.5)
        cr.line_to(x2 + 0.5, y2 + 0.5)
        cr.stroke()
    write_pam("lines_w%s.pam" % str(width).replace(".", "_"), w, h, averaged(big, w, h, SCALE))


def line_cells():
    """The lines of the line pictures, in our coordinates; the tests list the same."""
    for i in range(48):
        col, row = i % 8, i // 8
        angle = math.radians(15 * (i % 24))
        offset = 0.5 if i >= 24 else 0.0
        cx, cy = col * CELL + 12 + offset, row * CELL + 12 + offset
        dx, dy = 8 * math.cos(angle), 8 * math.sin(angle)
        yield cx - dx, cy - dy, cx + dx, cy + dy


def gradients():
    # A horizontal and a vertical band on opaque white.
    w, h = 64, 48
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(s)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    # Horizontal: from (10, 20, 200) at x = 2 to (250, 120, 0) at x = 30, rows 2..13.
    g = cairo.LinearGradient(2.5, 0, 30.5, 0)
    g.add_color_stop_rgb(0, 10 / 255, 20 / 255, 200 / 255)
    g.add_color_stop_rgb(1, 250 / 255, 120 / 255, 0)
    cr.rectangle(2, 2, 28, 12)
    cr.set_source(g)
    cr.fill()
    # Vertical: from (0, 200, 100) at y = 2 to (200, 0, 50) at y = 42, columns 34..61.
    g = cairo.LinearGradient(0, 2.5, 0, 42.5)
    g.add_color_stop_rgb(0, 0, 200 / 255, 100 / 255)
    g.add_color_stop_rgb(1, 200 / 255, 0, 50 / 255)
    cr.rectangle(34, 2, 28, 40)
    cr.set_source(g)
    cr.fill()
    write_pam("gradients.pam", w, h, surface_pixels(s, w, h))


def four_corners():
    # Four corners and the centre of (2, 18)-(30, 46): Gouraud triangles centre-corner-corner,
    # sampled at pixel centres. The patch renderer shades small pieces flat, several levels off
    # at the picture's own size, so the mesh is drawn 16 times larger and each pixel takes the
    # four sub-pixels around its centre.
    w, h, scale = 32, 48, 16
    big = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * scale, h * scale)
    cr = cairo.Context(big)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    cr.scale(scale, scale)
    corners = [(2, 18), (30, 18), (30, 46), (2, 46)]
    colors = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 0, 0)]
    centre, centre_color = (16, 32), (255, 255, 255)
    mesh = cairo.MeshPattern()
    for i in range(4):
        a, b = corners[i], corners[(i + 1) % 4]
        mesh.begin_patch()
        mesh.move_to(centre[0] + 0.5, centre[1] + 0.5)
        mesh.line_to(a[0] + 0.5, a[1] + 0.5)
        mesh.line_to(b[0] + 0.5, b[1] + 0.5)
        # The fourth corner is the first again, colour included: the patch is then a triangle
        # with barycentric colours.
        for k, color in enumerate((centre_color, colors[i], colors[(i + 1) % 4], centre_color)):
            mesh.set_corner_color_rgb(k, *(c / 255 for c in color))
        mesh.end_patch()
    cr.rectangle(2, 18, 28, 28)
    cr.set_source(mesh)
    cr.fill()
    write_pam("four_corners.pam", w, h, averaged(big, w, h, scale, centre=2))


def rescales():
    # An 8 x 6 opaque picture (bilinear, neighbours held at the edges) enlarged to 21 x 15 and
    # reduced to 5 x 4, side by side on white.
    src = cairo.ImageSurface(cairo.FORMAT_ARGB32, 8, 6)
    data = src.get_data()
    stride = src.get_stride()
    for y in range(6):
        for x in range(8):
            # Gentle slopes: the reference interpolates with 7-bit weights, whose error grows
            # with the difference between neighbours.
            r, g, b = 30 + x * 25 + y * 7, 200 - x * 11 - y * 20, 40 + x * y * 4
            data[y * stride + 4 * x: y * stride + 4 * x + 4] = bytes((b, g, r, 255))
    src.mark_dirty()
    w, h = 32, 16
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(s)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    for left, dw, dh in ((0, 21, 15), (24, 5, 4)):
        cr.save()
        cr.rectangle(left, 0, dw, dh)
        cr.clip()
        cr.translate(left, 0)
        cr.scale(dw / 8, dh / 6)
        pattern = cairo.SurfacePattern(src)
        pattern.set_filter(cairo.FILTER_BILINEAR)
        pattern.set_extend(cairo.EXTEND_PAD)
        cr.set_source(pattern)
        cr.paint()
        cr.restore()
    write_pam("rescales.pam", w, h, surface_pixels(s, w, h))
    # The source too, so that the test starts from the same pixels.
    write_pam("rescale_source.pam", 8, 6, surface_pixels(src, 8, 6))


def main():
    os.makedirs(OUT, exist_ok=True)
    for width in (1, 1.5, 2, 3):
        lines(width)
    gradients()
    four_corners()
    rescales()
    return 0


if __name__ == "__main__":
    sys.exit(main())
