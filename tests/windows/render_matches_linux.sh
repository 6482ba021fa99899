#!/usr/bin/env bash
# Renders the same seeded riser with the Windows zirod-render.exe (under Wine) and the
# Linux zirod-render and compares the two files sample by sample. Windows' maths library
# rounds some functions differently in the last bits, so the two may differ by a hair
# (about 2e-4 at most has been seen); anything larger is a real difference in the sound.
# Skips (77) when there is no Linux build to compare with.
set -euo pipefail

windows_render="$1"
linux_render="$2"
# Windows programs run through the build's emulator, with its settings for Wine
wine="$(dirname "${BASH_SOURCE[0]}")/wine.sh"
tolerance=0.001

[ -x "$linux_render" ] || { echo "no Linux zirod-render at $linux_render: nothing to compare"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

args=(--seed 7 --bits 32 --note C3 --set length="1 Takt" --set noise=Rosa --set hall=0.5 --max-seconds 4)
"$linux_render" "${args[@]}" --output "$work/linux.wav" > /dev/null
(cd "$work" && "$wine" "$windows_render" "${args[@]}" --output windows.wav > /dev/null)

[ "$(soxi -s "$work/linux.wav")" = "$(soxi -s "$work/windows.wav")" ] || { echo "the lengths differ"; exit 1; }
peak="$(sox "$work/linux.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')"
difference="$(sox -m -v 1 "$work/linux.wav" -v -1 "$work/windows.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')"
echo "peak $peak, largest difference $difference (tolerance $tolerance)"
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || { echo "the riser is silent"; exit 1; }
awk -v d="$difference" -v t="$tolerance" 'BEGIN { exit !(d <= t) }' || { echo "Windows and Linux sound different"; exit 1; }
