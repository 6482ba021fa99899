#!/usr/bin/env bash
# The standalone app's whole audio path, as a user in a JACK session meets it. With a
# JACK server of our own (the dummy driver, no sound card) and JACK chosen in the app's
# settings file, the app must join the graph; a key played on its on-screen keyboard
# must sound in the recording of its output ports, stay within +-1 and fall silent after
# the release; the app must quit cleanly. Without any audio device the app must say so
# and open the audio settings from its notice.
# Usage: standalone_jack.sh APP   (needs a display: Xvfb when headless)
set -euo pipefail

app="$1"
work="$(mktemp -d)"
home="$work/home"
mkdir -p "$home/.config"
# jackd and its clients keep their sockets under the runtime folder; a server name of
# our own, so parallel runs and a user's own JACK session are never touched
export XDG_RUNTIME_DIR="$work"
export JACK_DEFAULT_SERVER="zirod-app-$$"
export JACK_NO_AUDIO_RESERVATION=1

source "$(dirname "${BASH_SOURCE[0]}")/../jack.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
cleanup() {
    stop_pids
    rm -rf "$work"
}
trap cleanup EXIT

say() { echo "standalone_jack: $*"; }
die() { say "$*"; for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done; exit 1; }

# the framework's standalone wrapper keeps its settings in ~/.config on Linux; the
# device setup is what its audio settings dialog stores there
write_settings() {
    cat > "$home/.config/Yon's Zirod.settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName=""
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>
</PROPERTIES>
EOF
}

app_pid=""
window=""
start_app() {
    HOME="$home" "$app" > "$work/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")

    wait_for_window "$app_pid" "$work/app.log" || die "the app showed no window"
}

# a point of the editor, given in its design pixels (980 x 680 under the wrapper's title bar)
click_editor() {
    local x="$1" y="$2" hold="${3:-}" width height
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    width="$WIDTH" height="$HEIGHT"
    local px=$(( x * width / 980 )) py=$(( height - (680 - y) * width / 980 ))
    xdotool windowraise "$window"
    xdotool mousemove --window "$window" "$px" "$py"
    if [ -n "$hold" ]; then
        xdotool mousedown 1; sleep "$hold"; xdotool mouseup 1
    else
        xdotool click 1
    fi
}

wait_for_port() {
    for _ in $(seq 1 200); do
        jack_lsp 2> /dev/null | grep -q -x -F "$1" && return 0
        sleep 0.1
    done
    return 1
}

# --- 1. in a JACK session --------------------------------------------------------------
start_jackd "$work/jackd.log" || die "jackd did not start"

write_settings
start_app
wait_for_port "Yon's Zirod:out_2" || { jack_lsp > "$work/ports.log" 2>&1; die "the app did not join the JACK graph"; }
say "the app joined the JACK graph: $(jack_lsp | grep -c "^Yon's Zirod:") ports"

# record the app's outputs, then play middle C (the keyboard's 22nd white key, at the
# editor's horizontal centre, low on the key) with the mouse
seconds=14
jack_rec -f "$work/out.wav" -d "$seconds" -b 32 "Yon's Zirod:out_1" "Yon's Zirod:out_2" > "$work/rec.log" 2>&1 &
rec_pid=$!
pids+=("$rec_pid")
wait_for_port "jackrec:input2" || die "the recorder did not start"
for _ in $(seq 1 100); do
    jack_lsp -c "Yon's Zirod:out_2" 2> /dev/null | grep -q jackrec && break
    sleep 0.1
done

click_editor 490 650 0.3
say "played C4 on the on-screen keyboard"

timeout $(( seconds + 30 )) tail --pid="$rec_pid" -f /dev/null || die "the recording did not end"
wait "$rec_pid" || die "recording failed"
kill -0 "$app_pid" 2> /dev/null || die "the app died while playing"
quit_app "$app_pid" "$work/app.log" 20 || die "the app did not quit cleanly"
jack_lsp 2> /dev/null | grep -q "^Yon's Zirod:" && die "the app's ports outlived it"
say "the app quit cleanly and left the graph"

# onset (first sample above -40 dBFS), end of the sound (last sample above -60 dBFS),
# peak and RMS of the recording
read -r onset last peak rms total < <(sox "$work/out.wav" -t dat - | awk '
    /^;/ { next }
    {
        t = $1
        for (c = 2; c <= 3; ++c) {
            a = $c < 0 ? -$c : $c
            if (a > peak) peak = a
            if (a > 0.01 && onset == "") onset = t
            if (a > 0.001) last = t
            sum += $c * $c; ++n
        }
    }
    END { printf "%s %s %.4f %.5f %.3f\n", (onset == "" ? -1 : onset), (last == "" ? -1 : last), peak, sqrt(sum / n), t }')

say "recorded $total s: sound from $onset s to $last s, peak $peak, RMS $rms"
awk -v o="$onset" 'BEGIN { exit ! (o >= 0) }' || die "the app stayed silent"
awk -v p="$peak" 'BEGIN { exit ! (p <= 1.0) }' || die "the output left +-1 (peak $peak)"
awk -v r="$rms" 'BEGIN { exit ! (r > 0.002) }' || die "the app barely sounded (RMS $rms)"
# one bar at 120 BPM, the release and the hall's tail; then silence to the end
awk -v o="$onset" -v l="$last" -v t="$total" 'BEGIN { exit ! (l - o > 1.5 && l - o < 9 && l < t - 0.5) }' \
    || die "the sound did not end after the release (from $onset s to $last s of $total s)"

# --- 2. without any audio device -------------------------------------------------------
# no JACK server under this name, and an ALSA without devices
export JACK_DEFAULT_SERVER="zirod-app-none-$$"
export ALSA_CONFIG_PATH="$work/no-alsa.conf"
: > "$ALSA_CONFIG_PATH"

start_app
sleep 1
# the notice's button sits in the middle of the curve display
for _ in $(seq 1 20); do
    click_editor 490 259
    xdotool search --onlyvisible --name "Audio-/MIDI-Einstellungen" > /dev/null 2>&1 && break
    sleep 0.5
done
xdotool search --onlyvisible --name "Audio-/MIDI-Einstellungen" > /dev/null 2>&1 \
    || die "without an audio device the app offered no way to its audio settings"
say "without an audio device the app's notice opened the audio settings"
quit_app "$app_pid" "$work/app.log" 20 || die "the app did not quit cleanly"
say "passed"
