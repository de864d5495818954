#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# ($FUZZ_SECONDS, default 60) on a copy of its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FERROWEN_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
if [[ ! -f "$root/tests/fuzz/CMakeLists.txt" ]]; then
    echo "No fuzz targets."
    exit 0
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFERROWEN_FUZZ=ON -DFERROWEN_BENCH=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link"
cmake --build "$build" -j "$(nproc)"
status=0
for target in "$build"/tests/fuzz/fuzz_*; do
    [[ -x "$target" && -f "$target" ]] || continue
    name=$(basename "$target")
    work=$(mktemp -d)
    if [[ -d "$root/tests/fuzz/corpus/$name" ]]; then cp -r "$root/tests/fuzz/corpus/$name/." "$work/"; fi
    echo "Fuzzing $name for ${seconds}s"
    if ! (cd "$work" && UBSAN_OPTIONS=halt_on_error=1 "$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
            -print_final_stats=1 "$work" > "$work.log" 2>&1); then
        tail -n 60 "$work.log"
        echo "FUZZ FAILED: $name"
        status=1
    else
        grep -E 'stat::number_of_executed_units|Done' "$work.log" | tail -n 2 || true
    fi
    rm -rf "$work" "$work.log"
done
exit $status
