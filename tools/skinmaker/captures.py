"""The "Captures" skin, whose control sections screen captures are compared with, and the images a
capture must equal.

Every section has two states of different colours. Border elements are framed pictures without
key colour or mask, margins 3: their edge and middle runs are uniform along the run, so tiling and
stretching them give the same pixels and the expected image is a plain nine-part copy."""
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

_SCROLL = ("SCROLLSLIDERH", "SCROLLSLIDERV", "SCROLLBTNLEFT", "SCROLLBTNTOP", "SCROLLBTNRIGHT",
           "SCROLLBTNBOTTOM", "SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V")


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
        if name in ("EDIT", "COMBOBOX", "BUTTON", "SPEEDBUTTON", "SPEEDBUTTON_SMALL", "COLHEADER", "PANEL",
                    "PANEL_LOW", "GROUPBOX"):
            keys.append(("BORDERSMASK", _framed()))
        if name == "COMBOBTN":
            keys += [("BORDERSMASK", _framed()), ("GLYPHMASK", Glyph(9, 6, 2, art="arrow"))]
        if name in ("TRANSPARENT", "CHECKBOX"):
            keys.append(("TRANSPARENCY", "100"))
        sections.append((name, keys))
    for name in _SCROLL:
        sections.append((name, _two(0xE0E8F0, 0, 0xF0F4F8, 0) + [("BORDERSMASK", _framed())]))
    return sections


# What the capture tests show, by the test program that takes them ("controls", "register"): the
# window size, what is drawn, and what is compared: "strips" of that width along the edges, or
# the first "columns" (0 and 0: the whole image). What is drawn: a section and its state, the grip
# image, or a check mark element beside its caption, over the parent's main colour.
SCENES = {
    "edit_tedit": dict(group="controls", size=(120, 24), section=("EDIT", 0), strips=2),
    "edit_native": dict(group="controls", size=(120, 24), section=("EDIT", 0), strips=2),
    "edit_focused": dict(group="controls", size=(120, 24), section=("EDIT", 1), strips=2),
    "memo": dict(group="controls", size=(120, 60), section=("EDIT", 0), strips=2),
    "grip": dict(group="controls", size=(20, 20), element="GRIPIMAGE"),
    # The main window's entry panel (raised and lowered bevels) and its edit.
    "register_panel1": dict(group="register", size=(425, 115), section=("GROUPBOX", 0), strips=2),
    "register_edit1": dict(group="register", size=(185, 27), section=("EDIT", 0), strips=2),
    # The delivery window's radio buttons as it shows them (the second checked): the mark left of
    # the caption.
    "register_radiobutton1": dict(group="register", size=(120, 17), element="RADIOUNCHECKED", columns=13),
    "register_radiobutton2": dict(group="register", size=(180, 17), element="RADIOCHECKED", columns=13),
}


def section_image(loaded, pictures, name, state, width, height):
    """The cache of a control painted from a section: the state's colour, then the border element's
    frame of that state in nine parts."""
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
        for x in range(width):
            out.put(x, y, source.get(left + along(x, width, e["WL"], e["WR"], fw), sy))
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
    """The expected image of every scene, and index.json with each one's group and compared part."""
    loaded = LoadedSkin(skin.options, skin.pictures, 0, BLUR5_WIDTH)
    files, index = [], {}
    for name, scene in SCENES.items():
        width, height = scene["size"]
        if "section" in scene:
            picture = section_image(loaded, skin.pictures, *scene["section"], width, height)
        else:
            picture = element_image(loaded, skin.pictures, scene["element"], width, height)
        files.append((name + ".png", png_bytes(picture)))
        index[name] = {"group": scene["group"], "strips": scene.get("strips", 0), "columns": scene.get("columns", 0)}
    files.append(("index.json", json.dumps(index, indent=1, sort_keys=True).encode()))
    return files
