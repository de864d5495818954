#!/usr/bin/env bash
# Runs the benchmarks of how long the programs' window thread keeps a user
# waiting while drive commands read and write (the longest wait and the waits
# of 100 ms or more, per case), with N busy loops running beside them
# (default 0): `bash scripts/bench-window-waits.sh 8` on an 8-core machine
# that is otherwise quiet is load 10 (the loops, the X server, the simulated
# drive and the program). The loops run in a session of their own, as other
# programs a user runs do: the scheduler shares the processors between
# sessions first, and loops in the program's own session would stand for a
# load no user's program meets. Further arguments go to each benchmark, for
# example --benchmark_filter=ReadAll. Needs a build (scripts/build.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FERROWEN_BUILD_DIR:-$root/build}
loops=${1:-0}
shift || true
busy=()
trap 'if ((${#busy[@]})); then kill "${busy[@]}" 2>/dev/null || true; fi' EXIT
for ((i = 0; i < loops; i++)); do
    # Started in the background of this script, a loop leads no process
    # group: setsid makes its session without forking, so $! is the loop.
    setsid sh -c 'while :; do :; done' &
    busy+=($!)
done
for bench in bench_q730_command_wait bench_r640_command_wait bench_q730_window_wait bench_r640_window_wait; do
    echo "== $bench, $loops busy loops, $(uptime)"
    "$build/tests/bench/$bench" --benchmark_counters_tabular=true "$@"
done
