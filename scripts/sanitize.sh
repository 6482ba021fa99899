#!/usr/bin/env bash
# Builds the tests with sanitizers and runs them; any finding fails the run.
#   scripts/sanitize.sh            both builds below
#   scripts/sanitize.sh address    AddressSanitizer with UndefinedBehaviorSanitizer, in build-asan/:
#                                  the engine's, processor's, editor's and display's tests, the
#                                  allocation check and the soak. The framework's leak detector is
#                                  compiled in there: every program must also leave no framework
#                                  object alive when it ends
#   scripts/sanitize.sh thread     ThreadSanitizer, in build-tsan/: the tests where threads meet
#                                  (the curve hand-over, the allocation check and the soak)
#   scripts/sanitize.sh leaks      the leak detector alone, in a plain Debug build in build-debug/
#                                  (the address build checks the same; not part of "all")
# Only the test programs are built: no plugin formats, no benchmarks.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
suppressions="$root/tests/sanitizers"
jobs="${ZIROD_JOBS:-$(nproc)}"

"$root/scripts/setup.sh"
source "$root/scripts/ccache.sh"

# runs a test program under the display it needs (Xvfb when there is none)
run_test() {
    local start=$SECONDS
    echo "sanitize: running $*"
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "$@"
    else
        "$@"
    fi
    echo "sanitize: ${1##*/} took $((SECONDS - start)) s"
}

# runs a test program and reads its log: the framework's leak detector reports at exit,
# after the tests have passed, and only where it is compiled in. A Debug build names the
# leaked class; elsewhere the detector's assertion names only its own header.
run_and_check_leaks() {
    local program="$1" log="$1.log"
    run_test "$@" > "$log" 2>&1 || { tail -n 40 "$log"; exit 1; }
    if grep -q -E "Leaked objects detected|Dangling pointer deletion|juce_LeakedObjectDetector\.h" "$log"; then
        grep -E -A3 "Leaked objects detected|Dangling pointer deletion|juce_LeakedObjectDetector\.h" "$log"
        echo "sanitize: ${program##*/} left framework objects alive (scripts/sanitize.sh leaks names their classes)"
        exit 1
    fi
    echo "sanitize: ${program##*/} passed and left no framework objects alive"
}

configure_and_build() {
    local build="$1" sanitizer="$2" flags="$3"; shift 3
    echo "sanitize: configuring $build with $sanitizer"
    cmake -S "$root" -B "$build" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
          -DZIROD_SANITIZER="$sanitizer" \
          -DZIROD_BUILD_BENCHMARKS=OFF \
          > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }

    local start=$SECONDS
    echo "sanitize: compiling $* with $jobs jobs"
    cmake --build "$build" --parallel "$jobs" --target "$@"
    echo "sanitize: compiling took $((SECONDS - start)) s"
}

address() {
    local build="${ZIROD_ASAN_BUILD_DIR:-$root/build-asan}"
    # -O1: a quick build that still runs the soak in seconds; NDEBUG as in the shipped
    # plugin. The framework's leak detector is compiled in (otherwise only Debug builds
    # have it) and reports through the logged assertions, so this one tree also does the
    # work of a separate Debug build: the framework compiles once less
    configure_and_build "$build" address,undefined "-O1 -DNDEBUG -DJUCE_CHECK_MEMORY_LEAKS=1 -DJUCE_LOG_ASSERTIONS=1" \
        engine_tests processor_tests editor_tests display_tests audio_thread_allocation_tests soak_tests

    # every finding ends the program with a non-zero status
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=66:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=67:suppressions=$suppressions/ubsan.supp"
    export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"

    local program
    for program in engine_tests processor_tests editor_tests display_tests audio_thread_allocation_tests; do
        run_and_check_leaks "$build/tests/$program" --gtest_brief=1
    done
    run_and_check_leaks "$build/tests/soak_tests"
}

thread() {
    local build="${ZIROD_TSAN_BUILD_DIR:-$root/build-tsan}"
    # NDEBUG as in the shipped plugin
    configure_and_build "$build" thread "-O1 -DNDEBUG" processor_tests audio_thread_allocation_tests soak_tests

    export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp:print_suppressions=0"

    run_test "$build/tests/processor_tests" --gtest_brief=1 --gtest_filter='CurveHandOver.*'
    run_test "$build/tests/audio_thread_allocation_tests" --gtest_brief=1
    run_test "$build/tests/soak_tests"
}

leaks() {
    local build="${ZIROD_DEBUG_BUILD_DIR:-$root/build-debug}"
    echo "sanitize: configuring $build (Debug)"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZIROD_BUILD_BENCHMARKS=OFF \
          > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }

    local start=$SECONDS
    cmake --build "$build" --parallel "$jobs" --target processor_tests editor_tests display_tests
    echo "sanitize: compiling took $((SECONDS - start)) s"

    local program
    for program in processor_tests editor_tests display_tests; do
        run_and_check_leaks "$build/tests/$program" --gtest_brief=1
    done
}

case "${1:-all}" in
    address) address ;;
    thread)  thread ;;
    leaks)   leaks ;;
    all)     address; thread ;;
    *)       echo "usage: scripts/sanitize.sh [address|thread|leaks]" >&2; exit 2 ;;
esac

echo "sanitize: no findings"
