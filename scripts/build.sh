#!/usr/bin/env bash
# Installs what is missing, then configures and builds the Release tree in build/
# (ZIROD_BUILD_DIR chooses another folder).
# Arguments are passed to `cmake --build` (for example: --target YonsZirod_Standalone).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
source "$root/scripts/ccache.sh"

# the release preset (CMakePresets.json), in the chosen folder
echo "build: configuring $build"
(cd "$root" && cmake --preset release -B "$build" ${ZIROD_CMAKE_ARGS:-}) > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }

jobs="${ZIROD_JOBS:-$(nproc)}"
echo "build: compiling with $jobs jobs"
cmake --build "$build" --parallel "$jobs" "$@"
