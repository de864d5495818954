#!/usr/bin/env python3
"""Runs the GoogleTest cases that CTest would run, many cases to a process.

CTest runs every case in a process of its own. Under a sanitizer a process's
start and end cost far more than most cases (the sanitizer's runtime, the
binary's relocations, the leak check at exit: about half a second of
processor time a process against a few hundredths without one), so most of
a sanitizer run went on starting processes. Here the cases of one test
program that CTest would run with the same arguments, environment and
folder run in batches through one --gtest_filter, several batches at a time.
Each batch writes GoogleTest's JSON report, and every case is accounted for:
one that failed, or that a batch which crashed or ran out of time never
finished, fails the run and is named. Tests that are no GoogleTest case run
as CTest would run them.

Usage: batched-tests.py <build dir> <jobs> [ctest selection options...]
"""
import json
import os
import subprocess
import sys
import tempfile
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
# The time a batch may take at most, in seconds: a hung case ends its batch
# within it (each case has its own limit too, within its program).
BATCH_LIMIT = 900


def load(build, selection):
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"] + selection,
                           check=True, capture_output=True, text=True).stdout
    return json.loads(shown)["tests"]


def properties(test):
    found = {p["name"]: p["value"] for p in test.get("properties", [])}
    env = dict(os.environ)
    for pair in found.get("ENVIRONMENT", []):
        name, _, value = pair.partition("=")
        env[name] = value
    return env, found.get("WORKING_DIRECTORY"), float(found.get("TIMEOUT", 300))


class Work:
    def __init__(self, name, command, env, folder, limit, cases=None):
        self.name = name          # what the output calls it
        self.command = command
        self.env = env
        self.folder = folder
        self.limit = limit        # seconds
        self.cases = cases or []  # the GoogleTest names a batch runs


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


def plan(tests):
    """Batches of GoogleTest cases that share a program, arguments, environment
    and folder; every other test a work item of its own. Where the cases'
    times are known, a batch holds about BATCH_SECONDS of them, so that no
    batch of slow cases runs on alone at the end."""
    costs = known_costs()
    groups = defaultdict(list)
    works = []
    for test in tests:
        command = test["command"]
        env, folder, limit = properties(test)
        filters = [a for a in command if a.startswith(FILTER)]
        case = filters[0][len(FILTER):] if len(filters) == 1 else ""
        cost = costs.get(test["name"], 1.0)
        if not case or any(c in case for c in "*?:-"):
            works.append((cost, Work(test["name"], command, env, folder, limit)))
            continue
        rest = tuple(a for a in command if not a.startswith(FILTER))
        key = (rest, tuple(sorted(p for p in env.items() if os.environ.get(p[0]) != p[1])), folder)
        groups[key].append((cost, case, test["name"], env, limit))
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
            names = [c[1] for c in part]
            works.append((cost, Work(f"{program} [{len(part)} cases, batch {number} of {len(batches)}]",
                                     list(rest) + [FILTER + ":".join(names)], part[0][3], folder,
                                     min(sum(c[4] for c in part), BATCH_LIMIT),
                                     [(c[1], c[2]) for c in part])))
    # The longest first, so that the pool ends with the short ones.
    works.sort(key=lambda w: -w[0])
    return [w for _, w in works]


def outcome(work, report, output):
    """The CTest names of the cases of the batch that did not pass, with why."""
    seen = {}
    try:
        with open(report, encoding="utf-8") as f:
            data = json.load(f)
        for suite in data.get("testsuites", []):
            for case in suite.get("testsuite", []):
                full = f"{suite['name']}.{case['name']}"
                if case.get("failures"):
                    seen[full] = "failed"
                elif case.get("result") == "SKIPPED" or case.get("status") == "NOTRUN":
                    seen[full] = "skipped"
                else:
                    seen[full] = "passed"
    except (OSError, ValueError):
        # No report: the program ended before writing it (a sanitizer's
        # abort, the time limit). Its output still names the cases it
        # passed before then.
        for line in output.decode("utf-8", "replace").splitlines():
            for mark, state in (("[       OK ] ", "passed"), ("[  SKIPPED ] ", "skipped")):
                if line.startswith(mark):
                    seen[line[len(mark):].split(" (")[0]] = state
    missing = []
    for case, name in work.cases:
        state = seen.get(case)
        if state in ("passed", "skipped"):
            continue
        missing.append((name, state or "not finished (the batch crashed or ran out of time)"))
    return missing, sum(1 for c, _ in work.cases if seen.get(c) == "skipped")


def run(work, scratch):
    report = os.path.join(scratch, f"{id(work)}.json")
    command = list(work.command)
    if work.cases:
        command.append(f"--gtest_output=json:{report}")
    start = time.monotonic()
    try:
        done = subprocess.run(command, cwd=work.folder, env=work.env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=work.limit)
        code, output = done.returncode, done.stdout
    except subprocess.TimeoutExpired as expired:
        code, output = "time-out", expired.stdout or b""
    seconds = time.monotonic() - start
    if not work.cases:
        return seconds, ([] if code == 0 else [(work.name, f"exit {code}")]), 0, output
    missing, skipped = outcome(work, report, output)
    if not missing and code != 0:
        # Every case passed, yet the program failed: a leak found at exit.
        missing = [(work.name, f"exit {code} after its cases passed")]
    return seconds, missing, skipped, output


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, jobs, selection = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    works = plan(load(build, selection))
    total = sum(max(len(w.cases), 1) for w in works)
    lock = threading.Lock()
    failures = []
    counts = {"done": 0, "skipped": 0}
    queue = list(works)
    begun = time.monotonic()

    def worker(scratch):
        while True:
            with lock:
                if not queue:
                    return
                work = queue.pop(0)
            seconds, missing, skipped, output = run(work, scratch)
            with lock:
                counts["done"] += max(len(work.cases), 1)
                counts["skipped"] += skipped
                mark = "Passed" if not missing else "***Failed"
                print(f"{counts['done']}/{total} {work.name} {mark} {seconds:.1f} sec", flush=True)
                if missing:
                    failures.extend(missing)
                    sys.stdout.write(output.decode("utf-8", "replace"))
                    for name, why in missing:
                        print(f"    {name}: {why}")
                    sys.stdout.flush()

    with tempfile.TemporaryDirectory() as scratch:
        threads = [threading.Thread(target=worker, args=(scratch,)) for _ in range(jobs)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    print(f"\n{total - len(failures)} of {total} tests passed ({counts['skipped']} skipped), "
          f"{len(works)} processes, {time.monotonic() - begun:.1f} sec")
    if failures:
        print("The following tests FAILED:")
        for name, why in failures:
            print(f"\t{name} ({why})")
        sys.exit(1)


if __name__ == "__main__":
    main()
