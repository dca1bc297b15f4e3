#!/usr/bin/env python3
"""Judges the PDF files of the five printed lists that the win test (ListsExportToPdfForTheChecker)
leaves in a folder, with tools independent of the program: qpdf, pdftotext, pdfimages, pdffonts,
and two viewers, poppler (pdftoppm) and MuPDF (mutool draw).

Without embedded fonts, only a face whose glyphs a viewer cannot draw from the characters goes
with its program: the gold-card list's Arabic face (joined letters); its Latin faces, and every
face of the other lists, do not. The gold-card list's default file must then read as its file
with embedded fonts in both viewers: their pages, rendered at 96 dots an inch and averaged over
squares of 4 pixels, differ nowhere by a quarter of the grey scale or more (a viewer's own Latin
face differs from the installed one by less).

List 3's date cells show the same lines in its default file as in the preview's drawing of its
page at 100 % ("<report>-preview.bmp"): in the date column, clear of the cells' sides, every row
with text in the file rendered at 96 dots an inch lies within two pixels of a row with text
in the drawing, and the other way round; the top of a wrapped time that one shows and the other
cuts lies several pixels below the cell's first line.

usage: printed_lists_check.py FOLDER
Prints each problem; exits 1 when there is one."""
import glob
import os
import re
import subprocess
import sys
import tempfile

ARABIC_WORDS = ["\u0642\u0627\u0626\u0645\u0629", "\u0627\u0644\u0628\u0637\u0627\u0642\u0627\u062a",
                "\u0627\u0644\u0630\u0647\u0628\u064a\u0629", "\u0627\u0644\u0644\u0642\u0628",
                "\u0627\u0644\u0631\u0642\u0645"]
# What each list's text must hold: header, column titles, rows and the count.
TEXTS = {
    "Rapport_nbr_carnets_saisies": ["LISTE DES CARNETS SAISIES ENTRE", "Date Saisie",
                                    "O'BRIEN ANNE", "B\u00c9LA\u00cfD \u00c9LISE",
                                    "HADDAD SAMIRA", "Nombre des carnets saisies : 5", "1 / 1"],
    "Rapport_nbr_carnets_livrees": ["LISTE DES CARNETS LIVRES ENTRE", "Date Livraison",
                                    "D'ANJOU \u00c9RIC", "ABED OMAR", "1 / 1"],
    "Rapport_carnetsNonLivree": ["LISTE DES CARNETS", "ZERROUK FARID", "Nombre des carnets :",
                                 "1 / 1"],
    "Rapport_Liste_Num_Tel": ["NUM\u00c9ROS T\u00c9LEPHONES DES CLIENTS", "0555 12 34 56",
                              "NOMBRE DES CARNETS :", "1 of 1"],
    "Liste_golden_cards": ["BENSALAH", "1 of 1"] + ARABIC_WORDS,
}
# The footers' branding line, on every list.
BRANDING = "VELMORA \u2013 Guichet"
LOGO = {"Rapport_Liste_Num_Tel": 0}
# The user password of the protected export of list 1.
PASSWORD = "liste1"
# The face that draws the gold-card list's Arabic: its joined letters go with the font's program.
ARABIC_FACE = "DejaVu Sans"
# The columns of page pixels (96 dots an inch) compared with the preview: list 3's date cells
# (10 mm of margin, the memo at 505, 120 wide), 4 pixels in from each side.
PREVIEW_COLUMNS = {"Rapport_carnetsNonLivree": (37.8 + 505 + 4, 37.8 + 505 + 120 - 4)}
# The rendered pages are compared in squares of SQUARE pixels, whose mean greys may differ by less
# than GREY.
SQUARE, GREY = 4, 64


def family(row):
    """The family of a font that pdffonts lists, without subset tag and style."""
    found = re.match(r"(?:[A-Z]{6}\+)?(.*?)(?:,\w+)?\s+CID TrueType", row)
    return found.group(1) if found else row


def render(viewer, pdf, png):
    if viewer == "poppler":
        run("pdftoppm", "-r", "96", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, png[:-4])
    else:
        run("mutool", "draw", "-q", "-r", "96", "-o", png, pdf, "1")


def differing_squares(first, second):
    from PIL import Image, ImageChops  # only this comparison needs it
    a, b = Image.open(first).convert("L"), Image.open(second).convert("L")
    if a.size != b.size:
        return -1
    size = (a.size[0] // SQUARE, a.size[1] // SQUARE)
    difference = ImageChops.difference(a.resize(size, Image.BOX), b.resize(size, Image.BOX))
    return sum(difference.histogram()[GREY:])


def compare_renderings(folder, report, problems):
    plain = os.path.join(folder, report + "-plain.pdf")
    embedded = os.path.join(folder, report + "-embedded.pdf")
    with tempfile.TemporaryDirectory() as tmp:
        for viewer in ("poppler", "mupdf"):
            pngs = [os.path.join(tmp, "%s-%d.png" % (viewer, k)) for k in (0, 1)]
            render(viewer, plain, pngs[0])
            render(viewer, embedded, pngs[1])
            if not all(os.path.exists(p) and os.path.getsize(p) for p in pngs):
                problems.append("%s: %s renders no page" % (report, viewer))
                continue
            squares = differing_squares(*pngs)
            if squares != 0:
                problems.append("%s: the default file reads otherwise than the embedded one in %s "
                                "(%d squares of %d pixels differ)" % (report, viewer, squares, SQUARE))


def text_rows(image, columns):
    """The rows with text in the columns: a dark pixel, but not dark across nine tenths of them as
    a frame's line is."""
    grey = image.convert("L")
    pixels = grey.load()
    x0, x1 = round(columns[0]), round(columns[1])
    return [y for y in range(grey.size[1])
            if 0 < sum(pixels[x, y] < 128 for x in range(x0, x1)) < 0.9 * (x1 - x0)]


def compare_previews(folder, problems):
    from PIL import Image  # only this comparison needs it
    for report, columns in PREVIEW_COLUMNS.items():
        drawing = os.path.join(folder, report + "-preview.bmp")
        if not os.path.exists(drawing):
            problems.append("%s: no drawing of the preview" % report)
            continue
        with tempfile.TemporaryDirectory() as tmp:
            png = os.path.join(tmp, "page.png")
            render("poppler", os.path.join(folder, report + "-plain.pdf"), png)
            mine = text_rows(Image.open(png), columns)
        theirs = text_rows(Image.open(drawing), columns)
        for what, rows, others in (("file", mine, theirs), ("preview", theirs, mine)):
            alone = [y for y in rows if not any(abs(y - other) <= 2 for other in others)]
            if alone:
                problems.append("%s: text on row %d of the %s, none near it in the other"
                                % (report, alone[0], what))


def run(*args):
    return subprocess.run(args, capture_output=True, text=True)


def main():
    folder = sys.argv[1]
    problems = []
    files = sorted(glob.glob(os.path.join(folder, "*.pdf")))
    if len(files) != 12:
        problems.append("%d PDF files in %s, not 12" % (len(files), folder))
    for path in files:
        name = os.path.basename(path)
        report, kind = name[:-4].rsplit("-", 1)
        protected = kind == "protected"
        if protected and run("qpdf", "--requires-password", path).returncode != 0:
            problems.append("%s: opens without a password" % name)
        password = ["-upw", PASSWORD] if protected else []
        check = run("qpdf", "--check", *(["--password=" + PASSWORD] if protected else []), path)
        if check.returncode != 0:
            problems.append("%s: qpdf --check: %s" % (name, check.stdout + check.stderr))
        text = " ".join(run("pdftotext", "-raw", *password, path, "-").stdout.split())
        for expected in TEXTS[report] + [BRANDING]:
            if expected not in text:
                problems.append("%s: no %r in the text" % (name, expected))
        images = run("pdfimages", "-list", *password, path).stdout.splitlines()[2:]
        if len(images) != LOGO.get(report, 1):
            problems.append("%s: %d pictures on its one page" % (name, len(images)))
        fonts = run("pdffonts", *password, path).stdout.splitlines()[2:]
        embedded = [f.split()[-5] == "yes" for f in fonts]
        if kind in ("embedded", "pdfa", "protected") and not all(embedded):
            problems.append("%s: fonts not all embedded:\n%s" % (name, "\n".join(fonts)))
        if kind == "plain":
            shaped = [report == "Liste_golden_cards" and family(f) == ARABIC_FACE for f in fonts]
            if embedded != shaped:
                problems.append("%s: fonts embedded otherwise than their glyphs need:\n%s"
                                % (name, "\n".join(fonts)))
        if report == "Liste_golden_cards" and not any("DejaVu Sans" in f for f in fonts):
            problems.append("%s: the Arabic text is not in DejaVu Sans:\n%s" % (name, "\n".join(fonts)))
        if kind == "embedded" and not all(f.split()[0][6:7] == "+" for f in fonts):
            problems.append("%s: fonts not subset:\n%s" % (name, "\n".join(fonts)))
    compare_renderings(folder, "Liste_golden_cards", problems)
    compare_previews(folder, problems)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
