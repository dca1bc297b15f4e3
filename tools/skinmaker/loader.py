"""What loading a skin must give, worked out from its options and pictures by the loader's rules.

The result is the manifest the C++ loader is tested against; nothing here shares code with it."""
import copy

from . import elements as el
from .gradient import parse_gradient
from .options import INT_MAX, SCALE_SUFFIX, scale_int, signed32

SECTION_NAMES = (
    "MENUITEM", "CHECKBOX", "SPEEDBUTTON", "SPEEDBUTTON_SMALL", "TOOLBUTTON", "TRANSPARENT", "GROUPBOX",
    "DIVIDER", "WEBBUTTON", "BUTTON", "COMBONOEDIT", "BUTTON_HUGE", "TOOLBAR", "EDIT", "GAUGE", "SELECTION",
    "STATUSBAR", "PANEL", "PANEL_LOW", "TRACKBAR", "PROGRESSV", "DRAGBAR", "GRIPH", "GRIPV", "PROGRESSH",
    "TABSHEET", "UPDOWNBTN", "COMBOBOX", "CAPTION", "MAINMENU", "SPLITTER", "COMBOBTN", "FORMTITLE", "HINT",
    "DIVIDERV", "PAGECONTROL", "TABTOP", "BARPANEL", "BARTITLE", "MENUCAPTION", "DIALOGTITLE", "MENUBTN",
    "MENULINE", "FORMHEADER", "TB_BTN", "TB_MENUBTN", "TB_TAB", "COLHEADER", "COLHEADERA", "COLHEADERL",
    "COLHEADERR", "SLIDER_OFF", "SLIDER_ON")
# Sections that stand in for missing ones, from MENUCAPTION on; None: no stand-in.
FALLBACKS = (("MENUCAPTION", "TOOLBAR"), ("DIALOGTITLE", "FORMTITLE"), ("MENUBTN", "SPEEDBUTTON"),
             ("MENULINE", None), ("FORMHEADER", None), ("TB_BTN", "TOOLBUTTON"), ("TB_MENUBTN", None),
             ("TB_TAB", "TABTOP"), ("COLHEADER", "BUTTON"), ("COLHEADERA", "COLHEADER"),
             ("COLHEADERL", "COLHEADER"), ("COLHEADERR", "COLHEADER"), ("SLIDER_OFF", "PANEL_LOW"),
             ("SLIDER_ON", "PANEL_LOW"))
TITLE_GLYPHS = ("BICLOSEALONE", "BICONCLOSE", "BICONMAX", "BICONMIN", "BICONNORM", "BICONHELP", "SICONCLOSE",
                "SICONMAX", "SICONMIN", "SICONNORM", "SICONHELP", "TITLEBUTTON")
TAB_SECTIONS = tuple(f"TAB{side}{layout}" for layout in ("FIRST", "LAST", "MIDDLE", "")
                     for side in ("LEFT", "TOP", "RIGHT", "BOTTOM"))
STATE_KEYS = (
    ("COLOR", "FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM", "GCOL", "GSIZE", "GRADIENTPERCENT",
     "GRADIENTDATA", "IMAGEPERCENT", "TRANSPARENCY"),
    ("HOTCOLOR", "HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT", "HOTTCBOTTOM", "HGCOL", "HGSIZE",
     "HOTGRADIENTPERCENT", "HOTGRADIENTDATA", "HOTIMAGEPERCENT", "HOTTRANSPARENCY"),
    ("COLOR2", "FONTCOLOR2", "TCLEFT2", "TCTOP2", "TCRIGHT2", "TCBOTTOM2", "GCOL2", "GSIZE2", "GRADIENTPERCENT2",
     "GRADIENTDATA2", "IMAGEPERCENT2", "TRANSPARENCY2"))
STATE_FIELDS = ("Color", "FontColor", "TCLeft", "TCTop", "TCRight", "TCBottom", "GlowColor", "GlowSize",
                "GradientPercent", "GradientData", "ImagePercent", "Transparency")
DEFAULT_STATE = {"Color": 0xFFFFFF, "FontColor": 0, "TCLeft": -1, "TCTop": -1, "TCRight": -1, "TCBottom": -1,
                 "GlowColor": 0xFFFFFF, "GlowSize": 0, "GradientPercent": 0, "GradientData": " ",
                 "ImagePercent": 0, "Transparency": 0}


def read_state(options, section, keys):
    state = {}
    for key, field in zip(keys, STATE_FIELDS):
        if field == "GradientData":
            state[field] = options.inherited_str(section, key, DEFAULT_STATE[field])
        else:
            state[field] = options.inherited_int(section, key, DEFAULT_STATE[field], INT_MAX)
    text = state.pop("GradientData")
    state["Gradient"] = parse_gradient(text) if len(text) >= 4 else []
    if len(text) < 4:
        state["GradientPercent"] = 0
    state["TextureIndex"] = 0
    return state


def read_section(options, name):
    o = options
    s = {"ClassName": name, "ParentClass": o.value(name, "PARENTCLASS") or "",
         "ReservedBoolean": o.inherited_bool(name, "RESERVEDBOOLEAN"),
         "GiveOwnFont": o.inherited_bool(name, "GIVEOWNFONT"),
         "GlowCount": o.inherited_int(name, "GLOW", 0), "GlowMargin": o.inherited_int(name, "GLOWMARGIN", 0),
         "States": o.inherited_int(name, "STATES", 3),
         "OuterOffset": [o.inherited_int(name, k, 0) for k in ("OUTOFFSL", "OUTOFFST", "OUTOFFSR", "OUTOFFSB")],
         "OuterOpacity": o.inherited_int(name, "OUTOPACITY", 200),
         "OuterMode": o.inherited_int(name, "OUTERMODE", 2, INT_MAX),
         "UseState2": o.inherited_int(name, "USESTATE2", 0, INT_MAX) == 1,
         "BorderIndex": 0, "OuterMask": 0, "ImgTL": -1, "ImgTR": -1, "ImgBL": -1, "ImgBR": -1,
         "ScrollBorderOffset": 0}
    normal = read_state(o, name, STATE_KEYS[0])
    hot = read_state(o, name, STATE_KEYS[1]) if s["States"] >= 2 else copy.deepcopy(normal)
    second = read_state(o, name, STATE_KEYS[2]) if s["UseState2"] else copy.deepcopy(hot)
    s["Props"] = [normal, hot, second]
    return s


def new_section(name, font_color, color, transparency, states):
    state = {"Color": color, "FontColor": font_color, "TCLeft": -1, "TCTop": -1, "TCRight": -1, "TCBottom": -1,
             "GlowColor": 0, "GlowSize": 0, "GradientPercent": 0, "ImagePercent": 0,
             "Transparency": transparency, "Gradient": [], "TextureIndex": 0}
    return {"ClassName": name, "ParentClass": "", "ReservedBoolean": False, "GiveOwnFont": False, "GlowCount": 0,
            "GlowMargin": 0, "States": states, "OuterOffset": [0, 0, 0, 0], "OuterOpacity": 0, "OuterMode": 0,
            "UseState2": False, "BorderIndex": 0, "OuterMask": 0, "ImgTL": 0, "ImgTR": 0, "ImgBL": 0, "ImgBR": 0,
            "ScrollBorderOffset": 0, "Props": [copy.deepcopy(state) for _ in range(3)]}


class LoadedSkin:
    """The sections (gd), elements (ma), outer effects and global values of one load at one scale step."""

    def __init__(self, options, images, step, blur_width):
        self.options, self.step = options, step
        self.ma = el.declare(options, images, step)
        self.gd = [read_section(options, name) for name, _ in options.sections]
        self.globals = global_values(options, step)
        self.outer = outer_effects(options, self.ma, blur_width)
        self.palette = palette(options, self)
        label = self.palette["pcLabelText"]
        for name, color, transparency in (("TRANSPARENT", 0xFFFFFF, 100), ("MAINCOLOR", self.palette["pcMainColor"], 0)):
            if self.skin_index(name) < 0:
                self.gd.append(new_section(name, label, color, transparency, 1))
        self.constant_lookups()
        el.frame_sizes(self.ma)
        self.section_indexes()
        self.fallback_sections()

    # Lookups, as the painters make them.
    def skin_index(self, name):
        for i, s in enumerate(self.gd):
            if name and s["ClassName"] == name:
                return i
        return -1

    def _inherited(self, index, match, follow):
        seen = set()
        while index >= 0 and index not in seen:
            seen.add(index)
            for j, e in enumerate(self.ma):
                if match(index, e):
                    return j
            if index >= len(self.gd) or not follow(index):
                return -1
            index = self.skin_index(self.gd[index]["ParentClass"])
        return -1

    def mask_index(self, index, name):
        return self._inherited(index, lambda i, e: e["SkinIndex"] == i and e["PropertyName"] == name,
                               lambda i: self.gd[i]["ParentClass"] != "")

    def mask_index_in(self, index, name):
        return self._inherited(index, lambda i, e: e["SkinIndex"] == i and e["PropertyName"] == name,
                               lambda i: self.gd[i]["ParentClass"] not in ("", self.gd[i]["ClassName"]))

    def texture_index(self, index, name):
        return self._inherited(
            index, lambda i, e: (e["ImgType"] == el.IT_TEXTURE and e["PropertyName"] == name
                                 and e["ClassName"] == self.gd[i]["ClassName"]),
            lambda i: self.gd[i]["ParentClass"] not in ("", self.gd[i]["ClassName"]))

    def scaled_mask_index(self, name, index, resample_copy=False):
        if index < 0:
            gi = self.skin_index("GLOBALINFO")
            lookup = lambda n: self.mask_index_in(gi, n)  # noqa: E731
        else:
            lookup = lambda n: self.mask_index(index, n)  # noqa: E731
        found = lookup(name + SCALE_SUFFIX[self.step])
        if found >= 0 or self.step == 0:
            return found
        found = lookup(name)
        if found >= 0:
            self.resample(self.ma[found], resample_copy)
        return found

    def resample(self, e, resample_copy):
        left, top, right, bottom = e["R"]
        width = scale_int((right - left) // e["ImageCount"], self.step) * e["ImageCount"]
        if resample_copy:
            height = scale_int(bottom - top, self.step)
        else:
            height = 2 * scale_int(bottom - top if e["MaskType"] == 0 else (bottom - top) // 2, self.step)
        e["R"], e["MaskType"], e["Bitmap"] = [0, 0, width, height], 1, "(resampled)"

    def constant_lookups(self):
        """The scaled look-ups made after every load; above 100 % they resample what they reach."""
        for name in ("BOXUNCHECKED", "BOXCHECKED", "BOXGRAYED", "SMALLUNCHECKED", "SMALLCHECKED", "SMALLGRAYED",
                     "RADIOUNCHECKED", "RADIOCHECKED", "GRIPIMAGE"):
            self.scaled_mask_index(name, -1)
        for section in ("MENUITEM", "COMBOBTN") + TAB_SECTIONS:
            self.scaled_mask_index("GLYPHMASK", self.skin_index(section))
        trackbar = self.skin_index("TRACKBAR")
        for slider, tick, masks in (("SCROLLSLIDERH", "TICKVERT", ("SLIDERVMASK", "SLIDERMASK")),
                                    ("SCROLLSLIDERV", "TICKHORZ", ("SLIDERMASK",))):
            self.scaled_mask_index("GLYPHMASK", self.skin_index(slider))
            self.scaled_mask_index(tick, trackbar)
            for mask in masks:
                if self.scaled_mask_index(mask, trackbar) >= 0:
                    break
        for name in TITLE_GLYPHS:
            self.scaled_mask_index(name, -1)
        for name in TITLE_GLYPHS[:5]:
            for j in range(self.globals["TitleGlowCount"]):
                self.scaled_mask_index(f"{name}GLOW{j}", -1, True)

    def section_indexes(self):
        for i, s in enumerate(self.gd):
            if s["ClassName"] == "GLOBALINFO":
                continue
            s["BorderIndex"] = self.mask_index(i, "BORDERSMASK")
            s["OuterMask"] = self.mask_index(i, "OUTERMASK")
            for field, name in (("ImgTL", "IMGTOPLEFT"), ("ImgTR", "IMGTOPRIGHT"), ("ImgBL", "IMGBTMLEFT"),
                                ("ImgBR", "IMGBTMRIGHT")):
                s[field] = self.mask_index(i, name)
            props = s["Props"]
            props[0]["TextureIndex"] = self.texture_index(i, "PATTERN")
            if s["States"] > 1:
                props[1]["TextureIndex"] = self.texture_index(i, "HOTPATTERN")
            if s["States"] > 2 and s["UseState2"]:
                props[2]["TextureIndex"] = self.texture_index(i, "PATTERN2")
            else:
                props[2]["TextureIndex"] = props[1]["TextureIndex"]
            border = s["BorderIndex"]
            if border < 0:
                s["ScrollBorderOffset"] = -2
            elif s["ClassName"] in ("EDIT", "ALPHAEDIT") and all(self.ma[border][k] == 1
                                                                  for k in ("WL", "WT", "WR", "WB")):
                s["ScrollBorderOffset"] = -1

    def fallback_sections(self):
        indexes = {name: self.skin_index(name) for name in SECTION_NAMES}
        for name, fallback in FALLBACKS:
            if indexes[name] >= 0 or fallback is None:
                continue
            source = indexes[fallback]
            indexes[name] = source
            if source >= 0:
                added = copy.deepcopy(self.gd[source])
                added["ClassName"], added["ParentClass"] = name, ""
            else:
                added = new_section(name, -1, -1, -1, -1)
            self.gd.append(added)


def global_values(o, step):
    g = "GLOBALINFO"
    title = o.scaled_int(g, "TITLEHEIGHT", 0, step)
    title = 30 if title < 1 else title
    maximum = o.scaled_int(g, "MAXHEIGHT", 0, step)
    shadow = o.plain_int(g, "ALIGNOFFSET", 0)
    version = o.value(g, "VERSION")
    try:
        version = float(version) if version else 0.0
    except ValueError:
        version = 0.0
    values = {
        "Version": version, "Author": o.value(g, "AUTHOR") or "", "Description": o.value(g, "DESCRIPTION") or "",
        "ExBorderWidth": o.plain_int(g, "BORDERWIDTH", 4), "ExTitleHeight": title,
        "ExMaxHeight": title if maximum < 1 else maximum, "ExCenterOffs": o.scaled_int(g, "CENTEROFFSET", 0, step),
        "ExContentOffs": o.plain_int(g, "FORMOFFSET", "SM_CXFRAME"), "ExDrawMode": o.plain_int(g, "BORDERMODE", 0),
        "BrightMin": o.plain_int(g, "BRIGHTMIN", -50), "BrightMax": o.plain_int(g, "BRIGHTMAX", 50),
        "ExShadowOffs": shadow, "ExShadowOffsR": o.plain_int(g, "ALIGNOFFSETR", shadow),
        "ExShadowOffsT": o.plain_int(g, "ALIGNOFFSETT", shadow),
        "ExShadowOffsB": o.plain_int(g, "ALIGNOFFSETB", shadow),
        "BISpacing": scale_int(o.plain_int(g, "BISPACE", 0), step),
        "BIVAlign": o.plain_int(g, "BIVALIGN", 0), "BIRightMargin": o.plain_int(g, "BIRIGHT", 0),
        "BILeftMargin": o.plain_int(g, "BILEFT", 0), "BITopMargin": o.plain_int(g, "BITOP", 0),
        "BIKeepHUE": o.plain_int(g, "BIKEEPHUE", 0), "UseAeroBluring": o.plain_int(g, "AEROBLUR", 0) != 0,
        "GlowMargins": [o.scaled_int(g, name + "GLOWMARGIN", 0, step) for name in TITLE_GLYPHS[:5]],
        "TitleGlowCount": o.plain_int(g, "BICONCLOSEGLOW", 0),
        "Shadow1Color": o.plain_int(g, "SHADOW1COLOR", 0), "Shadow1Offset": o.plain_int(g, "SHADOW1OFFSET", 0),
        "Shadow1Blur": o.plain_int(g, "SHADOW1BLUR", -1),
        "Shadow1Transparency": o.plain_int(g, "SHADOW1TRANSPARENCY", 0),
        "ComboBoxMargin": o.plain_int(g, "COMBOMARGIN", 2), "SliderMargin": o.plain_int(g, "SLIDERMARGIN", 1),
        "ArrowLineWidth": scale_int(o.plain_int(g, "ARROWLINE", 0), step),
        "TabsCovering": o.plain_int("TABTOP", "TABSCOVERING", 0),
        "RibbonCovering": o.plain_int("RIBBONTAB", "TABSCOVERING", 0)}
    return values


def outer_effects(o, ma, blur_width):
    """Entry 0 from the LO_ keys, entry 1 from the SH_ keys; masks made shadow first."""
    g = "GLOBALINFO"
    defaults = {"SH": ((0, 0, 0, 0), (3, 2, 3, 5), 2, 60),
                "LO": ((0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF), (2, 2, 2, 4), 2, 200)}
    effects = {}
    for prefix in ("SH", "LO"):
        colors, offsets, source, opacity = defaults[prefix]
        e = {f"Color{s}": o.plain_int(g, f"{prefix}_COLOR{s}", c) for s, c in zip("LTRB", colors)}
        e.update({f"Offset{s}": o.plain_int(g, f"{prefix}_OFFSET{s}", c) for s, c in zip("LTRB", offsets)})
        e.update({f"Width{s}": o.plain_int(g, f"{prefix}_WIDTH{s}", -1) for s in "LTRB"})
        e["Source"] = o.plain_int(g, f"{prefix}_SOURCE", source)
        e["Opacity"] = o.plain_int(g, f"{prefix}_OPACITY", opacity)
        index = o.position.get(g, -1)
        if e["Source"] == 0:
            e["Mask"] = -1
        elif e["Source"] == 1:
            value = (o.value(g, f"{prefix}_MASK") or "").upper()
            e["Mask"] = -1
            if value:
                made = el.read_value(g, index, f"{prefix}_MASK", value, {})
                made["ImgType"], made["CornerType"] = el.IT_BORDER, 0
                ma.append(made)
                e["Mask"] = len(ma) - 1
        else:
            half = blur_width // 2
            for s in "LTRB":
                if e[f"Width{s}"] == -1:
                    e[f"Width{s}"] = half
            made = el.element(g, index, f"{prefix}_MASK", [0, 0, blur_width, 2 * blur_width], 1, 1, el.IT_BORDER,
                              1, "BLUR5")
            made["WL"] = made["WT"] = made["WR"] = made["WB"] = made["BorderWidth"] = half
            ma.append(made)
            e["Mask"] = len(ma) - 1
        effects[prefix] = e
    return [effects["LO"], effects["SH"]]


def mix(a, b, weight):
    """The colour mix: each of the low three bytes (a * w + b * (255 - w)) >> 8, the top byte from a."""
    out = a & 0xFF000000
    for shift in (0, 8, 16):
        out |= ((((a >> shift) & 0xFF) * weight + ((b >> shift) & 0xFF) * (255 - weight)) >> 8) << shift
    return out


def palette(o, skin):
    """The 43 palette colours; system colours a skin leaves to the system are named, not resolved."""
    g = "GLOBALINFO"
    p = {"pcMainColor": o.plain_int(g, "COLOR", "sys:COLOR_BTNFACE"), "pcLabelText": o.plain_int(g, "FONTCOLOR", 0),
         "pcWebText": o.plain_int(g, "TCBOTTOM", 0xFF0000), "pcWebTextHot": o.plain_int(g, "TCTOP", 0x0000FF),
         "pcBorder": o.plain_int(g, "BORDERCOLOR", 0)}

    def state_colors(name, text_default, bg_default):
        i = skin.skin_index(name)
        if i < 0:
            return text_default, bg_default
        state = skin.gd[i]["Props"][0]
        return state["FontColor"], state["Color"]

    p["pcEditText"], p["pcEditBG"] = state_colors("EDIT", "sys:COLOR_WINDOWTEXT", "sys:COLOR_WINDOW")
    p["pcHintText"], p["pcHintBG"] = state_colors("HINT", "sys:COLOR_INFOTEXT", "sys:COLOR_INFOBK")
    p.update(selection_colors(skin))
    for name, key, default in (("Ok", "OK", 0x008000), ("Warning", "WARN", 0x008484), ("Alert", "ALERT", 0x0000FF)):
        p[f"pcEditText_{name}"] = o.plain_int(g, f"EDITTEXT_{key}", default)
    p["pcEditText_Caution"] = o.plain_int(g, "EDITTEXT_ALERT", 0x8597D9)
    p["pcEditText_Bypassed"] = o.plain_int(g, "EDITTEXT_ALERT", 0x4AB28F)
    for name, key, default in (("Ok", "OK", 0x6CC2A5), ("Warning", "WARN", 0x40FFFF), ("Alert", "ALERT", 0x95A7E9)):
        p[f"pcEditBG_{name}"] = o.plain_int(g, f"EDITBG_{key}", default)
    p["pcEditBG_Caution"] = o.plain_int(g, "EDITBG_ALERT", 0x8597D9)
    p["pcEditBG_Bypassed"] = o.plain_int(g, "EDITBG_ALERT", 0x4AB28F)
    for n in (1, 2, 3):
        p[f"pcEditText_Highlight{n}"] = o.plain_int(g, f"EDITTEXT_H{n}", 0)
    p["pcEditText_Inverted"] = o.plain_int(g, "EDITTEXT_INV", p["pcEditBG"])
    p["pcEditBG_Inverted"] = o.plain_int(g, "EDITBG_INV", p["pcEditText"])
    p["pcEditBG_OddRow"] = o.plain_int(g, "EDITBG_ODD", p["pcEditBG"])
    known = all(isinstance(p[k], int) for k in ("pcMainColor", "pcEditText", "pcEditBG"))
    even = mix(p["pcEditText"], p["pcEditBG"], 13) if known else "mix(pcEditText,pcEditBG,13)"
    p["pcEditBG_EvenRow"] = o.plain_int(g, "EDITBG_EVEN", even)
    main = p["pcMainColor"]
    opaque = (lambda c: signed32(c | 0xFF000000)) if known else (lambda c: c)  # noqa: E731
    mixed = (lambda a, b, w: opaque(mix(a, b, w))) if known else (lambda a, b, w: f"mix({a},{b},{w})")  # noqa: E731
    buttons = (("Color1Active", mixed(main, 0xFFFFFF, 177)), ("Color2Active", opaque(main)),
               ("Color1Normal", opaque(main)), ("Color2Normal", mixed(main, 0, 244)),
               ("Color1Pressed", mixed(main, 0, 233)), ("Color2Pressed", mixed(main, 0, 233)))
    for name, default in buttons[:2]:
        p[f"pcBtn{name}"] = o.color64(g, f"BTN{name.upper()}", default)
    p["pcBtnBorderActive"] = o.plain_int(g, "BTNBORDERACTIVE", p["pcBorder"])
    p["pcBtnFontActive"] = o.plain_int(g, "BTNFONTACTIVE", p["pcLabelText"])
    for name, default in buttons[2:4]:
        p[f"pcBtn{name}"] = o.color64(g, f"BTN{name.upper()}", default)
    p["pcBtnBorderNormal"] = o.plain_int(g, "BTNBORDERNORMAL", p["pcBorder"])
    p["pcBtnFontNormal"] = o.plain_int(g, "BTNFONTNORMAL", p["pcLabelText"])
    for name, default in buttons[4:]:
        p[f"pcBtn{name}"] = o.color64(g, f"BTN{name.upper()}", default)
    p["pcBtnBorderPressed"] = o.plain_int(g, "BTNBORDERPRESSED", p["pcBorder"])
    p["pcBtnFontPressed"] = o.plain_int(g, "BTNFONTPRESSED", p["pcLabelText"])
    grid = o.plain_int(g, "GRIDLINE", -1)
    if grid != -1:
        p["pcGrid"] = grid
    else:
        p["pcGrid"] = mix(p["pcEditText"], p["pcEditBG"], 30) if known else "mix(pcEditText,pcEditBG,30)"
    return p


def selection_colors(skin):
    i = skin.skin_index("SELECTION")
    p = {}
    if i >= 0:
        s = skin.gd[i]
        focused = s["Props"][1] if s["States"] >= 2 else s["Props"][0]
        p = {"pcSelectionBG": s["Props"][0]["Color"], "pcSelectionText": s["Props"][0]["FontColor"],
             "pcSelectionBG_Focused": focused["Color"], "pcSelectionText_Focused": focused["FontColor"]}
    else:
        p = dict.fromkeys(("pcSelectionBG", "pcSelectionText", "pcSelectionBG_Focused", "pcSelectionText_Focused"), -1)
    if p["pcSelectionText"] in (-1, 0xFF00FF):
        m = skin.skin_index("MENUITEM")
        if m >= 0:
            hot = skin.gd[m]["Props"][1]
            text = hot["FontColor"]
            p["pcSelectionBG"] = p["pcSelectionBG_Focused"] = hot["Color"]
            p["pcSelectionText"] = "sys:clHighlightText" if text in (-1, 0xFF00FF) else text
        else:
            p["pcSelectionText"] = "sys:COLOR_HIGHLIGHTTEXT"
            p["pcSelectionBG"] = p["pcSelectionBG_Focused"] = "sys:COLOR_HIGHLIGHT"
        p["pcSelectionText_Focused"] = p["pcSelectionText"]
    return p
