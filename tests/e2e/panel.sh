#!/usr/bin/env bash
# The real program's control panel driven with the mouse (xdotool) at 1024 x 768: key m shows
# it; its method choice gives the top line its key gives; its light slider sets the count; with
# the demonstration off, a drag that starts over the panel leaves the camera alone while one over
# the scene turns it; the wheel zooms over the scene and not over the panel; key k saves the
# frame without the panel as a PNG of the window's size, each time under a new name. Nothing
# may be printed on standard error but the note that this GL has no swap control.
source "$(dirname "$0")/lib.sh"

BINARY=$1
start_display 1024x768 || fail "Xvfb did not start"

# Where ImGui lays the panel out (its default style and font, the window at (8, 24)), in screen
# pixels: the centres of the widgets clicked, and a point of its bare ground.
DEFERRED="209 60"
LIGHTS_LEFT_END="17 129"
DEMONSTRATION="25 179"
PANEL_GROUND="400 202"
PANEL=446x394+8+24
# The top line's light count and state description, and the scene right of the panel.
LIGHTS_TEXT=80x16+100+8
DESCRIPTION=440x16+205+8
SCENE=540x320+470+420
STILL=1500

# click X Y: a left click with time for a frame between press and release.
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.5
    xdotool mousedown 1
    sleep 0.5
    xdotool mouseup 1
    sleep 1
}
# drag X Y DX DY: the left button held from (X, Y) over DX, DY in four steps.
drag() {
    xdotool mousemove "$1" "$2"
    sleep 0.5
    xdotool mousedown 1
    for i in 1 2 3 4; do
        sleep 0.2
        xdotool mousemove $(($1 + $3 * i / 4)) $(($2 + $4 * i / 4))
    done
    sleep 0.5
    xdotool mouseup 1
    sleep 1
}
# same_text A B GEOMETRY: the white text of two screenshots is the same in the crop.
same_text() {
    white_mask "$1" "$3" "$E2E_OUT/.mask-a.png"
    white_mask "$2" "$3" "$E2E_OUT/.mask-b.png"
    [ "$(differing_pixels "$E2E_OUT/.mask-a.png" "$E2E_OUT/.mask-b.png")" -le 4 ]
}

start_demo "$BINARY"
wait_for_window >/dev/null
wait_for_loaded panel
xdotool mousemove 700 600
plain=$(screenshot plain)
xdotool key m
sleep 2
opened=$(screenshot opened)
[ "$(differing_pixels "$plain" "$opened" "$PANEL")" -gt 50000 ] || fail "m shows no panel"

# shows_text VAR NAME SAME GEOMETRY: takes screenshot NAME into VAR; true when its text in the
# crop is the same as SAME's. A loaded machine may take a few frames to show a choice, the
# first frame of a new state among the slowest, so the checks below wait for what they expect.
shows_text() {
    printf -v "$1" '%s' "$(screenshot "$2")"
    same_text "$3" "${!1}" "$4"
}

# The method from the panel, then from the keys.
click $DEFERRED
wait_until 20 eval '! shows_text by_panel method-by-panel "$plain" "$DESCRIPTION"' ||
    fail "the panel's deferred changed nothing"
xdotool key t
sleep 1
xdotool key d
wait_until 20 shows_text by_key method-by-key "$by_panel" "$DESCRIPTION" ||
    fail "the panel's deferred is not the key's"
echo "the panel's method choice gives the top line the key d gives"

# The slider's left end, then five lights deleted from the five of the start by key.
click $LIGHTS_LEFT_END
wait_until 20 eval '! shows_text no_lights lights-by-slider "$plain" "$LIGHTS_TEXT"' ||
    fail "the light slider's left end changed nothing"
for _ in 1 2 3 4 5 6; do xdotool key plus; done
sleep 1
for _ in 1 2 3 4 5 6 7 8 9 10 11; do xdotool key minus; done
wait_until 20 shows_text by_keys lights-by-keys "$no_lights" "$LIGHTS_TEXT" ||
    fail "the slider's left end is not 0 lights"
echo "the light slider's left end sets 0 lights, as the keys do"

# Demonstration off: nothing moves the camera but the viewer.
click $DEMONSTRATION
sleep 1
before=$(screenshot drag-before)
drag $PANEL_GROUND 300 200
after=$(screenshot drag-from-panel)
moved=$(differing_pixels "$before" "$after" "$SCENE")
echo "scene pixels changed by a drag from the panel: $moved"
[ "$moved" -lt "$STILL" ] || fail "a drag that began over the panel moved the camera"
drag 700 500 -150 0
turned=$(screenshot drag-over-scene)
moved=$(differing_pixels "$after" "$turned" "$SCENE")
echo "scene pixels changed by a drag over the scene: $moved"
[ "$moved" -gt "$STILL" ] || fail "a drag over the scene did not turn the camera"

# The wheel over the panel, then over the scene.
xdotool mousemove $PANEL_GROUND
sleep 0.5
for _ in 1 2 3; do xdotool click 4; done
sleep 1.5
wheel_panel=$(screenshot wheel-over-panel)
moved=$(differing_pixels "$turned" "$wheel_panel" "$SCENE")
[ "$moved" -lt "$STILL" ] || fail "the wheel over the panel zoomed ($moved pixels changed)"
xdotool mousemove 700 500
sleep 0.5
for _ in 1 2 3; do xdotool click 4; done
sleep 1.5
wheel_scene=$(screenshot wheel-over-scene)
moved=$(differing_pixels "$wheel_panel" "$wheel_scene" "$SCENE")
[ "$moved" -gt "$STILL" ] || fail "the wheel over the scene did not zoom"
echo "the wheel zooms over the scene only"

# Two screenshots, each a new file, of the frame without the panel.
xdotool key k
sleep 1.5
xdotool key k
sleep 1.5
shown=$(screenshot with-panel)
mapfile -t saved < <(sed -n 's/^Screenshot: //p' "$E2E_OUT/stdout.txt")
[ "${#saved[@]}" -eq 2 ] || fail "k twice printed ${#saved[@]} screenshot paths"
[ "${saved[0]}" != "${saved[1]}" ] || fail "the second screenshot overwrote the first"
for file in "${saved[@]}"; do
    [ -f "$file" ] || fail "no screenshot at $file"
    [ "$(identify -format '%m %wx%h' "$file")" = "PNG 1024x768" ] ||
        fail "$file is $(identify -format '%m %wx%h' "$file")"
    # Where the window shows the panel, the file shows the scene.
    [ "$(differing_pixels "$file" "$shown" "$PANEL")" -gt 50000 ] || fail "$file shows the panel"
    mv "$file" "$E2E_OUT/"
done
echo "k saved ${saved[*]}: PNGs of 1024 x 768 without the panel"

xdotool key q
wait_for_exit 20
[ "$DEMO_EXIT_CODE" -eq 0 ] || fail "exit code $DEMO_EXIT_CODE"
errors=$(stderr_of "$E2E_OUT/stderr.txt" | grep -v 'offers no swap control' || true)
[ -z "$errors" ] || fail "printed on standard error: $errors"
echo "panel: done"
