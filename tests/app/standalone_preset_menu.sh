#!/usr/bin/env bash
# The standalone's factory presets as a user reaches them: the Options menu is opened with
# a click, the first group's first preset is chosen with the keys, and the window's title
# must name it; a knob turned with the mouse wheel marks the title; the load dialog opens
# in the user's own presets folder, which then holds the factory presets one step down.
set -euo pipefail

app="$1"
library="$2"   # presets/library: the first source file is the menu's first preset
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

first_source="$(find "$library" -name '*.xml' | LC_ALL=C sort | head -n 1)"
first="$(sed -n 's/.*<PRESET name="\([^"]*\)".*/\1/p' "$first_source")"
group="$(sed -n 's/.*group="\([^"]*\)".*/\1/p' "$first_source")"
[ -n "$first" ] && [ -n "$group" ] || { echo "no preset name in $first_source"; exit 1; }

env -u XDG_DATA_HOME HOME="$home" "$app" > "$home/app.log" 2>&1 &
pid=$!

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
wait_for_window "$pid" "$home/app.log"

visible_windows() {
    xdotool search --onlyvisible --pid "$pid" "" 2> /dev/null | wc -l
}

# wait_for TEXT COMMAND...: runs the command until it succeeds, a minute at most
wait_for() {
    local what="$1"; shift
    for _ in $(seq 1 600); do
        "$@" && return 0
        kill -0 "$pid" 2> /dev/null || { echo "the app died"; cat "$home/app.log"; exit 1; }
        sleep 0.1
    done
    echo "$what did not happen (the title reads: $(xdotool getwindowname "$window"))"
    kill "$pid"
    exit 1
}

# the Options button sits at the left end of the title bar; a click that arrives before
# the title bar is laid out is lost, so click until the menu's window shows
open_options_menu() {
    local before
    before="$(visible_windows)"
    for _ in $(seq 1 60); do
        xdotool mousemove --window "$window" 38 13 click 1 2> /dev/null || true
        for _ in $(seq 1 10); do
            [ "$(visible_windows)" -gt "$before" ] && return 0
            sleep 0.1
        done
    done
    echo "the Options menu did not open"
    kill "$pid"
    exit 1
}

title_is() {
    [ "$(xdotool getwindowname "$window")" = "$1" ]
}

echo "choosing '$first' from the Options menu"
open_options_menu
# down to the audio settings, to the first group; into it, onto its first preset
xdotool key Down Down Right Return
wait_for "naming '$first' in the title" title_is "Yon's Zirod – $first"

echo "turning the Cutoff knob with the mouse wheel"
for _ in $(seq 1 20); do
    xdotool mousemove --window "$window" 217 432 click 4 2> /dev/null || true   # over the Cutoff knob
    title_is "Yon's Zirod – $first *" && break
    sleep 0.5
done
wait_for "marking the change" title_is "Yon's Zirod – $first *"

echo "opening the load dialog"
open_options_menu
# from the bottom: past the reset, onto the load
xdotool key Up Up Return
presets="$home/.local/share/yons-zirod/presets"
wait_for "the factory presets appearing in $presets" test -f "$presets/Werkspresets/$group/$first.zirod"
wait_for "the load dialog opening" sh -c "xdotool search --onlyvisible --pid $pid --name 'Gespeicherten Zustand laden' > /dev/null"
head -c 4 "$presets/Werkspresets/$group/$first.zirod" | grep -q 'VC2!' || { echo "not a state file"; exit 1; }
xdotool key Escape

quit_app "$pid" "$home/app.log" 10
echo "the menu loaded '$first', the title named and marked it, and the dialog started in $presets"
