#!/usr/bin/env bash
# The standalone app's own round trip: a changed state is put into its settings file,
# the app is started (it restores the state), closed with its close button as a user
# would (it saves the state), and the state it saved is checked.
set -euo pipefail

app="$1"
state_file_tool="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

# the framework's standalone wrapper keeps its settings in ~/.config on Linux,
# whatever XDG_CONFIG_HOME says
settings="$home/.config/Yon's Zirod.settings"

echo "seeding $settings"
HOME="$home" "$state_file_tool" seed "$settings"

HOME="$home" "$app" > "$home/app.log" 2>&1 &
pid=$!

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
wait_for_window "$pid" "$home/app.log"

# the close button sits at the right end of the wrapper's own title bar; a click that
# arrives before the wrapper has laid its title bar out is lost, so click again until
# the app has gone (a minute at most)
width="$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')"
echo "closing the window with its close button"
closed=""
for _ in $(seq 1 60); do
    xdotool windowraise "$window" 2> /dev/null || true
    xdotool mousemove --window "$window" $((width - 14)) 13 click 1 2> /dev/null || true
    if timeout 1 tail --pid="$pid" -f /dev/null; then closed=1; break; fi
done
[ -n "$closed" ] || { echo "the app did not close"; kill -9 "$pid"; exit 1; }
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$home/app.log"; exit 1; }

HOME="$home" "$state_file_tool" check "$settings"
