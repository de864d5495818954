#!/usr/bin/env bash
# Installs what is needed, builds, and starts the launcher, from which both
# configurators start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
launcher=${FERROWEN_BUILD_DIR:-$root/build}/stage/"M7 Программа Ferrowen"
if [[ ! -x "$launcher" ]]; then
    echo "The build made no launcher at $launcher" >&2
    exit 1
fi
exec "$launcher"
