#!/usr/bin/env bash
# zirod-render.exe under Wine takes German names on its command line (presets, choices,
# the output file) and writes its German texts in UTF-8, the preset list's columns lined
# up by characters, not bytes.
set -euo pipefail

render="$1"
# Windows programs run through the build's emulator, with its settings for Wine
wine="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine.sh"
export LC_ALL=C.UTF-8

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAILED: $*"; exit 1; }

for args in "--preset Sägezahn" "--preset Zögern" "--preset Halber_Stoß" "--set noise=Weiß"; do
    read -r option value <<< "$args"
    value="${value//_/ }"
    echo "zirod-render $option \"$value\" -o Übung.wav"
    "$wine" "$render" "$option" "$value" --max-seconds 0.1 --seed 1 -q -o "Übung.wav" || fail "$option $value"
    [ -s "Übung.wav" ] || fail "no Übung.wav after $option $value"
    rm "Übung.wav"
done

"$wine" "$render" --list-presets > list.txt
grep -q "^Hin & zurück" list.txt || fail "the group 'Hin & zurück' is not listed as it is written"
grep -q "^  Sägezahn " list.txt || fail "the preset 'Sägezahn' is not listed as it is written"

# a preset's line is two blanks, the name padded to 18 characters, a blank, the text
while IFS= read -r line; do
    case "$line" in
        "  "*)
            [ "${line:20:1}" = " " ] && [ "${line:21:1}" != " " ] \
                || fail "the description is out of its column: '$line'" ;;
    esac
done < list.txt
echo "every argument taken, $(grep -c '^  ' list.txt) presets listed in line"
