#!/usr/bin/env bash
# The program opens a window covering the whole screen and says it is loading.
source "$(dirname "$0")/lib.sh"

start_demo "$1"
window=$(wait_for_window)

root=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
# Made full screen once it exists, the window may take the screen's size only after it shows.
covers_screen() {
    geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}')
    [ "$geometry" = "$root" ]
}
wait_until 20 covers_screen || true
[ "$geometry" = "$root" ] || fail "window is $geometry, screen is $root"

shot=$(screenshot startup)

grep -qx "Loading..." "$E2E_OUT/stdout.txt" || fail "'Loading...' was not printed"
kill -0 "$DEMO_PID" || fail "the program ended"
echo "window $geometry covers the screen; screenshot $shot"
