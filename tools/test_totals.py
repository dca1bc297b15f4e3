#!/usr/bin/env python3
"""Counts the tests of one configuration's run for the test command's closing line.

    test_totals.py BUILD_DIR   ->   prints "PASSED FAILED SKIPPED"

CTest's JUnit report (BUILD_DIR/ctest.junit.xml) lists its tests; one that gtest_batch.py ran
counts as the tests its results file lists (BUILD_DIR/test-results/<name>.txt), any other as one
test. A test that skipped itself did not run: it counts as skipped, not as passed. A CTest test
that failed while its results name no failure adds one, and a missing report (CTest itself
failed) counts as one failure.
"""
import pathlib
import sys
import xml.etree.ElementTree as ET


def totals(build):
    report = build / "ctest.junit.xml"
    if not report.exists():
        return 0, 1, 0
    passed = failed = skipped = 0
    for case in ET.parse(report).getroot().iter("testcase"):
        ok = case.get("status") == "run"
        results = build / "test-results" / f"{case.get('name')}.txt"
        lines = results.read_text(encoding="utf-8").split("\n") if results.exists() else []
        p = sum(line.startswith("PASS ") for line in lines)
        f = sum(line.startswith("FAIL ") for line in lines)
        s = sum(line.startswith("SKIP ") for line in lines)
        if p + f + s == 0:
            p, f = (1, 0) if ok else (0, 1)
        elif not ok and f == 0:
            f = 1  # e.g. CTest's own time limit ended the run
        passed += p
        failed += f
        skipped += s
    return passed, failed, skipped


if __name__ == "__main__":
    print(*totals(pathlib.Path(sys.argv[1])))
