#!/usr/bin/env bash
# Builds the standalone app and starts it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_BUILD_DIR:-$root/build}"

"$root/scripts/build.sh" --target YonsZirod_Standalone

app="$build/YonsZirod_artefacts/Release/Standalone/Yon's Zirod"
echo "run: starting $app"
exec "$app" "$@"
