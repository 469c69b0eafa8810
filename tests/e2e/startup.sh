#!/usr/bin/env bash
# The program opens a window covering the whole screen and says first that it is loading. The
# display is named by GLUT's own option, which reaches GLUT past the program's options.
source "$(dirname "$0")/lib.sh"

start_demo env -u DISPLAY "$1" -display "$DISPLAY" -direct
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

[ "$(head -n 1 "$E2E_OUT/stdout.txt")" = "Loading..." ] || fail "'Loading...' was not printed first"
kill -0 "$DEMO_PID" || fail "the program ended"
echo "window $geometry covers the screen; screenshot $shot"
