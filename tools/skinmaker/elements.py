"""Image elements as a skin load declares them: value forms, scaled variants, margins, corner types."""
from .options import SCALE_SUFFIX, tdiv

IT_BORDER, IT_TEXTURE, IT_GLYPH = 0, 1, 2
KEY_COLOR = (255, 0, 255)


class ElementValueError(ValueError):
    """A malformed number in an element value: the load ends with this error."""


def number_at(value, first, last, key):
    text = value[first - 1:last]
    if len(text) != last - first + 1 or not text.isdigit():
        raise ElementValueError(f"{key}: '{text}' at {first}-{last} of '{value}' is not a valid integer value")
    return int(text)


def parts(value, separator):
    return [p for p in value.split(separator) if p]


def part_number(items, n):
    try:
        return int(items[n - 1]) if n <= len(items) else 0
    except ValueError:
        return 0


def rect(value, key):
    return [number_at(value, a, a + 3, key) for a in (2, 7, 12, 17)]


def element(section, index, key, r, image_count, mask_type, img_type, draw_mode=0, bitmap=None):
    return {"ClassName": section, "PropertyName": key, "SkinIndex": index, "R": r,
            "ImageCount": image_count, "MaskType": mask_type, "BorderWidth": 0, "DrawMode": draw_mode,
            "ImgType": img_type, "WL": 0, "WT": 0, "WR": 0, "WB": 0, "CornerType": 0,
            "Width": 0, "Height": 0, "Bitmap": bitmap}


def proportional_margins(e):
    width, height = e["R"][2] - e["R"][0], e["R"][3] - e["R"][1]
    e["WL"] = e["WR"] = tdiv(width, e["ImageCount"] * 3)
    e["WT"] = e["WB"] = tdiv(height, e["MaskType"] * 3 + 3)


def corner_type(e, source):
    """1 when a frame corner of the first row holds a key-colour pixel, else 0."""
    left, top, right, bottom = e["R"]
    if bottom - top <= 0 or source is None:
        return 0
    count = max(e["ImageCount"], 1)
    frame_right = left + tdiv(right - left, count)
    row_bottom = top + tdiv(bottom - top, e["MaskType"] + 1)
    max_x, max_y = source.width - 2, source.height - 2
    for f in range(count):
        shift = f * e["Width"]
        columns = ((left + shift, left + shift + e["WL"]), (frame_right + shift - e["WR"], frame_right + shift))
        rows = ((top, top + e["WT"]), (row_bottom - e["WB"], row_bottom))
        for x0, x1 in columns:
            for y0, y1 in rows:
                for y in range(max(y0, 0), min(y1 - 1, max_y) + 1):
                    for x in range(max(x0, 0), min(x1 - 1, max_x) + 1):
                        if source.get(x, y)[:3] == KEY_COLOR:
                            return 1
    return 0


def declare(options, images, step):
    """The elements of every section key in order, for scale step `step`."""
    master_name = options.value("GLOBALINFO", "MASTERBITMAP") or ""
    master = images.get(master_name.upper()) if master_name else None
    huge = options.position.get("BUTTON_HUGE", -1)
    suffix = SCALE_SUFFIX[step]
    found = []
    for index, (section, keys) in enumerate(options.sections):
        own = dict(keys)
        for key, raw in keys:
            if section == "GLOBALINFO" and key == "MASTERBITMAP":
                continue
            value = raw.upper()
            name = key
            kind = value[:1]
            if kind in ("^", "!") or (kind not in ("@", "~") and (".JPG" in value or ".BMP" in value)):
                if "*" in key and kind in ("^", "!"):
                    continue
                variant = own.get(key + suffix) if step > 0 else None
                if variant:
                    value = variant.upper()
                    if kind != "^":
                        name = key + suffix
            e = read_value(section, index, name, value, images)
            if e is None:
                continue
            if e["ImgType"] == IT_BORDER and value[:1] in ("^", "!"):
                if index == huge and key == "BORDERSMASK":
                    e["CornerType"] = 2
                else:
                    e["CornerType"] = corner_type(e, images.get(e["Bitmap"]) if e["Bitmap"] else master)
            found.append(e)
    return found


def read_value(section, index, key, value, images):
    kind = value[:1]
    if kind == "@":
        return element(section, index, key, rect(value, key), number_at(value, 22, 22, key),
                       number_at(value, 24, 24, key), IT_GLYPH)
    if kind == "^":
        img_type = min(part_number(parts(value, "!"), 4), 4)
        e = element(section, index, key, rect(value, key), number_at(value, 42, 42, key),
                    number_at(value, 44, 44, key), img_type, number_at(value, 46, 46, key))
        e["WL"], e["WT"], e["WR"], e["WB"] = (number_at(value, a, a + 3, key) for a in (22, 27, 32, 37))
        e["BorderWidth"] = number_at(value, 48, 48, key)
        if e["WL"] + e["WT"] + e["WR"] + e["WB"] == 0:
            if e["BorderWidth"]:
                e["WL"] = e["WT"] = e["WR"] = e["WB"] = e["BorderWidth"]
            else:
                proportional_margins(e)
        return e
    if kind == "~":
        r = rect(value, key)
        draw_mode = number_at(value, 22, 23, key)
        mask_type = number_at(value, 25, 25, key) if len(value) >= 25 else 0
        bitmap = None
        if len(value) > 26:
            file = part_number_text(parts(value, "~"), 7)
            bitmap = file if file in images else None
        return element(section, index, key, r, 1, mask_type, IT_TEXTURE, draw_mode, bitmap)
    if kind == "!":
        items = parts(value, "!")
        file = part_number_text(items, 1)
        picture = images.get(file)
        if picture is None or picture.width <= 0:
            return None
        e = element(section, index, key, [0, 0, picture.width, picture.height], part_number(items, 2),
                    part_number(items, 3), min(part_number(items, 4), 4),
                    part_number(items, 9) if len(items) >= 9 else 0, file)
        if len(items) >= 5:
            e["WL"], e["WT"], e["WR"], e["WB"] = (part_number(items, n) for n in (5, 6, 7, 8))
        else:
            proportional_margins(e)
        return e
    if ".JPG" in value or ".BMP" in value:
        picture = images.get(value)
        if picture is None or picture.width <= 0:
            return None
        e = element(section, index, key, [0, 0, picture.width, picture.height], 1, 0, IT_TEXTURE, 0, value)
        proportional_margins(e)
        return e
    return None


def part_number_text(items, n):
    return items[n - 1] if n <= len(items) else ""


def frame_sizes(elements):
    """Frame width and height of every element, and default margins for frame-less ones."""
    for e in elements:
        width, height = e["R"][2] - e["R"][0], e["R"][3] - e["R"][1]
        e["Width"] = 0 if e["ImageCount"] == 0 else tdiv(width, e["ImageCount"])
        e["Height"] = {-1: 0, 0: height, 1: tdiv(height, 2)}.get(e["MaskType"], None)
        if e["Height"] is None:
            e["Height"] = tdiv(height, e["MaskType"] + 1)
        if e["ImageCount"] == 0:
            for side, size in (("WT", "Height"), ("WB", "Height"), ("WL", "Width"), ("WR", "Width")):
                if e[side] <= 0:
                    e[side] = e["BorderWidth"] if e["BorderWidth"] > 0 else e[size]
            e["ImageCount"] = 1
