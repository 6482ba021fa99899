#!/usr/bin/env bash
# Packs the built Windows programs (from scripts/windows.sh) and the factory presets for
# download: an installer (NSIS) and a plain zip, both named after the version, in the
# build folder's package/.
#   scripts/windows-package.sh BUILD-DIR VERSION WEBSITE
set -euo pipefail
# the presets' file names are UTF-8 ("Hin & zurück"): makensis crashes on them under the
# plain C locale
export LC_ALL=C.UTF-8

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
version="$2"
# the uninstall entry's website, the project's one contact (cmake/Plugin.cmake)
website="${3:?windows-package: BUILD-DIR VERSION WEBSITE}"
artefacts="$build/YonsZirod_artefacts/Release"
name="Yons-Zirod-$version-windows-x64"
out="$build/package"
stage="$out/$name"

echo "windows-package: staging $stage"
rm -rf "$stage" "$out/$name.zip" "$out/$name-setup.exe"
mkdir -p "$stage/VST3"
cp "$artefacts/Standalone/Yon's Zirod.exe" "$build/tools/zirod-render.exe" "$stage/"
cp -r "$artefacts/VST3/Yon's Zirod.vst3" "$stage/VST3/"
# the bundle's folder icon, as the VST3 bundle layout has it: Explorer shows Plugin.ico
# for a folder whose desktop.ini names it (the installer marks both as Windows wants)
cp "$build/yons-zirod.ico" "$stage/VST3/Yon's Zirod.vst3/Plugin.ico"
printf '[.ShellClassInfo]\r\nIconResource=Plugin.ico,0\r\nIconFile=Plugin.ico\r\nIconIndex=0\r\n' \
    > "$stage/VST3/Yon's Zirod.vst3/desktop.ini"
# the factory presets: .vstpreset files for the DAWs' preset browsers, state files for
# the standalone's "load" (written by the build's preset step, the same bytes as on Linux)
if [ -d "$build/presets/vst3" ]; then
    cp -r "$build/presets/vst3" "$stage/VST3 Presets"
    cp -r "$build/presets/state" "$stage/Presets"
else
    echo "windows-package: no preset files in $build/presets (the build had no emulator to write them)"
fi
# the licence and the notices of what is built in (Lato among them), with Windows' line ends
for text in LICENSE THIRD-PARTY.md; do
    sed 's/$/\r/' "$root/$text" > "$stage/${text%.md}.txt"
done
sed 's/$/\r/' "$root/packaging/windows/README.txt" > "$stage/README.txt"

echo "windows-package: $name.zip"
# libarchive marks the names as UTF-8 in the archive (Info-ZIP's zip does not), so that
# Windows' own unpacker shows "Hin & zurück" and not the bytes in its old code page
(cd "$out" && bsdtar --format zip --options zip:compression-level=9,zip:hdrcharset=UTF-8 -cf "$name.zip" "$name")

# The uninstaller takes away the presets it installed file by file, then the folders they
# leave empty: a preset a user saved beside them stays. NSIS reads "$" as its own.
presets_list="$out/$name-presets.nsh"
: > "$presets_list"
list_presets() {
    local from="$1" to="$2"
    [ -d "$from" ] || return 0
    (cd "$from" && find . -type f | sort) | sed 's|^\./||; s|\$|$$|g; s|/|\\|g' \
        | while IFS= read -r file; do printf 'Delete "%s\\%s"\n' "$to" "$file"; done
    (cd "$from" && find . -mindepth 1 -type d | sort -r) | sed 's|^\./||; s|\$|$$|g; s|/|\\|g' \
        | while IFS= read -r folder; do printf 'RMDir "%s\\%s"\n' "$to" "$folder"; done
    printf 'RMDir "%s"\n' "$to"
}
list_presets "$stage/Presets" '$INSTDIR\Presets' >> "$presets_list"
list_presets "$stage/VST3 Presets" '${VST3_PRESETS_DIR}' >> "$presets_list"

echo "windows-package: $name-setup.exe"
makensis -V2 -DSTAGE="$stage" -DVERSION="$version" -DWEBSITE="$website" -DOUTFILE="$out/$name-setup.exe" \
    -DICON="$build/yons-zirod.ico" -DPRESETS_LIST="$presets_list" "$root/packaging/windows/YonsZirod.nsi"

ls -l "$out/$name.zip" "$out/$name-setup.exe"
