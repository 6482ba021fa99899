#!/usr/bin/env bash
# Settings files the framework would lose the user's sound on, or not survive reading:
# the app must start, tell the user, keep the file byte for byte beside it (at a free name:
# an earlier kept file stays as it was), and still have kept it after the user closes the
# window. Where the file holds the saved state whole, the app gives that state back.
# Usage: standalone_refused_settings.sh APP STATE_FILE_TOOL [SCREENSHOT_DIR]
set -euo pipefail

app="$1"
state_file_tool="$2"
shots="${3:-}"
work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2> /dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

say() { echo "standalone_refused_settings: $*"; }

# case             the app gives the state back
cases=(
  "foreign-state    no"
  "later-state      no"
  "cut-after-state  yes"
  "deep-audio-setup yes"
)

for row in "${cases[@]}"; do
    read -r kind gives_back <<< "$row"
    home="$work/$kind"
    settings="$home/.config/Yon's Zirod.settings"
    HOME="$home" "$state_file_tool" refused "$kind" "$settings"
    cp "$settings" "$home/original"
    # a file kept from an earlier start, which must not be overwritten
    printf 'kept before\n' > "$settings.damaged"
    cp "$settings.damaged" "$home/earlier"

    HOME="$home" "$app" > "$home/app.log" 2>&1 &
    pid=$!
    wait_for_window "$pid" "$home/app.log"
    wait_for_dialog "$pid" "Einstellungen besch|Gespeicherter Zustand nicht lesbar" || { cat "$home/app.log"; exit 1; }
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        import -window root "$shots/refused-settings-$kind.png"
    fi
    grep -q "is damaged" "$home/app.log" || { say "$kind: the app wrote no reason"; cat "$home/app.log"; exit 1; }

    # the file as it was, at a name of its own
    kept=""
    for f in "$home/.config/"*; do
        [ "$f" != "$settings" ] && cmp -s "$f" "$home/original" && kept="$f"
    done
    [ -n "$kept" ] || { say "$kind: the file was not kept"; ls -la "$home/.config"; exit 1; }
    cmp -s "$home/earlier" "$settings.damaged" || { say "$kind: the earlier kept file was overwritten"; exit 1; }

    dismiss_dialog "$pid" "Einstellungen besch|Gespeicherter Zustand nicht lesbar" || exit 1
    close_with_button "$pid" "$home/app.log"
    pid=""

    cmp -s "$kept" "$home/original" || { say "$kind: the kept file changed on closing"; exit 1; }
    cmp -s "$home/earlier" "$settings.damaged" || { say "$kind: the earlier kept file changed on closing"; exit 1; }
    if [ "$gives_back" = yes ]; then
        HOME="$home" "$state_file_tool" check "$settings" > /dev/null \
            || { say "$kind: the state in the file did not come back"; exit 1; }
    fi
    say "$kind: told, kept as $(basename "$kept")$([ "$gives_back" = yes ] && echo ", the state given back")"
done
say "passed"
