#!/usr/bin/env bash
# Starts the standalone app, waits for its window, checks that it keeps running,
# then asks it to quit (SIGINT is the framework's quit request) and expects exit 0.
set -euo pipefail

app="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" > "$home/app.log" 2>&1 &
pid=$!

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
wait_for_window "$pid" "$home/app.log"
sleep 3
kill -0 "$pid" || { echo "the app died"; cat "$home/app.log"; exit 1; }

quit_app "$pid" "$home/app.log" 10
echo "standalone started, ran and quit cleanly"
