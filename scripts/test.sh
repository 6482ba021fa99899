#!/usr/bin/env bash
# Builds everything and runs every test. Without a display the tests run under Xvfb.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_BUILD_DIR:-$root/build}"

"$root/scripts/build.sh"

# the release preset's tests (CMakePresets.json: no test may hang the run, the longest
# takes about a minute on a busy machine)
cd "$root"
run_tests=(ctest --preset release --test-dir "$build" --parallel "${ZIROD_JOBS:-$(nproc)}")

if [ -z "${DISPLAY:-}" ]; then
    echo "test: no display, running under xvfb-run"
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "${run_tests[@]}"
else
    "${run_tests[@]}"
fi
