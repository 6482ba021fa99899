#!/usr/bin/env bash
# Builds a Debug tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs the given test programs there (default: the processor's and
# the editor's). Debug also switches on the framework's leak detector, which reports
# any of its classes still alive when the program ends. Any report fails the run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_SANITIZE_DIR:-$root/build-sanitize}"

if [ $# -gt 0 ]; then programs=("$@"); else programs=(processor_tests editor_tests); fi

"$root/scripts/setup.sh"

flags="-fsanitize=address,undefined -fno-omit-frame-pointer"

echo "sanitize: configuring $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZIROD_BUILD_BENCHMARKS=OFF \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }

echo "sanitize: compiling ${programs[*]}"
cmake --build "$build" --parallel "$(nproc)" --target "${programs[@]}"

run=()
if [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24")
fi

# the framework's own findings that are not ours to fix (see the file)
export UBSAN_OPTIONS="print_stacktrace=1:suppressions=$root/scripts/sanitize-framework.supp"
export ASAN_OPTIONS="detect_leaks=1"

status=0
for program in "${programs[@]}"; do
    log="$build/$program.log"
    echo "sanitize: running $program (log in $log)"
    "${run[@]}" "$build/tests/$program" > "$log" 2>&1 || { echo "sanitize: $program failed"; status=1; }

    if grep -q -e "Leaked objects detected" -e "ERROR: AddressSanitizer" -e "ERROR: LeakSanitizer" \
               -e "runtime error:" "$log"; then
        echo "sanitize: $program reported problems:"
        grep -e "Leaked objects" -e "ERROR:" -e "runtime error:" -A3 "$log" | head -40
        status=1
    fi
    tail -n 3 "$log"
done

exit $status
