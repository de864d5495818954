#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite headless:
# unit, integration (simulated drive over a pseudo terminal and TCP on
# 127.0.0.1), GUI tests under a private Xvfb, benchmark smoke runs; then the
# headless tests again under the address, undefined-behaviour and thread sanitizers,
# and the fuzz targets for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Line tables are all the debug information a failing test's backtrace needs;
# full debug information costs the build a fifth of its compile time.
"$root/scripts/build.sh" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
build=${FERROWEN_BUILD_DIR:-$root/build}
# The sanitizer builds compile meanwhile at the lowest priority: the GUI tests
# spend most of their time waiting on their X servers, and the tests keep the
# processor whenever they want it.
sanitizer_log=$(mktemp)
setsid nice -n 19 "$root/scripts/sanitize.sh" --build-only > "$sanitizer_log" 2>&1 &
sanitizer_builds=$!
# A failed test ends the script, and the builds with it (their own process group).
trap 'kill -- -"$sanitizer_builds" 2> /dev/null || true; rm -f "$sanitizer_log"' EXIT
# xvfb-run -a starts its own X server on a free display for the GUI tests.
xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 300
wait "$sanitizer_builds" || { cat "$sanitizer_log"; exit 1; }
cat "$sanitizer_log"
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh"
