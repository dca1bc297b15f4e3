#!/usr/bin/python3
"""Draws the test skins, or the skinning library's own pictures, from the skin maker's table.

  make_skin.py skins OUTDIR     the skins "Counter" and "Flat" as folders, packed files and a stored
                                description of internal skins, their manifests and damaged inputs
  make_skin.py pictures OUTDIR  acSHDA.png, acSHDI.png, ACHINT.png, BLUR5.bmp, the standard glyphs
                                SF.png, SR.png, SD.png, SE.png, SC.png and CRASPIPETTE.cur

Under OUTDIR the skins command writes Counter/ and Flat/ (Options.dat and pictures), Counter.asz and
Flat.asz, internal_skins.form (a data module whose skin manager holds both as internal skins),
Counter.manifest.json and Flat.manifest.json (what loading must give at 100, 125, 150 and 200 %) and
damaged/ with index.json naming each damaged input and what a reader must do with it, and
captures/: the folder skins "Captures" and "CapturesTall" (its top scroll arrow taller) and
expected/, the images screen captures of controls painted from them must equal, "Captured
windows", the "Captures" skin with a window frame, and "Captured menus", the "Captures" skin with
menu sections (the images of its pop-ups are composed after their captures, see skinmaker/menus.py).
The output depends only on the table: two runs write the same bytes."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from skinmaker import art, captures, menus, table  # noqa: E402
from skinmaker.build import build  # noqa: E402
from skinmaker.damaged import damaged_files  # noqa: E402
from skinmaker.images import png_bytes  # noqa: E402
from skinmaker.manifest import manifest_bytes  # noqa: E402
from skinmaker.packing import container, internal_skins_form  # noqa: E402
from skinmaker.pictures import BLUR5_WIDTH, library_pictures  # noqa: E402


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def test_skins():
    return [build("Counter", table.counter_table()), build("Flat", table.flat_table())]


def write_skins(out):
    packed = []
    for skin in test_skins():
        for name, data in skin.folder_files():
            write(os.path.join(out, skin.name, name), data)
        data = container(skin.folder_files(), png_bytes(art.preview(skin.options)))
        write(os.path.join(out, skin.name + ".asz"), data)
        write(os.path.join(out, skin.name + ".manifest.json"), manifest_bytes(skin, BLUR5_WIDTH))
        packed.append((skin.name, data))
    write(os.path.join(out, "internal_skins.form"), internal_skins_form(packed))
    for name, data in damaged_files().items():
        write(os.path.join(out, "damaged", name), data)
    shown = [build("Captures", captures.captures_table()),
             build("CapturesTall", captures.captures_table(tall_arrow=True))]
    for skin in shown:
        for name, data in skin.folder_files():
            write(os.path.join(out, "captures", skin.name, name), data)
    windows = build("Captured windows", captures.windows_table())
    for name, data in windows.folder_files():
        write(os.path.join(out, "captures", windows.name, name), data)
    popups = build("Captured menus", menus.menus_table())
    for name, data in popups.folder_files():
        write(os.path.join(out, "captures", popups.name, name), data)
    for name, data in captures.expected_files(*shown, windows):
        write(os.path.join(out, "captures", "expected", name), data)


def write_pictures(out):
    for name, data in library_pictures():
        write(os.path.join(out, name), data)


def main(argv):
    commands = {"skins": write_skins, "pictures": write_pictures}
    if len(argv) != 3 or argv[1] not in commands:
        sys.stderr.write(__doc__)
        return 2
    commands[argv[1]](argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
