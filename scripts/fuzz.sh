#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build of scripts/sanitize.sh
# (clang, AddressSanitizer and UndefinedBehaviorSanitizer; nothing is compiled
# again when that has run), then runs each for a bounded time ($FUZZ_SECONDS,
# default 60) on a copy of its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/sanitizer-build.sh"
build=$(configure_sanitizer_build "$root")
cmake --build "$build" -j "$(nproc)" --target fuzz_targets
ctest --test-dir "$build" -L fuzz -j 3 --output-on-failure
