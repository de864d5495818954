#!/usr/bin/env bash
# Builds the headless code and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the unit and integration tests; then the
# tests of shared exchanges under ThreadSanitizer. The first build also holds
# the fuzz targets that scripts/fuzz.sh runs. With --build-only both builds
# are made and no test runs (.ci/run builds them while the main tests
# run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_only=0
if [[ ${1:-} == --build-only ]]; then build_only=1; fi
source "$root/scripts/sanitizer-build.sh"
build=$(configure_sanitizer_build "$root")
cmake --build "$build" -j "$(nproc)"

# The exchanges that several threads share (the transport, the auto-refresh
# worker, the monitoring pollers, the simulated drive) once more under
# ThreadSanitizer, with line tables for its reports; of the pages' tests, the
# writes made while the auto-refresh worker or another thread reads.
tsan=${FERROWEN_TSAN_BUILD_DIR:-$root/build-tsan}
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWEN_GUI=OFF -DFERROWEN_BENCH=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    > "$tsan.configure.log" 2>&1 ||
    { cat "$tsan.configure.log"; exit 1; }
cmake --build "$tsan" -j "$(nproc)" --target portwire_exchange_tests shared_link_tests shared_monitor_tests drivesim_tests q730_link_drive_tests \
    q730_monitor_tests q730_pages_tests
if ((build_only)); then exit 0; fi

# The cases run many to a process (scripts/batched-tests.py): a sanitized
# process's start and end cost about half a second of processor time, more
# than most cases, and one process a case spent five sixths of the address
# sanitizer's run on them.
# A local's address kept past its function's return is caught as well: code
# that moves into a helper function can leave a reference to its locals behind.
# The cases are headless and spend most of their time waiting on the
# simulated drive's line: at two batches a core for the one sanitizer and one
# for the other, the processors stayed half idle; three and two.
# The README tests' times, where they have run, balance the batches.
export FERROWEN_TEST_COSTS=${FERROWEN_BUILD_DIR:-$root/build}/Testing/Temporary/CTestCostData.txt
asan_tests() {
    ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
        python3 "$root/scripts/batched-tests.py" "$build" "$((3 * $(nproc)))" -L 'unit|integration'
}
tsan_tests() {
    TSAN_OPTIONS=halt_on_error=1 python3 "$root/scripts/batched-tests.py" "$tsan" "$((2 * $(nproc)))" \
        -R '^(portwire_exchange_tests|shared_link_tests|shared_monitor_tests|drivesim_tests|q730_link_drive_tests|q730_monitor_tests)\.|^q730_pages_tests\.Commands/Q730DecidingReads\.(AutoRefreshReading|ARepeatedReplyAtEachReadWhileAnotherThread)'
}
# Both runs at once: the thread sanitizer's tests leave the processors half
# idle, waiting on their lines, and each run ends in a few tests that wait
# alone. Each run's output is shown whole once it has ended.
asan_log=$(mktemp)
tsan_log=$(mktemp)
trap 'rm -f "$asan_log" "$tsan_log"' EXIT
asan_tests > "$asan_log" 2>&1 &
asan=$!
tsan_tests > "$tsan_log" 2>&1 &
tsan=$!
failed=0
wait "$asan" || failed=1
cat "$asan_log"
wait "$tsan" || failed=1
cat "$tsan_log"
exit "$failed"
