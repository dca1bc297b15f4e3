#!/usr/bin/env python3
"""Checks the batch runner against a program with a failing and a crashing test among passing
ones: each fault fails its own test by name, the tests around them still run and pass, a test that
skips itself is counted as skipped, not passed, and the runner exits non-zero. Without the faults,
the program's two parts (--part 1/2 and 2/2) each run one suite, and together every test once. A program lost twice at start-up, before it lists its
tests, is started again and runs them all; lost three times, the runner fails saying so.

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
    "BatchProbe.SkipsItself": "SKIP",
    "BatchProbeSecond.Passes": "PASS",
}
# Without the faults.
CLEAN = {name: "SKIP" if verdict == "SKIP" else "PASS" for name, verdict in EXPECTED.items()}


def run_runner(options, faults, lost_starts=0):
    """The runner over the probe: its exit status, its output and its verdict for each test."""
    with tempfile.TemporaryDirectory() as work:
        results = os.path.join(work, "results.txt")
        env = dict(os.environ)
        env.pop("GTEST_FILTER", None)
        env.pop("VELMORA_BATCH_PROBE_FAULTS", None)
        env.pop("VELMORA_BATCH_PROBE_LOST_STARTS", None)
        if faults:
            env["VELMORA_BATCH_PROBE_FAULTS"] = "1"
        if lost_starts:
            # A name relative to the folder the probe runs in reads the same under Wine.
            with open(os.path.join(work, "lost_starts"), "w", encoding="utf-8") as f:
                f.write(str(lost_starts))
            env["VELMORA_BATCH_PROBE_LOST_STARTS"] = "lost_starts"
        run = subprocess.run([sys.executable, RUNNER, "--name", "probe", "--results", results,
                              "--timeout", "120"] + options + ["--"] + sys.argv[1:],
                             env=env, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        got = {}
        if os.path.exists(results):
            with open(results, encoding="utf-8") as f:
                got = dict(reversed(line.split(" ", 1)) for line in f.read().split("\n") if line)
    return run.returncode, run.stdout.decode("utf-8", "replace"), got


def lost_start_problems():
    """Problems of a program that Wine loses before it lists its tests."""
    problems = []
    code, output, got = run_runner([], faults=False, lost_starts=2)
    if code != 0 or got != CLEAN:
        problems.append(f"lost twice at start-up, the probe did not run every test:\n{output}")
    code, output, got = run_runner([], faults=False, lost_starts=3)
    if code == 0 or "listing the tests failed" not in output:
        problems.append(f"lost three times at start-up, the runner did not fail so:\n{output}")
    return problems


def parts_problems():
    """Problems of the two parts: each must pass and run one whole suite, together every test."""
    problems, seen = [], []
    for part in ("1/2", "2/2"):
        code, output, got = run_runner(["--part", part], faults=False)
        if code != 0 or any(CLEAN[name] != verdict for name, verdict in got.items()):
            problems.append(f"part {part} did not pass:\n{output}")
        if len({name.partition(".")[0] for name in got}) != 1:
            problems.append(f"part {part} ran {sorted(got)}, not one whole suite")
        seen += got
    if sorted(seen) != sorted(EXPECTED):
        problems.append(f"the parts ran {sorted(seen)}, not each test once")
    return problems


def main():
    returncode, output, got = run_runner([], faults=True)
    problems = []
    if returncode == 0:
        problems.append("the runner reported success")
    for name, verdict in EXPECTED.items():
        if got.get(name) != verdict:
            problems.append(f"{name}: {got.get(name, 'not run')}, expected {verdict}")
        if verdict == "FAIL" and f"FAILED {name}" not in output:
            problems.append(f"{name} is not named among the failures")
    if "probe: 3 passed, 2 failed, 1 skipped" not in output:
        problems.append("the last line does not count 3 passed, 2 failed and 1 skipped")
    if problems:
        print(output)
    problems += parts_problems() + lost_start_problems()
    if problems:
        print("\n".join(problems))
        return 1
    print("the failing and the crashing test failed by name; the skipping one was counted apart; "
          "the others passed; the two parts "
          "ran every test once; lost start-ups were started again")
    return 0


if __name__ == "__main__":
    sys.exit(main())
