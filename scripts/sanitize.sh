#!/usr/bin/env bash
# Builds the tests with sanitizers and runs them; any finding fails the run.
#   scripts/sanitize.sh            both builds below
#   scripts/sanitize.sh address    AddressSanitizer with UndefinedBehaviorSanitizer, in build-asan/:
#                                  the engine's and the processor's tests, the allocation check and the soak
#   scripts/sanitize.sh thread     ThreadSanitizer, in build-tsan/: the tests where threads meet
#                                  (the curve hand-over, the allocation check and the soak)
#   scripts/sanitize.sh leaks      a Debug build in build-debug/, where the framework's leak detector
#                                  counts its objects: the processor's, the editor's and the
#                                  display's tests must leave none alive (not part of "all")
# Only the test programs are built: no plugin formats, no benchmarks.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
suppressions="$root/tests/sanitizers"
jobs="${ZIROD_JOBS:-$(nproc)}"

"$root/scripts/setup.sh"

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

configure_and_build() {
    local build="$1" sanitizer="$2"; shift 2
    echo "sanitize: configuring $build with $sanitizer"
    # -O1: a quick build that still runs the soak in seconds; NDEBUG as in the shipped plugin
    cmake -S "$root" -B "$build" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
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
    configure_and_build "$build" address,undefined engine_tests processor_tests audio_thread_allocation_tests soak_tests

    # every finding ends the program with a non-zero status
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=66:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=67:suppressions=$suppressions/ubsan.supp"
    export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"

    run_test "$build/tests/engine_tests" --gtest_brief=1
    run_test "$build/tests/processor_tests" --gtest_brief=1
    run_test "$build/tests/audio_thread_allocation_tests" --gtest_brief=1
    run_test "$build/tests/soak_tests"
}

thread() {
    local build="${ZIROD_TSAN_BUILD_DIR:-$root/build-tsan}"
    configure_and_build "$build" thread processor_tests audio_thread_allocation_tests soak_tests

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

    # the leak detector reports at exit, after the tests have passed: read the log
    local program log
    for program in processor_tests editor_tests display_tests; do
        log="$build/$program.log"
        run_test "$build/tests/$program" --gtest_brief=1 > "$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
        if grep -q "Leaked objects detected" "$log"; then
            grep -A3 "Leaked objects detected" "$log"
            exit 1
        fi
        echo "sanitize: $program left no framework objects alive"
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
