#!/usr/bin/env bash
# Configures and builds the project into build/ (or $FERROWEN_BUILD_DIR) with
# $FERROWEN_JOBS compile jobs (all cores when unset).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FERROWEN_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWEN_WERROR=ON "$@"
cmake --build "$build" -j "${FERROWEN_JOBS:-$(nproc)}"
