#!/usr/bin/env python3
"""Compares the screen captures of skinned pop-up menus (MenuCapturesForTheChecker) with the images
the skin maker composes for them from its "Captured menus" skin: every pixel of the window's region
must agree in its colour.

usage: menu_captures_check.py CAPTURES_FOLDER
Every <scene>.json in CAPTURES_FOLDER (what the system decided: the window's size, its client area,
the items' rectangles, and the texts' DrawTextW drawings) goes with its capture <scene>.bmp; the
expected image is left beside it as <scene>.expected.png. Prints each problem; exits 1 when there is
one or when no scene was captured."""
import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "controls"))

from captures_check import differing_pixels, read_picture  # noqa: E402
from skinmaker import menus  # noqa: E402
from skinmaker.build import build  # noqa: E402
from skinmaker.loader import LoadedSkin  # noqa: E402
from skinmaker.pictures import BLUR5_WIDTH  # noqa: E402


def main():
    folder = sys.argv[1]
    skin = build("Captured menus", menus.menus_table())
    loaded = LoadedSkin(skin.options, skin.pictures, 0, BLUR5_WIDTH)
    scenes = sorted(os.path.basename(p)[:-len(".json")] for p in glob.glob(os.path.join(folder, "*.json")))
    problems = [] if scenes else ["no pop-up was captured"]
    for scene in scenes:
        try:
            picture, blank = menus.expected_popup(loaded, skin.pictures, folder, scene)
        except KeyError as e:
            problems.append(f"{scene}: {e.args[0]}")
            continue
        expected = os.path.join(folder, scene + ".expected.png")
        menus.write_expected(picture, expected)
        capture = read_picture(os.path.join(folder, scene + ".bmp"))
        different = differing_pixels(read_picture(expected), capture, blank)
        if different != 0:
            problems.append(f"{scene}: {different} pixels differ from the expected image")
        else:
            left_out = sum(r - l for l, _, r, _ in blank)
            print(f"{scene}: equal ({left_out} pixels outside the region or not painted by the skin left out)")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
