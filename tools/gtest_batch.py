#!/usr/bin/env python3
"""Runs the tests of one GoogleTest program in as few processes as it can, so that a test pays
neither Wine's start-up nor the program's.

    gtest_batch.py [--name NAME] [--results FILE] [--timeout S] [--part K/N] --
                   [EMULATOR...] PROGRAM [ARGS...]

The tests run together in one process, except a test whose suite or name begins with
"OwnProcess_", which gets a process of its own. A process that dies in the middle of a test fails
that test by name and the tests it had not reached run on in a new process; a test that outlives
--timeout is ended the same way. A process that dies before its first test is started again
(twice at most): Wine now and then loses one at start-up on a loaded machine. Each failing test
is printed with its own output; the last line counts the tests, and --results keeps one line per
test ("PASS name" or "FAIL name") for the test command's totals.

With --part K/N only the K-th of N parts of the program's suites runs, so that a long program can
run as N CTest tests side by side. Whole suites are dealt out, the largest first, each to the part
with the fewest tests so far: every part deals the same way from the same list.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

OWN_PROCESS = "OwnProcess_"
START_UP_ATTEMPTS = 3
RUN_LINE = re.compile(r"^\[ RUN      \] (\S+)")
END_LINE = re.compile(r"^\[ +(OK|FAILED|SKIPPED) +\] ([^\s,]+)")


def parse_list(text):
    """The full names --gtest_list_tests prints, leaving out the disabled ones."""
    names, suite = [], None
    for line in text.splitlines():
        bare = line.split("#", 1)[0].rstrip()
        if not bare:
            continue
        if not line.startswith(" "):
            suite = bare if bare.endswith(".") else None
        elif suite is not None:
            names.append(suite + bare.strip())
    return [n for n in names if not any(p.startswith("DISABLED_") for p in n.split("."))]


def needs_own_process(name):
    suite, _, test = name.partition(".")
    return suite.split("/")[-1].startswith(OWN_PROCESS) or test.startswith(OWN_PROCESS)


def part_of(names, part, parts):
    """The names of the suites that fall to part `part` (1-based) of `parts`."""
    suites = {}
    for n in names:
        suites.setdefault(n.partition(".")[0], []).append(n)
    loads = [0] * parts
    chosen = []
    for suite, tests in sorted(suites.items(), key=lambda s: -len(s[1])):  # stable: list order
        least = loads.index(min(loads))
        loads[least] += len(tests)
        if least == part - 1:
            chosen += tests
    chosen = set(chosen)
    return [n for n in names if n in chosen]


def exit_status(code):
    """An exit code as a person looks it up: a signal, a Windows status, or a number."""
    if code < 0:
        return f"signal {-code}"
    return f"exit code {code:#x}" if code > 255 else f"exit code {code}"


class Outcome:
    def __init__(self, passed, output):
        self.passed = passed
        self.output = output


class Process:
    """One run of the program over `names`; records an outcome for each test it finishes."""

    def __init__(self, command, names, timeout):
        self.command = command
        self.names = names
        self.timeout = timeout
        self.outcomes = {}
        self.current = None      # the test that has started and not yet ended
        self.lines = []          # output of the current test, or since the last one ended
        self.loose = []          # output outside any test
        self.timed_out = False
        self.returncode = None

    def run(self):
        # Output goes through a file, not a pipe: a process the test starts (Wine's desktop
        # process, for one) inherits it and would hold a pipe open long after the test ends.
        with tempfile.NamedTemporaryFile() as sink, open(sink.name, "rb") as output:
            proc = subprocess.Popen(
                self.command + ["--tests_from_stdin"], stdin=subprocess.PIPE, stdout=sink,
                stderr=subprocess.STDOUT, start_new_session=True)
            try:
                proc.stdin.write(("\n".join(self.names) + "\n").encode())
                proc.stdin.close()
            except BrokenPipeError:
                pass  # dead at start-up: told apart below by the tests it did not run
            started, pending = time.monotonic(), b""
            while True:
                ended = proc.poll() is not None
                pending += output.read()
                *lines, pending = pending.split(b"\n")
                for line in lines + ([pending] if ended and pending else []):
                    if self._take(line.decode("utf-8", "replace").rstrip("\r")):
                        started = time.monotonic()
                if ended:
                    break
                if time.monotonic() - started > self.timeout:
                    self.timed_out = True
                    try:
                        os.killpg(proc.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                time.sleep(0.05)
            self.returncode = proc.returncode

    def _take(self, line):
        """Files one line of output; true when a test starts."""
        run = RUN_LINE.match(line)
        if run and self.current is None:
            self.loose += self.lines
            self.current, self.lines = run.group(1), [line]
            return True
        self.lines.append(line)
        end = END_LINE.match(line)
        if end and end.group(2) == self.current:
            self.outcomes[self.current] = Outcome(end.group(1) != "FAILED", self.lines)
            self.current, self.lines = None, []
        return False

    def ending(self):
        """Why the process stopped short, for the test it stopped in."""
        if self.timed_out:
            return f"ended after {self.timeout:g} s without finishing this test"
        return f"the process ended ({exit_status(self.returncode)}) during this test"


class Batch:
    def __init__(self, name, command, timeout):
        self.name = name
        self.command = command
        self.timeout = timeout
        self.outcomes = {}
        self.processes = 0

    def list_tests(self):
        for _ in range(START_UP_ATTEMPTS):
            with tempfile.TemporaryFile() as out:  # a file for the reason Process.run gives
                code = subprocess.run(self.command + ["--gtest_list_tests"],
                                      stdin=subprocess.DEVNULL, stdout=out,
                                      stderr=subprocess.STDOUT).returncode
                out.seek(0)
                text = out.read().decode("utf-8", "replace")
            if code == 0:
                return parse_list(text)
        sys.exit(f"{self.name}: listing the tests failed ({exit_status(code)})\n{text}")

    def run(self, names):
        """Runs `names` in one process, and the rest in new ones whenever a process dies."""
        deaths = 0
        while names:
            p = Process(self.command, names, self.timeout)
            p.run()
            self.processes += 1
            self.outcomes.update(p.outcomes)
            if p.current is not None:
                self.outcomes[p.current] = Outcome(False, p.lines + ["", p.ending()])
            left = [n for n in names if n not in self.outcomes]
            if not left:
                if p.returncode != 0 and all(self.outcomes[n].passed for n in names):
                    why = f"every test passed, then the process ended ({exit_status(p.returncode)})"
                    self.outcomes[f"{self.name} (process exit)"] = Outcome(
                        False, p.loose + p.lines + [why])
                return
            if len(left) < len(names):
                deaths, names = 0, left
                continue
            deaths += 1
            if p.returncode != 0 and deaths < START_UP_ATTEMPTS:
                continue
            why = (f"the process ended ({exit_status(p.returncode)}) before this test"
                   if p.returncode != 0 else "the program did not run this test")
            for n in left:
                self.outcomes[n] = Outcome(False, p.loose + p.lines + [why])
            return


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--name", default="tests", help="what the summary line calls them")
    parser.add_argument("--results", help="file that gets one PASS or FAIL line per test")
    parser.add_argument("--timeout", type=float, default=300, help="seconds one test may take")
    parser.add_argument("--part", help="K/N: run only the K-th of N parts of the suites")
    parser.add_argument("command", nargs="+", help="[emulator...] program [arguments...]")
    args = parser.parse_args()

    started = time.monotonic()
    batch = Batch(args.name, args.command, args.timeout)
    names = batch.list_tests()
    every = len(names)
    if args.part:
        part, parts = (int(x) for x in args.part.split("/"))
        names = part_of(names, part, parts)
    batch.run([n for n in names if not needs_own_process(n)])
    for n in names:
        if needs_own_process(n):
            batch.run([n])

    failed = [n for n, o in batch.outcomes.items() if not o.passed]
    for n in failed:
        print(f"\n======== FAILED {n}")
        print("\n".join(batch.outcomes[n].output))
    if failed:
        print("\nFailed tests:\n" + "".join(f"  {n}\n" for n in failed), end="")
    if args.results:
        os.makedirs(os.path.dirname(os.path.abspath(args.results)), exist_ok=True)
        with open(args.results, "w", encoding="utf-8") as f:
            for n, o in batch.outcomes.items():
                f.write(f"{'PASS' if o.passed else 'FAIL'} {n}\n")
    total = len(batch.outcomes)
    print(f"{batch.name}: {total - len(failed)} passed, {len(failed)} failed, "
          f"{batch.processes} processes, {time.monotonic() - started:.1f} s")
    return 1 if failed or not every else 0


if __name__ == "__main__":
    sys.exit(main())
