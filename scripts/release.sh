#!/usr/bin/env bash
# Builds a release from this checkout into dist/ (ZIROD_DIST_DIR moves it):
#   yons-zirod_<version>_amd64.deb                  the Debian package (Debian 12)
#   yons-zirod-<version>-linux-x86_64.tar.gz        for other Linux distributions, with install.sh
#   Yons-Zirod-<version>-windows-x64-setup.exe      the Windows installer
#   Yons-Zirod-<version>-windows-x64.zip            the same files to copy by hand
#   SHA256SUMS
# It installs what is missing, builds Linux in build-release/ and Windows in
# build-windows-release/ (neither with tests or benchmarks), checks the package with lintian
# and the AppStream metadata with appstreamcli, and fails on any error of either.
#   scripts/release.sh          everything
#   scripts/release.sh linux    the .deb and the tarball only
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dist="${ZIROD_DIST_DIR:-$root/dist}"
build="${ZIROD_RELEASE_BUILD_DIR:-$root/build-release}"
windows_build="${ZIROD_RELEASE_WINDOWS_BUILD_DIR:-$root/build-windows-release}"
what="${1:-all}"
case "$what" in all|linux) ;; *) echo "release: 'all' or 'linux', not '$what'" >&2; exit 2 ;; esac
start=$SECONDS

# a checkout that came without git (an unpacked source archive) has nothing to compare
if { [ -d "$root/.git" ] || [ -f "$root/.git" ]; } && command -v git > /dev/null; then
    if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
        echo "release: the checkout has uncommitted changes; the artefacts will not match a commit"
    fi
fi

# lintian and appstreamcli check the package; debootstrap makes the pristine roots that
# tests/release/ installs it into
"$root/scripts/setup.sh" lintian appstream debootstrap
rm -rf "$dist"
mkdir -p "$dist"

echo "release: Linux, in $build"
ZIROD_BUILD_DIR="$build" ZIROD_CMAKE_ARGS="-DZIROD_BUILD_TESTS=OFF -DZIROD_BUILD_BENCHMARKS=OFF" \
    "$root/scripts/build.sh"
"$root/scripts/debian-package.sh" "$build" "$dist"
"$root/scripts/tarball-package.sh" "$build" "$dist"

echo "release: checking the AppStream metadata and the package"
appstreamcli validate --no-net --explain "$build/com.tarnzaze.yonszirod.metainfo.xml"
# errors fail the release; the warnings that stay are explained in docs/DEVELOPING.md
lintian --fail-on error --tag-display-limit 0 "$dist"/yons-zirod_*_amd64.deb

if [ "$what" = all ]; then
    # a tree of its own: the test tree (build-windows/) compiles the framework a second
    # time for its plugin hosts, which a release does not run
    echo "release: Windows, in $windows_build"
    ZIROD_WINDOWS_BUILD_DIR="$windows_build" ZIROD_CMAKE_ARGS="-DZIROD_BUILD_TESTS=OFF -DZIROD_BUILD_BENCHMARKS=OFF" \
        "$root/scripts/windows.sh"
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
    windows="$windows_build/package/Yons-Zirod-$version-windows-x64"
    cp "$windows-setup.exe" "$windows.zip" "$dist/"
fi

(cd "$dist" && sha256sum -- *.deb *.tar.gz $(ls -- *.exe *.zip 2> /dev/null) > SHA256SUMS)
echo "release: done in $((SECONDS - start)) s"
ls -l "$dist"
