#!/usr/bin/env python3
"""Compares the screen captures of skinned controls (SkinCapturesForTheChecker) with the images
the skin maker expects, by ImageMagick's `compare -metric AE`: every compared pixel must agree.

usage: captures_check.py EXPECTED_FOLDER CAPTURES_FOLDER GROUP
EXPECTED_FOLDER holds <scene>.png and index.json; the scenes of GROUP must have their capture
<scene>.bmp in CAPTURES_FOLDER. A scene's "blank" rectangles (left, top, right, bottom) are left out
of the comparison: what the control draws itself, such as the text inside a frame. A capture with
a text reference (<scene>.text.bmp, the test's DrawTextW drawing of the text over the expected
background, and <scene>.text, where it lies) has that area compared with the reference instead.
Prints each problem; exits 1 when there is one."""
import json
import os
import subprocess
import sys
import tempfile


def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    w, h = out.stdout.split()
    return int(w), int(h)


def opaque_rgb(source, target, how):
    """The picture as plain RGB, what is not compared painted black."""
    args = ["convert", source, "-alpha", "off", "-type", "TrueColor", "-fill", "black"]
    for left, top, right, bottom in how["blank"]:
        args += ["-draw", f"rectangle {left},{top} {right - 1},{bottom - 1}"]
    subprocess.run(args + [target], check=True)


def differing_pixels(expected, capture):
    out = subprocess.run(["compare", "-metric", "AE", expected, capture, "null:"], capture_output=True, text=True)
    try:
        return int(float(out.stderr.split()[0]))
    except (IndexError, ValueError):
        return -1


def text_area(captures_dir, scene):
    """The rectangle of the scene's text reference, or None when it has none."""
    path = os.path.join(captures_dir, scene + ".text")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return [int(v) for v in f.read().split()]


def differing_text(work, scene, capture, reference, area):
    """The pixels of the capture's text area that differ from the reference (-1: sizes differ)."""
    left, top, right, bottom = area
    if size_of(reference) != (right - left, bottom - top):
        return -1
    cut = os.path.join(work, scene + ".text.png")
    subprocess.run(["convert", capture, "-alpha", "off", "-type", "TrueColor", "-crop",
                    f"{right - left}x{bottom - top}+{left}+{top}", "+repage", cut], check=True)
    plain = os.path.join(work, scene + ".reference.png")
    subprocess.run(["convert", reference, "-alpha", "off", "-type", "TrueColor", plain], check=True)
    return differing_pixels(plain, cut)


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
            text = text_area(captures_dir, scene)
            if text is not None:
                how = dict(how, blank=how["blank"] + [text])
            a, b = os.path.join(work, scene + ".expected.png"), os.path.join(work, scene + ".capture.png")
            opaque_rgb(expected, a, how)
            opaque_rgb(capture, b, how)
            different = differing_pixels(a, b)
            if different != 0:
                problems.append(f"{scene}: {different} pixels differ from the expected image")
                continue
            if text is not None:
                different = differing_text(work, scene, capture, os.path.join(captures_dir, scene + ".text.bmp"), text)
                if different != 0:
                    problems.append(f"{scene}: {different} pixels of the text differ from its DrawTextW reference")
                    continue
            print(f"{scene}: equal")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
