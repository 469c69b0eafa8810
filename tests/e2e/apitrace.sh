#!/usr/bin/env bash
# The benchmark through all 36 states, recorded by an outside tool (apitrace) and replayed on a
# fresh virtual display, whose window is not the one recorded: the replay checks every call for
# a GL error. A program that leans on what one window or driver happens to accept (a depth blit
# between two formats, say) fails here.
source "$(dirname "$0")/lib.sh"
bench=$1
command -v apitrace >/dev/null && command -v glretrace >/dev/null ||
    fail "apitrace is not installed (scripts/test installs it)"
trace=$E2E_OUT/bench.trace
rm -f "$trace"

apitrace trace --output "$trace" "$bench" --size 320x180 --lights 0,5 --frames 1 --warmup 0 \
    --pass-timing finish --out "$E2E_OUT/run" >"$E2E_OUT/record.txt" 2>&1 ||
    fail "the recorded run failed: $(tail -n 3 "$E2E_OUT/record.txt")"
[ "$(tail -n +2 "$E2E_OUT/run/results.csv" | wc -l)" -eq 72 ] ||
    fail "the recorded run should cover 36 states at two light counts"

start_xvfb 640x360
at_exit "kill $XVFB_PID 2>/dev/null"
DISPLAY=$XVFB_DISPLAY glretrace -d "$trace" >"$E2E_OUT/replay.txt" 2>&1 ||
    fail "the replay failed: $(tail -n 3 "$E2E_OUT/replay.txt")"
# glretrace reports each error as "glGetError(call) = GL_..." and the driver's "api error".
if grep -E "glGetError\(|api error" "$E2E_OUT/replay.txt" >"$E2E_OUT/errors.txt"; then
    fail "the replay met $(wc -l <"$E2E_OUT/errors.txt") GL errors, first: $(head -n 2 "$E2E_OUT/errors.txt")"
fi
rm -f "$trace" # tens of megabytes
echo "replayed with no GL error"
