#!/usr/bin/env bash
# Installs what is needed, builds, and starts the programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
stage=${FERROWEN_BUILD_DIR:-$root/build}/stage
for program in "$stage/M7 Программа Ferrowen" "$stage/M7-H4100 Ferrowen/M7-H4100 Ferrowen"; do
    if [[ -x "$program" ]]; then
        exec "$program"
    fi
done
# No program window is built yet: start the simulated drive so that a link can be tried.
sim=${FERROWEN_BUILD_DIR:-$root/build}/bin/drive-sim
echo "No configurator program is built yet; starting the simulated drive on TCP port 5020 (Ctrl+C ends it)."
exec "$sim" --tcp 5020 --search 30719
