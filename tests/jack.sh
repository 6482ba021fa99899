# Sourced by the tests that run a JACK server of their own (the dummy driver, no sound
# card), named by $JACK_DEFAULT_SERVER so that nothing else on the machine is touched.
# Every process such a test starts goes into $pids, the server first; stop_pids ends them.
pids=()

# start_jackd LOG: starts the server with its output in LOG and waits until it takes
# clients (twenty seconds at most); fails if it does not
start_jackd() {
    jackd --no-realtime --silent -d dummy -r 48000 -p 256 > "$1" 2>&1 &
    pids+=("$!")
    jack_wait --wait --timeout 20 > /dev/null 2>&1
}

# The clients go first, the server last: a server stopped while its clients hang on may
# not finish in time, and one that is ended with kill -9 leaves its entry in JACK's
# machine-wide list of servers, which holds eight; with eight such leftovers no JACK
# server starts on the machine at all. A process that does not answer a polite kill in
# five seconds is ended, so that the test never hangs on its way out.
stop_pids() {
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[i]}"
        kill "$pid" 2> /dev/null || true
        timeout 5 tail --pid="$pid" -f /dev/null 2> /dev/null || kill -9 "$pid" 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
    done
}
