"""The skinning library's own pictures: the two window shadows (the lighter one also the pop-up
forms' shadow), the default hint picture, the blur mask of generated outer effects, and the
program's standard glyphs and pipette cursor, and the built-in look of title-bar menu buttons."""
import math

from .images import FUCHSIA, Picture, bmp32_inverted_alpha_bytes, bmp_bytes, png_bytes
from .stdglyphs import pipette_cursor_bytes, standard_glyphs

BLUR5_WIDTH = 20
SHADOW_SIZE, SHADOW_MARGIN = 33, 9
HINT_SIZE = 27
HINT_BODY = (6, 5, 16, 15)  # left, top, right, bottom columns and rows, inclusive
HINT_FILL, HINT_RING = (250, 250, 176), (248, 248, 145)
HINT_SHADOW_ALPHA = 77


def _outside(x, y, left, top, right, bottom):
    """Distance from (x, y) to an inclusive rectangle, 0 inside."""
    dx = max(left - x, 0, x - right)
    dy = max(top - y, 0, y - bottom)
    return math.hypot(dx, dy)


def window_shadow(darkest):
    """A 33 x 33 shadow around a window that covers the middle: darkest at the window's edge,
    clear at the picture's border and under the window."""
    pic = Picture(SHADOW_SIZE, SHADOW_SIZE)
    inner = SHADOW_MARGIN - 1
    last = SHADOW_SIZE - SHADOW_MARGIN
    for y in range(SHADOW_SIZE):
        for x in range(SHADOW_SIZE):
            d = _outside(x, y, SHADOW_MARGIN, SHADOW_MARGIN, last - 1, last - 1)
            if d == 0:
                continue
            fade = max(0.0, 1.0 - d / inner) ** 2
            pic.put(x, y, (0, 0, 0, round(darkest * fade)))
    return pic


# Alpha from the outer edge inward; the rest of the middle stays at the last value.
POPUP_SHADOW_RAMP = (0, 1, 3, 6, 10, 16, 24, 33, 43, 55, 76)


def popup_shadow():
    """A 33 x 33 black shadow whose alpha rises along POPUP_SHADOW_RAMP from each edge, the vertical
    profile one pixel lower than the horizontal one so that the shadow falls slightly downward."""
    pic = Picture(SHADOW_SIZE, SHADOW_SIZE)
    last, top = len(POPUP_SHADOW_RAMP) - 1, POPUP_SHADOW_RAMP[-1]

    def profile(i):
        edge = min(i, SHADOW_SIZE - 1 - i)
        return 0 if edge < 0 else POPUP_SHADOW_RAMP[min(edge, last)]

    for y in range(SHADOW_SIZE):
        for x in range(SHADOW_SIZE):
            pic.put(x, y, (0, 0, 0, round(profile(x) * profile(y - 1) / top)))
    return pic


def hint_picture():
    """The default hint: a pale-yellow body with a one-pixel ring and rounded corners, over a soft
    black shadow lying one column right and two rows down."""
    pic = Picture(HINT_SIZE, HINT_SIZE)
    left, top, right, bottom = HINT_BODY
    edge = HINT_SIZE - 1
    for y in range(HINT_SIZE):
        for x in range(HINT_SIZE):
            d = _outside(x, y, left + 1, top + 2, right + 1, bottom + 2)
            alpha = HINT_SHADOW_ALPHA * max(0.0, 1.0 - d / 5) ** 2
            alpha *= min(1.0, min(x, y, edge - x, edge - y) / 3)
            pic.put(x, y, (0, 0, 0, round(alpha)))
    corners = {(left, top), (right, top), (left, bottom), (right, bottom)}
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            ring = x in (left, right) or y in (top, bottom)
            if (x, y) in corners:
                pic.put(x, y, HINT_RING + (140,))  # softened: half-covered by the rounding
            else:
                pic.put(x, y, (HINT_RING if ring else HINT_FILL) + (255,))
    return pic


def blur_mask():
    """A BLUR5_WIDTH square, white in the middle and fading to black over five pixels at the edges."""
    pic = Picture(BLUR5_WIDTH, BLUR5_WIDTH)
    edge = BLUR5_WIDTH - 1
    for y in range(BLUR5_WIDTH):
        for x in range(BLUR5_WIDTH):
            t = min(1.0, (min(x, y, edge - x, edge - y) + 0.5) / 5)
            v = round(255 * t * t * (3 - 2 * t))
            pic.put(x, y, (v, v, v, 255))
    return pic


# The menu button: three frames side by side (normal, hot, pressed), each a rounded body over a
# shadow that fades below it. Colours are (top, bottom, alpha) of the body's gradient.
MENU_BUTTON_FRAME, MENU_BUTTON_HEIGHT, MENU_BUTTON_BODY = 17, 20, 16
MENU_BUTTON_LOOKS = (((214, 132, 48), (160, 88, 20), 210), ((238, 164, 72), (190, 112, 36), 235),
                     ((128, 64, 12), (168, 96, 28), 255))
MENU_BUTTON_EDGE = (96, 48, 8)
MENU_BUTTON_SHADOW = (64, 40, 20, 8)


def menu_button():
    """51 x 20: the normal, hot and pressed frames of a menu button without a skin section; its
    rounded corners are key-coloured."""
    pic = Picture(3 * MENU_BUTTON_FRAME, MENU_BUTTON_HEIGHT, FUCHSIA)
    last_x, last_y = MENU_BUTTON_FRAME - 1, MENU_BUTTON_BODY - 1
    for frame, (top, bottom, alpha) in enumerate(MENU_BUTTON_LOOKS):
        left = frame * MENU_BUTTON_FRAME
        for y in range(MENU_BUTTON_BODY):
            t = y / last_y
            fill = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (alpha,)
            for x in range(MENU_BUTTON_FRAME):
                corner = min(x, last_x - x) + min(y, last_y - y)
                if corner == 0:
                    continue
                edge = x in (0, last_x) or y in (0, last_y) or corner == 1
                pic.put(left + x, y, MENU_BUTTON_EDGE + (255,) if edge else fill)
        for i, shade in enumerate(MENU_BUTTON_SHADOW):
            pic.fill(left + 1 + i // 2, MENU_BUTTON_BODY + i, left + last_x - i // 2, MENU_BUTTON_BODY + i + 1,
                     (0, 0, 0, shade))
    return pic


def library_pictures():
    """File names and bytes, as the program's resource script takes them."""
    return ([("acSHDA.png", png_bytes(window_shadow(96))), ("acSHDI.png", png_bytes(popup_shadow())),
             ("ACHINT.png", png_bytes(hint_picture())), ("BLUR5.bmp", bmp_bytes(blur_mask())),
             ("CRASPIPETTE.cur", pipette_cursor_bytes()),
             ("MENUBTN.bmp", bmp32_inverted_alpha_bytes(menu_button()))]
            + [(name + ".png", png_bytes(picture)) for name, picture in standard_glyphs()])
