"""Packed skins (.asz), the stored description of a data module holding them as internal skins,
and the preview buffer a skin editor sends."""
import struct
import zlib

MARKER = b"previewimg"


def container(members, preview=None):
    """"ASzf", the member count, then name length, name, size and a zlib stream per member;
    a preview PNG follows the members behind its marker and length."""
    out = [b"ASzf", struct.pack("<i", len(members))]
    for name, data in members:
        encoded = name.encode("cp1252")
        out += [struct.pack("<i", len(encoded)), encoded, struct.pack("<i", len(data)), zlib.compress(data, 9)]
    if preview is not None:
        out += [MARKER, struct.pack("<i", len(preview)), preview]
    return b"".join(out)


def _hex_lines(data, indent):
    text = data.hex().upper()
    return [indent + text[i:i + 64] for i in range(0, len(text), 64)]


def _quote(text):
    return "'" + text.replace("'", "''") + "'"


def internal_skins_form(skins):
    """A data module with a skin manager whose internal skins carry the packed skins as "Data"."""
    lines = ["object SkinData: TDataModule", "  Height = 150", "  Width = 215",
             "  object sSkinManager1: TsSkinManager", "    InternalSkins = <"]
    for i, (name, data) in enumerate(skins):
        lines += ["      item", f"        Name = {_quote(name)}", "        Data = {"]
        hex_lines = _hex_lines(data, "          ")
        hex_lines[-1] += "}"
        lines += hex_lines
        lines.append("      end" + (">" if i == len(skins) - 1 else ""))
    lines += [f"    SkinName = {_quote(skins[0][0])}", "    Left = 40", "    Top = 24", "  end", "end", ""]
    return "\n".join(lines).encode("ascii")


PREVIEW_SIZE = 30645


def preview_buffer(skin_name, skin_dir, options_text, magic=0xA400):
    """The fixed record: magic, 128 bytes of name, 512 of folder, 30001 of options text, zero-padded."""
    def field(data, size):
        return data[:size - 1].ljust(size, b"\0")
    return (struct.pack("<I", magic) + field(skin_name.encode("cp1252"), 128)
            + field(skin_dir.encode("cp1252"), 512) + field(options_text, 30001))


HINT_SIGNATURE = b"AShh"


def hint_image_record(picture_data, is_png=True, borders=(10, 11, 14, 15), margins=(8, 11, 16, 15),
                      shadows=(5, 6, 7, 8), modes=(1, 1, 1, 1, 1)):
    """Draw modes (top, left, right, bottom, centre), three size sets (top, left, right, bottom),
    the picture kind ("1" PNG, "0" Windows bitmap), its length and data."""
    out = bytes(modes)
    for sizes in (borders, margins, shadows):
        out += struct.pack("<4i", *sizes)
    return out + (b"1" if is_png else b"0") + struct.pack("<i", len(picture_data)) + picture_data


def hint_template(records, font_name=b"Tahoma", color=0, size=9, style=1, name_length=None):
    """A template file: signature, corner flag "1", font colour, size, style, name, image records."""
    length = len(font_name) if name_length is None else name_length
    return (HINT_SIGNATURE + b"1" + struct.pack("<iiBi", color, size, style, length) + font_name
            + b"".join(records))
