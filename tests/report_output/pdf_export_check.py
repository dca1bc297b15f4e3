#!/usr/bin/env python3
"""Reads the PDF files that frxExportPDFFiles_win_test.cpp keeps in the folder given as argument,
as viewers and text extraction read them: each NAME.pdf beside NAME.txt, whose lines say what a
reader must find.

Every file must pass qpdf --check without warnings, have cross-reference entries of 20 bytes and a
/Size one more than its objects. The manifest's lines: "pages N" (pdfinfo), "text T" (pdftotext
holds T, blanks collapsed), "uri U" (an annotation's address), "font NAME yes|no" (pdffonts lists
a composite TrueType font named NAME with ToUnicode, embedded as a tagged subset or not embedded),
"firstword W X" (pdftotext -bbox puts word W at x = X within half a point), "clips N" (the pages'
content streams, as qpdf --qdf writes them, hold N clips to a rectangle, one per memo), "strips
X W N" (N strips of the page W pixels wide from x = X, at 96 dots an inch), "preview B Z" (the
first page rendered at 96 dots an inch shows, in each strip, ink on the same rows as the preview's
drawing of it at zoom Z, B, scaled back, within two pixels: poppler's smoothed glyphs may darken
one more row, and each zoom rounds the memo's place to its own pixels). Every font
is listed with the encoding Identity-H, and every text is shown as a hex string of glyph numbers,
four digits each (qpdf writes them in lower case), by "Tj" or in the array of "TJ". Every embedded font
program must open in fontTools with its checksums verified, hold each glyph its /W lists exactly
as the installed font has it, and /W must give its advance in thousandths of an em."""
import io
import pathlib
import re
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

INSTALLED = {
    "Liberation Sans": "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "Liberation Sans,Bold": "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "DejaVu Sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
}


def run(*args):
    return subprocess.run(args, capture_output=True, text=True)


def check_xref(data, errors):
    at = data.rfind(b"\r\nxref\r\n")
    if at < 0:
        errors.append("no cross-reference table")
        return
    header = data[at + 8:data.index(b"\r\n", at + 8)]
    count = int(header.split()[1])
    entries = at + 8 + len(header) + 2
    for i in range(count):
        line = data[entries + 20 * i:entries + 20 * (i + 1)]
        if not line.endswith(b"\r\n") or len(line) != 20:
            errors.append(f"cross-reference entry {i} is not 20 bytes: {line!r}")
            return
    if f"/Size {count}\r\n".encode() not in data:
        errors.append(f"/Size is not {count}")


def check_fonts(pdf, clips, errors):
    with tempfile.TemporaryDirectory() as tmp:
        qdf = pathlib.Path(tmp) / "qdf.pdf"
        run("qpdf", "--qdf", "--object-streams=disable", str(pdf), str(qdf))
        check_font_objects(qdf, errors)
        check_text_operators(qdf, clips, errors)


def check_text_operators(qdf, clips, errors):
    text = qdf.read_bytes().decode("latin-1")
    contents = "\n".join(m.group(1) for m in re.finditer(
        r"%% Contents for page \d+\n(?:%%[^\n]*\n)*\d+ 0 obj\n<<.*?>>\nstream\n(.*?)endstream", text, re.S))
    shows = re.findall(r"(\S+|\[.*?\])\s+(Tj|TJ)\n", contents)
    if not shows:
        errors.append("no text shown")
    for operand, op in shows:
        glyphs = operand if op == "Tj" else operand[1:-1]
        strings = re.split(r">-?\d+<", glyphs)
        if not (glyphs.startswith("<") and glyphs.endswith(">")) or not all(
                re.fullmatch(r"(?:[0-9A-Fa-f]{4})*", s.strip("<>")) for s in strings):
            errors.append(f"text shown as {operand[:60]} {op}, not as glyph numbers in hex")
            break
    found = len(re.findall(r"\bre\nW\nn\n", contents))
    if clips is not None and found != clips:
        errors.append(f"{found} clips, not {clips}")


def check_font_objects(qdf, errors):
    text = qdf.read_bytes().decode("latin-1")
    objects = {int(m.group(1)): m.group(2)
               for m in re.finditer(r"(\d+) 0 obj\n(.*?)\nendobj", text, re.S)}
    for number, body in objects.items():
        if "/CIDFontType2" not in body:
            continue
        base = re.search(r"/BaseFont /(\S+)", body).group(1).replace("#20", " ")
        widths = re.search(r"/W \[(.*?)\]\s*\n?>>", body, re.S)
        pairs = re.findall(r"(\d+) \[(\d+)\]", widths.group(1) if widths else "")
        descriptor = objects[int(re.search(r"/FontDescriptor (\d+) 0 R", body).group(1))]
        program = re.search(r"/FontFile2 (\d+) 0 R", descriptor)
        if not program:
            continue
        name = base.split("+", 1)[1]
        data = subprocess.run(["qpdf", f"--show-object={program.group(1)}",
                               "--filtered-stream-data", str(qdf)], capture_output=True).stdout
        try:
            subset = TTFont(io.BytesIO(data), checkChecksums=2)
            subset.ensureDecompiled()
        except Exception as e:  # noqa: BLE001 - any failure to read is the finding
            errors.append(f"{name}: the embedded program does not open: {e}")
            continue
        source = TTFont(INSTALLED[name]) if name in INSTALLED else None
        upem = subset["head"].unitsPerEm
        order = subset.getGlyphOrder()
        for glyph, width in pairs:
            g = int(glyph)
            gname = order[g]
            advance = subset["hmtx"][gname][0]
            if int(width) != round(advance * 1000 / upem):
                errors.append(f"{name}: /W of glyph {g} is {width}, the program gives {advance}")
            if source is not None:
                sname = source.getGlyphOrder()[g]
                mine = subset["glyf"][gname].compile(subset["glyf"])
                theirs = source["glyf"][sname].compile(source["glyf"])
                if mine != theirs:
                    errors.append(f"{name}: glyph {g} differs from the installed font")


def ink_rows(image, x0, x1):
    """The first and last row with a dark pixel between x0 and x1, or None."""
    gray = image.convert("L")
    width, height = gray.size
    pixels = gray.load()
    rows = [y for y in range(height) if any(pixels[x, y] < 128 for x in range(x0, min(x1, width)))]
    return (rows[0], rows[-1]) if rows else None


def check_preview(pdf, args, strips, errors):
    """The rows with ink in each strip of the page agree with the preview drawn at that zoom, in
    report pixels, within two."""
    from PIL import Image  # only the files with a preview need it
    bmp, zoom = args[0], float(args[1])
    start, width, count = strips
    preview = Image.open(pdf.parent / bmp)
    with tempfile.TemporaryDirectory() as tmp:
        run("pdftoppm", "-r", "96", "-f", "1", "-l", "1", "-png", "-singlefile", str(pdf), f"{tmp}/page")
        page = Image.open(f"{tmp}/page.png")
        page.load()
    for k in range(count):
        x0 = start + k * width
        mine = ink_rows(page, x0, x0 + width)
        theirs = ink_rows(preview, round(x0 * zoom), round((x0 + width) * zoom))
        if theirs is not None:
            theirs = (theirs[0] / zoom, (theirs[1] + 1) / zoom - 1)
        if mine is None or theirs is None or abs(mine[0] - theirs[0]) > 2 or abs(mine[1] - theirs[1]) > 2:
            errors.append(f"strip {k}: ink on rows {mine} of the page, {theirs} of the preview at {bmp}")


def check(pdf, manifest):
    errors = []
    data = pdf.read_bytes()
    result = run("qpdf", "--check", str(pdf))
    if result.returncode != 0 or "WARNING" in result.stdout + result.stderr:
        errors.append("qpdf --check: " + result.stdout + result.stderr)
    check_xref(data, errors)
    text = " ".join(run("pdftotext", str(pdf), "-").stdout.split())
    fonts = run("pdffonts", str(pdf)).stdout.splitlines()[2:]
    for row in fonts:
        if row.split()[-6] != "Identity-H":
            errors.append(f"font without Identity-H: {row}")
    clips = None
    strips = None
    for line in manifest.read_text(encoding="utf-8").splitlines():
        kind, _, value = line.partition(" ")
        if kind == "pages":
            info = run("pdfinfo", str(pdf)).stdout
            if not re.search(rf"Pages:\s+{value}\n", info):
                errors.append(f"not {value} pages: {info}")
        elif kind == "text":
            if " ".join(value.split()) not in text:
                errors.append(f"text {value!r} not extracted from: {text[:400]!r}")
        elif kind == "uri":
            if value not in run("qpdf", "--json", str(pdf)).stdout:
                errors.append(f"no link to {value}")
        elif kind == "font":
            name, embedded = value.rsplit(" ", 1)
            rows = [r for r in fonts if re.match(rf"([A-Z]{{6}}\+)?{re.escape(name)}\s+CID TrueType", r)]
            if not rows:
                errors.append(f"no font {name} in {fonts}")
                continue
            cols = rows[0].split()
            emb, sub, uni = cols[-5], cols[-4], cols[-3]
            tagged = re.match(r"[A-Z]{6}\+", rows[0]) is not None
            if uni != "yes" or emb != embedded or (embedded == "yes" and (sub != "yes" or not tagged)):
                errors.append(f"font {name}: {rows[0]}")
        elif kind == "strips":
            strips = [int(v) for v in value.split()]
        elif kind == "preview":
            check_preview(pdf, value.split(), strips, errors)
        elif kind == "clips":
            clips = int(value)
        elif kind == "firstword":
            word, x = value.split()
            bbox = run("pdftotext", "-bbox", str(pdf), "-").stdout
            found = re.search(rf'<word xMin="([\d.]+)"[^>]*>{re.escape(word)}</word>', bbox)
            if not found or abs(float(found.group(1)) - float(x)) > 0.5:
                errors.append(f"first word {word} not at x = {x}: {found and found.group(1)}")
    check_fonts(pdf, clips, errors)
    return errors


def main():
    folder = pathlib.Path(sys.argv[1])
    pdfs = sorted(folder.glob("*.pdf"))
    if not pdfs:
        print(f"no PDF files in {folder}")
        return 1
    failed = 0
    for pdf in pdfs:
        errors = check(pdf, pdf.with_suffix(".txt"))
        print(("FAIL " if errors else "PASS ") + pdf.name)
        for e in errors:
            print("  " + e)
        failed += bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
