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
die() { say "$*"; grep -v -i jack "$home/app.log"; ls -la "$home/.config"; cat "$home/.config/"*; exit 1; }

mkfifo "$home/pipe.state"

# the menu of the "Optionen" button beside the title, in a window of its own ("menu"),
# whose third entry, a little below its middle, opens the file dialog; the dialog starts
# at the file last chosen, which the settings file names, and its button "Öffnen" sits at
# its bottom right
load_last_file() {
    local width height
    dialog=""
    for _ in $(seq 1 20); do
        xdotool windowraise "$window" 2> /dev/null || true
        xdotool mousemove --window "$window" 30 13 click 1
        # a click before the title bar is laid out is lost: then click again
        wait_for_dialog "$pid" "^menu\$" 20 > /dev/null || continue
        eval "$(xdotool getwindowgeometry --shell "$dialog" | grep -E '^(WIDTH|HEIGHT)=')"
        xdotool mousemove --window "$dialog" $((WIDTH / 2)) $((HEIGHT * 6 / 10)) click 1
        wait_for_dialog "$pid" "^Gespeicherten Zustand laden\$" && break
    done
    [ -n "$dialog" ] || die "the load menu opened no file dialog"
    eval "$(xdotool getwindowgeometry --shell "$dialog" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$dialog" $((WIDTH - 63)) $((HEIGHT - 25)) click 1
}

for file in /dev/zero "$home/pipe.state"; do
    mkdir -p "$home/.config"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="lastStateFile" val="%s"/>\n</PROPERTIES>\n' \
        "$file" > "$home/.config/Yon's Zirod.settings"
    : > "$home/app.log"
    HOME="$home" "$app" > "$home/app.log" 2>&1 &
    pid=$!
    wait_for_window "$pid" "$home/app.log"

    load_last_file
    wait_for_dialog "$pid" "^Fehler beim Laden\$" || die "nothing was said about $file"
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        import -window root "$shots/load-menu-$(basename "$file").png"
    fi
    grep -q -F "$file was not loaded: it is not a regular file" "$home/app.log" \
        || die "the app did not refuse $file for what it is"
    kill -0 "$pid" 2> /dev/null || die "the app died after $file"
    say "told why $file was not loaded, and kept running"

    # the quit request closes the message first
    quit_app "$pid" "$home/app.log" 30 || die "the app did not quit cleanly"
    pid=""
done
say "passed"
