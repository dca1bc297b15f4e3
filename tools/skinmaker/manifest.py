"""The manifest of a test skin: what loading it must give at each scale step, as JSON."""
import json

from .loader import LoadedSkin
from .options import SCALE_PERCENT

NOTES = [
    "Colours are TColor values (0x00BBGGRR) as signed 32-bit integers; gradient point colours are unsigned.",
    "A text such as 'sys:COLOR_WINDOW' names a system colour the skin leaves to the system.",
    "ExContentOffs 'SM_CXFRAME' means the system frame width.",
    "Elements: Source is the picture file of an element with a bitmap of its own, null for the master "
    "bitmap, '(resampled)' for one resampled by a scaled look-up.",
    "CornerType compares the red, green and blue of corner pixels with the key colour 0xFF00FF.",
    "The outer effects' mask elements, appended after the skin's own, are named SH_MASK and LO_MASK.",
]


def _element(e):
    out = {k: e[k] for k in ("ClassName", "PropertyName", "SkinIndex", "R", "ImageCount", "MaskType",
                             "BorderWidth", "DrawMode", "ImgType", "CornerType", "WL", "WT", "WR", "WB",
                             "Width", "Height")}
    out["Source"] = e["Bitmap"]
    return out


def manifest(skin, blur_width):
    steps = {}
    palette = None
    for step, percent in enumerate(SCALE_PERCENT):
        loaded = LoadedSkin(skin.options, skin.pictures, step, blur_width)
        palette = loaded.palette
        steps[str(percent)] = {"globalinfo": loaded.globals, "outer_effects": loaded.outer,
                               "sections": loaded.gd, "elements": [_element(e) for e in loaded.ma]}
    return {"skin": skin.name, "notes": NOTES, "palette": palette, "steps": steps}


def _lines(value, indent=""):
    """JSON with one line per section, element or other record, so that a diff shows what changed."""
    inner = indent + " "
    if isinstance(value, dict) and any(isinstance(v, (dict, list)) for v in value.values()) and indent.count(" ") < 3:
        items = [f"{inner}{json.dumps(k)}: {_lines(v, inner)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(value, list) and value and isinstance(value[0], dict):
        return "[\n" + ",\n".join(inner + json.dumps(v) for v in value) + "\n" + indent + "]"
    return json.dumps(value)


def manifest_bytes(skin, blur_width):
    return (_lines(manifest(skin, blur_width)) + "\n").encode("ascii")
