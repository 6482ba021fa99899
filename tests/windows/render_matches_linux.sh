#!/usr/bin/env bash
# Renders the same seeded risers with the Windows zirod-render.exe (under Wine) and the
# Linux zirod-render and compares the files sample by sample: one riser (a voice by
# itself) and eight at once (side by side in the vector lanes, where the processor has
# them). Windows' maths library rounds some functions differently in the last bits, so
# the two may differ by a hair: 2e-6 in both cases here when last measured. The
# tolerance is fifty times that; anything past it is a real difference in the sound.
# Skips (77) when there is no Linux build to compare with.
set -euo pipefail

windows_render="$1"
linux_render="$2"
# Windows programs run through the build's emulator, with its settings for Wine
wine="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine.sh"
tolerance=0.0001

[ -x "$linux_render" ] || { echo "no Linux zirod-render at $linux_render: nothing to compare"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# eight notes a fourth apart, struck 40 ticks apart and held for four beats
printf '\x4d\x54\x68\x64\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0\x4d\x54\x72\x6b\x00\x00\x00\x46'\
'\x00\x90\x24\x50\x28\x90\x29\x55\x28\x90\x2e\x5a\x28\x90\x33\x5f\x28\x90\x38\x64\x28\x90\x3d\x69\x28\x90\x42\x6e'\
'\x28\x90\x47\x73\x8f\x00\x00\x80\x24\x00\x14\x80\x29\x00\x14\x80\x2e\x00\x14\x80\x33\x00\x14\x80\x38\x00\x14'\
'\x80\x3d\x00\x14\x80\x42\x00\x14\x80\x47\x00\x00\xff\x2f\x00' > "$work/eight.mid"

compare() {
    local name="$1"; shift
    "$linux_render" "$@" --output "$work/$name-linux.wav" > /dev/null
    (cd "$work" && "$wine" "$windows_render" "$@" --output "$name-windows.wav" > /dev/null)

    [ "$(soxi -s "$work/$name-linux.wav")" = "$(soxi -s "$work/$name-windows.wav")" ] || { echo "$name: the lengths differ"; exit 1; }
    local peak difference
    peak="$(sox "$work/$name-linux.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')"
    difference="$(sox -m -v 1 "$work/$name-linux.wav" -v -1 "$work/$name-windows.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')"
    echo "$name: peak $peak, largest difference $difference (tolerance $tolerance)"
    awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || { echo "$name: the riser is silent"; exit 1; }
    awk -v d="$difference" -v t="$tolerance" 'BEGIN { exit !(d <= t) }' || { echo "$name: Windows and Linux sound different"; exit 1; }
}

compare one --seed 7 --bits 32 --note C3 --set length="1 Takt" --set noise=Rosa --set hall=0.5 --max-seconds 4
(cd "$work" && compare eight --seed 7 --bits 32 --midi eight.mid --set noise=Rosa --set hall=0.5 --max-seconds 4)
