# Shared helpers of the end-to-end tests: start the real program on the test display, wait for
# its window, take screenshots, stop it. Sourced by the test scripts.
set -euo pipefail

: "${DISPLAY:?the end-to-end tests need a display (scripts/test starts one)}"
E2E_OUT=${E2E_OUT:-$(mktemp -d)}
mkdir -p "$E2E_OUT"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_demo BINARY: runs it in the background with its output captured; sets DEMO_PID.
start_demo() {
    "$1" >"$E2E_OUT/stdout.txt" 2>"$E2E_OUT/stderr.txt" &
    DEMO_PID=$!
    trap 'stop_demo' EXIT
}

stop_demo() {
    if [ -n "${DEMO_PID:-}" ] && kill -0 "$DEMO_PID" 2>/dev/null; then
        kill "$DEMO_PID" 2>/dev/null || true
        wait "$DEMO_PID" 2>/dev/null || true
    fi
}

# wait_for_window NAME [SECONDS]: prints the id of the first visible window called NAME.
wait_for_window() {
    local name=$1 limit=${2:-120} waited=0 id
    while [ "$waited" -lt "$limit" ]; do
        kill -0 "$DEMO_PID" 2>/dev/null || fail "the program ended early: $(cat "$E2E_OUT/stderr.txt")"
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 1
        waited=$((waited + 1))
    done
    fail "no window called '$name' after ${limit}s"
}

# screenshot NAME: the whole screen into $E2E_OUT/NAME.png; prints the path.
screenshot() {
    local path="$E2E_OUT/$1.png"
    import -window root "$path"
    echo "$path"
}
