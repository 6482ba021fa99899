#!/usr/bin/env bash
# Builds the state loader's libFuzzer target with clang and the sanitisers in build-fuzz/
# and runs it. Arguments: the seconds to run (default 60), then any libFuzzer flags.
#   scripts/fuzz.sh            one minute
#   scripts/fuzz.sh 3600 -jobs=4 -workers=4
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))

"$root/scripts/setup.sh"
source "$root/scripts/ccache.sh"

# libFuzzer ships with clang's runtime libraries; only fuzzing needs them
missing=()
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "fuzz: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

echo "fuzz: configuring $build with clang"
(cd "$root" && cmake --preset fuzz -B "$build") > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }

echo "fuzz: compiling the fuzz target"
cmake --build "$build" --target zirod_state_fuzzer --parallel "${ZIROD_JOBS:-$(nproc)}"

# the corpus grows in the build folder; the seeds in the tree stay as they are
corpus="$build/state-corpus"
mkdir -p "$corpus" "$build/artifacts"
cp -n "$root/tests/fuzz/seeds/"* "$corpus/"

echo "fuzz: running for $seconds s (corpus $corpus, crashes go to $build/artifacts)"
exec "$build/tests/fuzz/zirod_state_fuzzer" -max_total_time="$seconds" -max_len=65536 \
    -dict="$root/tests/fuzz/state.dict" -artifact_prefix="$build/artifacts/" "$@" "$corpus"
