#!/usr/bin/env bash
# The real program through a full cycle of its unattended demonstration (a 30 s pause, lights
# added and deleted for 30 s while the camera turns, then the shading method changes), then
# driven from the keyboard and the mouse; q and Escape end it with exit code 0. Nothing may be
# printed on standard error. Runs on a small screen of its own to keep the long run cheap.
source "$(dirname "$0")/lib.sh"

BINARY=$1
SIZE=640x360
# Regions of the 640 x 360 screen (crop geometries): the top line of the overlay, the start of
# the shading state's description in it, the scene below it, the controls help.
TOP_LINE=640x16+0+0
DESCRIPTION=120x16+131+0
SCENE=600x300+0+25
CONTROLS=320x140+0+220
# Fewer scene pixels than this change between two screenshots once the camera stands still:
# the lights go on moving, and five sprites 15 pixels across, each at two places, with the
# light they cast, change up to about 2000 (1158 seen); a turning camera changes over 15000.
STILL=3000

# A smaller screen of its own keeps the long run cheap.
start_display "$SIZE" || fail "Xvfb did not start"

# run NAME: starts the program with its output in $E2E_OUT/NAME-*.txt and waits for its window,
# then for its scene.
run() {
    RUN=$1
    start_demo "$BINARY"
    wait_for_window >/dev/null
    WINDOW_SEEN=$SECONDS
    wait_for_loaded "$RUN"
}

# shot_differs REFERENCE NAME GEOMETRY PIXELS: a screenshot NAME (its path in $SHOT) differs
# from REFERENCE in more than PIXELS pixels of the crop GEOMETRY.
shot_differs() {
    SHOT=$(screenshot "$2")
    [ "$(differing_pixels "$1" "$SHOT" "$3")" -gt "$4" ]
}

# camera_still NAME: the camera has stopped, a new screenshot NAME hardly differing from the
# last one ($SHOT).
camera_still() {
    cp "$SHOT" "$E2E_OUT/.previous.png"
    ! shot_differs "$E2E_OUT/.previous.png" "$1" "$SCENE" "$STILL"
}

finish() {
    wait_for_exit 20
    [ "$DEMO_EXIT_CODE" -eq 0 ] || fail "$RUN: exit code $DEMO_EXIT_CODE after $1"
    [ -z "$(stderr_of "$E2E_OUT/stderr.txt")" ] ||
        fail "$RUN printed on standard error: $(stderr_of "$E2E_OUT/stderr.txt")"
    mv "$E2E_OUT/stdout.txt" "$E2E_OUT/$RUN-stdout.txt"
    mv "$E2E_OUT/stderr.txt" "$E2E_OUT/$RUN-stderr.txt"
    echo "$RUN: $1 ended it with exit code 0, nothing on standard error"
}

# --- q ends the program ---------------------------------------------------------------------
run quit
xdotool key q
finish q

# --- a full cycle, untouched ----------------------------------------------------------------
run cycle
# The timer starts while the scene loads, just after the window appears: the pause ends about
# 30 s later, deleting starts at about 50 s and the method changes at about 60 s. Each step is
# waited for as an event, with room for a slow machine; only the first pause depends on how long
# loading took, and a pause is checked after input below anyway.
loaded=$((SECONDS - WINDOW_SEEN))
pause1=
if [ "$loaded" -lt 24 ]; then
    pause1=$(screenshot cycle-pause1)
    sleep 2
    pause2=$(screenshot cycle-pause2)
    still=$(differing_pixels "$pause1" "$pause2" "$SCENE")
    echo "scene pixels changed in 2 s of the first pause: $still"
    [ "$still" -lt "$STILL" ] || fail "the camera moves during the pause ($still pixels changed)"
else
    echo "loading took ${loaded} s: the first pause was too nearly over to be looked at"
fi
# The camera turns once the pause is over: two screenshots 2 s apart differ widely.
camera_turns() {
    turn1=$(screenshot cycle-turn1)
    sleep 2
    turn2=$(screenshot cycle-turn2)
    turning=$(differing_pixels "$turn1" "$turn2" "$SCENE")
    [ "$turning" -gt 3000 ]
}
wait_until 120 camera_turns || fail "the camera does not turn after the pause ($turning pixels changed)"
echo "scene pixels changed in 2 s while the camera turns: $turning"
white_mask "$turn2" "$DESCRIPTION" "$E2E_OUT/description-first.png"
# Then the method changes: the description's first words change.
method_changed() {
    SHOT=$(screenshot cycle-changed)
    white_mask "$SHOT" "$DESCRIPTION" "$E2E_OUT/description-changed.png"
    changed=$(differing_pixels "$E2E_OUT/description-first.png" "$E2E_OUT/description-changed.png")
    [ "$changed" -gt 100 ]
}
wait_until 90 method_changed ||
    fail "the shading method did not change at the end of the cycle ($changed text pixels)"
changed_at=$((SECONDS - WINDOW_SEEN))
echo "description text pixels changed: $changed, $changed_at s after the window appeared"
[ "$changed_at" -ge 55 ] || fail "the shading method changed within the first cycle"
for shot in "$turn2" "$SHOT" ${pause1:+"$pause1"}; do
    [ "$(white_pixels "$shot" "$TOP_LINE")" -gt 30 ] || fail "no overlay in $shot"
done
if [ -n "$pause1" ]; then
    white_mask "$pause1" "$DESCRIPTION" "$E2E_OUT/description-pause1.png"
    same=$(differing_pixels "$E2E_OUT/description-pause1.png" "$E2E_OUT/description-first.png")
    [ "$same" -lt 20 ] || fail "the shading method changed during the first pause"
fi

# --- then the keys and the mouse ------------------------------------------------------------
xdotool key x # pauses the script: the camera stops
SHOT=$(screenshot keys-pausing)
wait_until 20 camera_still keys-paused || true
before=$SHOT
paused=$before
# Q does nothing: the program handles the c pressed after it (the controls appear) and still
# runs.
xdotool key Q c
help_shown() {
    help=$(screenshot keys-help)
    [ $(($(white_pixels "$help" "$CONTROLS") - $(white_pixels "$paused" "$CONTROLS"))) -gt 1000 ]
}
wait_until 20 help_shown || true
shown=$(($(white_pixels "$help" "$CONTROLS") - $(white_pixels "$paused" "$CONTROLS")))
echo "c: $shown more white pixels in the lower left"
[ "$shown" -gt 1000 ] || fail "c did not show the controls"
kill -0 "$DEMO_PID" 2>/dev/null || fail "Q ended the program"
after_q=$(screenshot keys-after-Q)

xdotool key 4 d
wait_until 20 shot_differs "$help" keys-deferred-gooch "$SCENE" 3000 || true
gooch=$SHOT
# The script paused by the input: the camera stands still (the lights go on moving).
still=$(differing_pixels "$help" "$after_q" "$SCENE")
shading=$(differing_pixels "$help" "$gooch" "$SCENE")
echo "scene pixels changed: $still while paused after Q and c, $shading after 4 and d"
[ "$still" -lt "$STILL" ] || fail "the camera moves during the pause ($still pixels changed)"
[ "$shading" -gt 3000 ] || fail "4 and d did not change the image ($shading pixels changed)"
[ "$shading" -gt $((5 * still)) ] || fail "the image changes without input ($still pixels)"

# The pauses in the drag keep its motions apart, as a hand's would be.
xdotool mousemove 320 180 mousedown 1 mousemove 340 180 sleep 0.3 mousemove 400 180 sleep 0.3 mouseup 1
wait_until 20 shot_differs "$gooch" keys-dragged "$SCENE" 3000 || true
dragged=$SHOT
turned=$(differing_pixels "$gooch" "$dragged" "$SCENE")
echo "a left-button drag changed $turned scene pixels"
[ "$turned" -gt 3000 ] || fail "a left-button drag did not turn the camera"

xdotool key Escape
finish Escape
echo "screenshots in $E2E_OUT"
