"""The "Captures" skin, whose control sections screen captures are compared with, and the images a
capture must equal.

Every section has two states of different colours. Border elements are framed pictures without
key colour or mask, margins 3: their edge and middle runs are uniform along the run, so tiling and
stretching them give the same pixels and the expected image is a plain copy of the frame's corners
and sides over the state's colour."""
import json

from . import art
from .drawings import Bordered, Glyph
from .images import FUCHSIA, Picture, png_bytes
from .loader import LoadedSkin
from .pictures import BLUR5_WIDTH


def _two(color, font, hot, hot_font):
    return [("STATES", "2"), ("COLOR", str(color)), ("FONTCOLOR", str(font)), ("HOTCOLOR", str(hot)),
            ("HOTFONTCOLOR", str(hot_font))]


def _framed(frames=2):
    return Bordered(12, 12, frames, 0, (3, 3, 3, 3))


# The palette entries the grids' property tables read come from these global keys.
_GLOBALS = [("VERSION", "12.12"), ("AUTHOR", "Velmora"),
            ("DESCRIPTION", "Captures test skin: flat two-state sections for screen comparisons"),
            ("MASTERBITMAP", "MASTER.BMP"), ("COMBOMARGIN", "2"),
            ("COLOR", str(0xD8E0E8)), ("FONTCOLOR", str(0x203040)), ("BORDERCOLOR", str(0x506070)),
            ("EDITBG_ODD", str(0xF4F8FC)), ("EDITBG_EVEN", str(0xECF0F4)), ("GRIDLINE", str(0xA8B0B8)),
            ("BOXUNCHECKED", Glyph(13, 13, 3, art="box")), ("BOXCHECKED", Glyph(13, 13, 3, art="check")),
            ("BOXGRAYED", Glyph(13, 13, 3, art="check")), ("RADIOUNCHECKED", Glyph(13, 13, 3, art="disc")),
            ("RADIOCHECKED", Glyph(13, 13, 3, art="cross")), ("GRIPIMAGE", Glyph(12, 12, art="dots"))]

# Each part of a bar in colours of its own (normal, hot), so a part drawn from another section
# shows; the arrows carry a glyph with key colour.
_SCROLL = {
    "SCROLLSLIDERH": (0xA0B4C8, 0x88A0B8), "SCROLLSLIDERV": (0xA8BCD0, 0x90A8C0),
    "SCROLLBTNLEFT": (0xC0D0C0, 0xB0E0B0), "SCROLLBTNTOP": (0xC4D4C4, 0xB4E4B4),
    "SCROLLBTNRIGHT": (0xC8D8C8, 0xB8E8B8), "SCROLLBTNBOTTOM": (0xCCDCCC, 0xBCECBC),
    "SCROLLBAR1H": (0xE0E8F0, 0xF0F4F8), "SCROLLBAR1V": (0xE4ECF4, 0xF2F6FA),
    "SCROLLBAR2H": (0xD8E0E8, 0xE8ECF0), "SCROLLBAR2V": (0xDCE4EC, 0xEAEEF2),
}


# "Captured windows": the same sections with a skinned window's frame and title, for the
# register's windows shown under a provider. The window's colour is the main colour.
_FORM_GLOBALS = [("BORDERWIDTH", "4"), ("TITLEHEIGHT", "22"),
                 ("BICONCLOSE", Glyph(16, 16, 3, art="cross")), ("BICONMIN", Glyph(16, 16, 3, art="cross")),
                 ("BICONMAX", Glyph(16, 16, 3, art="cross"))]
_FORM_SECTIONS = [
    ("FORM", _two(0xD8E0E8, 0x203040, 0xD8E0E8, 0x203040) + [("BORDERSMASK", Bordered(24, 24, 2, 1, (4, 4, 4, 4)))]),
    ("FORMTITLE", _two(0x906030, 0xFFFFFF, 0xB07040, 0xFFFFFF)),
    ("CAPTION", [("PARENTCLASS", "FORMTITLE")]),
    ("DIALOG", [("PARENTCLASS", "FORM")]),
    ("DIALOGTITLE", [("PARENTCLASS", "FORMTITLE")]),
]


def windows_table():
    sections = captures_table()
    return [("GLOBALINFO", sections[0][1] + _FORM_GLOBALS)] + _FORM_SECTIONS + sections[1:]


def captures_table():
    sections = [("GLOBALINFO", _GLOBALS)]
    two = {
        "EDIT": (0xF8FCFF, 0x000000, 0xE0FFE0, 0x400000),
        "COMBOBOX": (0xF0F8FF, 0x101010, 0xE8FFF0, 0x500000),
        "COMBOBTN": (0xC8D8E8, 0x101010, 0xB0E0B0, 0x000000),
        "SELECTION": (0x905020, 0xFFFFFF, 0xB07040, 0xFFFFE0),
        "COLHEADER": (0xD0D8E0, 0x202020, 0xC0E8F0, 0x000040),
        "BUTTON": (0xD8E4EC, 0x101010, 0xE8F4F8, 0x000060),
        "SPEEDBUTTON": (0xD0DCE4, 0x101010, 0xE0F0F8, 0x000060),
        "SPEEDBUTTON_SMALL": (0xC8D4DC, 0x101010, 0xD8E8F0, 0x000060),
        "PANEL": (0xC8DCE8, 0x202020, 0xD0E4F0, 0x202020),
        "PANEL_LOW": (0xB8CCD8, 0x202020, 0xC0D4E0, 0x202020),
        "GROUPBOX": (0xC0D4E0, 0x602000, 0xC8DCE8, 0x803000),
        "CHECKBOX": (0xC8DCE8, 0x202020, 0xD0E4F0, 0x000080),
        "TRANSPARENT": (0xC8DCE8, 0x202020, 0xD0E4F0, 0x202020),
    }
    for name, (color, font, hot, hot_font) in two.items():
        keys = _two(color, font, hot, hot_font)
        if name == "COLHEADER":  # a pressed column looks unlike a hot one
            keys = [("STATES", "3"), ("USESTATE2", "1")] + keys[1:] + [("COLOR2", str(0xA8C8E0)),
                                                                         ("FONTCOLOR2", str(0x000080))]
        if name in ("EDIT", "COMBOBOX", "BUTTON", "SPEEDBUTTON", "SPEEDBUTTON_SMALL", "PANEL", "PANEL_LOW",
                    "GROUPBOX"):
            keys.append(("BORDERSMASK", _framed()))
        if name == "COLHEADER":
            keys.append(("BORDERSMASK", _framed(3)))
        if name == "COMBOBTN":
            keys += [("BORDERSMASK", _framed()), ("GLYPHMASK", Glyph(9, 6, 2, art="arrow"))]
        if name in ("TRANSPARENT", "CHECKBOX"):
            keys.append(("TRANSPARENCY", "100"))
        sections.append((name, keys))
    for name, (color, hot) in _SCROLL.items():
        keys = _two(color, 0, hot, 0) + [("BORDERSMASK", _framed())]
        if name.startswith("SCROLLBTN"):
            keys.append(("GLYPHMASK", Glyph(9, 6, 2, art="arrow")))
        sections.append((name, keys))
    return sections


# Windows with skinned bars have a frame of 2 (a client edge) and bars 18 thick with arrows of 18
# and thumbs at least 16 long. The list box of the bar scenes is 200 x 150 with items 16 high: a
# page of 9 items (146 / 16) over the range 0..49 of its 50 items.
BARS = dict(edge=2, thickness=18, arrow=18, min_thumb=16)


def _list_box(**look):
    return dict(group="controls", size=(200, 150), section=("EDIT", 0),
                bars=dict(vertical=dict(range=(0, 49), page=9, **look)))


# What the capture tests show, by the test program that takes them ("controls", "register"): the
# window size, what is drawn, and what is compared: "strips" of that width along the edges, the
# first "columns", a frame and its "bars", or a group box's frame below its caption (none of them:
# the whole image). What is drawn: a section and its state, the grip image, a check mark element
# beside its caption over the parent's main colour, a framed window with bars, a group box, or a
# header's columns.
SCENES = {
    "edit_tedit": dict(group="controls", size=(120, 24), section=("EDIT", 0), strips=2),
    "edit_native": dict(group="controls", size=(120, 24), section=("EDIT", 0), strips=2),
    "edit_focused": dict(group="controls", size=(120, 24), section=("EDIT", 1), strips=2),
    "memo": dict(group="controls", size=(120, 60), section=("EDIT", 0), strips=2),
    "grip": dict(group="controls", size=(20, 20), element="GRIPIMAGE"),
    # A report view's header 236 x 17 (the list 240 wide inside its frame of 2; the system font):
    # columns of 60 and 80 without captions and the rest beyond them; the second column hot, then the first pressed.
    "header_hot": dict(group="controls", size=(236, 17), header=dict(columns=(60, 80), states=(0, 1))),
    "header_pressed": dict(group="controls", size=(236, 17), header=dict(columns=(60, 80), states=(2, 0))),
    # The list box's frame and vertical bar, its items (the client area) left out: scrolled to the
    # top, the middle and the end, with the down arrow hot, and with the thumb held.
    "listbox_top": _list_box(pos=0),
    "listbox_middle": _list_box(pos=20),
    "listbox_end": _list_box(pos=41),
    "listbox_down_hot": _list_box(pos=0, second_arrow=1),
    "listbox_thumb_pressed": _list_box(pos=0, thumb=2),
    # The main window's entry panel (raised and lowered bevels) and its edit.
    "register_panel1": dict(group="register", size=(425, 115), section=("GROUPBOX", 0), strips=2),
    "register_edit1": dict(group="register", size=(185, 27), section=("EDIT", 0), strips=2),
    # The main window's search group: its frame from half the caption's height down (the caption,
    # 16 pixels high in the group's font, is 18 with its margin), the parent's colour above it;
    # the radio buttons inside are the control's.
    "register_radiogroup1": dict(group="register", size=(201, 91), section=("GROUPBOX", 0), caption_bottom=18),
    # The main window's grid over a scratch register of 300 rows (a page of 4), its columns 1,018
    # wide in a room of 931: both bars at the start; the cells are the grid's.
    "register_dbgrid1": dict(group="register", size=(965, 154), section=("EDIT", 0),
                             bars=dict(vertical=dict(range=(0, 299), page=4, pos=0),
                                       horizontal=dict(range=(0, 1017), page=931, pos=0))),
    # The delivery window's radio buttons as it shows them (the second checked): the mark left of
    # the caption.
    "register_radiobutton1": dict(group="register", size=(120, 17), element="RADIOUNCHECKED", columns=13),
    "register_radiobutton2": dict(group="register", size=(180, 17), element="RADIOCHECKED", columns=13),
}


def section_image(loaded, pictures, name, state, width, height):
    """The cache of a control painted from a section: the state's colour, then the border element's
    frame of that state: its corners and sides, the middle left in the colour."""
    index = loaded.skin_index(name)
    section = loaded.gd[index]
    state = max(0, min(state, section["States"] - 1))
    out = Picture(width, height, art.rgb(section["Props"][state]["Color"]))
    m = loaded.mask_index(index, "BORDERSMASK")
    if m < 0:
        return out
    e = loaded.ma[m]
    source = pictures[e["Bitmap"].upper()] if e["Bitmap"] else pictures["MASTER.BMP"]
    frame = min(state, e["ImageCount"] - 1)
    left, top, fw, fh = e["R"][0] + frame * e["Width"], e["R"][1], e["Width"], e["Height"]

    def along(t, size, lead, trail, frame_size):
        if t < lead:
            return t
        if t >= size - trail:
            return frame_size - (size - t)
        return lead

    for y in range(height):
        sy = top + along(y, height, e["WT"], e["WB"], fh)
        across = y < e["WT"] or y >= height - e["WB"]
        for x in range(width):
            if across or x < e["WL"] or x >= width - e["WR"]:
                out.put(x, y, source.get(left + along(x, width, e["WL"], e["WR"], fw), sy))
    return out


def _mul_div(a, b, c):
    """The system's MulDiv: the product divided, rounded half away from zero; -1 for a zero divisor."""
    if c == 0:
        return -1
    q = (abs(a * b) + abs(c) // 2) // abs(c)
    return q if (a * b >= 0) == (c > 0) else -q


def thumb_geometry(length, arrow, min_thumb, low, high, page, pos):
    """The thumb's start from the bar's start and its size, as the bar handler places it."""
    span, work = high - low + 1, length - 2 * arrow
    size = max(arrow, min_thumb) if page == 0 else (_mul_div(page, work, span) if span > 0 else 0)
    size = 19 if arrow == 0 and size < 19 else max(size, min_thumb)
    offset = 0
    if span > 0:
        offset = _mul_div(pos - low, work - size, span - max(1, page))
        offset = min(max(offset, 0), max(0, work - size))
    return arrow + offset, size


def _glyph_over(loaded, pictures, picture, section, state):
    """The section's glyph frame for the state, centred, its key colour left out."""
    m = loaded.mask_index(loaded.skin_index(section), "GLYPHMASK")
    if m < 0:
        return
    e = loaded.ma[m]
    source = pictures["MASTER.BMP"]
    left = e["R"][0] + min(state, e["ImageCount"] - 1) * e["Width"]
    at_x, at_y = (picture.width - e["Width"]) // 2, (picture.height - e["Height"]) // 2
    for y in range(e["Height"]):
        for x in range(e["Width"]):
            px = source.get(left + x, e["R"][1] + y)
            if px[:3] != FUCHSIA[:3]:
                picture.put(at_x + x, at_y + y, px)


def bar_image(loaded, pictures, vertical, length, look):
    """A bar as the bar handler paints it: the track's halves split at the thumb's centre
    (SCROLLBAR1V above, SCROLLBAR2V below; 1H and 2H left and right), the arrows with their glyphs,
    the thumb over them. look: the range, page and position, and the states of the arrows and
    the thumb."""
    thickness, arrow = BARS["thickness"], BARS["arrow"]
    start, size = thumb_geometry(length, arrow, BARS["min_thumb"], *look["range"], look["page"], look["pos"])
    middle = size // 2 + start
    kind = "V" if vertical else "H"
    first_button, second_button = ("SCROLLBTNTOP", "SCROLLBTNBOTTOM") if vertical else ("SCROLLBTNLEFT",
                                                                                        "SCROLLBTNRIGHT")
    # Drawn lying down, the length along x, and turned upright at the end.
    def part(section, state, along):
        picture = section_image(loaded, pictures, section, state, *((thickness, along) if vertical else
                                                                       (along, thickness)))
        if section.startswith("SCROLLBTN"):
            _glyph_over(loaded, pictures, picture, section, state)
        return picture

    out = Picture(*((thickness, length) if vertical else (length, thickness)))
    pieces = [("SCROLLBAR1" + kind, 0, 0, middle), ("SCROLLBAR2" + kind, 0, middle, length - middle),
              (first_button, look.get("first_arrow", 0), 0, arrow),
              (second_button, look.get("second_arrow", 0), length - arrow, arrow),
              ("SCROLLSLIDER" + kind, look.get("thumb", 0), start, size)]
    for section, state, at, along in pieces:
        out.paste(part(section, state, along), *((0, at) if vertical else (at, 0)))
    return out


def _framed_bars_image(loaded, pictures, scene):
    """A framed window with its bars inside the frame, right and bottom, and the corner between
    them in the horizontal track's colour."""
    width, height = scene["size"]
    edge, thickness = BARS["edge"], BARS["thickness"]
    bars = scene["bars"]
    vertical, horizontal = bars.get("vertical"), bars.get("horizontal")
    out = section_image(loaded, pictures, *scene["section"], width, height)
    right = width - edge - (thickness if vertical else 0)
    bottom = height - edge - (thickness if horizontal else 0)
    if vertical:
        out.paste(bar_image(loaded, pictures, True, bottom - edge, vertical), right, edge)
    if horizontal:
        out.paste(bar_image(loaded, pictures, False, right - edge, horizontal), edge, bottom)
    if vertical and horizontal:
        track = loaded.gd[loaded.skin_index("SCROLLBAR1H")]["Props"][0]["Color"]
        out.fill(right, bottom, right + thickness, bottom + thickness, art.rgb(track))
    return out


def _group_box_image(loaded, pictures, scene):
    """A group box: the parent's colour over the caption's band, the frame from half its height."""
    width, height = scene["size"]
    half = scene["caption_bottom"] // 2
    out = Picture(width, height, art.rgb(loaded.palette["pcMainColor"]))
    out.paste(section_image(loaded, pictures, *scene["section"], width, height - half), 0, half)
    return out


def _header_image(loaded, pictures, scene):
    """A header: each column from the COLHEADER section in its state, the rest in the normal one."""
    width, height = scene["size"]
    out = Picture(width, height)
    left = 0
    for column, state in zip(scene["header"]["columns"], scene["header"]["states"]):
        out.paste(section_image(loaded, pictures, "COLHEADER", state, column, height), left, 0)
        left += column
    out.paste(section_image(loaded, pictures, "COLHEADER", 0, width - left, height), left, 0)
    return out


def blanks(scene):
    """The rectangles (left, top, right, bottom) a scene leaves out of the comparison: the inside
    of the frame strips, what lies right of the compared columns, the client area inside a frame
    with bars, a group box's inside. Text areas are compared apart, with the test's own drawing of the text."""
    width, height = scene["size"]
    out = []
    strips, columns = scene.get("strips", 0), scene.get("columns", 0)
    if strips > 0 and width > 2 * strips and height > 2 * strips:
        out.append([strips, strips, width - strips, height - strips])
    if 0 < columns < width:
        out.append([columns, 0, width, height])
    if "caption_bottom" in scene:
        out.append([2, scene["caption_bottom"] // 2 + 2, width - 2, height - 2])
    if "bars" in scene:
        edge, thickness = BARS["edge"], BARS["thickness"]
        out.append([edge, edge, width - edge - (thickness if "vertical" in scene["bars"] else 0),
                    height - edge - (thickness if "horizontal" in scene["bars"] else 0)])
    return out


def _global_element(loaded, key):
    return next(e for e in loaded.ma if e["ClassName"] == "GLOBALINFO" and e["PropertyName"] == key)


def element_image(loaded, pictures, key, width, height):
    """An element's first frame over the parent's main colour, its key colour left out: a grip
    image in the bottom right corner (at the top left when it is larger than the window), a check
    mark at the left edge, centred from top to bottom."""
    out = Picture(width, height, art.rgb(loaded.palette["pcMainColor"]))
    e = _global_element(loaded, key)
    source = pictures["MASTER.BMP"]
    if key == "GRIPIMAGE":
        at_x, at_y = max(width - e["Width"], 0), max(height - e["Height"], 0)
    else:
        at_x, at_y = 0, (height - e["Height"]) // 2
    for y in range(e["Height"]):
        for x in range(e["Width"]):
            px = source.get(e["R"][0] + x, e["R"][1] + y)
            if px[:3] != FUCHSIA[:3]:
                out.put(at_x + x, at_y + y, px)
    return out


def expected_files(skin):
    """The expected image of every scene, and index.json with each one's group and the rectangles
    left out of the comparison."""
    loaded = LoadedSkin(skin.options, skin.pictures, 0, BLUR5_WIDTH)
    files, index = [], {}
    for name, scene in SCENES.items():
        width, height = scene["size"]
        if "bars" in scene:
            picture = _framed_bars_image(loaded, skin.pictures, scene)
        elif "header" in scene:
            picture = _header_image(loaded, skin.pictures, scene)
        elif "caption_bottom" in scene:
            picture = _group_box_image(loaded, skin.pictures, scene)
        elif "section" in scene:
            picture = section_image(loaded, skin.pictures, *scene["section"], width, height)
        else:
            picture = element_image(loaded, skin.pictures, scene["element"], width, height)
        files.append((name + ".png", png_bytes(picture)))
        index[name] = {"group": scene["group"], "blank": blanks(scene)}
    files.append(("index.json", json.dumps(index, indent=1, sort_keys=True).encode()))
    return files
