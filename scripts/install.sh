#!/usr/bin/env bash
# Builds and installs the instrument.
#   scripts/install.sh            for you: ~/.local/bin, ~/.vst3, ~/.lv2
#   scripts/install.sh --system   for everyone: /usr/local/bin, /usr/local/lib/vst3, /usr/local/lib/lv2
# The factory presets go to ~/.vst3/presets (for everyone: /usr/local/share/vst3/presets)
# and, as state files for the standalone, to ~/.local/share/yons-zirod/presets/Werkspresets
# (/usr/local/share/yons-zirod/presets/Werkspresets).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_BUILD_DIR:-$root/build}"

if [ "${1:-}" = "--system" ]; then
    prefix=/usr/local
    # absolute: CMake would take a relative folder given here as relative to where this runs
    dirs=(-DZIROD_VST3_INSTALL_DIR="$prefix/lib/vst3" -DZIROD_LV2_INSTALL_DIR="$prefix/lib/lv2"
          -DZIROD_VST3_PRESET_INSTALL_DIR="$prefix/share/vst3/presets")
else
    prefix="$HOME/.local"
    dirs=(-DZIROD_VST3_INSTALL_DIR="$HOME/.vst3" -DZIROD_LV2_INSTALL_DIR="$HOME/.lv2"
          -DZIROD_VST3_PRESET_INSTALL_DIR="$HOME/.vst3/presets")
fi

"$root/scripts/build.sh" --target YonsZirod_Standalone YonsZirod_VST3 YonsZirod_LV2 zirod-render zirod_factory_presets zirod_lv2_presets

# the plugin folders go into the build tree's configuration, each one argument: a home
# folder may have a blank in its path
echo "install: plugin folders ${dirs[*]}"
cmake -S "$root" -B "$build" "${dirs[@]}" > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }

sudo=""
if [ "$prefix" = /usr/local ] && [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

echo "install: into $prefix"
$sudo cmake --install "$build" --prefix "$prefix"
