#!/usr/bin/env bash
# The standalone's "Gespeicherten Zustand laden …", driven as a user would, given files
# that are not files: an endless device and a pipe nobody writes into. The app must say
# in German why it did not load them, and keep running (it used to read the device until
# the memory ran out, and to wait on the pipe for ever).
# Usage: standalone_load_menu.sh APP [SCREENSHOT_DIR]
set -euo pipefail

app="$1"
shots="${2:-}"
home="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2> /dev/null || true; fi
    rm -rf "$home"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
say() { echo "standalone_load_menu: $*"; }
die() {
    say "$*"
    grep -v -i jack "$home/app.log" || true
    ls -la "$presets" || true
    exit 1
}

# the load dialog starts in the user's presets folder: both files wait there, the device
# behind a link that looks like a saved state
presets="$home/.local/share/yons-zirod/presets"
mkdir -p "$presets"
ln -s /dev/zero "$presets/zero.zirod"
mkfifo "$presets/pipe.zirod"

# open_load_dialog: opens the menu of the "Optionen" button at the left end of the title
# bar (a window of its own, named "menu") and chooses "Gespeicherten Zustand laden …" with
# the keys, counted from the menu's end: Up onto the reset, Up past the separator onto the
# load. A click before the title bar is laid out, or a key before the menu takes the keys,
# is lost: then close what opened and try again. Leaves the file dialog's id in $dialog.
open_load_dialog() {
    for _ in $(seq 1 20); do
        xdotool windowraise "$window" 2> /dev/null || true
        xdotool mousemove --window "$window" 38 13 click 1 2> /dev/null || true
        wait_for_dialog "$pid" "^menu\$" 20 > /dev/null || continue
        xdotool key Up Up Return
        wait_for_dialog "$pid" "^Gespeicherten Zustand laden\$" 50 > /dev/null && return 0
        kill -0 "$pid" 2> /dev/null || die "the app died in its menu"
        xdotool key Escape
    done
    die "the menu opened no load dialog"
}

# choose FILE: in the open file dialog, names FILE (a name in the dialog's folder) in the
# field "Datei:" near its bottom and presses "Öffnen" at its bottom right. The button
# stays off until the field names an existing file, so lost or mangled keys press
# nothing: then name it again, until the dialog closes.
choose() {
    local name="$1" file_dialog="$dialog" WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$file_dialog" | grep -E '^(WIDTH|HEIGHT)=')"
    for _ in $(seq 1 20); do
        xdotool windowraise "$file_dialog" 2> /dev/null || true
        xdotool windowfocus "$file_dialog" 2> /dev/null || true
        xdotool mousemove --window "$file_dialog" $((WIDTH / 2)) $((HEIGHT - 64)) click 1 2> /dev/null || true
        xdotool key ctrl+a
        xdotool type --delay 20 "$name"
        xdotool mousemove --window "$file_dialog" $((WIDTH - 63)) $((HEIGHT - 25)) click 1 2> /dev/null || true
        for _ in $(seq 1 30); do
            xdotool search --all --onlyvisible --pid "$pid" --name "^Gespeicherten Zustand laden\$" > /dev/null 2>&1 \
                || return 0
            kill -0 "$pid" 2> /dev/null || die "the app died in its file dialog"
            sleep 0.1
        done
    done
    die "the file dialog did not take $name"
}

for name in zero.zirod pipe.zirod; do
    file="$presets/$name"
    : > "$home/app.log"
    env -u XDG_DATA_HOME HOME="$home" "$app" > "$home/app.log" 2>&1 &
    pid=$!
    wait_for_window "$pid" "$home/app.log"

    open_load_dialog
    choose "$name"
    wait_for_dialog "$pid" "^Fehler beim Laden\$" || die "nothing was said about $file"
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        import -window root "$shots/load-menu-$name.png"
    fi
    # the app names the file as chosen: the link, not the device behind it
    grep -q -F "$file was not loaded: it is not a regular file" "$home/app.log" \
        || die "the app did not refuse $file for what it is"
    kill -0 "$pid" 2> /dev/null || die "the app died after $file"
    say "told why $file was not loaded, and kept running"

    # the quit request closes the message first
    quit_app "$pid" "$home/app.log" 30 || die "the app did not quit cleanly"
    pid=""
done
say "passed"
