# Starting a virtual X server without disturbing others. Sourced by the scripts and the
# end-to-end tests.
#
# Each server gets a display number of its own, chosen here, rather than Xvfb's -displayfd: a
# server that searches for a free number that way briefly takes over the listening socket of
# displays already in use, and clients of those (GL tests running in parallel) then fail to
# connect. A server asked for a number that is taken just ends, and the next number is tried.
# -noreset: by default the server resets whenever its last client leaves, and refuses a client
# that connects during the reset; the GL tests come and go one process at a time.

# start_xvfb WIDTHxHEIGHT: sets XVFB_DISPLAY (":N") and XVFB_PID once the server answers.
start_xvfb() {
    local size=$1 number attempt waited
    for attempt in $(seq 40); do
        number=$((100 + (RANDOM + $$ + attempt * 7919) % 800))
        [ -e "/tmp/.X$number-lock" ] && continue
        Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
        XVFB_PID=$!
        for waited in $(seq 100); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            if DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
                XVFB_DISPLAY=":$number"
                return 0
            fi
            sleep 0.1
        done
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    done
    echo "Could not start a virtual X server" >&2
    return 1
}
