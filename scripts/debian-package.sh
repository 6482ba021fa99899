#!/usr/bin/env bash
# Makes the Debian package from a built Release tree: the tree installed under /usr into
# a staging folder (the licence's place taken by Debian's copyright file), binaries
# stripped, the dependencies from dpkg-shlibdeps on every ELF file in it, then dpkg-deb.
#   scripts/debian-package.sh BUILD-DIR OUT-DIR     writes OUT-DIR/yons-zirod_<version>_amd64.deb
set -euo pipefail

build="$(cd "$1" && pwd)"
out="$2"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# debian/<package>, where dpkg-shlibdeps expects a package's files
stage="$work/src/debian/yons-zirod"
doc="$stage/usr/share/doc/yons-zirod"

# everything but the LICENSE file: on Debian the copyright file points to the same text
# in /usr/share/common-licenses/GPL-3
umask 022
DESTDIR="$stage" cmake --install "$build" --prefix /usr --component Unspecified > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; exit 1; }
install -m 644 "$build/debian/copyright" "$doc/copyright"
gzip -9n -c "$build/debian/changelog" > "$doc/changelog.gz"
gzip -9n "$doc/CHANGELOG.md"

mapfile -t elves < <(find "$stage" -type f -exec sh -c 'head -c 4 "$1" | grep -q "ELF"' sh {} \; -print)
for f in "${elves[@]}"; do
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$f"
    chmod 644 "$f"
done
chmod 755 "$stage/usr/bin/"*

# dpkg-shlibdeps reads the package's name from a debian/control in the folder it runs in,
# and finds the package's root by its DEBIAN folder
mkdir -p "$stage/DEBIAN"
printf 'Source: yons-zirod\n\nPackage: yons-zirod\nArchitecture: amd64\n' > "$work/src/debian/control"
shlibs="$(cd "$work/src" && dpkg-shlibdeps -O "${elves[@]#"$work/src/"}" | sed -n 's/^shlibs:Depends=//p')"
[ -n "$shlibs" ] || { echo "debian-package: dpkg-shlibdeps found no dependencies"; exit 1; }

size="$(du -k -s --apparent-size "$stage/usr" | cut -f1)"
sed -e "s|\${shlibs:Depends}|$shlibs|" -e "s|\${Installed-Size}|$size|" "$build/debian/control.in" > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

version="$(sed -n 's/^Version: //p' "$stage/DEBIAN/control")"
deb="$out/yons-zirod_${version}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" > /dev/null
echo "debian-package: $deb"
