#!/usr/bin/env bash
# Builds and installs the instrument.
#   scripts/install.sh            for you: ~/.local/bin, ~/.vst3, ~/.lv2
#   scripts/install.sh --system   for everyone: /usr/local/bin, /usr/local/lib/vst3, /usr/local/lib/lv2
# The factory presets go to ~/.vst3/presets (for everyone: /usr/local/share/vst3/presets)
# and, as state files for the standalone, to ~/.local/share/yons-zirod/presets
# (/usr/local/share/yons-zirod/presets).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_BUILD_DIR:-$root/build}"

if [ "${1:-}" = "--system" ]; then
    prefix=/usr/local
    dirs=(-DZIROD_VST3_INSTALL_DIR=lib/vst3 -DZIROD_LV2_INSTALL_DIR=lib/lv2
          -DZIROD_VST3_PRESET_INSTALL_DIR=share/vst3/presets)
else
    prefix="$HOME/.local"
    dirs=(-DZIROD_VST3_INSTALL_DIR="$HOME/.vst3" -DZIROD_LV2_INSTALL_DIR="$HOME/.lv2"
          -DZIROD_VST3_PRESET_INSTALL_DIR="$HOME/.vst3/presets")
fi

ZIROD_CMAKE_ARGS="${dirs[*]}" "$root/scripts/build.sh" --target YonsZirod_Standalone YonsZirod_VST3 YonsZirod_LV2 zirod-render zirod_factory_presets

sudo=""
if [ "$prefix" = /usr/local ] && [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

echo "install: into $prefix"
$sudo cmake --install "$build" --prefix "$prefix"
