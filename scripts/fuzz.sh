#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, then runs each for
# a bounded time ($FUZZ_SECONDS, default 60) on a copy of its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FERROWEN_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
flags="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFERROWEN_FUZZ=ON -DFERROWEN_BENCH=OFF -DFERROWEN_GUI=OFF -DFERROWEN_FUZZ_SECONDS="$seconds" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target fuzz_targets
ctest --test-dir "$build" -L fuzz -j 3 --output-on-failure
