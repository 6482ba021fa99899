#!/usr/bin/env bash
# Runs the installer silently under Wine, checks every file in its place (the app,
# zirod-render.exe and the presets for the app under Program Files, the bundle in the
# common VST3 folder, the .vstpreset files in the VST3 presets folder for all users, the
# Start-menu entry, the uninstall entry), starts the installed zirod-render.exe, then
# uninstalls silently and checks that nothing is left but a preset the user saved
# beside the factory ones. WINEPREFIX is the test prefix; the second argument is the
# number of factory presets.
set -euo pipefail

setup="$1"
factory_presets="$2"   # how many presets the library has
# Windows programs run through the build's emulator, with its settings for Wine
wine="$(dirname "${BASH_SOURCE[0]}")/wine.sh"

c="$WINEPREFIX/drive_c"
app="$c/Program Files/Yon's Zirod"
bundle="$c/Program Files/Common Files/VST3/Yon's Zirod.vst3"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Yon's Zirod.lnk"
presets="$c/ProgramData/VST3 Presets/Tarn Zaze"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\YonsZirod'
installed=(
    "$app/Yon's Zirod.exe" "$app/zirod-render.exe" "$app/LICENSE.txt" "$app/THIRD-PARTY.txt" "$app/Uninstall.exe"
    "$bundle/Contents/x86_64-win/Yon's Zirod.vst3" "$bundle/desktop.ini" "$bundle/Plugin.ico" "$menu"
    "$app/Presets/Klassisch/Rosa Welle.zirod"
    "$presets/Yon's Zirod/Hin & zurück/Bumerang.vstpreset"
    "$app/Presets/Einschläge & Drops/Subdrop.zirod"
    "$presets/Yon's Zirod/Einschläge & Drops/Subdrop.vstpreset"
)

fail() { echo "installer: $*"; exit 1; }

"$wine" "$setup" /S
for f in "${installed[@]}"; do
    [ -f "$f" ] || fail "missing after install: $f"
done
"$wine" reg query "$key" /v DisplayVersion | grep -q "1.0.1" || fail "no uninstall entry"
# "Apps & features" shows the size (in KiB: the programs alone are megabytes) and the website
size="$("$wine" reg query "$key" /v EstimatedSize | sed -n 's/.*REG_DWORD[[:space:]]*0x\([0-9a-fA-F]*\).*/\1/p')"
[ -n "$size" ] && [ "$((16#$size))" -gt 1000 ] || fail "no size in the uninstall entry: '$size'"
"$wine" reg query "$key" /v URLInfoAbout | grep -q "https://www.tarnzaze.com" || fail "no website in the uninstall entry"
"$wine" "$app/zirod-render.exe" --help | grep -q "zirod-render" || fail "the installed zirod-render.exe does not run"
for kind in "$app/Presets" "$presets/Yon's Zirod"; do
    count="$(find "$kind" -type f | wc -l)"
    [ "$count" -eq "$factory_presets" ] || fail "$count presets in $kind, not $factory_presets"
done
echo "installer: every file in its place"

# a preset of the user's own, saved by a DAW beside the factory ones, outlives the uninstall
own="$presets/Yon's Zirod/Klassisch/Mein Riser.vstpreset"
echo "the user's own" > "$own"

# the uninstaller copies itself away and returns at once: wait for the files to go
"$wine" "$app/Uninstall.exe" /S
for _ in $(seq 1 600); do
    [ -e "$app" ] || [ -e "$bundle" ] || [ -e "$menu" ] || [ -e "$presets/Yon's Zirod/Dunkel" ] || break
    sleep 0.1
done
for f in "$app" "$bundle" "$menu" "$presets/Yon's Zirod/Dunkel" "$presets/Yon's Zirod/Klassisch/Rosa Welle.vstpreset"; do
    [ ! -e "$f" ] || fail "left after uninstall: $f"
done
[ "$(find "$presets" -type f)" = "$own" ] || fail "the user's own preset was not kept alone: $(find "$presets")"
rm -rf "$c/ProgramData/VST3 Presets"
if "$wine" reg query "$key" > /dev/null 2>&1; then fail "the uninstall entry stayed"; fi
echo "installer: installed, ran and uninstalled cleanly"
