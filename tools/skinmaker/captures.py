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


# The up-down, track-bar, tab and bar sections. The track bar's thumb is as large as the one the
# system gives the track bars of the scenes (11 x 21), so that it is drawn without resampling, and
# pointed, so that one drawn upside down shows.
# The right half's section is named without the underscore the other three have: the skin engine
# reads "UPDOWNBTNRIGHT".
_RANGE_TAB_BAR = {
    "UPDOWNBTN_TOP": (0xB8CCE0, 0x102030, 0x90C0F0, 0x000080),
    "UPDOWNBTN_BOTTOM": (0xBCD0E4, 0x102030, 0x94C4F4, 0x000080),
    "UPDOWNBTN_LEFT": (0xC0D4E8, 0x102030, 0x98C8F8, 0x000080),
    "UPDOWNBTNRIGHT": (0xC4D8EC, 0x102030, 0x9CCCFC, 0x000080),
    "TRACKBAR": (0xD0D8C8, 0x203020, 0xD8E0D0, 0x203020),
    "PAGECONTROL": (0xE0D8D0, 0x302010, 0xE8E0D8, 0x302010),
    "PAGECONTROLBOTTOM": (0xDCD4CC, 0x302010, 0xE4DCD4, 0x302010),
    "PAGECONTROLLEFT": (0xD8D0C8, 0x302010, 0xE0D8D0, 0x302010),
    "PAGECONTROLRIGHT": (0xD4CCC4, 0x302010, 0xDCD4CC, 0x302010),
    "TABTOP": (0xC8C0D8, 0x201030, 0xD8D0E8, 0x400060),
    "TABBOTTOM": (0xC4BCD4, 0x201030, 0xD4CCE4, 0x400060),
    "TABLEFT": (0xC0B8D0, 0x201030, 0xD0C8E0, 0x400060),
    "TABRIGHT": (0xBCB4CC, 0x201030, 0xCCC4DC, 0x400060),
    "TOOLBAR": (0xD4DCD0, 0x102010, 0xDCE4D8, 0x102010),
    "TOOLBUTTON": (0xC8D8C0, 0x102010, 0xD8ECD0, 0x004000),
    "DIVIDER": (0x98A8B8, 0x000000, 0xA8B8C8, 0x000000),
    "STATUSBAR": (0xC8D0D8, 0x202020, 0xD0D8E0, 0x202020),
    # A status bar whose panels have a frame of their own instead of dividers.
    "STATUSBARPANELS": (0xC0C8D0, 0x202020, 0xC8D0D8, 0x202020),
}
# The active tab's and a pressed tool button's colour.
_THIRD_STATE = {"TABTOP": 0xE8E0F8, "TABBOTTOM": 0xE4DCF4, "TABLEFT": 0xE0D8F0, "TABRIGHT": 0xDCD4EC,
                "TOOLBUTTON": 0xB0C8A8}
_RANGE_TAB_BAR_ELEMENTS = {
    "TRACKBAR": [("SLIDERCHANNEL", Bordered(12, 7, 2, 0, (3, 2, 3, 2))), ("SLIDERMASK", Glyph(11, 21, 2, art="arrow")),
                 ("SLIDERVMASK", Glyph(21, 11, 2, art="disc")), ("TICKHORZ", Glyph(3, 5, art="box"))],
    "TABTOP": [("TABSCOVERING", "3")],
    "STATUSBARPANELS": [("STATUSPANELMASK", _framed(1))],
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
    sections = captures_table(range_tab_bar=False)
    return [("GLOBALINFO", sections[0][1] + _FORM_GLOBALS)] + _FORM_SECTIONS + sections[1:]


def captures_table(tall_arrow=False, range_tab_bar=True):
    """The "Captures" skin's table; with tall_arrow, the one of "CapturesTall", whose top arrow has
    a picture 21 high that its section lets it grow to; without range_tab_bar, none of the up-down,
    track-bar, tab and bar sections."""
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
        if name == "COMBOBOX":  # the combo button's glyph is read from here
            keys.append(("GLYPHMASK", Glyph(9, 6, 2, art="arrow")))
        if name in ("TRANSPARENT", "CHECKBOX"):
            keys.append(("TRANSPARENCY", "100"))
        sections.append((name, keys))
    for name, (color, hot) in _SCROLL.items():
        keys = _two(color, 0, hot, 0) + [("BORDERSMASK", _framed())]
        if tall_arrow and name == "SCROLLBTNTOP":
            keys[-1] = ("BORDERSMASK", Bordered(12, 21, 2, 0, (3, 3, 3, 3)))
            keys.append(("RESERVEDBOOLEAN", "1"))
        if name.startswith("SCROLLBTN"):
            keys.append(("GLYPHMASK", Glyph(9, 6, 2, art="arrow")))
        sections.append((name, keys))
    for name, (color, font, hot, hot_font) in (_RANGE_TAB_BAR if range_tab_bar else {}).items():
        keys = _two(color, font, hot, hot_font)
        if name in _THIRD_STATE:
            keys = [("STATES", "3"), ("USESTATE2", "1")] + keys[1:] + [("COLOR2", str(_THIRD_STATE[name])),
                                                                         ("FONTCOLOR2", str(0x000080))]
        frames = 3 if name in _THIRD_STATE else 2
        keys.append(("BORDERSMASK", _framed(frames)))
        keys += _RANGE_TAB_BAR_ELEMENTS.get(name, [])
        sections.append((name, keys))
    return sections


# Windows with skinned bars have a frame of 2 (a client edge) and bars 18 thick with arrows of 18
# and thumbs at least 16 long. The list box of the bar scenes is 200 x 150 with items 16 high: a
# page of 9 items (146 / 16) over the range 0..49 of its 50 items.
BARS = dict(edge=2, thickness=18, arrow=18, min_thumb=16)


# The colour of the bit button's glyph in its scene.
BITBTN_GLYPH_COLOR = 0x3080C0


def _list_box(**look):
    return dict(group="controls", size=(200, 150), section=("EDIT", 0),
                bars=dict(vertical=dict(range=(0, 49), page=9, **look)))


def _control_bar(vertical, pos, **look):
    return dict(group="controls", size=(18, 150) if vertical else (150, 18),
                control_bar=dict(vertical=vertical, arrow=18, range=(0, 100), page=10, pos=pos, **look))


def _status_bar(section, grip=True):
    return dict(group="controls", size=(320, 19), status=dict(section=section, grip=grip,
                                                              parts=[(0, 2, 80, 19), (82, 2, 180, 19),
                                                                     (182, 2, 320, 19)]))


# What the capture tests show, by the test program that takes them ("controls", "register"): the
# window size, what is drawn, and what is compared: "strips" of that width along the edges, the
# first "columns", a frame and its "bars", a group box's frame below its caption, or a "combo"'s
# frame and button (none of them: the whole image), less the rectangles a scene lists as "blank".
# What is drawn: a section and its state (or the part of it a child shows "within" its parent), the grip
# image, a check mark element beside its caption over the parent's main colour, a framed window with
# bars, a group box, a header's columns, a scroll-bar control, an up-down, a track bar, a tab
# control, a tool bar or a status bar (the last four at the places Wine or the tool bar give their
# parts), a combo box, or the parent's colour alone ("plain"); rectangles a scene "fills" with a colour
# of its own are painted over it (a glyph). A scene names its skin when it is not "Captures".
SCENES = {
    "edit_tedit": dict(group="controls", size=(120, 24), section=("EDIT", 0), strips=2),
    "edit_native": dict(group="controls", size=(120, 24), section=("EDIT", 0), strips=2),
    "edit_focused": dict(group="controls", size=(120, 24), section=("EDIT", 1), strips=2),
    "memo": dict(group="controls", size=(120, 60), section=("EDIT", 0), strips=2),
    "grip": dict(group="controls", size=(20, 20), element="GRIPIMAGE"),
    # A push button 100 x 30 in its normal state, its caption compared with its reference.
    "button_push": dict(group="controls", size=(100, 30), section=("BUTTON", 0)),
    # A bit button of the same size with a 16 x 16 glyph of one colour whose bottom row is the
    # key colour, left of its caption where the layout puts the two in Wine's font.
    "bitbtn_glyph": dict(group="controls", size=(100, 30), section=("BUTTON", 0),
                         fills=[((27, 7, 43, 22), BITBTN_GLYPH_COLOR)]),
    # A checked check box 120 x 17: its mark left of the caption over the parent's colour.
    "checkbox_checked": dict(group="controls", size=(120, 17), element="BOXCHECKED"),
    # A static text without bevels ("TRANSPARENT"): the parent's colour under its caption.
    "statictext_plain": dict(group="controls", size=(120, 20), plain=True),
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
    # The main window's entry panel (raised and lowered bevels) and its edit. The panel is compared
    # whole but for its window children: the title band, the edit and the save button's panel, each
    # compared apart. Its label paints itself, compared with its reference.
    "register_panel1": dict(group="register", size=(425, 115), section=("GROUPBOX", 0),
                            blank=[(2, 2, 423, 29), (80, 48, 265, 75), (288, 46, 403, 77)]),
    "register_edit1": dict(group="register", size=(185, 27), section=("EDIT", 0), strips=2),
    # The panel's title band (no bevel: it shows the panel under it, from (2, 2)) and the save button
    # that fills its own panel, their captions compared with their references.
    "register_panel2": dict(group="register", size=(421, 27), section=("GROUPBOX", 0), within=((425, 115), (2, 2))),
    "register_speedbutton1": dict(group="register", size=(115, 31), section=("SPEEDBUTTON", 0)),
    # The main window's search group: its frame from half the caption's height down (the caption,
    # 19 pixels high in the group's own font, the window's Tahoma 16, is 21 with its margin), the
    # parent's colour above it; the radio buttons inside are the control's.
    "register_radiogroup1": dict(group="register", size=(201, 91), section=("GROUPBOX", 0), caption_bottom=21),
    # The main window's grid over a scratch register of 300 rows (a page of 4), its columns 1,018
    # wide in a room of 931: both bars at the start; the cells are the grid's.
    "register_dbgrid1": dict(group="register", size=(965, 154), section=("EDIT", 0),
                             bars=dict(vertical=dict(range=(0, 299), page=4, pos=0),
                                       horizontal=dict(range=(0, 1017), page=931, pos=0))),
    # The delivery window's radio buttons as it shows them (the second checked): the mark left of
    # the caption, the rest the parent's colour (the caption is compared with its reference).
    "register_radiobutton1": dict(group="register", size=(120, 17), element="RADIOUNCHECKED"),
    "register_radiobutton2": dict(group="register", size=(180, 17), element="RADIOCHECKED"),
    # The installation window's two disabled combos 330 x 24 (drop-down lists): the edit frame
    # faded toward the window's colour (the test gives it the skin's main colour), the button
    # (bars 17 thick: 19 wide inside the margin of 2) with its glyph over it unfaded; the text
    # inside is the control's.
    "register_combobox1": dict(group="register", size=(330, 24), combo=dict(button=(309, 2, 328, 22), disabled=True)),
    "register_combobox2": dict(group="register", size=(330, 24), combo=dict(button=(309, 2, 328, 22), disabled=True)),
    # Scroll-bar controls 18 thick with arrows of 18 over 0..100 with a page of 10: a vertical one at
    # the start and at the last position, a horizontal one in the middle with its second arrow hot
    # (the track halves hot with it).
    "scrollbar_control_top": _control_bar(True, 0),
    "scrollbar_control_end": _control_bar(True, 90),
    "scrollbar_control_hot": _control_bar(False, 45, states=dict(btn2=1, bar1=1, bar2=1)),
    # In "CapturesTall" the top arrow's picture is 21 high: the button reaches 4 further down.
    "scrollbar_control_tall": dict(_control_bar(True, 50), skin="CapturesTall"),
    # A vertical up-down 16 x 23: the halves 0..12 and 11..23, each with its bar arrow's glyph; the
    # mouse away, then over the lower half.
    "updown_normal": dict(group="controls", size=(16, 23), updown=(0, 0)),
    "updown_lower_hot": dict(group="controls", size=(16, 23), updown=(0, 1)),
    # A horizontal up-down 31 x 16: the halves 0..16 and 15..31 from the left and right sections,
    # the mouse over the right half.
    "updown_horizontal": dict(group="controls", size=(31, 16), updown=(0, 1), horizontal=True),
    # A track bar 230 x 40 over 0..10 with a tick at every step below the channel, at position 3.
    # Wine gives it the channel (8, 9, 222, 13) and the thumb (68, 2, 79, 23).
    "trackbar": dict(group="controls", size=(230, 40), track=dict(channel=(8, 9, 222, 13), thumb=(68, 2, 79, 23),
                                                                  ticks=11)),
    # The same with the ticks on top (the thumb turned over), on both sides, and without ticks.
    "trackbar_top": dict(group="controls", size=(230, 40),
                         track=dict(channel=(8, 19, 222, 23), thumb=(68, 10, 79, 31), ticks=11, marks="top")),
    "trackbar_both": dict(group="controls", size=(230, 40),
                          track=dict(channel=(8, 18, 222, 22), thumb=(68, 10, 79, 31), ticks=11, marks="both")),
    "trackbar_noticks": dict(group="controls", size=(230, 40),
                             track=dict(channel=(8, 9, 222, 13), thumb=(68, 2, 79, 23), ticks=0)),
    # A vertical track bar 40 x 150 over 0..10 with ticks right of the channel, at position 3: the
    # thumb from SLIDERVMASK, the ticks plain (the skin has no TICKVERT). Wine gives it the channel
    # (9, 8, 13, 142), already upright, and the thumb (2, 44, 23, 55).
    "trackbar_vertical": dict(group="controls", size=(40, 150),
                              track=dict(channel=(9, 8, 13, 142), thumb=(2, 44, 23, 55), ticks=11, vertical=True)),
    # A tab control 240 x 120 with three tabs of 60 x 20 without captions, the second one active.
    # Wine places them at x 2, 62 and 122, y 2..22, and its display area at (4, 24, 236, 116).
    "tabs_top": dict(group="controls", size=(240, 120), tabs=dict(items=[(2, 2, 62, 22), (62, 2, 122, 22),
                                                                        (122, 2, 182, 22)],
                                                                 display=(4, 24, 236, 116), active=1)),
    # The same below the page, and on the left and the right, where Wine gives each vertical tab a
    # row of its own (20 wide, the active one in the row next to the page); the active vertical
    # tab's turned caption is compared with the test's own drawing of it.
    "tabs_bottom": dict(group="controls", size=(240, 120),
                        tabs=dict(side="bottom", items=[(2, 98, 62, 118), (62, 98, 122, 118), (122, 98, 182, 118)],
                                  display=(4, 4, 236, 96), active=1)),
    "tabs_left": dict(group="controls", size=(240, 120),
                      tabs=dict(side="left", items=[(22, 2, 42, 118), (42, 2, 62, 118), (2, 2, 22, 118)],
                                display=(64, 4, 236, 116), active=1, rows=3)),
    "tabs_right": dict(group="controls", size=(240, 120),
                       tabs=dict(side="right", items=[(198, 2, 218, 118), (178, 2, 198, 118), (218, 2, 238, 118)],
                                 display=(4, 4, 176, 116), active=1, rows=3)),
    # A page control 240 x 120 with two pages, the second shown: the page lets the control's page
    # area show through; its caption, which the owner's drawing turns red, is compared with the
    # test's own drawing of it. Wine gives the tabs 54 x 18 from x 2, y 2.
    "pagecontrol": dict(group="controls", size=(240, 120), tabs=dict(items=[(2, 2, 56, 20), (56, 2, 110, 20)],
                                                                    display=(4, 22, 236, 116), active=1)),
    # A tool bar 320 x 24 that is not flat, with buttons of 23 x 22 from x 0, y 1: the first
    # plain, the second hot under the mouse, the third down.
    "toolbar": dict(group="controls", size=(320, 24),
                    toolbar=[((0, 1, 23, 23), 0), ((23, 1, 46, 23), 1), ((46, 1, 69, 23), 2)]),
    # Status bars 320 x 19 with panels of 80, 100 and the rest and no texts, each with its size grip:
    # dividers between the panels, or the panels' own frame. Wine's parts lie at x 0..80, 82..180
    # and 182..320, y 2..19.
    "statusbar_dividers": _status_bar("STATUSBAR"),
    "statusbar_panels": _status_bar("STATUSBARPANELS"),
    # The dividers' bar without its size grip.
    "statusbar_nogrip": _status_bar("STATUSBAR", grip=False),
    # The same with one simple panel instead of its parts.
    "statusbar_simple": dict(group="controls", size=(320, 19), status=dict(section="STATUSBARPANELS", simple=True)),
    # A native tool bar 160 x 26 in the TOOLBAR section with an image list of one 16 x 16 picture
    # of NATIVE_IMAGE_COLOR: a button under the mouse, a pressed one (its image a pixel right and
    # down), a separator 8 wide and a disabled button faded toward the bar. Wine places the buttons.
    "native_toolbar": dict(group="controls", size=(160, 26),
                           native_toolbar=[((0, 2, 23, 24), "hot"), ((23, 2, 46, 24), "pressed"),
                                           ((46, 2, 54, 24), "separator"), ((54, 2, 77, 24), "disabled")]),
    # The same bar with one button 44 wide with a one-word caption under its picture: one line,
    # centred, cut with an ellipsis (compared with the test's own drawing of it).
    "native_toolbar_caption": dict(group="controls", size=(160, 40), native_toolbar=[((0, 2, 44, 38), "captioned")]),
    # A rebar with a client edge as a shell container in the PANEL section: its frame in the
    # border, the rest of the section in the client area.
    "native_container": dict(group="controls", size=(160, 40), section=("PANEL", 0)),
    # A search edit 24 high in the EDIT section: a frame of 3 around the edit's own painting.
    "native_search": dict(group="controls", size=(160, 24), section=("EDIT", 0), strips=3),
}

# The same controls cut out of captures of their whole windows, each window under a provider with
# the "Captured windows" skin; the main window's grid over a register of 30 rows (a page of 4); the
# delivery window's radio buttons over the window's own colour.
for _scene in ("register_panel1", "register_edit1", "register_radiogroup1", "register_dbgrid1",
               "register_radiobutton1", "register_radiobutton2"):
    SCENES["window_" + _scene[len("register_"):]] = dict(SCENES[_scene], group="windows")
SCENES["window_dbgrid1"]["bars"] = dict(SCENES["register_dbgrid1"]["bars"],
                                        vertical=dict(range=(0, 29), page=4, pos=0))
# More of the main window: its statistics panel (bevels raised and lowered, as the entry panel),
# the two date boxes in it with the edit's frame, a speed button of full height and a flat one,
# that one also under the mouse and held down (its section has two states: the second for both),
# its caption compared with its reference.
SCENES.update({
    "window_panel12": dict(group="windows", size=(309, 115), section=("GROUPBOX", 0), strips=2),
    "window_datetimepicker1": dict(group="windows", size=(116, 27), section=("EDIT", 0), strips=2),
    "window_datetimepicker2": dict(group="windows", size=(116, 27), section=("EDIT", 0), strips=2),
    "window_speedbutton4": dict(group="windows", size=(193, 48), section=("SPEEDBUTTON", 0), strips=2),
    "window_speedbutton12": dict(group="windows", size=(215, 26), section=("SPEEDBUTTON_SMALL", 0)),
    "window_speedbutton12_hot": dict(group="windows", size=(215, 26), section=("SPEEDBUTTON_SMALL", 1)),
    "window_speedbutton12_pressed": dict(group="windows", size=(215, 26), section=("SPEEDBUTTON_SMALL", 2)),
})

# The same windows' other controls: the main window's search and count edits, its statistics title
# band (no bevel: it shows the panel under it, from (2, 2)); the delivery window's title band,
# which shows the window's cache from the client's corner (3, 22), its number edit and its button;
# the gold-card window's name edit and its button; the installation window's disabled combos,
# their buttons 20 wide (bars 18 thick here).
SCENES.update({
    "window_edit6": dict(group="windows", size=(201, 27), section=("EDIT", 0), strips=2),
    "window_edit9": dict(group="windows", size=(89, 27), section=("EDIT", 0), strips=2),
    "window_panel13": dict(group="windows", size=(305, 27), section=("GROUPBOX", 0), within=((309, 115), (2, 2))),
    "window_form7_panel1": dict(group="windows", size=(580, 33), skin="Captured windows", section=("FORM", 1),
                                within=((586, 169), (3, 22))),
    "window_form7_edit5": dict(group="windows", size=(260, 27), section=("EDIT", 0), strips=2),
    "window_form7_speedbutton2": dict(group="windows", size=(115, 28), section=("SPEEDBUTTON_SMALL", 0)),
    "window_form11_edit1": dict(group="windows", size=(281, 26), section=("EDIT", 0), strips=2),
    "window_form11_speedbutton1": dict(group="windows", size=(281, 30), section=("SPEEDBUTTON_SMALL", 0)),
})
# The main window's other flat speed buttons, each filling its panel or its panel's band.
for _name, _size in (("speedbutton1", (115, 31)), ("speedbutton5", (290, 26)), ("speedbutton6", (140, 31)),
                     ("speedbutton8", (215, 26)), ("speedbutton9", (140, 31)),
                     ("speedbutton11", (216, 26))):
    SCENES["window_" + _name] = dict(group="windows", size=_size, section=("SPEEDBUTTON_SMALL", 0))
# The search group's two radio buttons (the first checked) at (8, 20) and (8, 53) in it, which
# show the group around their marks, its frame's right edge included; the first one's top row is
# the caption's band, left out. Their captions are compared with their references.
SCENES["window_radiogroup1_button1"] = dict(group="windows", size=(191, 33), element="RADIOCHECKED",
                                            inside=("window_radiogroup1", (8, 20)), blank=[(0, 0, 191, 1)])
SCENES["window_radiogroup1_button2"] = dict(group="windows", size=(191, 33), element="RADIOUNCHECKED",
                                            inside=("window_radiogroup1", (8, 53)))
# The top band's button, whose caption (centred with its trailing spaces) starts on the frame's
# left edge: those columns beside the text are left out.
SCENES["window_speedbutton10"] = dict(group="windows", size=(229, 27), section=("SPEEDBUTTON_SMALL", 0),
                                      blank=[(1, 5, 3, 21)])
# The two with a picture and no caption: the frame around the picture.
SCENES["window_speedbutton3"] = dict(group="windows", size=(36, 33), section=("SPEEDBUTTON_SMALL", 0), strips=3)
SCENES["window_speedbutton7"] = dict(group="windows", size=(38, 27), section=("SPEEDBUTTON_SMALL", 0), strips=3)
# The gold-card window's list button.
SCENES["window_form11_speedbutton2"] = dict(group="windows", size=(197, 30), section=("SPEEDBUTTON_SMALL", 0))

# The main window with the delivery panel shown: its number edit in the edit's frame and the
# delivery button filling its panel, its caption compared with its reference.
SCENES.update({
    "window_edit8": dict(group="windows", size=(113, 36), section=("EDIT", 0), strips=2),
    "window_speedbutton2": dict(group="windows", size=(115, 36), section=("SPEEDBUTTON_SMALL", 0)),
})

# The grid's title row in the window's main colour (the grid's fixed colour under the skin): the
# indicator's corner, and the first three titles (the row's line below them left out), each
# caption compared with its reference in the skin's text colour.
GRID_TITLE_HEIGHT = 21
SCENES["window_dbgrid1_corner"] = dict(group="windows", skin="Captured windows", size=(12, GRID_TITLE_HEIGHT),
                                       plain=True)
for _n, _width in enumerate((81, 124, 175), 1):
    SCENES[f"window_dbgrid1_title{_n}"] = dict(group="windows", skin="Captured windows",
                                               size=(_width, GRID_TITLE_HEIGHT - 1), plain=True)
for _n in (1, 2):
    SCENES[f"window_combobox{_n}"] = dict(SCENES[f"register_combobox{_n}"], group="windows",
                                          combo=dict(button=(308, 2, 328, 22), disabled=True))


def _frame(size, title_bottom, buttons, icon, state=1):
    """A window's frame in "Captured windows" as its provider caches it, active (state 1) or not
    (state 0): the title rows above title_bottom, the caption buttons' glyphs at their places
    (window coordinates, as the provider lays them out under Wine), the icon at its place left out."""
    return dict(group="windows", skin="Captured windows", size=size, blank=[icon],
                frame=dict(section="FORM", title="FORMTITLE", state=state, title_bottom=title_bottom,
                           buttons=buttons))


# The windows' frames: the main window with close and minimize (and again 600 wide, too narrow for
# its caption), the delivery and gold-card windows with the close button alone, the installation
# window (a sizeable border, a pixel wider) with all three.
SCENES.update({
    "frame_form1": _frame((987, 696), 22, [("BICONCLOSE", (967, 2)), ("BICONMIN", (951, 2))], (3, 2, 19, 18)),
    "frame_form1_narrow": _frame((600, 696), 22, [("BICONCLOSE", (580, 2)), ("BICONMIN", (564, 2))],
                                 (3, 2, 19, 18)),
    "frame_form7": _frame((586, 169), 22, [("BICONCLOSE", (566, 2))], (3, 2, 19, 18)),
    "frame_form11": _frame((931, 450), 22, [("BICONCLOSE", (911, 2))], (3, 2, 19, 18)),
    "frame_form14": _frame((568, 261), 23, [("BICONCLOSE", (548, 3)), ("BICONMAX", (532, 3)),
                                            ("BICONMIN", (516, 3))], (4, 3, 20, 19)),
})
# The installation window inactive: it differs from the active one where the sections' states do.
SCENES["frame_form14_inactive"] = dict(SCENES["frame_form14"],
                                       frame=dict(SCENES["frame_form14"]["frame"], state=0))

def paint_frame(loaded, pictures, out, m, state, rect):
    """A border element's frame of the state over the rectangle (left, top, right, bottom) of out:
    its corners and sides, the middle left as it was. An element with a mask (type 1: the row of
    masks below the frames) mixes each byte through the same byte m of its mask pixel, as the
    library's masked copy does: ((under - picture) * m + picture * 256) >> 8, a black mask giving
    the picture, a white one keeping what lies under it."""
    e = loaded.ma[m]
    source = pictures[e["Bitmap"].upper()] if e["Bitmap"] else pictures["MASTER.BMP"]
    frame = min(state, e["ImageCount"] - 1)
    left, top, fw, fh = e["R"][0] + frame * e["Width"], e["R"][1], e["Width"], e["Height"]
    x0, y0, width, height = rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]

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
                sx = left + along(x, width, e["WL"], e["WR"], fw)
                px = source.get(sx, sy)
                if e["MaskType"] == 1:
                    under, mask = out.get(x0 + x, y0 + y), source.get(sx, sy + fh)
                    px = tuple(((under[i] - px[i]) * mask[i] + px[i] * 256) >> 8 for i in range(3)) + (255,)
                out.put(x0 + x, y0 + y, px)


def section_image(loaded, pictures, name, state, width, height):
    """The cache of a control painted from a section: the state's colour, then the border element's
    frame of that state: its corners and sides, the middle left in the colour."""
    index = loaded.skin_index(name)
    section = loaded.gd[index]
    state = max(0, min(state, section["States"] - 1))
    out = Picture(width, height, art.rgb(section["Props"][state]["Color"]))
    m = loaded.mask_index(index, "BORDERSMASK")
    if m >= 0:
        paint_frame(loaded, pictures, out, m, state, (0, 0, width, height))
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


def paint_glyph(loaded, pictures, out, m, state, x, y, faded=False):
    """A glyph element's frame for the state with its top left at (x, y), its key colour left out;
    faded, each byte mixed half and half with what lies under it as the library's faded draw mode
    does: (under * 127 + picture * 128) >> 8."""
    e = loaded.ma[m]
    source = pictures[e["Bitmap"].upper()] if e["Bitmap"] else pictures["MASTER.BMP"]
    left = e["R"][0] + min(state, e["ImageCount"] - 1) * e["Width"]
    for gy in range(e["Height"]):
        for gx in range(e["Width"]):
            px = source.get(left + gx, e["R"][1] + gy)
            if px[:3] != FUCHSIA[:3]:
                if faded:
                    under = out.get(x + gx, y + gy)
                    px = tuple((under[i] * 127 + px[i] * 128) >> 8 for i in range(3)) + (255,)
                out.put(x + gx, y + gy, px)


def _glyph_over(loaded, pictures, picture, section, state, rect=None):
    """The section's glyph frame for the state, centred in rect (the whole picture when None), its
    key colour left out."""
    m = loaded.mask_index(loaded.skin_index(section), "GLYPHMASK")
    if m < 0:
        return
    e = loaded.ma[m]
    left, top, right, bottom = rect or (0, 0, picture.width, picture.height)
    paint_glyph(loaded, pictures, picture, m, state, (right - left - e["Width"]) // 2 + left,
                (bottom - top - e["Height"]) // 2 + top)


def arrow_growth(loaded, section):
    """How much further an arrow button of the section reaches into the track: a section with
    RESERVEDBOOLEAN set grows by its border element's natural length less 17."""
    index = loaded.skin_index(section)
    m = loaded.mask_index(index, "BORDERSMASK")
    if not loaded.gd[index]["ReservedBoolean"] or m < 0:
        return 0
    vertical = section in ("SCROLLBTNTOP", "SCROLLBTNBOTTOM")
    return loaded.ma[m]["Height" if vertical else "Width"] - 17


def _bar_parts(loaded, pictures, vertical, length, thickness, parts):
    """A bar drawn part by part, each (section, state, start, length along the bar) over the ones
    before it: track halves, arrows with their glyphs, the thumb. A growing arrow reaches into the
    track, its glyph in the middle of its own place."""
    out = Picture(*((thickness, length) if vertical else (length, thickness)))
    for section, state, at, along in parts:
        if along <= 0:
            continue
        grow, inward = 0, at == 0
        if section.startswith("SCROLLBTN"):
            grow = arrow_growth(loaded, section)
        start = at if inward else at - grow
        picture = section_image(loaded, pictures, section, state, *((thickness, along + grow) if vertical else
                                                                       (along + grow, thickness)))
        if section.startswith("SCROLLBTN"):
            own = at - start
            _glyph_over(loaded, pictures, picture, section, state,
                        (0, own, thickness, own + along) if vertical else (own, 0, own + along, thickness))
        out.paste(picture, *((0, start) if vertical else (start, 0)))
    return out


def _bar_sections(vertical):
    kind = "V" if vertical else "H"
    buttons = ("SCROLLBTNTOP", "SCROLLBTNBOTTOM") if vertical else ("SCROLLBTNLEFT", "SCROLLBTNRIGHT")
    return ("SCROLLBAR1" + kind, "SCROLLBAR2" + kind) + buttons + ("SCROLLSLIDER" + kind,)


def bar_image(loaded, pictures, vertical, length, look):
    """A bar as the bar handler paints it: the track's halves split at the thumb's centre
    (SCROLLBAR1V above, SCROLLBAR2V below; 1H and 2H left and right), the arrows with their glyphs,
    the thumb over them. look: the range, page and position, and the states of the arrows and
    the thumb."""
    thickness, arrow = BARS["thickness"], BARS["arrow"]
    start, size = thumb_geometry(length, arrow, BARS["min_thumb"], *look["range"], look["page"], look["pos"])
    middle = size // 2 + start
    track1, track2, first, second, thumb = _bar_sections(vertical)
    return _bar_parts(loaded, pictures, vertical, length, thickness, [
        (track1, 0, 0, middle), (track2, 0, middle, length - middle),
        (first, look.get("first_arrow", 0), 0, arrow), (second, look.get("second_arrow", 0), length - arrow, arrow),
        (thumb, look.get("thumb", 0), start, size)])


# The scroll-bar control's thumb is never shorter than this.
CONTROL_MIN_THUMB = 16


def control_thumb(length, arrow, low, high, page, pos, vertical):
    """The scroll-bar control's thumb: its start, its size and the centre the track halves meet at.
    Halves round to the even neighbour."""
    rest = max(page - 1, 0)
    units, work = high - rest + page - low, length - 2 * arrow
    size = CONTROL_MIN_THUMB if page == 0 or units <= 0 else max(CONTROL_MIN_THUMB, round(work / units * page))
    span = high - low - rest
    centre = length // 2 if span <= 0 else arrow + size // 2 + round((work - size) / span * (pos - low))
    start = round(centre - size / 2)
    if high == low:
        start = min(arrow, length // 2)
    elif vertical and high - page == pos:  # the last position meets the second arrow exactly
        start = max(length - arrow, length // 2) - size
    return start, size, centre


def control_bar_image(loaded, pictures, scene):
    """A scroll-bar control: the track halves meet at the thumb's centre, the arrows are as long as
    the manager's bar size, the thumb shows where the arrows leave it room. look: the range, page
    and position, and the states of the parts."""
    width, height = scene["size"]
    look = scene["control_bar"]
    vertical, arrow = look["vertical"], look["arrow"]
    length, thickness = (height, width) if vertical else (width, height)
    start, size, centre = control_thumb(length, arrow, *look["range"], look["page"], look["pos"], vertical)
    first, second = min(arrow, length // 2), max(length - arrow, length // 2)
    states = look.get("states", {})
    track1, track2, button1, button2, thumb = _bar_sections(vertical)
    parts = [(track1, states.get("bar1", 0), 0, centre), (track2, states.get("bar2", 0), centre, length - centre),
             (button1, states.get("btn1", 0), 0, first), (button2, states.get("btn2", 0), second, length - second)]
    if length - first - (length - second) >= size:
        parts.append((thumb, states.get("thumb", 0), start, size))
    return _bar_parts(loaded, pictures, vertical, length, thickness, parts)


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


def _cdiv(a, b):
    """Integer division toward zero, as the handlers divide."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def _element(loaded, section, key):
    return loaded.mask_index(loaded.skin_index(section), key)


def updown_image(loaded, pictures, scene):
    """An up-down: each half from its section in its state with the bar arrow's glyph centred,
    the lower (right) half over the upper (left) one's last row (column)."""
    width, height = scene["size"]
    out = Picture(width, height)
    if scene.get("horizontal"):
        halves = [("UPDOWNBTN_LEFT", "SCROLLBTNLEFT", (0, 0, width // 2 + width % 2, height)),
                  ("UPDOWNBTNRIGHT", "SCROLLBTNRIGHT", (width // 2, 0, width, height))]
    else:
        halves = [("UPDOWNBTN_TOP", "SCROLLBTNTOP", (0, 0, width, height // 2 + height % 2)),
                  ("UPDOWNBTN_BOTTOM", "SCROLLBTNBOTTOM", (0, height // 2, width, height))]
    for (section, arrow, rect), state in zip(halves, scene["updown"]):
        left, top, right, bottom = rect
        out.paste(section_image(loaded, pictures, section, state, right - left, bottom - top), left, top)
        _glyph_over(loaded, pictures, out, arrow, state, rect)
    return out


# The system's button shadow colour under Wine, which plain ticks are framed in (the capture test
# holds the system to it).
WINE_BUTTON_SHADOW = (0xA6, 0xA6, 0xA6, 255)


def _track_body(loaded, pictures, scene):
    """A track bar's body from TRACKBAR and the channel element over the channel, one pixel
    thinner than the element and centred across the channel."""
    look = scene["track"]
    out = section_image(loaded, pictures, "TRACKBAR", 0, *scene["size"])
    cl, ct, cr, cb = look["channel"]
    m = _element(loaded, "TRACKBAR", "SLIDERCHANNEL")
    if look.get("vertical"):
        left = cl + _cdiv(cr - cl - loaded.ma[m]["Width"] + 1, 2)
        paint_frame(loaded, pictures, out, m, 0, (left, ct, left + loaded.ma[m]["Width"] - 1, cb))
    else:
        top = ct + _cdiv(cb - ct - loaded.ma[m]["Height"] + 1, 2)
        paint_frame(loaded, pictures, out, m, 0, (cl, top, cr, top + loaded.ma[m]["Height"] - 1))
    return out


def _vertical_trackbar_image(loaded, pictures, scene):
    """A vertical track bar with its ticks on the right: its body, each tick a plain 4 x 2 frame
    (shadow along the top, white down the right side and along the bottom), the SLIDERVMASK
    element in the thumb."""
    look = scene["track"]
    out = _track_body(loaded, pictures, scene)
    cl, ct, cr, cb = look["channel"]
    tl, tt, tr, tb = look["thumb"]
    count, thumb_length = look["ticks"], tb - tt
    step = (cb - ct - thumb_length) / (count - 1) if count > 1 else 0
    x = cr + (tr - tl - (cr - cl)) // 2 + 2
    white = (255, 255, 255, 255)
    for i in range(count):
        y = round(i * step + ct + thumb_length // 2)
        out.fill(x, y, x + 3, y + 1, WINE_BUTTON_SHADOW)
        out.fill(x + 3, y, x + 4, y + 2, white)
        out.fill(x, y + 1, x + 4, y + 2, white)
    paint_glyph(loaded, pictures, out, _element(loaded, "TRACKBAR", "SLIDERVMASK"), 0, tl, tt)
    return out


def trackbar_image(loaded, pictures, scene):
    """A track bar (a vertical one: _vertical_trackbar_image): its body, a tick element left of
    each tick's place on the sides the ticks are on, the thumb element in the thumb. A thumb with
    ticks on top only is drawn upside down (this one is as large as the element: no resampling)."""
    if scene["track"].get("vertical"):
        return _vertical_trackbar_image(loaded, pictures, scene)
    look = scene["track"]
    out = _track_body(loaded, pictures, scene)
    cl, ct, cr, cb = look["channel"]
    tl, tt, tr, tb = look["thumb"]
    count, thumb_length, marks = look["ticks"], tr - tl, look.get("marks", "bottom")
    step = (cr - cl - thumb_length) / (count - 1) if count > 1 else 0
    off = (tb - tt - (cb - ct)) // 2 + 2
    rows = {"bottom": [cb + off], "top": [ct - off - 4], "both": [ct - off - 4, cb + off]}[marks]
    tick = _element(loaded, "TRACKBAR", "TICKHORZ")
    for i in range(count):
        at = round(i * step + cl + thumb_length // 2)
        for y in rows:
            paint_glyph(loaded, pictures, out, tick, 0, at - loaded.ma[tick]["Width"], y)
    thumb = _element(loaded, "TRACKBAR", "SLIDERMASK")
    if marks != "top":
        paint_glyph(loaded, pictures, out, thumb, 0, tl, tt)
        return out
    turned = Picture(tr - tl, tb - tt)
    paint_glyph(loaded, pictures, turned, thumb, 0, 0, 0)
    for y in range(turned.height):
        for x in range(turned.width):
            if turned.get(x, y)[3]:
                out.put(tl + x, tb - 1 - y, turned.get(x, y))
    return out


def skin_tab_rect(item, side, active, covering):
    """A tab's rectangle as the tab handler paints it from the control's item rectangle: the active
    one larger, the others reaching further toward the page; each grows toward the next tab by
    the skin's covering."""
    left, top, right, bottom = item
    a = 1 if active else 0
    if active:
        bottom -= 1
    else:
        bottom, right = bottom + 3, right - 1
    if side == "top":
        left, top, right, bottom = left - 2 * a, top - 2 * a, right + 2 * a, bottom + 2 * a + 1
    elif side == "bottom":
        left, top, right, bottom = left - 2 * a, top - a - 2, right + 2 * a, bottom + a + (1 if active else -3)
    elif side == "left":
        top, bottom, right = top - 1, bottom + 1, right + 2
        if active:
            left, top, right, bottom = left - 1, top - 1, right + 1, bottom + 1
        else:
            bottom, right = bottom - 4, right + 2
    else:
        left, top, right, bottom = left - 2, top - 1, right, bottom - 1
        if active:
            left, top, right, bottom = left - 1, top - 1, right + 1, bottom + 1 + 3
        else:
            bottom -= 2
    if covering > 0:
        if side in ("left", "right"):
            bottom += 2 * covering
        else:
            right += 2 * covering
    return left, top, right, bottom


def tab_row(item, strip, rows, side):
    """The row of a tab, counted from the outer edge: 1 for a tab without a size."""
    left, top, right, bottom = item
    w, h = right - left, bottom - top
    if rows < 2 or (w if side in ("left", "right") else h) <= 0:
        return 1
    if side == "top":
        return (h // 2 + bottom) // h
    if side == "left":
        return (w // 2 + right) // w
    if side == "right":
        return rows - (right - strip[0] + w // 2) // w + 1
    return rows - (bottom - strip[1] + h // 2) // h + 1


def tabs_image(loaded, pictures, scene):
    """A tab control: the tab strip in the parent's colour, the inactive tabs row by row from the
    outer one, the page area from PAGECONTROL (PAGECONTROLBOTTOM... for the other sides) over
    them, the active tab over it in the third state. The strip and the page area meet a little
    outside the control's display area."""
    width, height = scene["size"]
    look = scene["tabs"]
    side = look.get("side", "top")
    dl, dt, dr, db = look["display"]
    dt += 2
    page = {"top": (0, dt - 4, width, height), "bottom": (0, 0, width, db + 2),
            "left": (dl - 1, 0, width, height), "right": (0, 0, dr + 1, height)}[side]
    strip = {"top": (0, 0, width, page[1]), "bottom": (0, page[3], width, height),
             "left": (0, 0, page[0], height), "right": (page[2], 0, width, height)}[side]
    covering = int(loaded.options.value("TABTOP", "TABSCOVERING") or 0)
    tab_section = "TAB" + side.upper()
    out = Picture(width, height, art.rgb(loaded.palette["pcMainColor"]))
    items, active, rows = look["items"], look["active"], look.get("rows", 1)
    for row in range(1, max(rows, 1) + 1):
        for i, item in enumerate(items):
            if i == active or tab_row(item, strip, rows, side) != row:
                continue
            left, top, right, bottom = skin_tab_rect(item, side, False, covering)
            out.paste(section_image(loaded, pictures, tab_section, 0, right - left, bottom - top), left, top)
    page_section = "PAGECONTROL" + ("" if side == "top" else side.upper())
    out.paste(section_image(loaded, pictures, page_section, 0, page[2] - page[0], page[3] - page[1]),
              page[0], page[1])
    left, top, right, bottom = skin_tab_rect(items[active], side, True, covering)
    out.paste(section_image(loaded, pictures, tab_section, 2, right - left, bottom - top), left, top)
    return out


def toolbar_image(loaded, pictures, scene):
    """A class-library tool bar: TOOLBAR over the whole bar, each button from TOOLBUTTON in its
    state (normal, hot, down) at its place."""
    width, height = scene["size"]
    out = section_image(loaded, pictures, "TOOLBAR", 0, width, height)
    for (left, top, right, bottom), state in scene["toolbar"]:
        out.paste(section_image(loaded, pictures, "TOOLBUTTON", state, right - left, bottom - top), left, top)
    return out


# The colour of the native tool bar's one picture.
NATIVE_IMAGE_COLOR = 0x3080C0


def native_toolbar_image(loaded, pictures, scene):
    """A native tool bar: TOOLBAR over the whole bar; each button from TOOLBUTTON in its state
    (0 normal or disabled, 1 hot, 2 pressed) with the picture centred (above a caption: 4 from
    the top), a pressed one's moved by (1, 1); a disabled button then mixed with the bar under it, 100 parts of 256 button; a
    separator a 4-pixel DIVIDER strip from (w div 2 - 1, 2) to (w div 2 + 3, h - 2)."""
    width, height = scene["size"]
    out = section_image(loaded, pictures, "TOOLBAR", 0, width, height)
    bar = section_image(loaded, pictures, "TOOLBAR", 0, width, height)
    for (left, top, right, bottom), kind in scene["native_toolbar"]:
        w, h = right - left, bottom - top
        if kind == "separator":
            out.paste(section_image(loaded, pictures, "DIVIDER", 0, 4, h - 4), left + w // 2 - 1, top + 2)
            continue
        state = {"hot": 1, "pressed": 2}.get(kind, 0)
        button = section_image(loaded, pictures, "TOOLBUTTON", state, w, h)
        shift = 1 if kind == "pressed" else 0
        x, y = (w - 16) // 2 + shift, (4 if kind == "captioned" else (h - 16) // 2) + shift
        button.fill(x, y, x + 16, y + 16, art.rgb(NATIVE_IMAGE_COLOR))
        if kind == "disabled":
            for py in range(h):
                for px in range(w):
                    own, under = button.get(px, py), bar.get(left + px, top + py)
                    button.put(px, py, tuple((own[i] * 100 + under[i] * 155) >> 8 for i in range(3)) + (255,))
        out.paste(button, left, top)
    return out


def statusbar_image(loaded, pictures, scene):
    """A status bar: its section over the whole bar, then each panel (its part less 1 all round;
    a simple panel: the whole bar) with the panel element's frame, or without one a DIVIDER strip as wide as the divider's border
    margins at the right of every panel but the last; the size grip, unless the bar has none, in
    the bottom right corner."""
    width, height = scene["size"]
    look = scene["status"]
    out = section_image(loaded, pictures, look["section"], 0, width, height)
    panel = _element(loaded, look["section"], "STATUSPANELMASK")
    divider = loaded.ma[_element(loaded, "DIVIDER", "BORDERSMASK")]
    divider_width = max(2, divider["WL"] + divider["WR"])
    if look.get("simple"):  # one panel: its frame over the whole bar
        if panel >= 0:
            paint_frame(loaded, pictures, out, panel, 0, (0, 0, width, height))
    for i, (left, top, right, bottom) in enumerate(look.get("parts", [])):
        r = (left + 1, top + 1, right - 1, bottom - 1)
        if panel >= 0:
            paint_frame(loaded, pictures, out, panel, 0, r)
        elif i != len(look["parts"]) - 1:
            out.paste(section_image(loaded, pictures, "DIVIDER", 0, divider_width, height - 2),
                      r[2] - divider_width, 1)
    if not look.get("grip", True):
        return out
    grip = _global_element(loaded, "GRIPIMAGE")
    paint_glyph(loaded, pictures, out, loaded.ma.index(grip), 0, width - grip["Width"], height - grip["Height"])
    return out


# A disabled control's picture is blended toward the colour behind it with this weight of 255.
DISABLED_BLEND = 100


def combo_image(loaded, pictures, scene):
    """A combo box as its handler paints it: the "EDIT" frame of state 0 (blended toward the main
    colour when disabled), and the "COMBOBTN" button of state 0 with the glyph of "COMBOBOX" centred
    across it and at the middle of the box's height."""
    width, height = scene["size"]
    look = scene["combo"]
    out = section_image(loaded, pictures, "EDIT", 0, width, height)
    if look.get("disabled"):
        behind = art.rgb(loaded.palette["pcMainColor"])
        for y in range(height):
            for x in range(width):
                px = out.get(x, y)
                out.put(x, y, tuple((px[i] * DISABLED_BLEND + behind[i] * (255 - DISABLED_BLEND)) >> 8
                                    for i in range(3)) + (255,))
    left, top, right, bottom = look["button"]
    out.paste(section_image(loaded, pictures, "COMBOBTN", 0, right - left, bottom - top), left, top)
    m = loaded.mask_index(loaded.skin_index("COMBOBOX"), "GLYPHMASK")
    glyph = loaded.ma[m]
    paint_glyph(loaded, pictures, out, m, 0, left + (right - left - glyph["Width"]) // 2,
                (height - glyph["Height"]) // 2)
    return out


def frame_image(loaded, pictures, scene):
    """A skinned window as its provider's cache holds it: the form section's colour and border in
    the state over the whole window, the title section's colour in that state over the title rows,
    and each caption button's glyph (its normal frame, faded when inactive) at its place. The icon
    is the system's drawing (left out by the scene) and the caption is compared with the test's
    drawing of it."""
    width, height = scene["size"]
    look = scene["frame"]
    state = look["state"]
    out = section_image(loaded, pictures, look["section"], state, width, height)
    title = loaded.gd[loaded.skin_index(look["title"])]
    color = title["Props"][max(0, min(state, title["States"] - 1))]["Color"]
    out.fill(0, 0, width, look["title_bottom"], art.rgb(color))
    for name, (x, y) in look["buttons"]:
        # An inactive window's buttons are drawn faded.
        paint_glyph(loaded, pictures, out, loaded.ma.index(_global_element(loaded, name)), 0, x, y,
                    faded=state == 0)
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
    out += [list(r) for r in scene.get("blank", [])]
    if "combo" in scene:  # the text the control draws, left of the button
        out.append([3, 3, scene["combo"]["button"][0], height - 3])
    if "caption_bottom" in scene:
        out.append([2, scene["caption_bottom"] // 2 + 2, width - 2, height - 2])
    if "bars" in scene:
        edge, thickness = BARS["edge"], BARS["thickness"]
        out.append([edge, edge, width - edge - (thickness if "vertical" in scene["bars"] else 0),
                    height - edge - (thickness if "horizontal" in scene["bars"] else 0)])
    return out


def _global_element(loaded, key):
    return next(e for e in loaded.ma if e["ClassName"] == "GLOBALINFO" and e["PropertyName"] == key)


def element_image(loaded, pictures, key, width, height, out=None):
    """An element's first frame over the parent's main colour (or over the picture out), its key
    colour left out: a grip image in the bottom right corner (at the top left when it is larger
    than the window), a check mark at the left edge, centred from top to bottom."""
    if out is None:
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


def expected_files(*skins):
    """The expected image of every scene, and index.json with each one's group and the rectangles
    left out of the comparison. A scene is painted from "Captures" unless it names another of the
    skins."""
    loaded_skins = {skin.name: (LoadedSkin(skin.options, skin.pictures, 0, BLUR5_WIDTH), skin) for skin in skins}
    files, index = [], {}
    for name, scene in SCENES.items():
        loaded, skin = loaded_skins[scene.get("skin", "Captures")]
        width, height = scene["size"]
        makers = {"control_bar": control_bar_image, "updown": updown_image, "track": trackbar_image,
                  "tabs": tabs_image, "toolbar": toolbar_image, "status": statusbar_image,
                  "native_toolbar": native_toolbar_image, "combo": combo_image, "frame": frame_image}
        made = next((make for key, make in makers.items() if key in scene), None)
        if made is not None:
            picture = made(loaded, skin.pictures, scene)
        elif "bars" in scene:
            picture = _framed_bars_image(loaded, skin.pictures, scene)
        elif "header" in scene:
            picture = _header_image(loaded, skin.pictures, scene)
        elif "caption_bottom" in scene:
            picture = _group_box_image(loaded, skin.pictures, scene)
        elif "inside" in scene:  # a see-through check mark over the part of a group box under it
            group, (left, top) = scene["inside"]
            picture = Picture(width, height)
            picture.paste(_group_box_image(loaded, skin.pictures, SCENES[group]), -left, -top)
            picture = element_image(loaded, skin.pictures, scene["element"], width, height, picture)
        elif "within" in scene:  # the part of a parent's picture a transparent child shows
            (parent_width, parent_height), (left, top) = scene["within"]
            picture = Picture(width, height)
            picture.paste(section_image(loaded, skin.pictures, *scene["section"], parent_width, parent_height),
                          -left, -top)
        elif "section" in scene:
            picture = section_image(loaded, skin.pictures, *scene["section"], width, height)
        elif scene.get("plain"):
            picture = Picture(width, height, art.rgb(loaded.palette["pcMainColor"]))
        else:
            picture = element_image(loaded, skin.pictures, scene["element"], width, height)
        for (left, top, right, bottom), color in scene.get("fills", []):
            picture.fill(left, top, right, bottom, art.rgb(color))
        files.append((name + ".png", png_bytes(picture)))
        index[name] = {"group": scene["group"], "blank": blanks(scene)}
    files.append(("index.json", json.dumps(index, indent=1, sort_keys=True).encode()))
    return files
