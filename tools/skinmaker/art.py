"""The drawings of skin elements: frames that differ by state, masks below pictures, key-colour corners."""
import math

from .images import FUCHSIA, Picture


def rows_of(mask_type):
    return 1 if mask_type <= 0 else (2 if mask_type == 1 else mask_type + 1)


def rgb(color):
    """A TColor (0x00BBGGRR) as an opaque pixel."""
    return (color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, 255)


def shade(px, amount):
    r, g, b, a = px
    f = lambda c: max(0, min(255, c + amount))  # noqa: E731
    return (f(r), f(g), f(b), a)


def tint(name):
    """A stable colour per element name, so neighbouring elements are told apart."""
    h = sum((i + 1) * ord(c) for i, c in enumerate(name)) % 360
    s = [int(150 + 80 * math.cos(math.radians(h + k))) for k in (0, 120, 240)]
    return (s[0], s[1], s[2], 255)


def _shape(art, x, y, w, h):
    """Whether (x, y) of a w x h frame lies in the symbol, for glyph drawings."""
    cx, cy = (w - 1) / 2, (h - 1) / 2
    u, v = (x - cx) / max(w / 2, 1), (y - cy) / max(h / 2, 1)
    if art == "disc":
        return u * u + v * v <= 0.8
    if art == "cross":
        return abs(abs(u) - abs(v)) < 0.25 and abs(u) < 0.75
    if art == "check":
        return abs(v - (abs(u + 0.3) - 0.5)) < 0.25 and -0.8 < u < 0.8
    if art == "arrow":
        return -0.4 <= v <= 0.4 and abs(u) <= (0.4 - v)
    if art == "dots":
        return (x + y) % 3 == 0 and x > w - y - 2
    return 0.15 * w <= x < 0.85 * w and 0.15 * h <= y < 0.85 * h


def glyph_frame(art, w, h, color, frame):
    """One frame of a glyph on key colour; later frames are lighter (hot, pressed...)."""
    pic = Picture(w, h, FUCHSIA)
    ink = shade(color, -90 + 40 * frame)
    for y in range(h):
        for x in range(w):
            if _shape(art, x, y, w, h):
                pic.put(x, y, ink)
    return pic


def bordered_frame(w, h, color, frame, fuchsia):
    """A framed panel: a dark one-pixel edge, a lighter inner line, the body shaded by frame."""
    body = shade(color, 20 * frame)
    pic = Picture(w, h, body)
    edge, light = shade(body, -100), shade(body, 50)
    for x in range(w):
        pic.put(x, 0, edge)
        pic.put(x, h - 1, edge)
        pic.put(x, 1, light)
    for y in range(h):
        pic.put(0, y, edge)
        pic.put(w - 1, y, edge)
    if fuchsia:
        for d in range(3):
            for k in range(3 - d):
                for x, y in ((d, k), (w - 1 - d, k), (d, h - 1 - k), (w - 1 - d, h - 1 - k)):
                    pic.put(x, y, FUCHSIA)
    return pic


def mask_of(picture, level):
    """The mask row drawn under a picture: white where the picture shows, black where it is keyed out."""
    out = Picture(picture.width, picture.height)
    grey = max(0, 255 - 60 * (level - 1))
    for y in range(picture.height):
        for x in range(picture.width):
            opaque = picture.get(x, y)[:3] != FUCHSIA[:3]
            out.put(x, y, (grey, grey, grey, 255) if opaque else (0, 0, 0, 255))
    return out


def strip(frames, mask_type):
    """Frames side by side, with mask rows below when the mask type asks for them."""
    w, h = frames[0].width, frames[0].height
    rows = rows_of(mask_type)
    out = Picture(w * len(frames), h * rows)
    for f, frame in enumerate(frames):
        out.paste(frame, f * w, 0)
        for r in range(1, rows):
            out.paste(mask_of(frame, r), f * w, r * h)
    return out


def texture(art, w, h, color):
    """A small repeating pattern: weave, stripes or a soft noise of fixed seed."""
    pic = Picture(w, h)
    for y in range(h):
        for x in range(w):
            if art == "stripes":
                amount = 30 if (x // 2) % 2 else -10
            elif art == "noise":
                amount = ((x * 7919 + y * 104729) % 23) - 11
            else:
                amount = 25 if ((x // 3) + (y // 3)) % 2 else -15
            pic.put(x, y, shade(color, amount))
    return pic


def with_alpha(picture, soft):
    """Alpha falling off over `soft` pixels towards the border; key-colour pixels stay opaque."""
    out = Picture(picture.width, picture.height)
    for y in range(picture.height):
        for x in range(picture.width):
            px = picture.get(x, y)
            d = min(x, y, picture.width - 1 - x, picture.height - 1 - y)
            alpha = 255 if px[:3] == FUCHSIA[:3] or soft == 0 else min(255, 80 + 175 * d // soft)
            out.put(x, y, px[:3] + (alpha,))
    return out


def preview(options):
    """The 140 x 100 picture a skin list shows: a small window in the skin's own colours."""
    def color(section, key, default):
        try:
            return rgb(int(options.value(section, key) or default))
        except ValueError:
            return rgb(default)
    pic = Picture(140, 100, color("FORM", "COLOR", 0xF0F0F0))
    pic.fill(0, 0, 140, 18, color("FORMTITLE", "COLOR", 0x906030))
    pic.fill(12, 30, 128, 46, color("EDIT", "COLOR", 0xFFFFFF))
    pic.fill(12, 60, 70, 80, color("BUTTON", "COLOR", 0xE0E0E0))
    pic.fill(80, 60, 128, 80, color("PANEL", "COLOR", 0xD0D0D0))
    for x in range(140):
        pic.put(x, 99, color("GLOBALINFO", "BORDERCOLOR", 0x808080))
    return pic
