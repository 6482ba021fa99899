#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the instrument needs,
# and any further packages named as arguments. Safe to run again: apt skips what is
# already there.
set -euo pipefail

packages=(
  # toolchain; ccache serves a tree that is built again on this machine (another build
  # folder, a clean clone, CI) from what it compiled before
  build-essential cmake pkg-config ccache
  # the voice bank's vector tanh, pow and cos (header-only xsimd)
  libc6-dev libxsimd-dev
  # the framework (juce-tools brings juceaide, which its CMake support runs)
  juce-modules-source juce-tools
  # what the framework's modules compile against: ALSA and JACK for the standalone's
  # audio (the app opens libjack at run time), FreeType for text, the X11 headers of the
  # windowing code, and the codecs Debian's JUCE takes from the system instead of its
  # own copies. No web view and no curl: the build turns both off.
  libasound2-dev libjack-jackd2-dev libfreetype-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
  # the editor's typeface read from its own file: fontconfig finds it, FreeType reads it
  libfontconfig-dev
  # the state reader's XML parser
  libexpat1-dev
  # zirod-render's command line
  libcli11-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev
  # headless GUI tests: xvfb-run (with xauth) gives them a display, xdotool drives the
  # app's window, XTest drives the editor with a user's mouse and keys
  xvfb xauth xdotool libxtst-dev
  # LV2 validation: the schemas come with lv2-dev, sord_validate with sordi; lv2info,
  # and jalv on a dummy JACK server with its MIDI sequencer and recorder, load and play
  # the plugin (jackd2 also serves the standalone's JACK test); sox measures the recording
  lilv-utils sordi lv2-dev jalv jackd2 sox
  # the editor's typeface: Lato stands in for Avenir Next (regular, bold and italic)
  fonts-lato
)

# what a script for one more part of the work needs on top (scripts/windows-setup.sh)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
