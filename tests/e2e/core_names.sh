#!/usr/bin/env bash
# The demo and the benchmark on a GL that lists only some names of what it has in its core
# (HIDDEN_GL_EXTENSIONS, with tests/support/HideGlExtensions.cpp preloaded, hides the rest): both
# run, and say nothing.
source "$(dirname "$0")/lib.sh"
demo=$1
bench=$2
: "${HIDDEN_GL_EXTENSIONS:?set the extensions to hide}" "${LD_PRELOAD:?preload what hides them}"

start_demo "$demo"
wait_for_loaded core_names 120
sleep 3
kill -0 "$DEMO_PID" 2>/dev/null || fail "the demo ended after the scene showed: $(stderr_of "$E2E_OUT/stderr.txt")"
[ -z "$(stderr_of "$E2E_OUT/stderr.txt")" ] ||
    fail "the demo printed on standard error: $(stderr_of "$E2E_OUT/stderr.txt")"
stop_demo
echo "demo: scene shown, still running, nothing on standard error"

# Forward states read their lights from texture buffers, deferred ones draw into framebuffer
# objects; spot lights capture directions too.
"$bench" --size 320x180 --states TradPhongSpot,DeferPhongSpot --lights 40 --frames 2 \
    --warmup 1 --pass-timing finish --out "$E2E_OUT/bench" >"$E2E_OUT/bench.stdout" \
    2>"$E2E_OUT/bench.stderr" || fail "the benchmark failed: $(tail -n 3 "$E2E_OUT/bench.stderr")"
[ "$(tail -n +2 "$E2E_OUT/bench/results.csv" | wc -l)" -eq 2 ] ||
    fail "the benchmark measured $(tail -n +2 "$E2E_OUT/bench/results.csv" | wc -l) of 2 states"
echo "benchmark: both states measured"
