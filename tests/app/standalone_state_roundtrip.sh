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

echo "closing the window with its close button"
close_with_button "$pid" "$home/app.log"

HOME="$home" "$state_file_tool" check "$settings"
