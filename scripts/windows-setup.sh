#!/usr/bin/env bash
# Installs the Debian packages that the Windows build, its installer and its tests under
# Wine need, on top of what scripts/setup.sh installs. Safe to run again.
set -euo pipefail

packages=(
  # the cross compiler (POSIX threads, for std::thread) and zlib for it
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  # libpng and libjpeg are cross-built from Debian's source packages; GoogleTest from its sources
  dpkg-dev googletest
  # the installer and the zip (bsdtar)
  nsis libarchive-tools
  # running the Windows programs and tests
  wine wine64
)

exec "$(dirname "${BASH_SOURCE[0]}")/setup.sh" "${packages[@]}"
