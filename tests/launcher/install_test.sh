#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed suite:
# the runnable tree and its links, valid desktop entries, both project types
# known to shared-mime-info, the launcher without its bundle, and the
# installed launcher starting the installed Q730 configurator with a project.
#   install_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
xvfb_run_pid=
cleanup() {
    # The launcher is ended, not xvfb-run: xvfb-run stops its X server once
    # its command ends, and killed itself it would leave both running.
    if [[ -n $xvfb_run_pid ]]; then
        pkill -f "^$work/prefix/bin/m7-ferrowen " 2> /dev/null || true
        wait "$xvfb_run_pid" 2> /dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=script_helpers.sh
source "$(dirname "$0")/script_helpers.sh"

install_suite "$build" "$work"

# The runnable tree, and the links the desktop entries name.
for file in "M7 Программа Ferrowen" Z7ozi/strings-launcher.txt Z7ozi/bitmaps/131.png \
    "M7-H4100 Ferrowen/M7-H4100 Ferrowen" "M7-H4100 Ferrowen/Uiskin" "M7-H4100 Ferrowen/PARAM.DAT"; do
    [[ -e "$tree/$file" ]] || fail "missing in the installed tree: $file"
done
[[ $(readlink -f "$prefix/bin/m7-ferrowen") == "$(readlink -f "$tree/M7 Программа Ferrowen")" ]] ||
    fail "bin/m7-ferrowen does not lead to the launcher"
[[ -x "$prefix/bin/m7-h4100-ferrowen" ]] || fail "bin/m7-h4100-ferrowen is missing"
for icon in m7-ferrowen m7-h4100-ferrowen; do
    [[ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ]] || fail "icon $icon is missing"
done

# Desktop entries: valid, each Exec a link in bin.
entries=("$prefix"/share/applications/*.desktop)
[[ ${#entries[@]} -ge 2 ]] || fail "fewer than two desktop entries"
for entry in "${entries[@]}"; do
    desktop-file-validate "$entry" || fail "invalid desktop entry $entry"
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [[ -x "$prefix/bin/$program" ]] || fail "$entry names $program, which is not in bin"
done
grep -q 'application/x-r640-project;application/x-q730-project;' "$prefix/share/applications/m7-ferrowen.desktop" ||
    fail "the launcher's entry does not take both project types"

# Both globs mapped, on a copy of the installed mime folder.
cp -r "$prefix/share/mime" "$work/mime"
update-mime-database "$work/mime" > "$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
grep -q 'application/x-r640-project:\*\.rf7' "$work/mime/globs2" || fail "*.rf7 is not mapped"
grep -q 'application/x-q730-project:\*\.qpc' "$work/mime/globs2" || fail "*.qpc is not mapped"

# Without its bundle the launcher ends at once with one line on stderr.
mkdir "$work/bare"
cp "$tree/M7 Программа Ferrowen" "$work/bare/"
if "$work/bare/M7 Программа Ferrowen" 2> "$work/bare.err"; then fail "the launcher ran without its bundle"; fi
[[ $(wc -l < "$work/bare.err") -eq 1 ]] || fail "not one line on stderr: $(cat "$work/bare.err")"
grep -q Z7ozi "$work/bare.err" || fail "the line does not name the bundle"

# The installed launcher, started through its link with a project, starts the
# installed Q730 configurator, which takes the hand-over file.
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
project="$work/проект линии.qpc"
: > "$project"
xvfb-run -a -s "-screen 0 1280x1024x24" "$prefix/bin/m7-ferrowen" "$project" > "$work/launcher.log" 2>&1 &
xvfb_run_pid=$!
configurator() { pgrep -f "^$tree/M7-H4100 Ferrowen/M7-H4100 Ferrowen\$" > "$work/configurator.pid"; }
wait_for 300 configurator || fail "the Q730 configurator did not start: $(cat "$work/launcher.log")"
no_handover() { [[ ! -e $XDG_RUNTIME_DIR/curfile.ini ]]; }
wait_for 300 no_handover || fail "the configurator did not take the hand-over file"
kill "$(head -1 "$work/configurator.pid")"
echo "1 passed, 0 failed"
