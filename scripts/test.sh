#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite headless:
# unit, integration (simulated drive over a pseudo terminal and TCP on
# 127.0.0.1), GUI tests on an Xvfb kept for each slot, benchmark smoke runs. With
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
# Two "windows" resources a core: a test that shows windows or measures time
# takes one, so two such tests a core run at a time, and the headless tests,
# which mostly wait on a simulated drive's line, run beside them in CTest's
# other slots, one a core at least (tests/CMakeLists.txt). A window test spends most
# of its time waiting for the X server, the window manager and the drive it
# talks to: with one a core, the README tests took 25 minutes on two busy
# cores, with two 15, and their waits hold as well. Each resource is a slot of
# its own with an X server kept for it (Xvfb with openbox, as a GUI test
# would start for itself): a GUI test uses its slot's server, brought back to
# a fresh server's state first, instead of starting one (half a second of
# processor time and more of waiting, some 650 times a run;
# tests/q730/shell/gui/private_x_server.h). xvfb-run -a gives whatever needs
# a display without a slot one of its own.
cores=$(nproc)
resources=$(mktemp)
displays=$(mktemp -d)
servers=()
stop_servers() {
    # The window managers and the servers; the clients still on a server
    # lose it with it and end.
    if ((${#servers[@]})); then
        kill "${servers[@]}" 2> /dev/null || true
        wait "${servers[@]}" 2> /dev/null || true
    fi
    rm -rf "$resources" "$displays"
}
trap stop_servers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
slots=() pool=()
for ((slot = 0; slot < 2 * cores; slot++)); do
    # Xvfb takes a free display and writes its number once it accepts clients;
    # one at a time, as two that look for a free display at once may both
    # take the same. No reset when the last client leaves; no GLX, which the
    # programs never ask for and which costs every start a third of a second.
    : > "$displays/$slot"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset -extension GLX \
        3> "$displays/$slot" > /dev/null 2>&1 &
    servers+=($!)
    number=
    for ((tries = 0; tries < 300; tries++)); do
        number=$(< "$displays/$slot")
        [[ $number =~ ^[0-9]+$ ]] && break
        kill -0 "${servers[-1]}" 2> /dev/null || break
        sleep 0.1
    done
    [[ $number =~ ^[0-9]+$ ]] || { echo "test.sh: the X server of slot $slot did not start" >&2; exit 1; }
    DISPLAY=:$number openbox --sm-disable > /dev/null 2>&1 &
    servers+=($!)
    slots+=("{\"id\": \"$slot\", \"slots\": 1}")
    pool+=("$slot=:$number")
done
(IFS=,; printf '{"version": {"major": 1, "minor": 0}, "local": [{"windows": [%s]}]}\n' "${slots[*]}") > "$resources"
export FERROWEN_X_POOL
FERROWEN_X_POOL=$(IFS=,; echo "${pool[*]}")
xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --test-dir "$build" -j "$((3 * cores))" --resource-spec-file "$resources" --output-on-failure --timeout 300
