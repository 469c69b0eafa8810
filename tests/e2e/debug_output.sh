#!/usr/bin/env bash
# A debug build reports the driver's messages on standard error by itself: its test-only call
# that the GL must refuse arrives as a GL error, and the demo runs on. A release build makes
# no such call (Mesa, told to, would say so on standard error).
source "$(dirname "$0")/lib.sh"
debug_demo=$1
release_demo=$2

SHADING_DEBUG_INVALID_CALL=1 start_demo "$debug_demo"
wait_for_loaded debug 180
kill -0 "$DEMO_PID" 2>/dev/null || fail "the debug build ended after the scene showed"
grep -q "^GL error: .*glBindBuffer" "$E2E_OUT/stderr.txt" ||
    fail "the debug build reported no GL error for its invalid call: $(cat "$E2E_OUT/stderr.txt")"
stop_demo
echo "debug build: $(grep -m 1 "^GL error: " "$E2E_OUT/stderr.txt")"

MESA_DEBUG=1 SHADING_DEBUG_INVALID_CALL=1 start_demo "$release_demo"
wait_for_loaded release 120
if grep -q "glBindBuffer" "$E2E_OUT/stderr.txt"; then
    fail "the release build made the test-only call: $(cat "$E2E_OUT/stderr.txt")"
fi
stop_demo
echo "release build: no test-only call"
