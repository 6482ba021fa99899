#!/bin/sh
# Installs Yon's Zirod from this folder, or takes it away again.
#   ./install.sh                        for you: ~/.local/bin, ~/.vst3, ~/.lv2, ~/.local/share
#   ./install.sh --system               for everyone (as root): /usr/local/bin, /usr/local/lib/vst3,
#                                       /usr/local/lib/lv2, /usr/local/share
#   ./install.sh --uninstall [--system] removes what an installation put there, nothing else
# The list of what was installed is kept in <share>/yons-zirod/installed-files, so any copy
# of this script can uninstall. Presets you saved yourself beside the factory ones stay.
set -eu

here="$(cd "$(dirname "$0")" && pwd)"
mode=install
scope=user
for arg in "$@"; do
    case "$arg" in
        --system) scope=system ;;
        --uninstall) mode=uninstall ;;
        -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "install.sh: unknown option '$arg' (see --help)" >&2; exit 2 ;;
    esac
done

if [ "$scope" = system ]; then
    bin=/usr/local/bin; vst3=/usr/local/lib/vst3; lv2=/usr/local/lib/lv2; share=/usr/local/share
    vst3_presets=/usr/local/share/vst3/presets
    if [ "$(id -u)" -ne 0 ]; then
        echo "install.sh: --system writes to /usr/local: run it as root (sudo ./install.sh --system)" >&2
        exit 1
    fi
else
    [ -n "${HOME:-}" ] || { echo "install.sh: HOME is not set" >&2; exit 1; }
    bin="$HOME/.local/bin"; vst3="$HOME/.vst3"; lv2="$HOME/.lv2"; share="$HOME/.local/share"
    vst3_presets="$HOME/.vst3/presets"
fi
manifest="$share/yons-zirod/installed-files"

# where a file of this folder's files/ goes
target() {
    case "$1" in
        bin/*) echo "$bin/${1#bin/}" ;;
        lib/vst3/*) echo "$vst3/${1#lib/vst3/}" ;;
        lib/lv2/*) echo "$lv2/${1#lib/lv2/}" ;;
        share/vst3/presets/*) echo "$vst3_presets/${1#share/vst3/presets/}" ;;
        share/*) echo "$share/${1#share/}" ;;
        *) echo "install.sh: no place for $1" >&2; exit 1 ;;
    esac
}

uninstall() {
    [ -f "$manifest" ] || { echo "install.sh: nothing to uninstall ($manifest is missing)"; return 0; }
    list="$(mktemp)"
    mv "$manifest" "$list"
    # files first, then the folders the installation made, deepest first, as far as they
    # are empty: a folder with a file of the user's own in it stays
    while IFS= read -r path; do
        [ -d "$path" ] || rm -f "$path"
    done < "$list"
    while IFS= read -r path; do
        [ -d "$path" ] && rmdir "$path" 2> /dev/null || true
    done < "$list"
    rm -f "$list"
    echo "install.sh: Yon's Zirod removed"
}

if [ "$mode" = uninstall ]; then
    uninstall
    exit 0
fi

[ -d "$here/files" ] || { echo "install.sh: no files/ beside this script" >&2; exit 1; }
# an older installation goes first, so that none of its files stays behind
[ -f "$manifest" ] && uninstall > /dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$here/files" && find . -type f | sed 's|^\./||' | sort) > "$work/list"
: > "$work/files"
: > "$work/folders"
while IFS= read -r file; do
    to="$(target "$file")"
    # the folders this makes, for the uninstall
    dir="$(dirname "$to")"
    while [ ! -d "$dir" ]; do
        echo "$dir" >> "$work/folders"
        dir="$(dirname "$dir")"
    done
    mkdir -p "$(dirname "$to")"
    cp -p "$here/files/$file" "$to"
    echo "$to" >> "$work/files"
done < "$work/list"

# a desktop session does not always have ~/.local/bin on its PATH: the menu entry names
# the program by its full path
desktop="$share/applications/yons-zirod.desktop"
[ -f "$desktop" ] && sed -i "s|^Exec=yons-zirod|Exec=$bin/yons-zirod|" "$desktop"

mkdir -p "$share/yons-zirod"
# a folder's path is longer than any of its parents': longest first is deepest first
{ cat "$work/files"; sort -u "$work/folders" | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-; } > "$manifest"

# the programs link the system's libraries: say which ones this system lacks
missing="$(ldd "$bin/yons-zirod" "$bin/zirod-render" 2> /dev/null | sed -n 's/^[[:space:]]*\([^ ]*\) => not found$/\1/p' | sort -u)"
if [ -n "$missing" ]; then
    echo "install.sh: installed, but this system lacks libraries the programs need:"
    echo "$missing" | sed 's/^/    /'
fi
echo "install.sh: Yon's Zirod installed: the app as $bin/yons-zirod, the plugins in $vst3 and $lv2"
case ":$PATH:" in
    *":$bin:"*) ;;
    *) echo "install.sh: $bin is not on your PATH: add it to start yons-zirod and zirod-render by name" ;;
esac
