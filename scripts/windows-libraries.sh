#!/usr/bin/env bash
# Cross-builds the libraries that the Windows build links and Debian ships for Linux only:
# expat, libpng and libjpeg (from Debian's source packages, with Debian's patches applied) and
# GoogleTest (from Debian's googletest sources in /usr/src). zlib comes ready-built with
# libz-mingw-w64-dev. Everything lands, static, in one prefix inside a cache folder that
# outlives build folders and clones; a library is built again only when its version or
# the compiler changes.
#   scripts/windows-libraries.sh            prints the prefix (its progress goes to stderr)
# ZIROD_WINDOWS_CACHE moves the cache (default ~/.cache/zirod-windows).
set -euo pipefail
# standard output carries the prefix alone
exec 3>&1 1>&2

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${ZIROD_WINDOWS_CACHE:-$HOME/.cache/zirod-windows}"
prefix="$cache/prefix"
jobs="${ZIROD_JOBS:-$(nproc)}"
toolchain="$root/cmake/WindowsToolchain.cmake"
# a library is rebuilt when its version, the compiler or the recipe below changes
compiler="$(x86_64-w64-mingw32-g++-posix -dumpversion)"
recipe=3

mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/src" "$cache/build" "$prefix"

# A private apt configuration with Debian's source lines: apt-get source works without
# touching the machine's own sources list.
cat > "$cache/apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(
    -o Dir::Etc::SourceList="$cache/apt/sources.list"
    -o Dir::Etc::SourceParts=/nonexistent
    -o Dir::State::Lists="$cache/apt/lists"
    -o Dir::Cache="$cache/apt"
    -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)"
)

sources_updated=0
update_sources() {
    if [ "$sources_updated" -eq 0 ]; then
        echo "windows-libraries: reading Debian's source index"
        apt-get "${apt_opts[@]}" -qq update
        sources_updated=1
    fi
}

# Unpacks a Debian source package into $cache/src and prints its folder. The security
# archive is tried first; where a mirror lacks its pool, the release's version serves.
debian_source() {
    local package="$1" folder
    update_sources
    (
        cd "$cache/src"
        apt-get "${apt_opts[@]}" -qq source "$package" > /dev/null 2>&1 \
            || apt-get "${apt_opts[@]}" -qq source "$package/bookworm" > /dev/null
    )
    folder="$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "${package}-*" | sort -V | tail -n 1)"
    [ -n "$folder" ] || { echo "windows-libraries: no sources for $package" >&2; exit 1; }
    echo "$folder"
}

# Configures, builds and installs one CMake project into the prefix.
cross_build() {
    local name="$1" src="$2"
    shift 2
    echo "windows-libraries: building $name"
    rm -rf "$cache/build/$name"
    cmake -S "$src" -B "$cache/build/$name" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZIROD_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-}" \
        -DCMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-}" \
        "$@" > "$cache/build/$name.configure.log" 2>&1 \
        || { cat "$cache/build/$name.configure.log"; exit 1; }
    cmake --build "$cache/build/$name" --parallel "$jobs" > "$cache/build/$name.build.log" 2>&1 \
        || { tail -n 50 "$cache/build/$name.build.log"; exit 1; }
    cmake --install "$cache/build/$name" > /dev/null
}

# Builds a library unless the prefix holds this version from this compiler already.
library() {
    local name="$1" version="$2" stamp="$prefix/.$1.stamp"
    shift 2
    if [ "$(cat "$stamp" 2>/dev/null)" = "$version $compiler $recipe" ]; then
        echo "windows-libraries: $name $version is cached"
        return
    fi
    "build_$name" "$@"
    echo "$version $compiler $recipe" > "$stamp"
}

mingw_zlib=(-DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)

build_libpng() {
    cross_build libpng "$(debian_source libpng1.6)" "${mingw_zlib[@]}" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}

build_libjpeg() {
    local src
    src="$(debian_source libjpeg-turbo)"
    # no SIMD: it needs an assembler, and the editor decodes no JPEG on any hot path
    cross_build libjpeg "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    # the framework's loader includes the private header too, which Debian's -dev package ships
    cp "$src/jpegint.h" "$prefix/include/"
    # The framework includes jpeglib.h inside a namespace of its own, after windows.h,
    # and names that namespace's boolean: the typedef must be made there as well. It is
    # the same unsigned char as rpcndr.h's, so making it twice is harmless.
    sed -i 's|^#ifndef __RPCNDR_H__ .*|#if 1 /* boolean in every namespace that includes this */|' \
        "$prefix/include/jconfig.h"
    grep -q '^#if 1 /\* boolean' "$prefix/include/jconfig.h"
}

build_expat() {
    local src
    # the source package keeps the library one folder down
    src="$(debian_source expat)/expat"
    # Debian's security fixes test "XML_DTD == 1", as its own (autotools) build defines
    # it; the CMake build defines it empty unless told the value
    sed -i 's|^#cmakedefine XML_DTD$|#cmakedefine XML_DTD 1|' "$src/expat_config.h.cmake"
    cross_build expat "$src" -DEXPAT_SHARED_LIBS=OFF \
        -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
}

build_googletest() {
    cross_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
}

# the newest version of a Debian source package in the index
source_version() {
    apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

# the index is read once per machine and refreshed when it is a week old
if [ -z "$(find "$cache/apt/lists" -maxdepth 1 -name '*Sources' -mtime -7 2>/dev/null)" ]; then
    update_sources
fi
library libpng "$(source_version libpng1.6)"
library libjpeg "$(source_version libjpeg-turbo)"
library expat "$(source_version expat)"
library googletest "$(dpkg-query -W -f='${Version}' googletest)"

echo "$prefix" >&3
