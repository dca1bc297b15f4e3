#!/usr/bin/env python3
"""Judges the prepared-report file that frxPreviewPages_test.cpp keeps in the folder given as
argument: xmllint must accept it, and Python's ElementTree must find the root "preparedreport"
with its report, source pages, dictionary, pages and outline, the dictionary's source names, and
the swappable mark on the third page element only."""
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET


def main(folder):
    path = pathlib.Path(folder) / "report.fp3"
    subprocess.run(["xmllint", "--noout", str(path)], check=True)
    root = ET.parse(path).getroot()
    failures = []
    if root.tag != "preparedreport":
        failures.append(f"root {root.tag}")
    for name in ("report", "sourcepages", "dictionary", "previewpages", "outline"):
        if root.find(name) is None:
            failures.append(f"no {name}")
    names = {e.tag: e.get("name") for e in root.find("dictionary") or []}
    expected = {"b1": "Page0.MasterData1", "m1": "Page0.Memo1", "m2": "Page0.Memo2",
                "m3": "Page0.Memo3", "m4": "Page0.Memo4"}
    if names != expected:
        failures.append(f"dictionary {names}")
    pages = list(root.find("previewpages") or [])
    marks = [page.get("ld") for page in pages]
    if marks != [None, None, "0"]:
        failures.append(f"ld marks {marks}")
    if failures:
        print("\n".join(failures))
        return 1
    print("report.fp3: well-formed, with every part and the swappable mark on the third page")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
