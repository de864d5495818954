#!/usr/bin/env bash
# The settings files belong to the user: an installed tree whose folders
# cannot be written, the launcher linked to a drive through its Link dialog
# (the keys typed through the X server), then started again and linked with
# its saved settings (F5). Nothing may be written into the installed tree; the
# second run finds the first run's settings in the user's config folder.
#   install_settings_test.sh <build folder>          (starts its own X server)
set -euo pipefail
build=$1
if [[ -z ${FERROWEN_INSIDE_X:-} ]]; then
    export FERROWEN_INSIDE_X=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
work=$(mktemp -d)
cleanup() {
    # Only what still runs: a process ended and waited for has given up its
    # number, which another process may have taken since.
    pkill -f "^${tree:-$work}/M7-H4100 Ferrowen/M7-H4100 Ferrowen\$" 2> /dev/null || true
    local running
    running=$(jobs -p)
    [[ -z $running ]] || kill $running 2> /dev/null || true
    chmod -R u+w "$work" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=script_helpers.sh
source "$(dirname "$0")/script_helpers.sh"

install_suite "$build" "$work"
chmod -R a-w "$tree"
# Root may write where the modes forbid it: the tree's listing shows what changed.
listing() { (cd "$tree" && find . -printf '%p %s %T@\n' | sort); }
listing > "$work/tree.before"

export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable > "$work/openbox.log" 2>&1 &
wait_for 200 xdotool getdisplaygeometry > /dev/null || fail "no X server"

# A Q730 drive on a pseudo terminal.
"$build/bin/drive-sim" --pty > "$work/drive.out" 2>&1 &
pty_known() { [[ -s $work/drive.out ]]; }
wait_for 200 pty_known || fail "the simulated drive did not start"
pty=$(head -1 "$work/drive.out")

# The first shown window of that title (xdotool's own name search misses some
# UTF-8 titles): its id in $work/window.
shown_window() {
    local window
    for window in $(xdotool search --onlyvisible --name '' 2> /dev/null); do
        if [[ $(xdotool getwindowname "$window" 2> /dev/null) == "$1" ]]; then
            echo "$window" > "$work/window"
            return 0
        fi
    done
    return 1
}
launcher_window() { shown_window "M7 Программа Ferrowen"; }
configurator_running() { pgrep -f "^$tree/M7-H4100 Ferrowen/M7-H4100 Ferrowen\$" > "$work/configurator.pid"; }
# Starts the installed launcher and gives its window the focus.
start_launcher() {
    "$prefix/bin/m7-ferrowen" > "$work/launcher.log" 2>&1 &
    launcher_pid=$!
    wait_for 300 launcher_window || fail "the launcher's window did not show: $(cat "$work/launcher.log")"
    xdotool windowactivate --sync "$(head -1 "$work/window")"
}
# Waits for the configurator the launcher starts, then ends it and the launcher.
end_run() {
    wait_for 300 configurator_running || fail "the Q730 configurator did not start: $(cat "$work/launcher.log")"
    no_handover() { [[ ! -e $XDG_RUNTIME_DIR/curfile.ini ]]; }
    wait_for 300 no_handover || fail "the configurator did not take the hand-over file"
    qcomfile_written() { [[ -s "$XDG_CONFIG_HOME/M7-H4100 Ferrowen/qcomfile.ini" ]]; }
    wait_for 300 qcomfile_written || fail "the configurator saved no port settings"
    kill "$(head -1 "$work/configurator.pid")"
    kill "$launcher_pid"
    wait "$launcher_pid" 2> /dev/null || true
}

# First run: Link to Drive, the pseudo terminal's path typed into Port, Link.
start_launcher
visible_windows() { xdotool search --onlyvisible --name '' 2> /dev/null | wc -l; }
windows=$(visible_windows)
xdotool key alt+l
menu_open() { (($(visible_windows) > windows)); }
wait_for 200 menu_open || fail "the Link menu did not open"
xdotool key l
# Shown and active: the keys typed next reach it.
link_dialog() { shown_window Link && [[ $(xdotool getactivewindow getwindowname 2> /dev/null) == Link ]]; }
wait_for 200 link_dialog || fail "the Link dialog did not open"
xdotool key ctrl+a
xdotool type --delay 20 "$pty"
xdotool key Return
end_run
saved="$XDG_CONFIG_HOME/M7 Ferrowen/comfile.ini"
[[ -f $saved ]] || fail "the launcher's settings are not in the user's config folder"
[[ $(head -1 "$saved") == "$pty" ]] || fail "comfile.ini does not hold the port: $(cat "$saved")"
[[ $(head -1 "$XDG_CONFIG_HOME/M7-H4100 Ferrowen/qcomfile.ini") == "$pty" ]] ||
    fail "qcomfile.ini does not hold the port"
rm "$XDG_CONFIG_HOME/M7-H4100 Ferrowen/qcomfile.ini"

# Second run: Link with Saved Settings finds the drive with what the first run saved.
start_launcher
xdotool key F5
end_run

listing > "$work/tree.after"
diff "$work/tree.before" "$work/tree.after" > "$work/tree.diff" || fail "the installed tree changed: $(cat "$work/tree.diff")"
echo "1 passed, 0 failed"
