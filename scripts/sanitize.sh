#!/usr/bin/env bash
# Builds the tests with sanitizers and runs them; any finding fails the run. The trees,
# their flags, the programs they build and the tests they run (by CTest label) are the
# presets in CMakePresets.json; this script adds the display (Xvfb when there is none).
#   scripts/sanitize.sh            both builds below
#   scripts/sanitize.sh address    AddressSanitizer with UndefinedBehaviorSanitizer, in build-asan/:
#                                  the tests labelled "sanitize" (engine, processor, editor,
#                                  display, the allocation check and the soak). The framework's
#                                  leak detector is compiled in there: a test whose program
#                                  leaves a framework object alive fails
#   scripts/sanitize.sh thread     ThreadSanitizer, in build-tsan/: the tests where threads meet
#                                  ("sanitize-threads": the curve hand-over, the allocation
#                                  check and the soak)
#   scripts/sanitize.sh leaks      the leak detector alone, in a plain Debug build in build-debug/
#                                  (the address build checks the same; not part of "all")
# Only the test programs are built: no plugin formats, no benchmarks.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${ZIROD_JOBS:-$(nproc)}"
cd "$root"

"$root/scripts/setup.sh"
source "$root/scripts/ccache.sh"

# configures, builds and tests one preset, the tests under a display
run_preset() {
    local preset="$1" start=$SECONDS
    echo "sanitize: configuring the $preset preset"
    cmake --preset "$preset" > "$root/build-$preset.configure.log" 2>&1 \
        || { cat "$root/build-$preset.configure.log"; exit 1; }

    echo "sanitize: compiling with $jobs jobs"
    cmake --build --preset "$preset" --parallel "$jobs"
    echo "sanitize: compiling took $((SECONDS - start)) s"

    start=$SECONDS
    local run_tests=(ctest --preset "$preset" --parallel "$jobs")
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "${run_tests[@]}"
    else
        "${run_tests[@]}"
    fi
    echo "sanitize: the $preset tests took $((SECONDS - start)) s"
}

case "${1:-all}" in
    address) run_preset asan ;;
    thread)  run_preset tsan ;;
    leaks)   run_preset leaks ;;
    all)     run_preset asan; run_preset tsan ;;
    *)       echo "usage: scripts/sanitize.sh [address|thread|leaks]" >&2; exit 2 ;;
esac

echo "sanitize: no findings"
