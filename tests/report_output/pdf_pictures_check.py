#!/usr/bin/env python3
"""Judges the PDF files with pictures that the win tests (PdfPicturesForTheChecker) leave in a
folder, with tools independent of the program: poppler's pdfimages and pdftotext, qpdf,
libjpeg's djpeg and ImageMagick's compare.

usage: pdf_pictures_check.py FOLDER
Prints each problem; exits 1 when there is one."""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

MIN_PSNR = 30.0


def run(*args):
    return subprocess.run(args, capture_output=True, text=True)


def images(pdf, *password):
    """The rows of `pdfimages -list`: (page, type, width, height, object)."""
    rows = []
    for line in run("pdfimages", *password, "-list", pdf).stdout.splitlines()[2:]:
        f = line.split()
        rows.append((int(f[0]), f[2], int(f[3]), int(f[4]), int(f[10])))
    return rows


def psnr(a, b):
    out = run("compare", "-metric", "PSNR", a, b, "null:").stderr.strip()
    return float("inf") if out.startswith("inf") else float(out.split()[0])


def main():
    folder = sys.argv[1]
    problems = []

    def expect(ok, what):
        if not ok:
            problems.append(what)

    logo = images(os.path.join(folder, "logo.pdf"))
    expect([r[:4] for r in logo] == [(1, "image", 164, 190)] * 2 + [(2, "image", 164, 190)],
           f"logo.pdf: {logo}")
    if len(logo) == 3:
        expect(logo[0][4] == logo[1][4], "logo.pdf: page 1 places two image objects")
        expect(logo[2][4] != logo[0][4], "logo.pdf: page 2 reuses page 1's image object")

    transparent = os.path.join(folder, "transparent.pdf")
    rows = images(transparent)
    expect([r[1] for r in rows] == ["image", "smask", "image", "smask"], f"transparent.pdf: {rows}")
    objects = json.loads(run("qpdf", "--json=1", "--json-key=objects", transparent).stdout)["objects"]
    masks = [v["/SMask"] for v in objects.values() if isinstance(v, dict) and "/SMask" in v]
    expect(len(masks) == 2 and masks[0] == masks[1], f"transparent.pdf: soft masks {masks}")
    rows = images(os.path.join(folder, "opaque.pdf"))
    expect([r[1] for r in rows] == ["image", "image"], f"opaque.pdf: {rows}")

    rows = images(os.path.join(folder, "background.pdf"))
    expect([r[:4] for r in rows] == [(1, "image", 164, 190)], f"background.pdf: {rows}")
    rows = images(os.path.join(folder, "no_background.pdf"))
    expect(rows == [], f"no_background.pdf: {rows}")

    protected = os.path.join(folder, "protected_logo.pdf")
    rows = images(protected, "-upw", "u")
    expect([r[1:4] for r in rows] == [("image", 164, 190), ("image", 40, 30), ("smask", 40, 30)],
           f"protected_logo.pdf: {rows}")

    rows = images(os.path.join(folder, "memos.pdf"))
    expect([r[2:4] for r in rows] == [(300, 60), (80, 30)], f"memos.pdf: {rows}")
    plain = os.path.join(folder, "memos_plain.pdf")
    rows = images(plain)
    expect([r[2:4] for r in rows] == [(80, 30)], f"memos_plain.pdf: {rows}")
    expect("Bold" in run("pdftotext", plain, "-").stdout, "memos_plain.pdf: the tagged memo's text")

    with tempfile.TemporaryDirectory() as tmp:
        for pdf in sorted(glob.glob(os.path.join(folder, "*.pdf"))):
            prefix = os.path.join(tmp, os.path.basename(pdf)[:-4])
            run("pdfimages", "-upw", "u", "-j", pdf, prefix)
        jpegs = sorted(glob.glob(os.path.join(tmp, "*.jpg")))
        expect(len(jpegs) >= 10, f"{len(jpegs)} JPEG images extracted")
        for jpeg in jpegs:
            result = subprocess.run(["djpeg", jpeg], capture_output=True)
            expect(result.returncode == 0 and not result.stderr,
                   f"{os.path.basename(jpeg)} does not decode: {result.stderr[:200]!r}")
        for image, reference in (("logo-000.jpg", "logo_ref.bmp"), ("memos-000.jpg", "memo_ref.bmp"),
                                 ("protected_logo-000.jpg", "logo_ref.bmp")):
            value = psnr(os.path.join(tmp, image), os.path.join(folder, reference))
            expect(value >= MIN_PSNR, f"{image} differs from {reference}: PSNR {value:.1f} dB")

    for p in problems:
        print(p)
    return 1 if problems else 0


sys.exit(main())
