#!/usr/bin/env python3
"""Reads back the workbooks the register export wrote (register_export_win_test.cpp keeps them
under the folder given as argument) with Python's own zip and XML readers, and checks the first
sheet of each cell by cell: texts as texts, numbers as numbers, dates as date-styled day counts,
and nothing at all where a value is missing."""
import pathlib
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG = "{http://schemas.openxmlformats.org/package/2006/relationships}"

HEADER = [("text", h) for h in ("ID", "N_CCP", "NOM_PRENOM", "QTE_CARNET", "DATE_SAISI_CARNET",
                                "DATE_LIVRER_CARNET", "OBS")]


def num(v):
    return ("number", v)


def date(v):
    return ("date", v)


def text(v):
    return ("text", v)


EMPTY = None

# The rows of the test's register, as the sheet must hold them.
EXPECTED = {
    "three_rows": [
        HEADER,
        [num(1), num(1111111), text("O'BRIEN ANNE"), num(0), date(45000.5), date(45001.5),
         text("LIVR\u00C9")],
        [num(2), num(2222222), text("B\u00C9NALI & FILS <A>"), num(1), date(45123.25), EMPTY,
         text("")],
        [num(3), num(3333333), text("HADDAD SAMIRA"), num(2), date(45200.75), date(45210.0),
         text("LIVR\u00C9")],
    ],
    "empty_register": [HEADER],
}

BUILTIN_DATE_FORMATS = set(range(14, 23)) | {45, 46, 47}


def is_date_format(code):
    # Quoted literals and bracketed parts (colours, locales) say nothing about dates.
    bare = re.sub(r'"[^"]*"|\[[^\]]*\]', "", code).lower()
    return bool(re.search(r"[dy]", bare))


def first_sheet_path(book):
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    sheet = workbook.find(f"{MAIN}sheets/{MAIN}sheet")
    rid = sheet.get(f"{REL}id")
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    for rel in rels.iter(f"{PKG}Relationship"):
        if rel.get("Id") == rid:
            target = rel.get("Target")
            return target.lstrip("/") if target.startswith("/") else "xl/" + target
    raise AssertionError(f"no relationship {rid} for the first sheet")


def date_styles(book):
    styles = ET.fromstring(book.read("xl/styles.xml"))
    codes = {int(f.get("numFmtId")): f.get("formatCode")
             for f in styles.iter(f"{MAIN}numFmt")}
    dated = set()
    xfs = styles.find(f"{MAIN}cellXfs")
    for index, xf in enumerate(xfs.findall(f"{MAIN}xf") if xfs is not None else []):
        fmt = int(xf.get("numFmtId", "0"))
        if fmt in BUILTIN_DATE_FORMATS or (fmt in codes and is_date_format(codes[fmt])):
            dated.add(index)
    return dated


def column_number(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - ord("A") + 1
    return n


def cell_value(cell, dated):
    kind = cell.get("t", "n")
    if kind == "inlineStr":
        return text("".join(t.text or "" for t in cell.iter(f"{MAIN}t")))
    if kind == "s":
        raise AssertionError("shared strings are not expected from this writer")
    v = cell.find(f"{MAIN}v")
    if v is None or v.text is None:
        return EMPTY
    if kind == "str":
        return text(v.text)
    if kind != "n":
        raise AssertionError(f"unexpected cell type {kind}")
    value = float(v.text)
    return date(value) if int(cell.get("s", "0")) in dated else num(value)


def read_sheet(path):
    with zipfile.ZipFile(path) as book:
        dated = date_styles(book)
        sheet = ET.fromstring(book.read(first_sheet_path(book)))
    rows = {}
    for row in sheet.iter(f"{MAIN}row"):
        r = int(row.get("r"))
        cells = {}
        for cell in row.findall(f"{MAIN}c"):
            value = cell_value(cell, dated)
            if value is not EMPTY:
                cells[column_number(cell.get("r"))] = value
        if cells:
            rows[r] = cells
    return rows


def check(folder, expected):
    books = sorted(folder.glob("*.xlsx"))
    if len(books) != 1:
        return [f"{folder}: expected one workbook, found {len(books)}"]
    got = read_sheet(books[0])
    want = {r + 1: {c + 1: v for c, v in enumerate(row) if v is not EMPTY}
            for r, row in enumerate(expected)}
    errors = []
    for r in sorted(set(got) | set(want)):
        for c in sorted(set(got.get(r, {})) | set(want.get(r, {}))):
            g, w = got.get(r, {}).get(c), want.get(r, {}).get(c)
            if g != w:
                errors.append(f"{books[0].name} row {r} column {c}: got {g}, want {w}")
    return errors


def main():
    root = pathlib.Path(sys.argv[1])
    errors = []
    for name, expected in EXPECTED.items():
        errors += check(root / name, expected)
    for e in errors:
        print(e)
    print("workbooks as expected" if not errors else f"{len(errors)} cell(s) wrong")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
