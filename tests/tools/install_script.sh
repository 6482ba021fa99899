#!/usr/bin/env bash
# scripts/install.sh for a user whose home folder has a blank in its path: the app,
# zirod-render and both plugin bundles must land in that home. The build tree's plugin
# folders are put back as they were afterwards.
# Usage: install_script.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

root="$1"
build="$2"
work="$(mktemp -d)"
home="$work/home with a blank"
mkdir -p "$home"

setting() { sed -n "s|^$1:[A-Z]*=||p" "$build/CMakeCache.txt"; }
vst3_before="$(setting ZIROD_VST3_INSTALL_DIR)"
lv2_before="$(setting ZIROD_LV2_INSTALL_DIR)"
presets_before="$(setting ZIROD_VST3_PRESET_INSTALL_DIR)"

restore() {
    # as text: a relative folder (the default) given as a path would become one relative to here
    cmake -S "$root" -B "$build" -DZIROD_VST3_INSTALL_DIR:STRING="$vst3_before" -DZIROD_LV2_INSTALL_DIR:STRING="$lv2_before" \
          -DZIROD_VST3_PRESET_INSTALL_DIR:STRING="$presets_before" \
        > "$work/restore.log" 2>&1 || cat "$work/restore.log"
    rm -rf "$work"
}
trap restore EXIT

HOME="$home" ZIROD_BUILD_DIR="$build" "$root/scripts/install.sh" > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; echo "install.sh failed"; exit 1; }

for expected in ".local/bin/yons-zirod" ".local/bin/zirod-render" \
                ".vst3/Yon's Zirod.vst3/Contents/x86_64-linux/Yon's Zirod.so" \
                ".lv2/Yon's Zirod.lv2/manifest.ttl" \
                ".vst3/presets/Tarn Zaze/Yon's Zirod/Dunkel/Kellerflut.vstpreset"; do
    [ -e "$home/$expected" ] || { find "$work" | sed "s|^$work/||"; echo "missing: $expected"; exit 1; }
done
echo "install.sh installed into a home folder with a blank in its path"
