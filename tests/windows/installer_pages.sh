#!/usr/bin/env bash
# The installer as a user meets it: started without /S, driven page by page with the
# keyboard (Return is the page's default button), each page photographed into
# SHOTS-FOLDER: welcome, licence, folder, progress or finish, and the finish page with
# its box to start the app. WINEPREFIX is a prefix of its own that may see the machine's
# fonts (the pictures are for reading; the tests' prefix must not see them). Runs on a
# display; Wine paints a page a moment after its window is shown, hence the pauses: this
# makes pictures to look at and is not one of the tests.
#   installer_pages.sh SETUP.EXE SHOTS-FOLDER
set -euo pipefail

setup="$1"
shots="$2"
wine="$(dirname "${BASH_SOURCE[0]}")/wine.sh"
title="Installation von Yon's Zirod"
app="$WINEPREFIX/drive_c/Program Files/Yon's Zirod"
fail() { echo "installer pages: $*"; exit 1; }
mkdir -p "$shots"

"$wine" "$setup" > /dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT

# waits for the installer's window to show TEXT in its title, and photographs it as NAME
page() {
    local title="$1" name="$2" window=""
    for _ in $(seq 1 600); do
        window="$(xdotool search --onlyvisible --name "$title" 2> /dev/null | head -n 1 || true)"
        [ -n "$window" ] && break
        kill -0 "$pid" 2> /dev/null || fail "the installer ended before '$title'"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window '$title'"
    # the page is drawn once its window is mapped and the event queue is empty
    xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"
    sleep 2
    import -window "$window" "$shots/$name.png"
}

page "$title" 1-welcome
xdotool key --clearmodifiers Return
sleep 1
page "$title" 2-licence
xdotool key --clearmodifiers Return
sleep 1
page "$title" 3-folder
xdotool key --clearmodifiers Return
for _ in $(seq 1 600); do
    [ -f "$app/Uninstall.exe" ] && break
    sleep 0.1
done
sleep 2
page "$title" 4-finish
kill "$pid" 2> /dev/null || true
"$wine" "$app/Uninstall.exe" /S
echo "installer pages: pictures in $shots"
