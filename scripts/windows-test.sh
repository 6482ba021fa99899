#!/usr/bin/env bash
# Builds the Windows programs (scripts/windows.sh) and runs their tests under Wine, on
# Xvfb when there is no display. The tests' Wine prefix lives in the build folder; it
# sees none of this machine's fonts, as a Windows PC without Lato would not.
# Arguments are passed to ctest (for example: -R editor_tests).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_WINDOWS_BUILD_DIR:-$root/build-windows}"

if [ -z "${DISPLAY:-}" ]; then
    "$root/scripts/windows.sh"
    echo "windows-test: no display, running under xvfb-run"
    exec env ZIROD_WINDOWS_BUILT=1 xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "$0" "$@"
fi
[ -n "${ZIROD_WINDOWS_BUILT:-}" ] || "$root/scripts/windows.sh"

export WINEPREFIX="$build/wine-prefix"
export FONTCONFIG_FILE="$build/no-fonts.conf"
echo '<fontconfig></fontconfig>' > "$FONTCONFIG_FILE"

start=$SECONDS
echo "windows-test: starting Wine in $WINEPREFIX"
# one Wine server for every test, started before anything else: each program then
# starts in about a second
mkdir -p "$WINEPREFIX"
wineserver --persistent
trap 'wineserver --kill || true' EXIT
"$root/tests/windows/wine.sh" wineboot --init > "$build/wineboot.log" 2>&1
echo "windows-test: Wine ready after $((SECONDS - start)) s"

cd "$root"
ctest --preset windows --test-dir "$build" --parallel "${ZIROD_JOBS:-$(nproc)}" "$@"
