# Shared helpers of the end-to-end tests: start the real program on the test display, wait for
# its window and its scene, take screenshots, stop it. Sourced by the test scripts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/display.sh"

: "${DISPLAY:?the end-to-end tests need a display (scripts/test starts one)}"
E2E_OUT=${E2E_OUT:-$(mktemp -d)}
mkdir -p "$E2E_OUT"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_demo COMMAND...: runs it in the background with its output captured; sets DEMO_PID. The
# program runs until stop_demo, or the script's end.
start_demo() {
    "$@" >"$E2E_OUT/stdout.txt" 2>"$E2E_OUT/stderr.txt" &
    DEMO_PID=$!
}
at_exit stop_demo

stop_demo() {
    if [ -n "${DEMO_PID:-}" ] && kill -0 "$DEMO_PID" 2>/dev/null; then
        kill "$DEMO_PID" 2>/dev/null || true
        wait "$DEMO_PID" 2>/dev/null || true
    fi
}

# wait_for_window [SECONDS]: prints the id of the program's first visible window.
wait_for_window() {
    local limit=${1:-120} start=$SECONDS id
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        kill -0 "$DEMO_PID" 2>/dev/null || fail "the program ended early: $(cat "$E2E_OUT/stderr.txt")"
        id=$(xdotool search --onlyvisible --name "^$DEMO_TITLE\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.25
    done
    fail "no window called '$DEMO_TITLE' after ${limit}s"
}

# wait_for_loaded NAME [SECONDS]: waits until the program started by start_demo shows its scene;
# its last screenshot is $E2E_OUT/NAME-loading.png.
wait_for_loaded() {
    local code=0
    wait_for_scene "$DEMO_PID" "${2:-60}" "$E2E_OUT/$1-loading.png" || code=$?
    [ "$code" -ne 1 ] || fail "$1: the program ended while loading: $(cat "$E2E_OUT/stderr.txt")"
    [ "$code" -eq 0 ] || fail "$1: no scene after ${2:-60} s"
}

# wait_until SECONDS COMMAND...: runs COMMAND (in this shell, so that it may set variables)
# every quarter of a second until it succeeds; false when SECONDS pass first. Fails at once
# when the program started by start_demo has ended. A timeout is left to the caller's own
# check, which then fails with its own message.
wait_until() {
    local limit=$1 start=$SECONDS
    shift
    until "$@"; do
        kill -0 "$DEMO_PID" 2>/dev/null || fail "the program ended: $(cat "$E2E_OUT/stderr.txt")"
        [ $((SECONDS - start)) -lt "$limit" ] || return 1
        sleep 0.25
    done
}

# screenshot NAME: the whole screen into $E2E_OUT/NAME.png; prints the path.
screenshot() {
    local path="$E2E_OUT/$1.png"
    import -window root "$path"
    echo "$path"
}

# wait_for_exit [SECONDS]: waits for the program started by start_demo to end and sets
# DEMO_EXIT_CODE; fails when it still runs after SECONDS. Call it in the shell that started
# the program (not in $(...)): only that shell can collect the exit code.
wait_for_exit() {
    local limit=${1:-20} waited=0
    while kill -0 "$DEMO_PID" 2>/dev/null; do
        [ "$waited" -lt $((limit * 10)) ] || fail "the program still runs after ${limit}s"
        sleep 0.1
        waited=$((waited + 1))
    done
    DEMO_EXIT_CODE=0
    wait "$DEMO_PID" || DEMO_EXIT_CODE=$?
}

# differing_pixels A B [GEOMETRY] [FUZZ]: how many pixels of the two images differ by more than
# FUZZ (default 10%), within the crop GEOMETRY (e.g. 320x140+0+220) when one is given.
differing_pixels() {
    local a=$1 b=$2 crop=${3:-} fuzz=${4:-10%} count
    if [ -n "$crop" ]; then
        convert "$a" -crop "$crop" +repage "$E2E_OUT/.crop-a.png"
        convert "$b" -crop "$crop" +repage "$E2E_OUT/.crop-b.png"
        a="$E2E_OUT/.crop-a.png"
        b="$E2E_OUT/.crop-b.png"
    fi
    count=$(compare -metric AE -fuzz "$fuzz" "$a" "$b" null: 2>&1 || true)
    printf '%.0f\n' "$count"
}

# white_mask IMAGE GEOMETRY OUT: the crop with pure white kept and everything else black, so
# that text can be compared whatever lies behind it.
white_mask() {
    convert "$1" -crop "$2" +repage -alpha off -fill black +opaque white "$3"
}

# white_pixels IMAGE [GEOMETRY]: how many pixels are pure white (the overlay's text colour).
white_pixels() {
    local crop=()
    [ -z "${2:-}" ] || crop=(-crop "$2" +repage)
    convert "$1" "${crop[@]}" -alpha off -fill black +opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}
