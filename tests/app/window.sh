# Sourced by the standalone's tests. wait_for_window PID LOG: waits until the app's window
# is viewable (a busy machine may take long to map it; a minute at most) and leaves its id
# in $window; fails with the app's log if the app dies first.
wait_for_window() {
    local pid="$1" log="$2"
    window=""
    for _ in $(seq 1 600); do
        # --all: by itself xdotool takes a window of that pid OR of that name (another app's)
        window="$(xdotool search --all --onlyvisible --pid "$pid" --name "Yon's Zirod" 2> /dev/null | head -n 1 || true)"
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2> /dev/null || { echo "the app died"; cat "$log"; return 1; }
        sleep 0.1
    done
    echo "no window appeared"
    kill "$pid" 2> /dev/null || true
    return 1
}

# quit_app PID LOG SECONDS: asks the app to quit (SIGINT is the framework's quit request)
# and expects it gone within SECONDS with exit status 0; fails with the app's log if not.
quit_app() {
    local pid="$1" log="$2" seconds="$3" status=0
    kill -INT "$pid" || { echo "the app had already gone"; cat "$log"; return 1; }
    timeout "$seconds" tail --pid="$pid" -f /dev/null || { echo "the app did not quit"; kill -9 "$pid"; return 1; }
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "exit status $status"; cat "$log"; return 1; }
}

# close_with_button PID LOG: closes the app's window ($window) with the close button at the
# right end of the wrapper's own title bar, as a user would, and expects exit status 0. A
# click that arrives before the wrapper has laid its title bar out is lost, so it clicks
# again until the app has gone (a minute at most).
close_with_button() {
    local pid="$1" log="$2" width status=0
    width="$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')"
    for _ in $(seq 1 60); do
        xdotool windowraise "$window" 2> /dev/null || true
        xdotool mousemove --window "$window" $((width - 14)) 13 click 1 2> /dev/null || true
        if timeout 1 tail --pid="$pid" -f /dev/null; then
            wait "$pid" || status=$?
            [ "$status" -eq 0 ] || { echo "exit status $status"; cat "$log"; return 1; }
            return 0
        fi
    done
    echo "the app did not close"
    kill -9 "$pid"
    return 1
}

# wait_for_dialog PID NAME [TENTHS]: waits until the app shows a window whose name matches
# NAME (a regular expression), a minute (or TENTHS tenths of a second) at most, and leaves
# its id in $dialog.
wait_for_dialog() {
    local pid="$1" name="$2" tenths="${3:-600}"
    dialog=""
    for _ in $(seq 1 "$tenths"); do
        dialog="$(xdotool search --all --onlyvisible --pid "$pid" --name "$name" 2> /dev/null | head -n 1 || true)"
        [ -n "$dialog" ] && return 0
        kill -0 "$pid" 2> /dev/null || { echo "the app died"; return 1; }
        sleep 0.1
    done
    echo "no window named $name appeared"
    return 1
}

# dismiss_dialog PID NAME: presses Return in the app's window named NAME until it has gone
# (the framework may give a message box a new window while it shows it), a minute at most.
dismiss_dialog() {
    local pid="$1" name="$2"
    for _ in $(seq 1 600); do
        dialog="$(xdotool search --all --onlyvisible --pid "$pid" --name "$name" 2> /dev/null | head -n 1 || true)"
        [ -z "$dialog" ] && return 0
        xdotool key --window "$dialog" Return 2> /dev/null || true
        sleep 0.1
    done
    echo "the window named $name stayed"
    return 1
}
