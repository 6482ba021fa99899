#!/usr/bin/env bash
# Loads the LV2 bundle in real LV2 hosts: lv2info must read the plugin, and jalv must
# run it on a JACK server of its own (the dummy driver, no sound card), list the factory
# presets and apply one, while a MIDI sequencer plays notes into it and a recorder takes
# its output, which must sound like that preset.
# Usage: lv2_host.sh BUNDLE_DIR
set -euo pipefail

bundle="$(cd "$1" && pwd)"
work="$(mktemp -d)"
# the bundle, and the LV2 specifications that name the plugin classes
export LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"
# a server of our own, so that nothing else on the machine is touched
export JACK_DEFAULT_SERVER="zirod-lv2-$$"
# jackd and its clients keep their sockets under the home folder's runtime paths
export HOME="$work" XDG_RUNTIME_DIR="$work"

source "$(dirname "${BASH_SOURCE[0]}")/../jack.sh"
cleanup() {
    stop_pids
    rm -rf "$work"
}
trap cleanup EXIT

uri="$(sed -n 's/^<\(http[^>]*\)>$/\1/p' "$bundle/manifest.ttl" | head -1)"
echo "lv2_host: $uri"

# lilv's reading of the bundle
lv2info "$uri" > "$work/info.txt" 2>&1 || { cat "$work/info.txt"; echo "lv2_host: lv2info failed"; exit 1; }
for expected in "Name: *Yon's Zirod" "Class: *Instrument Plugin" "Symbol: *audio_out_1" "Symbol: *audio_out_2" "Symbol: *in$"; do
    grep -q -E "$expected" "$work/info.txt" || { cat "$work/info.txt"; echo "lv2_host: lv2info shows no '$expected'"; exit 1; }
done
if grep -q -E '^\s*Author Email:' "$work/info.txt"; then
    grep -E 'Author Email:' "$work/info.txt"; echo "lv2_host: an author e-mail that nobody gave"; exit 1
fi
echo "lv2_host: lv2info reads the plugin"

# a JACK server without a sound card
start_jackd "$work/jackd.log" || { cat "$work/jackd.log"; echo "lv2_host: jackd did not start"; exit 1; }

# jalv runs the plugin until its standard input, a pipe held open here, closes
mkfifo "$work/jalv.in"
# line-buffered, so that what jalv prints can be read while it runs
stdbuf -oL jalv -n zirod "$uri" < "$work/jalv.in" > "$work/jalv.log" 2>&1 &
jalv_pid=$!
pids+=("$jalv_pid")
exec 3> "$work/jalv.in"

for _ in $(seq 1 100); do
    if jack_lsp 2> /dev/null | grep -q '^zirod:audio_out_2$'; then break; fi
    sleep 0.1
done
jack_lsp | grep -q '^zirod:audio_out_2$' || { cat "$work/jalv.log"; echo "lv2_host: jalv did not load the plugin"; exit 1; }

# jalv lists the factory presets with their labels and applies one through lilv, which
# hands the plugin the preset's state; the notes below then play it
echo "presets" >&3
preset="$uri/presets/kellerflut"
echo "preset $preset" >&3
for _ in $(seq 1 50); do
    if grep -q 'Kellerflut' "$work/jalv.log"; then break; fi
    sleep 0.1
done
grep -q "^.*$preset (Kellerflut)" "$work/jalv.log" || { cat "$work/jalv.log"; echo "lv2_host: jalv does not list the presets"; exit 1; }
presets_listed="$(grep -c "$uri/presets/.* (.*)" "$work/jalv.log")"
[ "$presets_listed" -ge 20 ] || { cat "$work/jalv.log"; echo "lv2_host: jalv lists $presets_listed presets"; exit 1; }
if grep -q -i -E 'failed to find preset|error' "$work/jalv.log"; then
    cat "$work/jalv.log"; echo "lv2_host: jalv did not apply the preset"; exit 1
fi
echo "lv2_host: jalv lists $presets_listed presets and applied Kellerflut"

# a two-second loop of three overlapping notes (not holding jalv's input open)
jack_midiseq notes 96000 0 48 60000 24000 60 48000 48000 67 40000 > "$work/midiseq.log" 2>&1 3>&- &
pids+=("$!")
for _ in $(seq 1 50); do
    if jack_lsp 2> /dev/null | grep -q '^notes:out$'; then break; fi
    sleep 0.1
done
timeout 20 jack_connect notes:out zirod:in

timeout 60 jack_rec -f "$work/out.wav" -d 3 zirod:audio_out_1 zirod:audio_out_2 > "$work/rec.log" 2>&1 \
    || { cat "$work/rec.log"; echo "lv2_host: recording failed"; exit 1; }

kill -0 "$jalv_pid" 2> /dev/null || { cat "$work/jalv.log"; echo "lv2_host: jalv died while playing"; exit 1; }

rms="$(sox "$work/out.wav" -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p')"
peak="$(sox "$work/out.wav" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')"
rough="$(sox "$work/out.wav" -n stat 2>&1 | sed -n 's/^Rough   frequency: *//p')"
echo "lv2_host: recorded 3 s from jalv: RMS $rms, peak $peak, rough frequency $rough Hz"
awk -v rms="$rms" 'BEGIN { exit ! (rms > 0.005) }' || { cat "$work/jalv.log"; echo "lv2_host: the plugin stayed silent"; exit 1; }
# Kellerflut is dark: sox's rough frequency of these notes is about 3800 Hz with it and
# about 7200 Hz with the default sound
awk -v rough="$rough" 'BEGIN { exit ! (rough > 0 && rough < 5000) }' \
    || { echo "lv2_host: the notes do not sound like the preset (rough frequency $rough Hz)"; exit 1; }

# jalv ends when its input closes, and must end cleanly
exec 3>&-
status=0
timeout 20 tail --pid="$jalv_pid" -f /dev/null || { echo "lv2_host: jalv did not quit"; exit 1; }
wait "$jalv_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/jalv.log"; echo "lv2_host: jalv exited with $status"; exit 1; }

echo "lv2_host: jalv loaded, played and closed the plugin"
