#!/usr/bin/env bash
# Installing while the app runs must not report success with the old program left in
# place: the silent installer fails (exit status 2) and leaves the installation as it was.
# Installs silently, starts the installed app, waits for its window, installs again, then
# closes the app and uninstalls. WINEPREFIX is the test prefix; runs on a display.
set -euo pipefail

setup="$1"
wine="$(dirname "${BASH_SOURCE[0]}")/wine.sh"
app="$WINEPREFIX/drive_c/Program Files/Yon's Zirod"
fail() { echo "running app: $*"; exit 1; }

"$wine" "$setup" /S
[ -f "$app/Yon's Zirod.exe" ] || fail "the first installation did not install the app"

log="$(mktemp)"
"$wine" "$app/Yon's Zirod.exe" > "$log" 2>&1 &
pid=$!
cleanup() {
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    "$wine" "$app/Uninstall.exe" /S 2> /dev/null || true
    rm -f "$log"
}
trap cleanup EXIT

window=""
for _ in $(seq 1 600); do
    window="$(xdotool search --onlyvisible --name "^Yon's Zirod$" 2> /dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    kill -0 "$pid" 2> /dev/null || { cat "$log"; fail "the app died"; }
    sleep 0.1
done
[ -n "$window" ] || fail "the app showed no window"

status=0
"$wine" "$setup" /S || status=$?
[ "$status" -ne 0 ] || fail "the installer reported success while the app ran"
echo "running app: the silent installer refused with exit status $status while the app ran"
kill -0 "$pid" 2> /dev/null || fail "the app did not survive the attempt"
[ -f "$app/Yon's Zirod.exe" ] || fail "the app's program is gone"

# closed, the same installer goes through
kill "$pid"
wait "$pid" 2> /dev/null || true
"$wine" "$setup" /S || fail "the installer failed once the app was closed"
echo "running app: once the app was closed, the installer went through"
