#!/usr/bin/env bash
# Installs the Debian packages that the Windows build, its installer and its tests under
# Wine need, on top of what scripts/setup.sh installs. Safe to run again.
set -euo pipefail

"$(dirname "${BASH_SOURCE[0]}")/setup.sh"

packages=(
  # the cross compiler (POSIX threads, for std::thread) and zlib for it
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  # libpng and libjpeg are cross-built from Debian's source packages; GoogleTest from its sources
  dpkg-dev googletest
  # the installer and the zip
  nsis zip
  # running the Windows programs and tests
  wine wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "windows-setup: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

echo "windows-setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
