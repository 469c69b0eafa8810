# The demo on an X display, for the scripts and the end-to-end tests: a virtual X server that
# disturbs no other, one list of clean-ups run by one trap, the window's title, and the wait for
# the scene to load. Sourced; needs bash.
#
# Each server gets a display number of its own, chosen here, rather than Xvfb's -displayfd: a
# server that searches for a free number that way briefly takes over the listening socket of
# displays already in use, and clients of those (GL tests running in parallel) then fail to
# connect. A server asked for a number that is taken just ends, and the next number is tried.
# -noreset: by default the server resets whenever its last client leaves, and refuses a client
# that connects during the reset; the GL tests come and go one process at a time.

# The title the program gives its window (Source/Window.cpp).
DEMO_TITLE="Deferred Shading"

# stderr_of FILE: what the program wrote on standard error (kept in FILE), less the notice that
# the GL offers no swap control, which a virtual X server never does (nor has it a refresh to
# wait for).
stderr_of() {
    grep -vF "offers no swap control (GLX_EXT_swap_control or GLX_MESA_swap_control)" "$1" || true
}

# at_exit COMMAND: runs COMMAND (a string, evaluated then) when the script ends, after the
# clean-ups registered later. One trap serves every clean-up, so that none replaces another.
AT_EXIT=()
at_exit() {
    AT_EXIT+=("$1")
}
run_at_exit() {
    local i
    for ((i = ${#AT_EXIT[@]} - 1; i >= 0; i--)); do
        eval "${AT_EXIT[$i]}" || true
    done
    AT_EXIT=()
}
trap run_at_exit EXIT
# A script stopped by a signal (a test timeout, ^C) cleans up too.
trap 'exit 130' INT
trap 'exit 143' TERM

# has_display: true when $DISPLAY names an X server that answers.
has_display() {
    [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

# start_xvfb WIDTHxHEIGHT: sets XVFB_DISPLAY (":N") and XVFB_PID once the server answers. The
# caller stops it.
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

# start_display WIDTHxHEIGHT: a virtual X server of that size, made the display (DISPLAY
# exported) and stopped when the script ends.
start_display() {
    start_xvfb "$1" || return 1
    at_exit "kill $XVFB_PID 2>/dev/null"
    export DISPLAY=$XVFB_DISPLAY
}

# wait_for_scene PID SECONDS [SCREENSHOT]: waits until the program PID shows its scene on
# $DISPLAY. The window appears before loading; the overlay, white text along the top of the
# screen, is drawn from the first frame after it. Keeps the last screenshot in SCREENSHOT when
# given. Returns 0 once the scene shows, 1 when the program ended, 2 when SECONDS passed first.
wait_for_scene() {
    local pid=$1 limit=$2 shot=${3:-} start=$SECONDS width white own=""
    if [ -z "$shot" ]; then
        shot=$(mktemp --suffix=.png)
        own=$shot
    fi
    local code=2
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            code=1
            break
        fi
        if xdotool search --onlyvisible --name "^$DEMO_TITLE\$" >/dev/null 2>&1 &&
            import -window root "$shot" 2>/dev/null; then
            width=$(identify -format '%w' "$shot")
            # Only the overlay's text is pure white in the top line.
            white=$(convert "$shot" -crop "${width}x16+0+0" +repage -alpha off \
                -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:)
            if [ "$white" -gt 30 ]; then
                code=0
                break
            fi
        fi
        sleep 0.25
    done
    [ -z "$own" ] || rm -f "$own"
    return "$code"
}
