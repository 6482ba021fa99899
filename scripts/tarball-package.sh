#!/usr/bin/env bash
# Packs a built Release tree as a .tar.gz for Linux distributions other than Debian: the
# installed files under files/ (stripped), install.sh to install them for one user or for
# everyone and to uninstall, the licence and the notices.
#   scripts/tarball-package.sh BUILD-DIR OUT-DIR   writes OUT-DIR/yons-zirod-<version>-linux-x86_64.tar.gz
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$2"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="yons-zirod-$version-linux-x86_64"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
top="$work/$name"

umask 022
# relative plugin folders (the build's defaults) land under files/lib/; install.sh maps them
cmake --install "$build" --prefix "$top/files" > "$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
find "$top/files" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' sh {} \; \
    -exec strip --strip-unneeded --remove-section=.comment --remove-section=.note {} \;
cp "$root/packaging/tarball/install.sh" "$root/packaging/tarball/README.txt" \
   "$root/LICENSE" "$root/THIRD-PARTY.md" "$root/CHANGELOG.md" "$top/"
chmod 755 "$top/install.sh"

# the same bytes for the same files: names sorted, owner root, the release date as time
date="$(sed -n 's/^ZIROD_RELEASE_DATE:INTERNAL=//p' "$build/CMakeCache.txt")"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="${date:-1970-01-01} 00:00Z" \
    -C "$work" -cf - "$name" | gzip -9n > "$out/$name.tar.gz"
echo "tarball-package: $out/$name.tar.gz"
