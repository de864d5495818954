#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite headless:
# unit, integration (simulated drive over a pseudo terminal and TCP on
# 127.0.0.1), GUI tests under a private Xvfb, benchmark smoke runs. With
# --build-only it installs and builds, and runs nothing. The sanitizer runs and
# the fuzz targets are CI's further step (.ci/run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Line tables are all the debug information a failing test's backtrace needs;
# full debug information costs the build a fifth of its compile time.
"$root/scripts/build.sh" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
if [[ ${1:-} == --build-only ]]; then exit 0; fi
build=${FERROWEN_BUILD_DIR:-$root/build}
# xvfb-run -a starts its own X server on a free display for the GUI tests.
# One "windows" resource a core: a test that shows windows or measures time
# takes one, so one such test a core runs at a time, and the headless tests,
# which mostly wait on a simulated drive's line, run beside them in CTest's
# other slots, two a core (tests/CMakeLists.txt).
cores=$(nproc)
resources=$(mktemp)
trap 'rm -f "$resources"' EXIT
printf '{"version": {"major": 1, "minor": 0}, "local": [{"windows": [{"id": "0", "slots": %d}]}]}\n' "$cores" \
    > "$resources"
xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --test-dir "$build" -j "$((3 * cores))" --resource-spec-file "$resources" --output-on-failure --timeout 300
