#!/usr/bin/env python3
"""Runs the tests of one GoogleTest program in as few processes as it can, so that a test pays
neither Wine's start-up nor the program's.

    gtest_batch.py [--name NAME] [--results FILE] [--timeout S] [--part K/N] --
                   [EMULATOR...] PROGRAM [ARGS...]

The tests run together in one process, except a test whose suite or name begins with
"OwnProcess_", which gets a process of its own. A process that dies in the middle of a test fails
that test by name and the tests it had not reached run on in a new process; a test that outlives
--timeout is ended the same way. A test that skips itself (GTEST_SKIP) is counted apart: it did
not run, so it neither passes nor fails. A process that dies before its first test is started again
(twice at most): Wine now and then loses one at start-up on a loaded machine. The first process
lists the program's tests before it runs any (--list_then_tests_from_stdin, tests/test_main.cpp),
so that the list costs no process of its own; later processes are told their tests. Each failing
test is printed with its own output; the last line counts the tests, and --results keeps one line
per test ("PASS name", "FAIL name" or "SKIP name") for the test command's totals.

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
END_OF_LIST = "-- end of the test list --"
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
    def __init__(self, verdict, output):
        self.verdict = verdict   # "PASS", "FAIL" or "SKIP"
        self.output = output

    @property
    def failed(self):
        return self.verdict == "FAIL"


VERDICTS = {"OK": "PASS", "FAILED": "FAIL", "SKIPPED": "SKIP"}


class Process:
    """One run of the program over `names`; records an outcome for each test it finishes.

    Given `choose` in place of names, the program first lists its tests, and `choose(listed)`
    returns the names it is to run; `listed` stays None when the process ended before its list.
    """

    def __init__(self, command, timeout, names=None, choose=None):
        self.command = command
        self.names = names
        self.choose = choose
        self.listed = None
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
            mode = "--tests_from_stdin" if self.choose is None else "--list_then_tests_from_stdin"
            proc = subprocess.Popen(
                self.command + [mode], stdin=subprocess.PIPE, stdout=sink,
                stderr=subprocess.STDOUT, start_new_session=True)
            if self.choose is None:
                self._tell(proc)
            started, pending = time.monotonic(), b""
            while True:
                ended = proc.poll() is not None
                pending += output.read()
                *lines, pending = pending.split(b"\n")
                for line in lines + ([pending] if ended and pending else []):
                    line = line.decode("utf-8", "replace").rstrip("\r")
                    if self.choose is not None and self.listed is None:
                        self._list(line, proc)
                    elif self._take(line):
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
            if not proc.stdin.closed:
                proc.stdin.close()  # ended before its list: it was never told its tests

    def _tell(self, proc):
        try:
            proc.stdin.write(("\n".join(self.names) + "\n").encode())
            proc.stdin.close()
        except BrokenPipeError:
            pass  # dead at start-up: told apart by the tests it did not run

    def _list(self, line, proc):
        """Files one line of the listing; at its end, tells the program what to run."""
        if line != END_OF_LIST:
            self.loose.append(line)
            return
        self.listed = parse_list("\n".join(self.loose))
        self.loose = []
        self.names = self.choose(self.listed)
        self._tell(proc)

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
            self.outcomes[self.current] = Outcome(VERDICTS[end.group(1)], self.lines)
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

    def run(self, names=None, choose=None):
        """Runs `names` in one process, and the rest in new ones whenever a process dies. Given
        `choose` in place of names, the first process lists the program's tests and runs those
        `choose(listed)` returns; returns what it listed."""
        deaths, listed = 0, None
        while names or choose:
            p = Process(self.command, self.timeout, names, choose)
            p.run()
            self.processes += 1
            if choose is not None:
                if p.listed is None:
                    deaths += 1
                    if deaths < START_UP_ATTEMPTS:
                        continue
                    sys.exit(f"{self.name}: listing the tests failed "
                             f"({exit_status(p.returncode)})\n" + "\n".join(p.loose))
                deaths, choose, names, listed = 0, None, p.names, p.listed
            self.outcomes.update(p.outcomes)
            if p.current is not None:
                self.outcomes[p.current] = Outcome("FAIL", p.lines + ["", p.ending()])
            left = [n for n in names if n not in self.outcomes]
            if not left:
                if p.returncode != 0 and not any(self.outcomes[n].failed for n in names):
                    why = f"no test failed, then the process ended ({exit_status(p.returncode)})"
                    self.outcomes[f"{self.name} (process exit)"] = Outcome(
                        "FAIL", p.loose + p.lines + [why])
                return listed
            if len(left) < len(names):
                deaths, names = 0, left
                continue
            deaths += 1
            if p.returncode != 0 and deaths < START_UP_ATTEMPTS:
                continue
            why = (f"the process ended ({exit_status(p.returncode)}) before this test"
                   if p.returncode != 0 else "the program did not run this test")
            for n in left:
                self.outcomes[n] = Outcome("FAIL", p.loose + p.lines + [why])
            return listed
        return listed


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
    own = []

    def choose(listed):
        names = listed
        if args.part:
            part, parts = (int(x) for x in args.part.split("/"))
            names = part_of(listed, part, parts)
        own.extend(n for n in names if needs_own_process(n))
        return [n for n in names if not needs_own_process(n)]

    every = len(batch.run(choose=choose))
    for n in own:
        batch.run([n])

    failed = [n for n, o in batch.outcomes.items() if o.failed]
    for n in failed:
        print(f"\n======== FAILED {n}")
        print("\n".join(batch.outcomes[n].output))
    if failed:
        print("\nFailed tests:\n" + "".join(f"  {n}\n" for n in failed), end="")
    if args.results:
        os.makedirs(os.path.dirname(os.path.abspath(args.results)), exist_ok=True)
        with open(args.results, "w", encoding="utf-8") as f:
            for n, o in batch.outcomes.items():
                f.write(f"{o.verdict} {n}\n")
    skipped = sum(o.verdict == "SKIP" for o in batch.outcomes.values())
    passed = len(batch.outcomes) - len(failed) - skipped
    print(f"{batch.name}: {passed} passed, {len(failed)} failed, {skipped} skipped, "
          f"{batch.processes} processes, {time.monotonic() - started:.1f} s")
    return 1 if failed or not every else 0


if __name__ == "__main__":
    sys.exit(main())
