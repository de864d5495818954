#!/usr/bin/env python3
"""Runs the GoogleTest cases that CTest would run, many cases to a process.

CTest runs every case in a process of its own. Under a sanitizer a process's
start and end cost far more than most cases (the sanitizer's runtime, the
binary's relocations, the leak check at exit: about half a second of
processor time a process against a few hundredths without one), so most of
a sanitizer run went on starting processes. Here the cases of one test
program that CTest would run with the same arguments, environment and
folder run in batches through one --gtest_filter, several batches at a time.

Each case keeps the time-out CTest gives it. The batch's output is read as it
comes: the case that GoogleTest says runs is timed from its start, and one
still running at its own limit ends its batch and fails by name; a case that
ended past its limit fails as well. The cases its batch had not begun then, or
had not begun when the batch crashed, run again in a batch of their own. A
batch whose cases all passed but which failed at its end (a leak found at
exit) runs its cases again one to a process, so that the failure names the
case it belongs to. Tests that are no GoogleTest case run as CTest would run
them, within their own time-out.

Usage: batched-tests.py <build dir> <jobs> [ctest selection options...]
"""
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time
from collections import defaultdict

FILTER = "--gtest_filter="
# Cases a batch holds at most: a batch is a unit of work for the pool, so that
# the batches of the large programs spread over the jobs and none runs on
# alone at the end.
BATCH = 24
# Where the cases' times are known: the seconds of them a batch holds.
BATCH_SECONDS = 20
# The time-out of a test without one of its own, where the selection gives
# CTest none (--timeout): the default that CTest's module writes for a
# project (DART_TESTING_TIMEOUT).
DEFAULT_LIMIT = 1500.0
# What the leak sanitizer prints when it finds a leak at exit.
LEAK = b"ERROR: LeakSanitizer"
# How often the watch looks at the running case, in seconds.
WATCH_TICK = 0.2

# GoogleTest's lines at a case's start and end; a test's own output without a
# line end can stand before them on the line.
RUN = re.compile(r"\[ RUN      \] (\S+)")
END = re.compile(r"\[ {2}(FAILED|SKIPPED) {2}\] (\S+?)(?:, where .*)? \((\d+) ms\)|\[ {7}(OK) \] (\S+) \((\d+) ms\)")


def load(build, selection):
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"] + selection,
                           check=True, capture_output=True, text=True).stdout
    return json.loads(shown)["tests"]


def default_limit(selection):
    """The time-out CTest gives a test that sets none."""
    for index, arg in enumerate(selection):
        if arg == "--timeout" and index + 1 < len(selection):
            return float(selection[index + 1])
        if arg.startswith("--timeout="):
            return float(arg.partition("=")[2])
    return DEFAULT_LIMIT


def properties(test, fallback):
    found = {p["name"]: p["value"] for p in test.get("properties", [])}
    env = dict(os.environ)
    for pair in found.get("ENVIRONMENT", []):
        name, _, value = pair.partition("=")
        env[name] = value
    limit = float(found.get("TIMEOUT", 0)) or fallback
    return env, found.get("WORKING_DIRECTORY"), limit


class Case:
    def __init__(self, gtest, name, limit):
        self.gtest = gtest  # GoogleTest's name, as the filter and the output give it
        self.name = name    # CTest's
        self.limit = limit  # seconds: the time-out CTest gives it


class Work:
    def __init__(self, name, command, env, folder, limit, cases=None):
        self.name = name          # what the output calls it
        self.command = command    # a batch's without its filter
        self.env = env
        self.folder = folder
        self.limit = limit        # seconds, for a test that is no batch
        self.cases = cases or []  # a batch's cases

    def part(self, cases, what):
        """A batch of some of this batch's cases, the same otherwise."""
        program = os.path.basename(self.command[0])
        return Work(f"{program} [{len(cases)} cases, {what}]", self.command, self.env, self.folder,
                    self.limit, cases)


def known_costs():
    """The seconds each test took when last run, by CTest's name, from the
    cost file FERROWEN_TEST_COSTS names (CTest's own, CTestCostData.txt, of a
    build whose tests have run): unsanitized times, but they rank the cases
    alike."""
    costs = {}
    path = os.environ.get("FERROWEN_TEST_COSTS", "")
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3:
                    costs[parts[0]] = float(parts[2])
    except (OSError, ValueError):
        pass
    return costs


def plan(tests, fallback):
    """Batches of GoogleTest cases that share a program, arguments, environment
    and folder; every other test a work item of its own. Where the cases'
    times are known, a batch holds about BATCH_SECONDS of them, so that no
    batch of slow cases runs on alone at the end."""
    costs = known_costs()
    groups = defaultdict(list)
    works = []
    for test in tests:
        command = test["command"]
        env, folder, limit = properties(test, fallback)
        filters = [a for a in command if a.startswith(FILTER)]
        case = filters[0][len(FILTER):] if len(filters) == 1 else ""
        cost = costs.get(test["name"], 1.0)
        if not case or any(c in case for c in "*?:-"):
            works.append((cost, Work(test["name"], command, env, folder, limit)))
            continue
        rest = tuple(a for a in command if not a.startswith(FILTER))
        key = (rest, tuple(sorted(p for p in env.items() if os.environ.get(p[0]) != p[1])), folder)
        groups[key].append((cost, Case(case, test["name"], limit), env))
    for (rest, _, folder), cases in groups.items():
        # The slowest first, each into the batch with the least time so far
        # that has room: a slow case gets a batch of its own, the quick ones
        # fill the others up to the budget.
        cases.sort(key=lambda c: -c[0])
        # Without times, as many batches as the cases fill, dealt round, so
        # that the slow cases of a suite (which CTest defines side by side)
        # spread over them.
        batches = [] if costs else [[0.0, []] for _ in range((len(cases) + BATCH - 1) // BATCH)]
        for index, c in enumerate(cases):
            if not costs:
                batches[index % len(batches)][0] += c[0]
                batches[index % len(batches)][1].append(c)
                continue
            open_batches = [b for b in batches if len(b[1]) < BATCH and b[0] + c[0] <= BATCH_SECONDS]
            if open_batches:
                target = min(open_batches, key=lambda b: b[0])
            else:
                target = [0.0, []]
                batches.append(target)
            target[0] += c[0]
            target[1].append(c)
        program = os.path.basename(rest[0])
        for number, (cost, part) in enumerate(batches, 1):
            works.append((cost, Work(f"{program} [{len(part)} cases, batch {number} of {len(batches)}]",
                                     list(rest), part[0][2], folder, 0, [c[1] for c in part])))
    # The longest first, so that the pool ends with the short ones.
    works.sort(key=lambda w: -w[0])
    return [w for _, w in works]


class Watched:
    """A batch's process, its output read as it comes: which case runs and
    since when, and how each case ended."""

    def __init__(self, work):
        self.limits = {c.gtest: c.limit for c in work.cases}
        self.lock = threading.Lock()
        self.output = []
        self.running = None  # the case running, by GoogleTest's name
        self.since = time.monotonic()
        self.ended = {}      # GoogleTest's name: (state, seconds)
        command = list(work.command) + [FILTER + ":".join(c.gtest for c in work.cases)]
        # A session of its own: a time-out ends the processes the cases
        # started as well.
        self.process = subprocess.Popen(command, cwd=work.folder, env=work.env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for raw in self.process.stdout:
            text = raw.decode("utf-8", "replace")
            now = time.monotonic()
            with self.lock:
                self.output.append(raw)
                started = RUN.search(text)
                if started:
                    self.running, self.since = started.group(1), now
                    continue
                ended = END.search(text)
                if not ended or self.running is None:
                    continue
                state, name, ms = ended.group(1, 2, 3) if ended.group(1) else ended.group(4, 5, 6)
                if name != self.running:
                    continue
                self.ended[name] = ({"OK": "passed", "FAILED": "failed", "SKIPPED": "skipped"}[state],
                                    int(ms) / 1000.0)
                self.running, self.since = None, now

    def wait(self):
        """The exit code, or None when the process was ended at a time-out;
        then the name of the case that ran out of time (None: the program
        before its first case, between cases or at its end)."""
        while True:
            try:
                code = self.process.wait(timeout=WATCH_TICK)
                break
            except subprocess.TimeoutExpired:
                pass
            with self.lock:
                running, since = self.running, self.since
            # Outside a case (the program's start, its end and its leak
            # check) the longest of the cases' limits holds.
            limit = self.limits[running] if running in self.limits else max(self.limits.values())
            if time.monotonic() - since > limit:
                try:
                    os.killpg(self.process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.process.wait()
                code = None
                break
        # Processes the cases started may hold the output open: what they
        # write after the batch's end is not waited for.
        self.reader.join(timeout=5)
        with self.lock:
            return code, running if code is None else None

    def text(self):
        with self.lock:
            return b"".join(self.output)


def run_alone(work):
    """A test that is no batch, as CTest runs it."""
    try:
        done = subprocess.run(work.command, cwd=work.folder, env=work.env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=work.limit)
        code, output = done.returncode, done.stdout
    except subprocess.TimeoutExpired as expired:
        code, output = f"time-out after {work.limit:g} sec", expired.stdout or b""
    return ([] if code == 0 else [(work.name, f"exit {code}")]), output


def run_batch(work):
    """Runs a batch: the CTest names of its cases that failed, with why; how
    many it skipped; its output; the cases to run again, which it did not
    begin because an earlier case hung or crashed; and, where every case
    passed yet the program failed after them, how it failed."""
    watched = Watched(work)
    code, hung = watched.wait()
    output = watched.text()
    failed, again, skipped = [], [], 0
    for case in work.cases:
        state, seconds = watched.ended.get(case.gtest, (None, 0.0))
        if state == "skipped":
            skipped += 1
        elif state == "failed":
            failed.append((case.name, "failed"))
        elif state == "passed" and seconds > case.limit:
            failed.append((case.name, f"passed in {seconds:.1f} sec, past its time-out of {case.limit:g} sec"))
        elif state == "passed":
            pass
        elif case.gtest == hung:
            failed.append((case.name, f"time-out: still running after its {case.limit:g} sec"))
        elif code is not None and case.gtest == watched.running:
            failed.append((case.name, f"the program ended in it (exit {code})"))
        else:
            again.append(case)
    if again and len(again) == len(work.cases):
        # Not one case began: the program cannot run them.
        why = "time-out before its first case" if code is None else f"exit {code} before its first case"
        return [(c.name, why) for c in again], skipped, output, [], None
    at_end = None
    if not failed and not again and code != 0:
        # Every case passed, yet the program failed: at its end (a leak found
        # at exit), or it ran out of time after its last case.
        at_end = "time-out at its end" if code is None else f"exit {code} at its end"
        if len(work.cases) == 1:
            return [(work.cases[0].name, at_end)], skipped, output, [], None
    elif failed and LEAK in output:
        # A leak found at exit beside a case that failed: it may be another's.
        at_end = f"a leak found at exit (exit {code})"
    return failed, skipped, output, again, at_end


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, jobs, selection = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    works = plan(load(build, selection), default_limit(selection))
    total = sum(max(len(w.cases), 1) for w in works)
    lock = threading.Lock()
    failures = []
    counts = {"done": 0, "skipped": 0, "processes": 0}
    queue = list(works)
    begun = time.monotonic()

    def report(name, accounted, missing, skipped, output, seconds, note=""):
        with lock:
            counts["done"] += accounted
            counts["skipped"] += skipped
            mark = "Passed" if not missing and not note else "***Failed"
            print(f"{counts['done']}/{total} {name} {mark} {seconds:.1f} sec{note}", flush=True)
            if missing or note:
                failures.extend(missing)
                sys.stdout.write(output.decode("utf-8", "replace"))
                for failed, why in missing:
                    print(f"    {failed}: {why}")
                sys.stdout.flush()

    def one_by_one(work, cases, why):
        """The cases of a batch that failed at its end, each in a process of
        its own: the failure names the cases that fail so alone, or the
        batch's cases together when none does."""
        missing = []
        for case in cases:
            with lock:
                counts["processes"] += 1
            start = time.monotonic()
            alone, _, output, _, _ = run_batch(work.part([case], case.gtest))
            report(f"  {case.name} alone", 0, [], 0, output if alone else b"", time.monotonic() - start,
                   f" ({alone[0][1]})" if alone else "")
            missing += alone
        if not missing:
            names = ", ".join(c.name for c in cases)
            missing = [(work.name, f"{why} after its cases passed, which pass each alone: {names}")]
        return missing

    def worker():
        while True:
            with lock:
                if not queue:
                    return
                work = queue.pop(0)
                counts["processes"] += 1
            start = time.monotonic()
            if not work.cases:
                missing, output = run_alone(work)
                report(work.name, 1, missing, 0, output, time.monotonic() - start)
                continue
            missing, skipped, output, again, at_end = run_batch(work)
            if at_end:
                failed = {name for name, _ in missing}
                passed = [c for c in work.cases if c.name not in failed]
                report(work.name, 0, [], skipped, output, time.monotonic() - start,
                       f" ({at_end}: the cases that passed run again one to a process)")
                missing += one_by_one(work, passed, at_end)
                report(work.name, len(work.cases), missing, 0, b"", time.monotonic() - start)
                continue
            report(work.name, len(work.cases) - len(again), missing, skipped, output, time.monotonic() - start)
            if again:
                with lock:
                    queue.insert(0, work.part(again, "the rest of a batch that ended early"))

    threads = [threading.Thread(target=worker) for _ in range(jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print(f"\n{total - len(failures)} of {total} tests passed ({counts['skipped']} skipped), "
          f"{counts['processes']} processes, {time.monotonic() - begun:.1f} sec")
    if failures:
        print("The following tests FAILED:")
        for name, why in failures:
            print(f"\t{name} ({why})")
        sys.exit(1)


if __name__ == "__main__":
    main()
