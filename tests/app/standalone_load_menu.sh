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
    [ -n "$pid" ] && kill -9 "$pid" 2> /dev/null
    rm -rf "$home"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
say() { echo "standalone_load_menu: $*"; }
die() { say "$*"; cat "$home/app.log"; exit 1; }

mkfifo "$home/pipe.state"

HOME="$home" "$app" > "$home/app.log" 2>&1 &
pid=$!
wait_for_window "$pid" "$home/app.log"

# the menu of the "Optionen" button beside the title, in a window of its own ("menu"),
# whose third entry, a little below its middle, loads a state
choose_file() {
    local file="$1" width height
    dialog=""
    for _ in $(seq 1 20); do
        xdotool windowraise "$window" 2> /dev/null || true
        xdotool mousemove --window "$window" 30 13 click 1
        wait_for_dialog "$pid" "^menu\$" > /dev/null || continue
        eval "$(xdotool getwindowgeometry --shell "$dialog" | grep -E '^(WIDTH|HEIGHT)=')"
        width="$WIDTH" height="$HEIGHT"
        xdotool mousemove --window "$dialog" $((width / 2)) $((height * 6 / 10)) click 1
        wait_for_dialog "$pid" "^Gespeicherten Zustand laden\$" && break
    done
    [ -n "$dialog" ] || die "the load menu opened no file dialog"
    # the file name box has the focus: the path opens its folder and names the file,
    # a second Return chooses it
    xdotool type --window "$dialog" "$file"
    xdotool key --window "$dialog" Return Return
}

for file in /dev/zero "$home/pipe.state"; do
    choose_file "$file"
    wait_for_dialog "$pid" "^Fehler beim Laden\$" || die "nothing was said about $file"
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        import -window root "$shots/load-menu-$(basename "$file").png"
    fi
    xdotool key --window "$dialog" Return
    kill -0 "$pid" 2> /dev/null || die "the app died after $file"
    say "told why $file was not loaded, and kept running"
done

quit_app "$pid" "$home/app.log" 30 || die "the app did not quit cleanly"
pid=""
say "passed"
