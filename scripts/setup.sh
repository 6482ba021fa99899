#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the instrument needs.
# Safe to run again: apt skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ cmake pkg-config git
  # the framework and the libraries its modules link
  juce-modules-source juce-tools
  libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libgl-dev libgtk-3-dev libwebkit2gtk-4.0-dev lv2-dev
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
  # the state reader's XML parser
  libexpat1-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # headless GUI tests (XTest drives the editor as a user would) and looking at the result
  xvfb xauth xdotool x11-utils imagemagick libxtst-dev
  # LV2 validation: the schemas come with lv2-dev, sord_validate with sordi; lv2info,
  # and jalv on a dummy JACK server with its MIDI sequencer and recorder, load and play
  # the plugin; sox measures the recording
  lilv-utils sordi jalv jackd2 sox
  # the editor's typeface: Lato stands in for Avenir Next (regular, bold and italic)
  fonts-lato
)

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
