#!/usr/bin/env bash
# A damaged settings file must not stop the standalone app: the app moves it aside,
# keeps it byte for byte, says so, starts with its defaults and quits cleanly. (The
# framework's own app crashed at every start on this file.)
set -euo pipefail

app="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

settings="$home/.config/Yon's Zirod.settings"
mkdir -p "$home/.config"
# a saved state whose Base64 byte count reads as negative
printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="filterState" val="-5.abcdef"/>\n</PROPERTIES>\n' > "$settings"
cp "$settings" "$home/original"

HOME="$home" "$app" > "$home/app.log" 2>&1 &
pid=$!

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
wait_for_window "$pid" "$home/app.log"

quit_app "$pid" "$home/app.log" 30

cmp "$home/original" "$settings.damaged" || { echo "the damaged file was not kept beside"; ls -la "$home/.config"; exit 1; }
grep -q "is damaged" "$home/app.log" || { echo "the app did not say why"; cat "$home/app.log"; exit 1; }
grep -q '<PROPERTIES' "$settings" || { echo "the app saved no fresh settings"; exit 1; }
echo "a damaged settings file was moved aside and the app started with its defaults"
