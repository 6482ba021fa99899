#!/usr/bin/env bash
# Runs a Windows program under Wine: the cross build's test emulator. The caller
# (scripts/windows-test.sh) sets WINEPREFIX to the build's own prefix.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix of the Windows build}"
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@"
