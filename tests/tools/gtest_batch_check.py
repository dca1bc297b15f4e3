#!/usr/bin/env python3
"""Checks the batch runner against a program with a failing and a crashing test among passing
ones: each fault fails its own test by name, the tests around them still run and pass, and the
runner exits non-zero.

    gtest_batch_check.py [EMULATOR...] PROGRAM
"""
import os
import subprocess
import sys
import tempfile

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                      "gtest_batch.py")
EXPECTED = {
    "BatchProbe.PassesBefore": "PASS",
    "BatchProbe.FailsAnAssertion": "FAIL",
    "BatchProbe.Crashes": "FAIL",
    "BatchProbe.PassesAfter": "PASS",
}


def main():
    with tempfile.TemporaryDirectory() as work:
        results = os.path.join(work, "results.txt")
        env = dict(os.environ, VELMORA_BATCH_PROBE_FAULTS="1")
        env.pop("GTEST_FILTER", None)
        run = subprocess.run([sys.executable, RUNNER, "--name", "probe", "--results", results,
                              "--timeout", "120", "--"] + sys.argv[1:],
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = run.stdout.decode("utf-8", "replace")
        with open(results, encoding="utf-8") as f:
            got = dict(reversed(line.split(" ", 1)) for line in f.read().split("\n") if line)
    problems = []
    if run.returncode == 0:
        problems.append("the runner reported success")
    for name, verdict in EXPECTED.items():
        if got.get(name) != verdict:
            problems.append(f"{name}: {got.get(name, 'not run')}, expected {verdict}")
        if verdict == "FAIL" and f"FAILED {name}" not in output:
            problems.append(f"{name} is not named among the failures")
    if problems:
        print(output)
        print("\n".join(problems))
        return 1
    print("the failing and the crashing test failed by name; the others passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
