#!/usr/bin/env python3
"""Compares the screen captures of skinned controls (SkinCapturesForTheChecker) with the images
the skin maker expects, by ImageMagick's `compare -metric AE`: every compared pixel must agree.

usage: captures_check.py EXPECTED_FOLDER CAPTURES_FOLDER
EXPECTED_FOLDER holds <scene>.png and index.json; a scene whose "strips" is above 0 is compared
on its frame strips of that width only (the control draws the rest itself). Prints each problem;
exits 1 when there is one."""
import json
import os
import subprocess
import sys
import tempfile


def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    w, h = out.stdout.split()
    return int(w), int(h)


def opaque_rgb(source, target, strips, width, height):
    """The picture as plain RGB, its inside (beyond the strips) painted black."""
    args = ["convert", source, "-alpha", "off", "-type", "TrueColor"]
    if strips > 0 and width > 2 * strips and height > 2 * strips:
        args += ["-fill", "black", "-draw",
                 f"rectangle {strips},{strips} {width - strips - 1},{height - strips - 1}"]
    subprocess.run(args + [target], check=True)


def differing_pixels(expected, capture):
    out = subprocess.run(["compare", "-metric", "AE", expected, capture, "null:"], capture_output=True, text=True)
    try:
        return int(float(out.stderr.split()[0]))
    except (IndexError, ValueError):
        return -1


def main():
    expected_dir, captures_dir = sys.argv[1], sys.argv[2]
    with open(os.path.join(expected_dir, "index.json")) as f:
        scenes = json.load(f)
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for scene, how in sorted(scenes.items()):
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
            opaque_rgb(expected, a, how["strips"], width, height)
            opaque_rgb(capture, b, how["strips"], width, height)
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
