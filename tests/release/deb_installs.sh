#!/usr/bin/env bash
# The Debian package on a machine that has never seen the project: a pristine Debian 12
# root (tests/release/pristine_root.sh) where `apt install ./yons-zirod_<version>_amd64.deb`
# must pull in no compiler and no -dev package. Then, in that root: zirod-render renders
# "Kellerflut" audibly, lv2info finds the plugin with every factory preset, the project's
# plugin host loads the VST3 from /usr/lib/vst3 and plays each installed factory preset,
# the app shows its window, `man zirod-render` shows the page; `apt purge` leaves none of
# the package's files. Run as root on a display (xvfb-run -a).
#   tests/release/deb_installs.sh DEB PLUGIN-HOST-PROGRAM
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
deb="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
host="$2"
source "$here/pristine_root.sh"
source "$here/installed_checks.sh"

fail() { echo "deb: $*"; exit 1; }
[ -f "$deb" ] || fail "no package at $deb"

make_root deb
apt_in_root update
before="$pristine_work/before"
installed_packages > "$before"

cp "$deb" "$root/tmp/"
echo "deb: apt install ./$(basename "$deb")"
apt_in_root install "./tmp/$(basename "$deb")"
in_root "dpkg-query -W yons-zirod" | grep -q "yons-zirod" || fail "not installed"
pulled="$(installed_packages | comm -13 "$before" -)"
echo "deb: it pulled in $(echo "$pulled" | wc -l) packages"
builders="$(echo "$pulled" | grep -E -- '-dev$|^(gcc|g\+\+|cpp|clang|build-essential|binutils|make|cmake)(-|$)' || true)"
[ -z "$builders" ] || fail "it pulled in build tools: $(echo $builders)"

in_root "dpkg -L yons-zirod" > "$pristine_work/files"

check_render "/usr/bin/zirod-render"
check_lv2 "/usr/lib/lv2" "$source_dir/presets/library"
check_vst3 "$host" "/usr/lib/vst3/Yon's Zirod.vst3" "/usr/share/vst3/presets/Tarn Zaze/Yon's Zirod" "$source_dir/presets/library"
check_app "/usr/bin/yons-zirod"

apt_in_root install --no-install-recommends man-db
in_root "man -P cat zirod-render 2> /dev/null" | grep -q "bounce risers of Yon's Zirod" || fail "man zirod-render shows no page"
in_root "man -P cat yons-zirod 2> /dev/null" | grep -q "riser instrument" || fail "man yons-zirod shows no page"
echo "deb: man zirod-render shows the page"

apt_in_root purge yons-zirod
left=""
while IFS= read -r path; do
    # the package's own files and folders; shared folders like /usr/share stay, of course
    if [ -f "$root$path" ] || { [ -d "$root$path" ] && [[ "$path" == *zirod* || "$path" == *Zirod* || "$path" == */Tarn\ Zaze* ]]; }; then
        left+="$path"$'\n'
    fi
done < "$pristine_work/files"
[ -z "$left" ] || fail "left behind after apt purge: $left"
echo "deb: apt purge removed all of its $(grep -c . "$pristine_work/files") paths"
