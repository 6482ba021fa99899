#!/usr/bin/env bash
# The tarball on a machine that has never seen the project: in a pristine Debian 12 root
# (tests/release/pristine_root.sh) with the libraries the programs load but nothing of
# ours, a user unpacks it and runs ./install.sh: the programs land in ~/.local/bin, the
# plugins in ~/.vst3 and ~/.lv2; zirod-render renders "Kellerflut" audibly, lv2info finds
# the plugin with every factory preset, the plugin host plays the VST3 with each preset,
# the app shows its window. ./install.sh --uninstall then leaves the home as it was, but
# for a preset the user saved beside the factory ones. Run as root on a display.
#   tests/release/tarball_installs.sh TARBALL DEB PLUGIN-HOST-PROGRAM
# (the .deb's Depends name the libraries a user of another distribution would have)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
tarball="$1"
deb="$2"
host="$3"
source "$here/pristine_root.sh"
source "$here/installed_checks.sh"

fail() { echo "tarball: $*"; exit 1; }

make_root tarball
apt_in_root update
# the libraries: the package's dependencies, without the package
depends="$(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/|[^,]*//g; s/,/ /g')"
# shellcheck disable=SC2086
apt_in_root install --no-install-recommends $depends fonts-lato
add_user producer
home="$root/home/producer"
find "$home" | sort > "$pristine_work/home-before"

name="$(basename "$tarball" .tar.gz)"
tar -xzf "$tarball" -C "$home"
chroot --userspec=root:root "$root" chown -R producer:producer "/home/producer/$name"
root_user=producer
in_root "cd \"\$HOME/$name\" && ./install.sh" || fail "install.sh failed"
for expected in ".local/bin/yons-zirod" ".local/bin/zirod-render" ".local/share/man/man1/zirod-render.1.gz" \
                ".vst3/Yon's Zirod.vst3/Contents/x86_64-linux/Yon's Zirod.so" ".lv2/Yon's Zirod.lv2/manifest.ttl" \
                ".vst3/presets/Tarn Zaze/Yon's Zirod/Dunkel/Kellerflut.vstpreset" \
                ".local/share/yons-zirod/presets/Werkspresets/Dunkel/Kellerflut.zirod" \
                ".local/share/applications/yons-zirod.desktop" ".local/share/doc/yons-zirod/LICENSE"; do
    [ -e "$home/$expected" ] || fail "missing after install: ~/$expected"
done
grep -q "^Exec=/home/producer/.local/bin/yons-zirod" "$home/.local/share/applications/yons-zirod.desktop" \
    || fail "the menu entry does not name the app by its path"
echo "tarball: ./install.sh installed into the user's home"

check_render "zirod-render"
check_lv2 "/home/producer/.lv2" "$source_dir/presets/library"
check_vst3 "$host" "/home/producer/.vst3/Yon's Zirod.vst3" "/home/producer/.vst3/presets/Tarn Zaze/Yon's Zirod" "$source_dir/presets/library"
check_app "/home/producer/.local/bin/yons-zirod"

# a preset of the user's own beside the factory ones outlives the uninstall
own=".vst3/presets/Tarn Zaze/Yon's Zirod/Dunkel/Mein Riser.vstpreset"
in_root "echo mine > \"\$HOME/$own\""
in_root "cd \"\$HOME/$name\" && ./install.sh --uninstall" || fail "install.sh --uninstall failed"
[ -f "$home/$own" ] || fail "the user's own preset was removed"
rm -rf "$home/$name" "$home/.config" "$home/$own"
# the font library's own cache of the fonts it found, which every program on the desktop
# shares: the editor's typeface lookup makes it where the system has none; not ours to take
rm -rf "$home/.cache/fontconfig"
rmdir "$home/.cache" 2> /dev/null || true
rmdir -p "$(dirname "$home/$own")" 2> /dev/null || true
find "$home" | sort > "$pristine_work/home-after"
left="$(comm -13 "$pristine_work/home-before" "$pristine_work/home-after")"
[ -z "$left" ] || fail "left in the home after --uninstall: $left"
echo "tarball: ./install.sh --uninstall left the home as it was (and the user's own preset)"
