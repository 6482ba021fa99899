#!/usr/bin/env bash
# scripts/install.sh for a user whose home folder has a blank in its path: the app,
# zirod-render, both plugin bundles and the presets must land in that home. It installs
# what the build folder holds (--no-build) and leaves the folder's configuration alone.
# Usage: install_script.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

root="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
home="$work/home with a blank"
mkdir -p "$home"

cache_before="$(cksum < "$build/CMakeCache.txt")"

HOME="$home" ZIROD_BUILD_DIR="$build" "$root/scripts/install.sh" --no-build > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; echo "install.sh failed"; exit 1; }

for expected in ".local/bin/yons-zirod" ".local/bin/zirod-render" \
                ".local/share/applications/yons-zirod.desktop" \
                ".local/share/yons-zirod/presets/Werkspresets/Dunkel/Kellerflut.zirod" \
                ".vst3/Yon's Zirod.vst3/Contents/x86_64-linux/Yon's Zirod.so" \
                ".lv2/Yon's Zirod.lv2/manifest.ttl" \
                ".vst3/presets/Tarn Zaze/Yon's Zirod/Dunkel/Kellerflut.vstpreset"; do
    [ -e "$home/$expected" ] || { find "$work" | sed "s|^$work/||"; echo "missing: $expected"; exit 1; }
done

# nothing outside the home: a plugin folder falling back to the prefix would show here
stray="$(find "$home/.local" -path "*/vst3*" -o -path "*/lv2*" | head -n 1)"
[ -z "$stray" ] || { echo "a plugin folder landed under the prefix: ${stray#$work/}"; exit 1; }

[ "$(cksum < "$build/CMakeCache.txt")" = "$cache_before" ] || { echo "install.sh changed the build folder's configuration"; exit 1; }
echo "install.sh installed into a home folder with a blank in its path and left the build's configuration alone"
