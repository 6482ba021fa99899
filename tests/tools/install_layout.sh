#!/usr/bin/env bash
# Installs the build into a temporary folder and checks that everything lands where
# a Linux desktop and its DAWs look for it.
set -euo pipefail

build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /opt/zirod > "$stage.log" 2>&1 || { cat "$stage.log"; exit 1; }
rm -f "$stage.log"

expect() {
    [ -e "$stage/$1" ] || { echo "missing: $1"; find "$stage" | sed "s|^$stage||"; exit 1; }
}

expect "opt/zirod/bin/yons-zirod"
expect "opt/zirod/bin/zirod-render"
expect "opt/zirod/share/applications/yons-zirod.desktop"
expect "opt/zirod/share/icons/hicolor/scalable/apps/yons-zirod.svg"
expect "opt/zirod/share/metainfo/com.tarnzaze.yonszirod.metainfo.xml"
expect "opt/zirod/share/man/man1/yons-zirod.1.gz"
expect "opt/zirod/share/man/man1/zirod-render.1.gz"
expect "opt/zirod/share/doc/yons-zirod/LICENSE"
expect "opt/zirod/share/doc/yons-zirod/THIRD-PARTY.md"
# the version comes from the project alone: the manual page and the AppStream release say the same
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
zcat "$stage/opt/zirod/share/man/man1/zirod-render.1.gz" | grep -q "Yon's Zirod $version" || { echo "the manual page is not $version's"; exit 1; }
grep -q "<release version=\"$version\"" "$stage/opt/zirod/share/metainfo/com.tarnzaze.yonszirod.metainfo.xml" \
    || { echo "the AppStream metadata is not $version's"; exit 1; }

vst3="$(find "$stage" -type d -name "Yon's Zirod.vst3" | head -n 1)"
lv2="$(find "$stage" -type d -name "Yon's Zirod.lv2" | head -n 1)"
[ -n "$vst3" ] && [ -f "$vst3/Contents/x86_64-linux/Yon's Zirod.so" ] || { echo "no VST3 bundle"; exit 1; }
[ -n "$lv2" ] && [ -f "$lv2/manifest.ttl" ] && [ -f "$lv2/libYon's Zirod.so" ] || { echo "no LV2 bundle"; exit 1; }

# the factory presets: VST3 files in the company's and plugin's folder, state files for
# the standalone, and the LV2 bundle's own list
presets_vst3="$stage/opt/zirod/share/vst3/presets/Tarn Zaze/Yon's Zirod"
presets_state="$stage/opt/zirod/share/yons-zirod/presets/Werkspresets"
expect "opt/zirod/share/vst3/presets/Tarn Zaze/Yon's Zirod/Klassisch/Erster Anstieg.vstpreset"
expect "opt/zirod/share/yons-zirod/presets/Werkspresets/Klassisch/Erster Anstieg.zirod"
expect "opt/zirod/share/vst3/presets/Tarn Zaze/Yon's Zirod/Einschläge & Drops/Subdrop.vstpreset"
expect "${lv2#"$stage/"}/presets.ttl"
vst3_count="$(find "$presets_vst3" -name '*.vstpreset' | wc -l)"
state_count="$(find "$presets_state" -name '*.zirod' | wc -l)"
lv2_count="$(grep -c 'a pset:Preset' "$lv2/manifest.ttl")"
[ "$vst3_count" -ge 20 ] && [ "$vst3_count" -eq "$state_count" ] && [ "$vst3_count" -eq "$lv2_count" ] \
    || { echo "presets: $vst3_count VST3, $state_count state files, $lv2_count in the LV2 manifest"; exit 1; }
head -c 4 "$presets_vst3/Klassisch/Erster Anstieg.vstpreset" | grep -q VST3 || { echo "not a VST3 preset file"; exit 1; }
head -c 4 "$presets_state/Klassisch/Erster Anstieg.zirod" | grep -q 'VC2!' || { echo "not a state file"; exit 1; }

[ -x "$stage/opt/zirod/bin/yons-zirod" ] && [ -x "$stage/opt/zirod/bin/zirod-render" ] || { echo "not executable"; exit 1; }
"$stage/opt/zirod/bin/zirod-render" --help > /dev/null
echo "installed layout complete, with $vst3_count presets for each format"
