#!/usr/bin/env python3
"""Judges the report XML that frxXMLSerializer_test.cpp keeps in the folder given as argument:
xmllint must accept it, and Python's ElementTree must find the root "TfrxReport" without a
"Name", every other element with one, a bold font as "Font.Style" 1, and the memo's text as
three lines (two line breaks, none at the end)."""
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET


def main(folder):
    path = pathlib.Path(folder) / "report.xml"
    subprocess.run(["xmllint", "--noout", str(path)], check=True)
    root = ET.parse(path).getroot()
    failures = []
    if root.tag != "TfrxReport" or "Name" in root.attrib:
        failures.append(f"root {root.tag} {root.attrib}")
    unnamed = [e.tag for e in root.iter() if e is not root and "Name" not in e.attrib]
    if unnamed:
        failures.append(f"elements without a name: {unnamed}")
    view = root.find(".//*[@Name='View1']")
    if view is None:
        failures.append("no View1")
    else:
        if view.get("Font.Style") != "1":
            failures.append(f"Font.Style {view.get('Font.Style')!r}")
        text = view.get("Text")
        if text is None or text.count("\r\n") != 2 or text.endswith("\n"):
            failures.append(f"Text {text!r}")
    if failures:
        print("\n".join(failures))
        return 1
    print("report.xml: well-formed, names and values as written")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
