#!/usr/bin/python3
"""The skin maker's output judged by readers of its own: two runs agree byte for byte, ImageMagick,
pngfix and configparser accept the files, a container reader written apart from the tool unpacks
the packed skins, and the manifests hold the values worked out by hand from the loading rules."""
import configparser
import glob
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TOOL = os.path.join(ROOT, "tools", "make_skin.py")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from skinmaker.elements import ElementValueError  # noqa: E402
from skinmaker.gradient import GradientError  # noqa: E402
from skinmaker.loader import LoadedSkin  # noqa: E402
from skinmaker.options import parse  # noqa: E402


def run_tool(command, out):
    subprocess.run([sys.executable, TOOL, command, out], check=True)


def files_of(folder):
    found = {}
    for path in sorted(glob.glob(os.path.join(folder, "**", "*"), recursive=True)):
        if os.path.isfile(path):
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def read_container(data):
    """Members and preview of a packed skin, read with nothing but the layout: "ASzf", a count, then
    per member a name length, the name, the unpacked size and a zlib stream."""
    if data[:4] != b"ASzf":
        raise ValueError("not a packed skin")
    (count,) = struct.unpack_from("<i", data, 4)
    position, members = 8, []
    for _ in range(count):
        (name_length,) = struct.unpack_from("<i", data, position)
        name = data[position + 4:position + 4 + name_length].decode("cp1252")
        (size,) = struct.unpack_from("<i", data, position + 4 + name_length)
        position += 8 + name_length
        inflater = zlib.decompressobj()
        content = inflater.decompress(data[position:], size)
        if len(content) != size or not inflater.eof:
            raise ValueError(f"member {name} is cut short")
        position = len(data) - len(inflater.unused_data)
        members.append((name, content))
    marker = data.find(b"previewimg")
    preview = None
    if marker >= 0:
        (length,) = struct.unpack_from("<i", data, marker + 10)
        preview = data[marker + 14:marker + 14 + length]
    return members, preview


class Output(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.first, cls.second = (os.path.join(cls.work.name, n) for n in ("first", "second"))
        for out in (cls.first, cls.second):
            run_tool("skins", os.path.join(out, "skins"))
            run_tool("pictures", os.path.join(out, "pictures"))
        cls.skins = os.path.join(cls.first, "skins")
        cls.manifests = {}
        for name in ("Counter", "Flat"):
            with open(os.path.join(cls.skins, f"{name}.manifest.json")) as f:
                cls.manifests[name] = json.load(f)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_two_runs_write_the_same_bytes_and_the_committed_pictures(self):
        first, second = files_of(self.first), files_of(self.second)
        self.assertEqual(sorted(first), sorted(second))
        for name in first:
            self.assertEqual(first[name], second[name], name)
        committed = files_of(os.path.join(ROOT, "resources", "skin"))
        fresh = files_of(os.path.join(self.first, "pictures"))
        self.assertEqual(committed, fresh, "resources/skin differs from a fresh run of tools/make_skin.py")

    def test_imagemagick_and_pngfix_accept_every_picture(self):
        pictures = [p for p in glob.glob(os.path.join(self.first, "**", "*"), recursive=True)
                    if re.search(r"\.(png|bmp|jpg)$", p, re.I)]
        self.assertGreater(len(pictures), 20)
        for path in pictures:
            described = subprocess.run(["identify", path], capture_output=True, text=True, check=True).stdout
            self.assertRegex(described, r" \d+x\d+ .* 8-bit ", path)
            if path.lower().endswith(".png"):
                subprocess.run(["pngfix", "-q", path], check=True)

    def test_options_files_parse_with_configparser(self):
        parsers = {}
        for name in ("Counter", "Flat"):
            parser = parsers[name] = configparser.ConfigParser(interpolation=None, strict=True)
            parser.optionxform = str
            with open(os.path.join(self.skins, name, "Options.dat"), encoding="cp1252") as f:
                parser.read_file(f)
            self.assertEqual(parser.sections()[0], "GLOBALINFO")
            self.assertTrue(8.45 <= float(parser["GLOBALINFO"]["VERSION"]) <= 12.99)
        self.assertIn("TITLEHEIGHT*150", parsers["Counter"]["GLOBALINFO"])  # case and suffix kept
        self.assertEqual(parsers["Counter"]["GLOBALINFO"]["MASTERBITMAP"], "MASTER.BMP")
        self.assertNotIn("MASTERBITMAP", parsers["Flat"]["GLOBALINFO"])

    def test_packed_and_internal_skins_hold_exactly_the_folder_files(self):
        with open(os.path.join(self.skins, "internal_skins.form"), encoding="ascii") as f:
            form = f.read()
        stored = re.findall(r"Name = '(\w+)'\s+Data = \{([0-9A-F\s]+)\}", form)
        self.assertEqual([name for name, _ in stored], ["Counter", "Flat"])
        for name, hex_data in stored:
            with open(os.path.join(self.skins, f"{name}.asz"), "rb") as f:
                data = f.read()
            self.assertEqual(bytes.fromhex("".join(hex_data.split())), data, name)
            members, preview = read_container(data)
            self.assertEqual(members[0][0], "Options.dat")
            folder = files_of(os.path.join(self.skins, name))
            self.assertEqual(dict(members), folder)
            self.assertEqual(len(members), len(folder))
            self.assertTrue(preview.startswith(b"\x89PNG\r\n\x1a\n"), name)
            self.assertTrue(preview.endswith(b"IEND\xaeB`\x82"), name)

    # Manifest values worked out by hand from the loading rules.
    def element(self, skin, step, section, key):
        found = [e for e in self.manifests[skin]["steps"][step]["elements"]
                 if e["ClassName"] == section and e["PropertyName"] == key]
        self.assertEqual(len(found), 1, f"{section}.{key} at {step} %")
        return found[0]

    def section(self, skin, name, step="100"):
        return next(s for s in self.manifests[skin]["steps"][step]["sections"] if s["ClassName"] == name)

    def test_element_values_follow_their_value_forms(self):
        glyph = self.element("Counter", "100", "GLOBALINFO", "BICONHELP")
        self.assertEqual((glyph["R"], glyph["ImageCount"], glyph["MaskType"], glyph["Width"], glyph["Height"]),
                         ([10, 20, 110, 60], 3, 1, 33, 20))
        border = self.element("Counter", "100", "GROUPBOX", "BORDERSMASK")
        self.assertEqual((border["R"][2] - border["R"][0], border["R"][3] - border["R"][1]), (90, 60))
        self.assertEqual([border[k] for k in ("WL", "WT", "WR", "WB")], [10, 10, 10, 10])
        self.assertEqual(self.element("Counter", "100", "BUTTON", "BORDERSMASK")["CornerType"], 1)
        self.assertEqual(self.element("Counter", "100", "BUTTON_HUGE", "BORDERSMASK")["CornerType"], 2)
        self.assertEqual(self.element("Counter", "100", "PANEL", "BORDERSMASK")["CornerType"], 0)

    def test_scaled_variants_replace_rename_or_stand_beside(self):
        plain = self.element("Counter", "100", "MAINMENU", "PATTERN")
        scaled = self.element("Counter", "150", "MAINMENU", "PATTERN*150")
        self.assertEqual((plain["R"], scaled["R"]), ([0, 0, 32, 20], [0, 0, 48, 30]))
        self.assertFalse([e for e in self.manifests["Counter"]["steps"]["150"]["elements"]
                          if e["PropertyName"] == "PATTERN" and e["ClassName"] == "MAINMENU"])
        self.assertEqual(self.element("Counter", "150", "BUTTON", "BORDERSMASK")["WL"], 6)
        self.assertEqual(self.element("Counter", "100", "BUTTON", "BORDERSMASK")["WL"], 4)
        # An "@" variant is an element of its own; a missing variant resamples the plain one.
        self.assertEqual(self.element("Counter", "150", "GLOBALINFO", "BOXCHECKED*150")["Width"], 20)
        grayed = self.element("Counter", "150", "GLOBALINFO", "BOXGRAYED")
        self.assertEqual((grayed["R"], grayed["MaskType"], grayed["Width"]), ([0, 0, 57, 38], 1, 19))

    def test_sections_inherit_and_copy_states(self):
        for name in ("PROGRESSH", "PROGRESSV"):  # COLOR absent, and -5 standing for absent
            self.assertEqual(self.section("Counter", name)["Props"][0]["Color"], 255, name)
        panel = self.section("Counter", "PANEL")
        self.assertEqual(panel["States"], 1)
        for field in ("Color", "FontColor", "GradientPercent", "Gradient"):
            self.assertEqual(panel["Props"][1][field], panel["Props"][0][field])
            self.assertEqual(panel["Props"][2][field], panel["Props"][0][field])
        tb = self.section("Counter", "TB_BTN")  # three parents deep for the colour
        self.assertEqual(tb["Props"][0]["Color"], self.section("Counter", "BUTTON")["Props"][0]["Color"])
        self.assertEqual(tb["Props"][0]["Transparency"], 30)

    def test_gradients_in_both_text_formats(self):
        button, gauge = self.section("Counter", "BUTTON"), self.section("Counter", "GAUGE")
        point = lambda p: (p["Index"], p["Mode"], p["Color"], p["Percent"])  # noqa: E731
        # Three fields a point ending in "B": two points, the colour's top byte kept.
        self.assertEqual([point(p) for p in button["Props"][2]["Gradient"]], [(0, 0, 0xFFFFFF, 0), (1, 0, 0, 100)])
        # A GDI+ band marks the first point with 0x20 beside its own 0x10.
        self.assertEqual([p["Mode"] for p in button["Props"][1]["Gradient"]], [0x30, 16])
        # Five fields a point ending in "0": opaque colours; a lone corner point is copied to five.
        corners = gauge["Props"][0]["Gradient"]
        self.assertEqual([point(p) for p in corners], [(0, 2, 0xFF808080, 0)] * 4 + [(0, 2, 0xFF808080, 100)])
        vertical = button["Props"][0]["Gradient"]
        self.assertEqual([point(p) for p in vertical], [(0, 0, 0xFFF0F0F0, 0), (1, 0, 0xFFC0C0C0, 100)])

    def test_counter_gives_every_global_key(self):
        keys = ["VERSION", "AUTHOR", "DESCRIPTION", "MASTERBITMAP", "BORDERWIDTH", "TITLEHEIGHT", "MAXHEIGHT",
                "CENTEROFFSET", "FORMOFFSET", "BORDERMODE", "BRIGHTMIN", "BRIGHTMAX", "ALIGNOFFSET", "ALIGNOFFSETR",
                "ALIGNOFFSETT", "ALIGNOFFSETB", "BISPACE", "BIVALIGN", "BIRIGHT", "BILEFT", "BITOP", "BIKEEPHUE",
                "AEROBLUR", "BICONCLOSEGLOW", "COMBOMARGIN", "SLIDERMARGIN", "ARROWLINE", "COLOR", "FONTCOLOR",
                "TCBOTTOM", "TCTOP", "BORDERCOLOR", "GRIDLINE", "EXBORDER", "GRIPIMAGE", "GRIPHORZ", "GRIPVERT"]
        keys += [f"SHADOW1{k}" for k in ("COLOR", "OFFSET", "BLUR", "TRANSPARENCY")]
        glyphs = ("BICLOSEALONE", "BICONCLOSE", "BICONMAX", "BICONMIN", "BICONNORM")
        keys += [f"{g}GLOWMARGIN" for g in glyphs] + [f"{g}GLOW{j}" for g in glyphs for j in (0, 1)]
        keys += [f"{e}_{k}{s}" for e in ("SH", "LO") for k in ("COLOR", "WIDTH", "OFFSET") for s in "LTRB"]
        keys += [f"{e}_{k}" for e in ("SH", "LO") for k in ("SOURCE", "OPACITY", "MASK")]
        keys += [f"EDIT{k}_{s}" for k in ("TEXT", "BG") for s in ("OK", "WARN", "ALERT", "INV")]
        keys += ["EDITTEXT_H1", "EDITTEXT_H2", "EDITTEXT_H3", "EDITBG_ODD", "EDITBG_EVEN"]
        keys += [f"BTN{k}{s}" for k in ("COLOR1", "COLOR2", "BORDER", "FONT") for s in ("ACTIVE", "NORMAL", "PRESSED")]
        keys += [f"{b}{s}" for b in ("BOX", "SMALL") for s in ("UNCHECKED", "CHECKED", "GRAYED")]
        keys += ["RADIOUNCHECKED", "RADIOCHECKED", "CHECK"]
        with open(os.path.join(self.skins, "Counter", "Options.dat"), "rb") as f:
            given = {k for k, _ in parse(f.read()).sections[0][1]}
        self.assertEqual(sorted(set(keys) - given), [])
        for base in ("BICONCLOSE", "BOXCHECKED", "RADIOCHECKED", "GRIPIMAGE", "TITLEHEIGHT"):
            self.assertTrue(given & {base + s for s in ("*125", "*150", "*200")}, base)

    def test_global_values_and_palette(self):
        steps = self.manifests["Counter"]["steps"]
        heights = [steps[s]["globalinfo"]["ExTitleHeight"] for s in ("100", "125", "150", "200")]
        self.assertEqual(heights, [20, 25, 28, 40])
        palette = self.manifests["Counter"]["palette"]
        alert = ("pcEditText_Alert", "pcEditText_Caution", "pcEditText_Bypassed")
        self.assertEqual([palette[k] for k in alert], [255] * 3)
        self.assertEqual(palette["pcBtnColor1Active"], 0xFFF0E0D0 - (1 << 32))

    def test_title_height_rules_on_small_options(self):
        cases = [("", "150", 30), ("", "100", 30), ("TITLEHEIGHT=20", "150", 30), ("TITLEHEIGHT=20", "100", 20),
                 ("TITLEHEIGHT=20\nTITLEHEIGHT*150=28", "150", 28)]
        for keys, step, height in cases:
            options = parse(f"[GLOBALINFO]\n{keys}\n".encode())
            loaded = LoadedSkin(options, {}, ("100", "125", "150", "200").index(step), 20)
            self.assertEqual(loaded.globals["ExTitleHeight"], height, (keys, step))


def read_hint_template(data):
    """Font and image records of a hint template file, refusing any length that runs past the end."""
    def take(position, size):
        if size < 0 or position + size > len(data):
            raise ValueError(f"{size} bytes at {position} run past the end")
        return data[position:position + size], position + size
    signature, position = take(0, 4)
    if signature != b"AShh":
        raise ValueError("Unknown file format")
    header, position = take(position, 14)
    flag, color, size, style, length = struct.unpack("<ciiBi", header)
    if length > 63:
        raise ValueError("font name longer than 63 bytes")
    name, position = take(position, length)
    records = []
    while position < len(data) and len(records) < (4 if flag == b"1" else 1):
        fixed, position = take(position, 58)
        picture, position = take(position, struct.unpack_from("<i", fixed, 54)[0])
        records.append((fixed[53:54], picture))
    if not records:
        raise ValueError("no image record")
    return name, records


class DamagedInputs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        run_tool("skins", cls.work.name)
        cls.root = os.path.join(cls.work.name, "damaged")
        with open(os.path.join(cls.root, "index.json")) as f:
            cls.index = {entry["file"]: entry["expect"] for entry in json.load(f)}

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def read(self, path):
        with open(os.path.join(self.root, path), "rb") as f:
            return f.read()

    def test_containers_are_refused_or_read_as_the_index_says(self):
        containers = [p for p in self.index if p.startswith("containers/") and "preview" not in p]
        self.assertGreaterEqual(len(containers), 19)
        for path in containers:
            refused = self.index[path].startswith("refused")
            with self.subTest(path):
                if refused:
                    self.assertRaises((ValueError, struct.error, zlib.error), read_container, self.read(path))
                else:
                    read_container(self.read(path))

    def test_previews_with_bad_lengths_run_off_the_data(self):
        for name, good in (("preview_good", True), ("preview_negative_length", False), ("preview_past_end", False)):
            data = self.read(f"containers/{name}.asz")
            marker = data.find(b"previewimg")
            (length,) = struct.unpack_from("<i", data, marker + 10)
            self.assertEqual(0 <= length <= len(data) - marker - 14, good, name)

    def test_option_texts_fail_or_load_as_the_index_says(self):
        folders = sorted({p.split("/")[1] for p in self.index if p.startswith("options/")})
        self.assertEqual(len(folders), 9)
        for name in folders:
            folder = os.path.join(self.root, "options", name)
            with open(os.path.join(folder, "Options.dat"), "rb") as f:
                options = parse(f.read())
            with self.subTest(name):
                if self.index[f"options/{name}"].startswith("load ends"):
                    self.assertRaises((ElementValueError, GradientError), LoadedSkin, options, {}, 0, 20)
                else:
                    loaded = LoadedSkin(options, {}, 0, 20)
                    button = loaded.gd[loaded.skin_index("BUTTON")]
                    self.assertEqual(button["States"], 3)

    def test_parent_cycles_end_in_the_defaults(self):
        for name in ("parent_self", "parent_mutual"):
            with open(os.path.join(self.root, "options", name, "Options.dat"), "rb") as f:
                loaded = LoadedSkin(parse(f.read()), {}, 0, 20)
            button = loaded.gd[loaded.skin_index("BUTTON")]
            self.assertEqual((button["Props"][0]["Color"], button["BorderIndex"]), (0xFFFFFF, -1), name)

    def test_preview_buffers_keep_the_fixed_layout(self):
        good = self.read("preview_buffers/good.bin")
        self.assertEqual(len(good), 30645)
        self.assertEqual(struct.unpack_from("<I", good)[0], 0xA400)
        self.assertEqual(good[4:132].split(b"\0")[0], b"Flat")
        self.assertTrue(good[644:].startswith(b"[GLOBALINFO]"))
        self.assertEqual(len(self.read("preview_buffers/cut_short.bin")), 30000)
        self.assertEqual(self.read("preview_buffers/longer_copy.bin")[:30645], good)

    def test_hint_templates_are_read_or_refused_as_the_index_says(self):
        for path in (p for p in self.index if p.startswith("hints/")):
            data = self.read(path)
            with self.subTest(path):
                if self.index[path].startswith("one template"):
                    name, records = read_hint_template(data)
                    self.assertEqual(name, b"Tahoma")
                    self.assertTrue(all(r[1][:2] in (b"\x89P", b"BM") for r in records))
                else:
                    self.assertRaises((ValueError, struct.error), read_hint_template, data)


class LibraryPictures(unittest.TestCase):
    def test_hint_picture_probes(self):
        pixels = decode_png(os.path.join(ROOT, "resources", "skin", "ACHINT.png"))
        self.assertEqual((len(pixels[0]), len(pixels)), (27, 27))
        self.assertEqual(pixels[10][11], (250, 250, 176, 255))
        for x, y in ((11, 5), (6, 10), (16, 10), (11, 15)):
            self.assertEqual(pixels[y][x][:3], (248, 248, 145), (x, y))
        for x, y in ((0, 0), (26, 0), (0, 26), (26, 26)):
            self.assertEqual(pixels[y][x][3], 0, (x, y))
        below = max(pixels[y][x][3] for y in range(16, 27) for x in range(27))
        self.assertLessEqual(abs(below - 77), 3)

    def test_shadows_are_33_square_and_the_active_one_darker(self):
        active, inactive = (decode_png(os.path.join(ROOT, "resources", "skin", n))
                            for n in ("acSHDA.png", "acSHDI.png"))
        self.assertEqual((len(active), len(active[0]), len(inactive), len(inactive[0])), (33, 33, 33, 33))
        # Just outside the window's left edge (the margin is 9 pixels).
        self.assertGreater(active[16][8][3], inactive[16][8][3])

    def test_the_popup_shadow_rises_from_each_edge_and_falls_one_pixel_lower(self):
        shadow = decode_png(os.path.join(ROOT, "resources", "skin", "acSHDI.png"))
        ramp = [0, 1, 3, 6, 10, 16, 24, 33, 43, 55, 76]
        self.assertEqual([shadow[16][x][3] for x in range(11)], ramp)
        self.assertEqual([shadow[16][32 - x][3] for x in range(11)], ramp)
        self.assertEqual([shadow[y + 1][16][3] for y in range(11)], ramp)
        self.assertEqual(shadow[0][16][3], 0)
        self.assertTrue(all(px[:3] == (0, 0, 0) for row in shadow for px in row))
        self.assertTrue(all(76 <= shadow[y][x][3] <= 77 for y in range(11, 23) for x in range(10, 23)))

    def test_standard_glyphs_are_two_24_square_glyphs_with_alpha(self):
        for name in ("SF", "SR", "SD", "SE", "SC"):
            rows = decode_png(os.path.join(ROOT, "resources", "skin", name + ".png"))
            self.assertEqual((len(rows[0]), len(rows)), (48, 24), name)
            for half in (range(24), range(24, 48)):
                alphas = [rows[y][x][3] for y in range(24) for x in half]
                self.assertIn(0, alphas, name)
                self.assertIn(255, alphas, name)

    def test_the_menu_button_holds_three_frames_with_inverted_alpha(self):
        with open(os.path.join(ROOT, "resources", "skin", "MENUBTN.bmp"), "rb") as f:
            data = f.read()
        (offset,) = struct.unpack_from("<I", data, 10)
        width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
        self.assertEqual((width, height, bits, compression), (51, 20, 32, 0))

        def pixel(x, y):  # (b, g, r, stored alpha); rows bottom-up
            return tuple(data[offset + ((19 - y) * 51 + x) * 4:][:4])

        for frame in range(3):
            left = frame * 17
            self.assertEqual(pixel(left, 0), (255, 0, 255, 0), frame)  # key corner, stored as is
            self.assertEqual(pixel(left + 8, 0)[3], 0, frame)  # opaque edge: stored 255 - 255
        middles = [pixel(frame * 17 + 8, 8) for frame in range(3)]
        self.assertEqual(len(set(m[:3] for m in middles)), 3)  # normal, hot and pressed differ
        self.assertEqual([255 - m[3] for m in middles], [210, 235, 255])
        self.assertGreater(255 - pixel(8, 16)[3], 255 - pixel(8, 19)[3])  # the shadow fades

    def test_the_pipette_cursor_has_its_hot_spot_on_an_opaque_tip(self):
        with open(os.path.join(ROOT, "resources", "skin", "CRASPIPETTE.cur"), "rb") as f:
            data = f.read()
        reserved, kind, count = struct.unpack_from("<HHH", data)
        width, height, _, _, hot_x, hot_y, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
        self.assertEqual((reserved, kind, count, width, height), (0, 2, 1, 32, 32))
        self.assertEqual(offset + size, len(data))
        row = 31 - hot_y  # bottom-up, 32-bit pixels after the 40-byte header
        alpha = data[offset + 40 + (row * 32 + hot_x) * 4 + 3]
        self.assertEqual(alpha, 255)


def decode_png(path):
    """RGBA rows of an 8-bit RGBA PNG without interlacing, filters undone."""
    with open(path, "rb") as f:
        data = f.read()
    position, idat, header = 8, b"", None
    while position < len(data):
        (length,) = struct.unpack_from(">I", data, position)
        kind = data[position + 4:position + 8]
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    width, height, depth, color_type = header[:4]
    assert (depth, color_type) == (8, 6)
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            p = left + up - corner
            nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
            line[i] = (line[i] + (0, left, up, (left + up) // 2, nearest)[kind]) & 0xFF
        rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        previous = line
    return rows


if __name__ == "__main__":
    unittest.main()
