#!/usr/bin/env bash
# The Windows build, cross-compiled on Debian with MinGW-w64 from the same sources:
# the standalone app, the VST3 plugin and zirod-render.exe, statically linked, in
# build-windows/ (ZIROD_WINDOWS_BUILD_DIR moves it). Arguments are passed to
# `cmake --build` (for example: --target YonsZirod_VST3).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${ZIROD_JOBS:-$(nproc)}"

"$root/scripts/windows-setup.sh"
prefix="$("$root/scripts/windows-libraries.sh")"

echo "windows: configuring $build"
mkdir -p "$build"
# the windows preset (CMakePresets.json), given the libraries' folder
(cd "$root" && ZIROD_WINDOWS_PREFIX="$prefix" cmake --preset windows -B "$build" ${ZIROD_CMAKE_ARGS:-}) \
    > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }

echo "windows: compiling with $jobs jobs"
cmake --build "$build" --parallel "$jobs" "$@"
