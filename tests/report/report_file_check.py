#!/usr/bin/env python3
"""Judges the report file that frxReportFile_test.cpp keeps in the folder given as argument:
xmllint must accept it, and Python's ElementTree must find under the root "TfrxReport" the
nested "Datasets", "Variables" and "Styles" elements with one "item" per entry (1, 5 and 1),
and the password in its stored form."""
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET


def main(folder):
    path = pathlib.Path(folder) / "report.fr3"
    subprocess.run(["xmllint", "--noout", str(path)], check=True)
    root = ET.parse(path).getroot()
    failures = []
    if root.tag != "TfrxReport":
        failures.append(f"root {root.tag}")
    for name, count in (("Datasets", 1), ("Variables", 5), ("Styles", 1)):
        element = root.find(name)
        items = [] if element is None else list(element)
        if len(items) != count or any(item.tag != "item" for item in items):
            failures.append(f"{name}: {[item.tag for item in items]}")
    if root.get("ReportOptions.Password") != "7XY'()":
        failures.append(f"password {root.get('ReportOptions.Password')!r}")
    if failures:
        print("\n".join(failures))
        return 1
    print("report.fr3: well-formed, nested items and the stored password as written")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
