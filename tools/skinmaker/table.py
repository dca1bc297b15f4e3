"""The description table of the test skins: "Counter", complete and drawn, and "Flat", colours only.

Section and element names are those the skinning library looks up; every reading rule of the
options appears at least once in "Counter"."""
from .loader import SECTION_NAMES, TAB_SECTIONS, TITLE_GLYPHS
from .drawings import Bordered, Glyph, Own, Plain, Texture

SCROLL_SECTIONS = ("SCROLLSLIDERH", "SCROLLSLIDERV", "SCROLLBTNLEFT", "SCROLLBTNTOP", "SCROLLBTNRIGHT",
                   "SCROLLBTNBOTTOM", "SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V")
UPDOWN_SECTIONS = ("UPDOWNBTN_LEFT", "UPDOWNBTN_TOP", "UPDOWNBTNRIGHT", "UPDOWNBTN_BOTTOM")
# Further sections the windows, menus and control handlers look up by name.
OTHER_SECTIONS = ("FORM", "DIALOG", "ALPHAEDIT", "BAR", "MDIAREA", "ICOLINE", "EXTRALINE", "RIBBONTAB")
# Every DrawMode a texture painter knows, and 8 for "any other value".
TEXTURE_MODES = (0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13)

# Gradient texts: five fields a point ending in "0", or three a point ending in a letter.
GRADIENTS = {
    "vertical": "15790320;0;100;0;0;12632256;0;0;0;0",
    "horizontal": "16777215;0;50;1;0;14737632;0;50;0;0;12566463;0;0;0;0",
    "corners": "8421504;0;0;2;0",
    "letters": "16777215;0;0;0;100;0;B",
    "gdiplus": "4294967295;0;16;4286611584;100;16;B",
    "corners_gdiplus": "4294967295;0;18;4290822336;50;0;4292861919;0;0;4288716960;0;0;4294967295;0;0;E",
}


def states(color, font=0, hot=None, hot_font=None, **extra):
    keys = [("COLOR", str(color)), ("FONTCOLOR", str(font))]
    if hot is not None:
        keys += [("HOTCOLOR", str(hot)), ("HOTFONTCOLOR", str(font if hot_font is None else hot_font))]
    return keys + [(k, str(v)) for k, v in extra.items()]


def _globalinfo():
    g = [("VERSION", "12.12"), ("AUTHOR", "Velmora"), ("DESCRIPTION", "Counter test skin, drawn by the skin maker"),
         ("MASTERBITMAP", "MASTER.BMP"), ("BORDERWIDTH", "4"), ("TITLEHEIGHT", "20"), ("TITLEHEIGHT*150", "28"),
         ("MAXHEIGHT", "24"), ("CENTEROFFSET", "2"), ("CENTEROFFSET*200", "5"), ("FORMOFFSET", "4"),
         ("BORDERMODE", "0"), ("BRIGHTMIN", "-40"), ("BRIGHTMAX", "40"), ("ALIGNOFFSET", "1"), ("ALIGNOFFSETR", "2"),
         ("ALIGNOFFSETT", "0"), ("ALIGNOFFSETB", "3"), ("BISPACE", "2"), ("BIVALIGN", "0"), ("BIRIGHT", "3"),
         ("BILEFT", "2"), ("BITOP", "1"), ("BIKEEPHUE", "0"), ("AEROBLUR", "1")]
    g += [(f"{name}GLOWMARGIN", str(3 + i)) for i, name in enumerate(TITLE_GLYPHS[:5])]
    g += [("BICONCLOSEGLOWMARGIN*150", "7"), ("BICONCLOSEGLOW", "2"),
          ("SHADOW1COLOR", "0"), ("SHADOW1OFFSET", "2"), ("SHADOW1BLUR", "4"), ("SHADOW1TRANSPARENCY", "40"),
          ("COMBOMARGIN", "3"), ("SLIDERMARGIN", "2"), ("ARROWLINE", "1")]
    g += [(f"SH_COLOR{s}", str(c)) for s, c in zip("LTRB", (0, 0x101010, 0, 0x202020))]
    g += [(f"SH_WIDTH{s}", str(c)) for s, c in zip("LTRB", (6, -1, 6, 8))]
    g += [(f"SH_OFFSET{s}", str(c)) for s, c in zip("LTRB", (4, 3, 4, 6))]
    g += [("SH_SOURCE", "1"), ("SH_OPACITY", "70"),
          ("SH_MASK", Bordered(24, 24, mask_type=1, margins=(8, 8, 8, 8), draw_mode=1))]
    g += [(f"LO_COLOR{s}", str(c)) for s, c in zip("LTRB", (0xFFFFFF, 0xF0F0F0, 0xFFFFFF, 0xE0E0E0))]
    g += [(f"LO_WIDTH{s}", str(c)) for s, c in zip("LTRB", (-1, 3, -1, 4))]
    g += [(f"LO_OFFSET{s}", str(c)) for s, c in zip("LTRB", (1, 1, 1, 3))]
    g += [("LO_SOURCE", "2"), ("LO_OPACITY", "180"),
          ("LO_MASK", Bordered(18, 18, margins=(6, 6, 6, 6), draw_mode=1))]
    g += [("COLOR", str(0xC8DCE8)), ("FONTCOLOR", str(0x202020)), ("TCBOTTOM", str(0xA05000)),
          ("TCTOP", str(0x2020E0)), ("BORDERCOLOR", str(0x605040)), ("EDITTEXT_OK", str(0x006000)),
          ("EDITTEXT_WARN", str(0x006080)), ("EDITTEXT_ALERT", "255"), ("EDITBG_OK", str(0xC0F0C0)),
          ("EDITBG_WARN", str(0xC0F0F0)), ("EDITBG_ALERT", str(0xC0C0F0)), ("EDITTEXT_H1", str(0x800000)),
          ("EDITTEXT_H2", str(0x008000)), ("EDITTEXT_H3", str(0x000080)), ("EDITTEXT_INV", str(0xFFFFFF)),
          ("EDITBG_INV", str(0x303030)), ("EDITBG_ODD", str(0xF8F8F8)), ("EDITBG_EVEN", str(0xF0F0F0)),
          ("BTNCOLOR1ACTIVE", str(0xFFF0E0D0)), ("BTNCOLOR2ACTIVE", str(0x80C0B0A0)),
          ("BTNBORDERACTIVE", str(0x504030)), ("BTNFONTACTIVE", str(0x101010)),
          ("BTNCOLOR1NORMAL", str(0xFFE8E0D8)), ("BTNCOLOR2NORMAL", str(0xC0D0D8)),
          ("BTNBORDERNORMAL", str(0x706050)),
          ("BTNFONTNORMAL", str(0x202020)), ("BTNCOLOR1PRESSED", str(0xFFB0A090)), ("BTNCOLOR2PRESSED", ""),
          ("BTNBORDERPRESSED", str(0x403020)), ("BTNFONTPRESSED", str(0x000000)), ("GRIDLINE", str(0xD0D0D0))]
    # Check boxes, radio buttons, grips, the extended border and the title glyphs.
    g += [("BOXUNCHECKED", Glyph(13, 13, 3, art="box")), ("BOXCHECKED", Glyph(13, 13, 3, art="check")),
          ("BOXCHECKED*150", Glyph(20, 20, 3, art="check")), ("BOXGRAYED", Glyph(13, 13, 3, 1, art="check")),
          ("SMALLUNCHECKED", Glyph(9, 9, 3, art="box")), ("SMALLCHECKED", Glyph(9, 9, 3, art="check")),
          ("SMALLGRAYED", Glyph(9, 9, 3, 1, art="check")), ("RADIOUNCHECKED", Glyph(13, 13, 3, 1, art="disc")),
          ("RADIOCHECKED", Glyph(13, 13, 3, 1, art="disc")), ("RADIOCHECKED*200", Glyph(26, 26, 3, 1, art="disc")),
          ("CHECK", Glyph(11, 11, 1, art="check")),
          ("GRIPIMAGE", Own(12, 12, art="dots", file="GRIP.PNG")),
          ("GRIPIMAGE*200", Own(24, 24, art="dots", file="GRIP200.PNG")),
          ("GRIPHORZ", Glyph(8, 6, art="dots")), ("GRIPVERT", Glyph(6, 8, art="dots")),
          ("EXBORDER", Own(33, 33, frames=2, img_type=0, margins=(9, 9, 9, 9), file="EXBORDER.PNG"))]
    for name in TITLE_GLYPHS:
        if name == "BICONHELP":  # pinned where its hand-worked rectangle says
            g.append((name, Glyph(33, 20, 3, 1, art="arrow", at=(10, 20), pad=1)))
        else:
            # Three flat frames on the key colour, no mask rows: normal, hot, pressed.
            small = name.startswith("S")
            g.append((name, Glyph(12 if small else 16, 12 if small else 16, 3, art="cross")))
        if name == "BICONCLOSE":
            g.append(("BICONCLOSE*125", Glyph(20, 20, 3, 1, art="cross")))
    for name in TITLE_GLYPHS[:5]:
        for j in range(2):
            g.append((f"{name}GLOW{j}", Own(24, 24, img_type=3, art="disc", file=f"{name}GLOW{j}.PNG")))
    g.append(("BICONCLOSEGLOW0*150", Own(36, 36, img_type=3, art="disc", file="BICONCLOSEGLOW0_150.PNG")))
    return ("GLOBALINFO", g)


def _button_border(width=24, height=22, margins=(4, 4, 4, 4)):
    return Bordered(width, height, frames=3, mask_type=1, margins=margins, fuchsia=True)


def counter_table():
    sections = [_globalinfo()]
    own = {
        "BUTTON": states(0xD8E4EC, 0x101010, hot=0xE8F0F8, GRADIENTPERCENT=60, GRADIENTDATA=GRADIENTS["vertical"],
                         HOTGRADIENTPERCENT=60, HOTGRADIENTDATA=GRADIENTS["gdiplus"], USESTATE2=1,
                         COLOR2=0xB0C0D0, FONTCOLOR2=0xFFFFFF, GRADIENTPERCENT2=100,
                         GRADIENTDATA2=GRADIENTS["letters"], TCLEFT=0xFFFFFF, GLOW=1, GLOWMARGIN=3) + [
            ("BORDERSMASK", _button_border()), ("BORDERSMASK*150", _button_border(36, 33, (6, 6, 6, 6))),
            ("OUTERMASK", Bordered(30, 30, margins=(10, 10, 10, 10), draw_mode=1)),
            ("GLOW0", Bordered(30, 28, margins=(8, 8, 8, 8), img_type=3))],
        "SPEEDBUTTON": [("PARENTCLASS", "BUTTON"), ("COLOR", "-5"), ("HOTCOLOR", str(0xF0F8FF))],
        "TOOLBUTTON": [("PARENTCLASS", "SPEEDBUTTON"), ("TRANSPARENCY", "30")],
        "TB_BTN": [("PARENTCLASS", "TOOLBUTTON"), ("FONTCOLOR", str(0x400000))],
        "SPEEDBUTTON_SMALL": [("PARENTCLASS", "SPEEDBUTTON")],
        "BUTTON_HUGE": [("PARENTCLASS", "BUTTON"), ("BORDERSMASK", Bordered(40, 36, 3, 1, (8, 8, 8, 8)))],
        "EDIT": states(0xFFFFFF, 0x000000, hot=0xFFFFF0, STATES=2) + [
            ("BORDERSMASK", Bordered(12, 12, 2, 0, (1, 1, 1, 1)))],
        "ALPHAEDIT": [("PARENTCLASS", "EDIT"), ("BORDERSMASK", Bordered(12, 12, 2, 0, (2, 2, 2, 2)))],
        "PANEL": states(0xC8DCE8, 0x202020, STATES=1, GRADIENTPERCENT=30,
                        GRADIENTDATA=GRADIENTS["horizontal"]) + [
            ("BORDERSMASK", Bordered(18, 18, 1, 2, (3, 3, 3, 3))), ("PATTERN", Texture(16, 16, 0))],
        "PANEL_LOW": [("PARENTCLASS", "PANEL"), ("COLOR", str(0xB8CCD8))],
        "GROUPBOX": states(0xC8DCE8, 0x602000) + [("BORDERSMASK", Bordered(30, 30, 3, 1))],
        "GAUGE": states(255, 0xFFFFFF, GRADIENTPERCENT=100, GRADIENTDATA=GRADIENTS["corners"]),
        "PROGRESSH": [("PARENTCLASS", "GAUGE")],
        "PROGRESSV": [("PARENTCLASS", "GAUGE"), ("COLOR", "-5")],
        "SELECTION": states(0x804000, 0xFFFFFF, hot=0xA06020, hot_font=0xFFFFF0),
        "HINT": states(0xE0FFFF, 0x000000, STATES=1, GRADIENTPERCENT=100, GRADIENTDATA=GRADIENTS["corners_gdiplus"]),
        "MENUITEM": states(0xF0F0F0, 0x000000, hot=0x804000, hot_font=0xFFFFFF) + [
            ("GLYPHMASK", Glyph(9, 9, 2, art="arrow"))],
        "MAINMENU": states(0xE0E8F0) + [("PATTERN", Own(32, 20, img_type=1, art="box", file="MENUBAR.PNG")),
                                        ("PATTERN*150", Own(48, 30, img_type=1, art="box", file="MENUBAR150.PNG"))],
        "COMBOBOX": states(0xFFFFFF, hot=0xFFFFF0) + [
            ("BORDERSMASK", Own(16, 16, frames=3, img_type=0, margins=(3, 3, 3, 3), draw_mode=0,
                                fuchsia=True, file="COMBO.PNG")),
            ("BORDERSMASK*125", Own(20, 20, frames=3, img_type=0, margins=(4, 4, 4, 4), draw_mode=1, fuchsia=True,
                                    file="COMBO125.PNG")),
            ("GLYPHMASK", Glyph(9, 6, 3, art="arrow"))],
        "COMBOBTN": [("PARENTCLASS", "BUTTON"), ("GLYPHMASK", Glyph(9, 6, 3, 1, art="arrow"))],
        "CHECKBOX": [("PARENTCLASS", "TRANSPARENT")],
        "TRANSPARENT": states(0xC8DCE8, 0x202020, TRANSPARENCY=100),
        "STATUSBAR": states(0xC0D0E0) + [("STATUSPANELMASK", Bordered(10, 10, margins=(2, 2, 2, 2)))],
        "TRACKBAR": states(0xC8DCE8) + [
            ("BORDERSMASK", Bordered(12, 12, margins=(3, 3, 3, 3))), ("PROGVERT", Glyph(6, 20)),
            ("PROGHORZ", Glyph(20, 6)), ("TICKVERT", Glyph(4, 1)), ("TICKHORZ", Glyph(1, 4)),
            ("SLIDERCHANNEL", Bordered(20, 6, margins=(2, 2, 2, 2))),
            ("SLIDERVMASK", Glyph(11, 19, 3, 1, art="arrow")), ("SLIDERMASK", Glyph(19, 11, 3, 1, art="arrow")),
            ("HOTPATTERN", Plain("WEAVE.BMP", 8, 8, art="weave"))],
        "FORM": states(0xC8DCE8, 0x202020) + [
            ("PATTERN", Plain("LINEN.JPG", 32, 32, art="noise")),
            ("TITLEBAR", Bordered(30, 24, 2, 1, (6, 6, 6, 6))),
            ("BORDERSMASK", Bordered(24, 24, 2, 1, (4, 4, 4, 4), fuchsia=True)),
            ("IMGTOPLEFT", Glyph(6, 6, art="disc")), ("IMGTOPRIGHT", Glyph(6, 6, art="disc")),
            ("IMGBTMLEFT", Glyph(6, 6, art="disc")), ("IMGBTMRIGHT", Glyph(6, 6, art="disc"))],
        "FORMTITLE": states(0x906030, 0xFFFFFF, hot=0xB07040, GRADIENTPERCENT=100,
                            GRADIENTDATA=GRADIENTS["horizontal"]),
        "DIALOG": [("PARENTCLASS", "FORM")],
        "DIALOGTITLE": [("PARENTCLASS", "FORMTITLE")],
        "CAPTION": [("PARENTCLASS", "FORMTITLE"), ("GIVEOWNFONT", "TRUE"), ("RESERVEDBOOLEAN", "1")],
        "TABTOP": states(0xD8E4EC, hot=0xE8F0F8, TABSCOVERING=2) + [
            ("BORDERSMASK", Bordered(20, 20, 3, 1, (4, 4, 4, 0))),
            ("BORDERSMASK*125", Bordered(25, 25, 3, 1, (5, 5, 5, 0)))],
        "DIVIDER": states(0xB0C0D0) + [("BORDERSMASK", Bordered(4, 12, margins=(1, 3, 1, 3)))],
        "RIBBONTAB": [("PARENTCLASS", "TABTOP"), ("TABSCOVERING", "3")],
        "PAGECONTROL": states(0xD0DCE4, OUTERMODE=1, OUTOPACITY=120, OUTOFFSL=1, OUTOFFST=2, OUTOFFSR=3, OUTOFFSB=4),
    }
    for side in ("LEFT", "RIGHT", "BOTTOM"):
        own[f"TAB{side}"] = [("PARENTCLASS", "TABTOP")]
    for layout in ("FIRST", "LAST", "MIDDLE"):
        for side in ("LEFT", "TOP", "RIGHT", "BOTTOM"):
            own[f"TAB{side}{layout}"] = [("PARENTCLASS", f"TAB{side}")]
    for name in SCROLL_SECTIONS:
        own[name] = [("PARENTCLASS", "BUTTON")]
    own["SCROLLSLIDERH"] = own["SCROLLSLIDERH"] + [("GLYPHMASK", Glyph(8, 6, 3, 1, art="dots"))]
    own["SCROLLSLIDERV"] = own["SCROLLSLIDERV"] + [("GLYPHMASK", Glyph(6, 8, 3, 1, art="dots"))]
    own["SCROLLBAR1H"] = states(0xE0E8F0) + [("BORDERSMASK", Bordered(20, 12, 3, 1, (3, 3, 3, 3))),
                                             ("BORDERSMASK*200", Bordered(40, 24, 3, 1, border_width=6))]
    for name in UPDOWN_SECTIONS:
        own[name] = [("PARENTCLASS", "UPDOWNBTN")]
    own["UPDOWNBTN"] = [("PARENTCLASS", "BUTTON"), ("STATES", "2")]
    for mode in TEXTURE_MODES:
        kind = {1: Texture(24, 16, 1, file="PAPER.BMP"), 10: Texture(12, 12, 10, mask_type=1, art="stripes")}
        own[f"TEXTURE_{mode}"] = states(0xE0E0E0, IMAGEPERCENT=100) + [
            ("PATTERN", kind.get(mode, Texture(10 + mode, 8 + mode, mode, mode_mask(mode), art="stripes")))]
    order = list(SECTION_NAMES) + [t for t in TAB_SECTIONS if t not in SECTION_NAMES] + list(SCROLL_SECTIONS) \
        + list(UPDOWN_SECTIONS) + list(OTHER_SECTIONS) + [f"TEXTURE_{m}" for m in TEXTURE_MODES]
    for name in order:
        sections.append((name, own.get(name, states(0xD0DCE8, 0x202020))))
    return sections


def mode_mask(mode):
    """Whether the texture of this draw mode writes its mask-type digit (some do, some leave it out)."""
    return 0 if mode in (3, 7, 13) else None


def flat_table():
    g = [("VERSION", "10.0"), ("AUTHOR", "Velmora"), ("DESCRIPTION", "Flat test skin: colours and gradients only"),
         ("TITLEHEIGHT", "26"), ("COLOR", str(0xF0F0F0)), ("FONTCOLOR", str(0x303030)), ("BORDERCOLOR", str(0xA0A0A0)),
         ("SH_SOURCE", "0"), ("LO_SOURCE", "2"), ("LO_COLORT", str(0xF8F8F8))]
    return [
        ("GLOBALINFO", g),
        ("FORM", states(0xF0F0F0, 0x303030)),
        ("FORMTITLE", states(0xD07030, 0xFFFFFF, hot=0xE08040, GRADIENTPERCENT=100,
                             GRADIENTDATA=GRADIENTS["vertical"])),
        ("BUTTON", states(0xE8E8E8, 0x202020, hot=0xF4F4F4, GRADIENTPERCENT=100, GRADIENTDATA=GRADIENTS["letters"],
                          HOTGRADIENTPERCENT=100, HOTGRADIENTDATA=GRADIENTS["horizontal"])),
        ("SPEEDBUTTON", [("PARENTCLASS", "BUTTON"), ("STATES", "2")]),
        ("TOOLBUTTON", [("PARENTCLASS", "SPEEDBUTTON"), ("TRANSPARENCY", "50")]),
        ("TOOLBAR", states(0xE8E8E8, STATES=1)),
        ("EDIT", states(0xFFFFFF, 0x000000, hot=0xFFFFFF, STATES=2)),
        ("HINT", states(0xE1FFFF, 0x000000, STATES=1)),
        ("MENUITEM", states(0xFFFFFF, 0x000000, hot=0xE0C080, hot_font=0x000000)),
        ("PANEL", states(0xF0F0F0, 0x303030, STATES=1)),
        ("PANEL_LOW", [("PARENTCLASS", "PANEL"), ("COLOR", str(0xE4E4E4))]),
        ("TABTOP", states(0xF8F8F8, hot=0xFFFFFF)),
        ("GROUPBOX", [("PARENTCLASS", "PANEL"), ("FONTCOLOR", str(0x804000))]),
        ("CHECKBOX", [("PARENTCLASS", "PANEL"), ("TRANSPARENCY", "100")]),
        ("COMBOBOX", [("PARENTCLASS", "EDIT")]),
        ("GAUGE", states(0x40A040, GRADIENTPERCENT=100, GRADIENTDATA=GRADIENTS["corners_gdiplus"])),
    ]
