#!/usr/bin/env bash
# Builds and installs the instrument.
#   scripts/install.sh             for you: ~/.local/bin, ~/.vst3, ~/.lv2
#   scripts/install.sh --system    for everyone: /usr/local/bin, /usr/local/lib/vst3, /usr/local/lib/lv2
#   scripts/install.sh --no-build  (with either) installs what the build folder holds, as it is
# The factory presets go to ~/.vst3/presets (for everyone: /usr/local/share/vst3/presets)
# and, as state files for the standalone, to ~/.local/share/yons-zirod/presets/Werkspresets
# (/usr/local/share/yons-zirod/presets/Werkspresets).
# The build folder's configuration stays as it is: the plugin folders are chosen when
# installing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_BUILD_DIR:-$root/build}"

system=0 build_first=1
for argument in "$@"; do
    case "$argument" in
        --system)   system=1 ;;
        --no-build) build_first=0 ;;
        *)          echo "usage: scripts/install.sh [--system] [--no-build]" >&2; exit 2 ;;
    esac
done

if [ "$system" = 1 ]; then
    prefix=/usr/local
    dirs=(-DZIROD_VST3_INSTALL_DIR="$prefix/lib/vst3" -DZIROD_LV2_INSTALL_DIR="$prefix/lib/lv2"
          -DZIROD_VST3_PRESET_INSTALL_DIR="$prefix/share/vst3/presets")
else
    prefix="$HOME/.local"
    dirs=(-DZIROD_VST3_INSTALL_DIR="$HOME/.vst3" -DZIROD_LV2_INSTALL_DIR="$HOME/.lv2"
          -DZIROD_VST3_PRESET_INSTALL_DIR="$HOME/.vst3/presets")
fi

if [ "$build_first" = 1 ]; then
    "$root/scripts/build.sh" --target YonsZirod_Standalone YonsZirod_VST3 YonsZirod_LV2 zirod-render zirod_factory_presets zirod_lv2_presets
fi

sudo=""
if [ "$prefix" = /usr/local ] && [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# the build folder's install script, given the prefix and the plugin folders (each one
# argument: a home folder may have a blank in its path)
echo "install: into $prefix, plugin folders ${dirs[*]}"
$sudo cmake -DCMAKE_INSTALL_PREFIX="$prefix" "${dirs[@]}" -P "$build/cmake_install.cmake"
