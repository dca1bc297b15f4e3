"""Damaged inputs for the loaders' error paths, each beside a good one it was made from, and an
index telling what each file breaks and what a reader must do with it."""
import json
import struct
import zlib

from .images import Picture, bmp_bytes, png_bytes
from .options import Options
from .packing import MARKER, PREVIEW_SIZE, container, hint_image_record, hint_template, preview_buffer
from .pictures import hint_picture

NOT_PACKED = "refused: not a packed skin"
READ_ERROR = "refused: read error"
LOAD_ERROR = "load ends with an error"


def _tiny_master():
    pic = Picture(40, 20, (255, 0, 255, 255))
    pic.fill(2, 2, 18, 18, (40, 80, 160, 255))
    return bmp_bytes(pic)


def _options(*sections, extra=()):
    globalinfo = [("VERSION", "10.0"), ("MASTERBITMAP", "MASTER.BMP")] + list(extra)
    return Options([("GLOBALINFO", globalinfo)] + list(sections)).text()


def damaged_options():
    """Option texts, each with the small master bitmap beside it unless the case is its absence."""
    grip = png_bytes(Picture(8, 8, (90, 90, 90, 255)))
    cases = {
        "at_number": ([("BUTTON", [("GLYPHMASK", "@00x2,0002,0018,0018,1,0")])], LOAD_ERROR),
        "at_number_missing": ([("BUTTON", [("GLYPHMASK", "@0002,0002,0018")])], LOAD_ERROR),
        "caret_number": ([("BUTTON", [("BORDERSMASK", "^0002,0002,0018,0018,00-1,0001,0001,0001,1,0,0,0")])],
                         LOAD_ERROR),
        "tilde_number": ([("PANEL", [("PATTERN", "~0002,0002,0018,0018,X1")])], LOAD_ERROR),
        "parent_self": ([("BUTTON", [("PARENTCLASS", "BUTTON")])], "loads; inherited values are the defaults"),
        "parent_mutual": ([("BUTTON", [("PARENTCLASS", "PANEL")]), ("PANEL", [("PARENTCLASS", "BUTTON")])],
                          "loads; inherited values are the defaults"),
        "huge_values": ([("BUTTON", [("GSIZE", "2147483647"),
                                     ("BORDERSMASK", "!GRIP.PNG!1!0!0!2147483647!2147483647!2147483647!2147483647")])],
                        "loads without overflow faults"),
        "gradient_last_character": ([("BUTTON", [("GRADIENTPERCENT", "100"),
                                                 ("GRADIENTDATA", "16777215;0;0;0;100;0;5")])], LOAD_ERROR),
    }
    made = {}
    for name, (sections, expect) in cases.items():
        extra = [("BORDERWIDTH", "2147483647")] if name == "huge_values" else []
        files = {"Options.dat": _options(*sections, extra=extra), "MASTER.BMP": _tiny_master(), "GRIP.PNG": grip}
        made[name] = (files, expect)
    made["missing_master"] = ({"Options.dat": _options(("BUTTON", [("GLYPHMASK", "@0002,0002,0018,0018,1,0")]))},
                              "loads; elements of the master bitmap have nothing to paint")
    return made


def _members():
    return [("Options.dat", _options(("BUTTON", [("COLOR", "255")]))), ("MASTER.BMP", _tiny_master()),
            ("GRIP.PNG", png_bytes(Picture(8, 8, (90, 90, 90, 255))))]


def _patch(data, offset, value):
    return data[:offset] + struct.pack("<i", value) + data[offset + 4:]


def damaged_containers():
    """Packed skins broken in each way a reader must survive; the good one they come from first."""
    members = _members()
    good = container(members)
    made = {"good": (good, "loads: three members")}
    made["wrong_signature"] = (b"ASzg" + good[4:], NOT_PACKED)
    made["shorter_than_signature"] = (b"ASz", NOT_PACKED)
    offset = 8
    for i, (name, data) in enumerate(members):
        packed = zlib.compress(data, 9)
        header = 8 + len(name)
        made[f"cut_in_member{i}_name"] = (good[:offset + 4 + len(name) // 2], READ_ERROR)
        made[f"cut_in_member{i}_size"] = (good[:offset + header - 2], READ_ERROR)
        made[f"cut_in_member{i}_data"] = (good[:offset + header + len(packed) // 2], READ_ERROR)
        if i == 0:
            first_name, first_size, first_data = offset, offset + 4 + len(name), offset + header
        offset += header + len(packed)
    for label, value in (("negative", -1), ("huge", 0x7FFFFFFF)):
        made[f"{label}_member_count"] = (_patch(good, 4, value),
                                         READ_ERROR if value > 0 else "no members, so no options")
        made[f"{label}_name_length"] = (_patch(good, first_name, value), READ_ERROR)
        made[f"{label}_size"] = (_patch(good, first_size, value), READ_ERROR)
    broken = bytearray(good)
    broken[first_data] ^= 0xFF  # the zlib header no longer names deflate
    made["zlib_header_broken"] = (bytes(broken), READ_ERROR)
    end = first_data + len(zlib.compress(members[0][1], 9))
    broken = bytearray(good)
    broken[end - 1] ^= 0xFF  # the Adler-32 check of the first member
    made["zlib_checksum_broken"] = (bytes(broken), READ_ERROR)
    return made


def damaged_previews():
    """Packed files whose preview length is negative or runs past the end."""
    preview = png_bytes(Picture(4, 3, (200, 100, 50, 255)))
    good = container(_members(), preview)
    marker = good.find(MARKER)
    return {"preview_good": (good, "preview found"),
            "preview_negative_length": (_patch(good, marker + 10, -5), "listed without preview"),
            "preview_past_end": (_patch(good, marker + 10, len(preview) + 100), "listed without preview")}


def preview_buffers():
    text = _options(("BUTTON", [("COLOR", "255")]))
    good = preview_buffer("Flat", "C:\\Skins", text)
    assert len(good) == PREVIEW_SIZE
    return {
        "good": (good, "loads the skin Flat from the options text"),
        "wrong_magic": (preview_buffer("Flat", "C:\\Skins", text, magic=0xA401), "ignored"),
        "unterminated": (struct.pack("<I", 0xA400) + b"N" * 128 + b"D" * 512 + b"[GLOBALINFO]\r\n".ljust(30001, b"X"),
                         "every field read to its full length"),
        "cut_short": (good[:30000], "refused: shorter than the record"),
        "longer_copy": (good + b"\xCC" * (40000 - PREVIEW_SIZE), "only the first 30645 bytes are taken"),
    }


def hint_templates():
    picture = png_bytes(hint_picture())
    bitmap = bmp_bytes(Picture(20, 10, (248, 248, 145, 255)))
    one = hint_template([hint_image_record(picture)])
    four = hint_template([hint_image_record(picture)] * 3 + [hint_image_record(bitmap, is_png=False)])
    record = len(one) - len(picture)
    return {
        "single": (one, "one template, corner pictures empty"),
        "four_pictures": (four, "one template with three corner pictures, the last from a bitmap"),
        "bitmap_only": (hint_template([hint_image_record(bitmap, is_png=False)]), "one template from a bitmap"),
        "wrong_signature": (b"ASxh" + one[4:], "refused: Unknown file format"),
        "font_name_64": (hint_template([hint_image_record(picture)], b"F" * 64), "name cut to 63 bytes or refused"),
        "font_name_huge": (hint_template([hint_image_record(picture)], name_length=0x7FFFFFFF), READ_ERROR),
        "picture_past_end": (_patch(one, record - 4, len(picture) + 1000), READ_ERROR),
        "cut_in_header": (one[:12], READ_ERROR),
        "cut_in_record": (one[:record - 20], READ_ERROR),
        "cut_in_picture": (one[:record + len(picture) // 2], READ_ERROR),
    }


def damaged_files():
    """Relative path -> bytes for every damaged input, and the index describing them."""
    files, index = {}, []

    def add(path, data, expect):
        files[path] = data
        index.append({"file": path, "expect": expect})

    for name, (data, expect) in damaged_containers().items():
        add(f"containers/{name}.asz", data, expect)
    for name, (data, expect) in damaged_previews().items():
        add(f"containers/{name}.asz", data, expect)
    for name, (folder, expect) in damaged_options().items():
        for file, data in folder.items():
            files[f"options/{name}/{file}"] = data
        index.append({"file": f"options/{name}", "expect": expect})
    for name, (data, expect) in preview_buffers().items():
        add(f"preview_buffers/{name}.bin", data, expect)
    for name, (data, expect) in hint_templates().items():
        add(f"hints/{name}.hnt", data, expect)
    files["index.json"] = ("[\n" + ",\n".join(" " + json.dumps(entry) for entry in index) + "\n]\n").encode("ascii")
    return files
