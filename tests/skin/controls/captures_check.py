#!/usr/bin/env python3
"""Compares the screen captures of skinned controls (SkinCapturesForTheChecker) with the images
the skin maker expects, by ImageMagick's `compare -metric AE`: every compared pixel must agree.

usage: captures_check.py EXPECTED_FOLDER CAPTURES_FOLDER GROUP
EXPECTED_FOLDER holds <scene>.png and index.json; the scenes of GROUP must have their capture
<scene>.bmp in CAPTURES_FOLDER. A scene whose "strips" is above 0 is compared on its frame strips
of that width only (the control draws the rest itself), one whose "columns" is above 0 on that
many columns from the left (the caption beside them is the control's). Prints each problem; exits
1 when there is one."""
import json
import os
import subprocess
import sys
import tempfile


def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    w, h = out.stdout.split()
    return int(w), int(h)


def opaque_rgb(source, target, how, width, height):
    """The picture as plain RGB, what is not compared painted black."""
    args = ["convert", source, "-alpha", "off", "-type", "TrueColor", "-fill", "black"]
    strips, columns = how["strips"], how["columns"]
    if strips > 0 and width > 2 * strips and height > 2 * strips:
        args += ["-draw", f"rectangle {strips},{strips} {width - strips - 1},{height - strips - 1}"]
    if 0 < columns < width:
        args += ["-draw", f"rectangle {columns},0 {width - 1},{height - 1}"]
    subprocess.run(args + [target], check=True)


def differing_pixels(expected, capture):
    out = subprocess.run(["compare", "-metric", "AE", expected, capture, "null:"], capture_output=True, text=True)
    try:
        return int(float(out.stderr.split()[0]))
    except (IndexError, ValueError):
        return -1


def main():
    expected_dir, captures_dir, group = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(os.path.join(expected_dir, "index.json")) as f:
        scenes = json.load(f)
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for scene, how in sorted(scenes.items()):
            if how["group"] != group:
                continue
            expected = os.path.join(expected_dir, scene + ".png")
            capture = os.path.join(captures_dir, scene + ".bmp")
            if not os.path.exists(capture):
                problems.append(f"{scene}: no capture")
                continue
            if size_of(expected) != size_of(capture):
                problems.append(f"{scene}: captured {size_of(capture)}, expected {size_of(expected)}")
                continue
            width, height = size_of(expected)
            a, b = os.path.join(work, scene + ".expected.png"), os.path.join(work, scene + ".capture.png")
            opaque_rgb(expected, a, how, width, height)
            opaque_rgb(capture, b, how, width, height)
            different = differing_pixels(a, b)
            if different != 0:
                problems.append(f"{scene}: {different} pixels differ from the expected image")
            else:
                print(f"{scene}: equal")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
