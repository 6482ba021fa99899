#!/usr/bin/env bash
# Runs a Windows program under Wine: the cross build's emulator, for its tests and for the
# preset writer at build time. The caller sets WINEPREFIX to a prefix of the build's own.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix of the Windows build}"
export WINEDEBUG="${WINEDEBUG:--all}"
# no prompts to download Wine's .NET and browser engines: nothing here uses them
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES-mscoree,mshtml=}"
# Wine names files on Linux in the locale's character set: under the plain C locale it
# cannot create a file named with an umlaut (the presets' "Hin & zurück")
export LC_ALL=C.UTF-8
exec wine "$@"
