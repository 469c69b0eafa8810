#!/usr/bin/env bash
# A short benchmark run: two states, two light counts, a few small frames. The tables, the
# charts and the images appear and hold sane numbers; a bad option ends it with one line.
source "$(dirname "$0")/lib.sh"
bench=$1
out=$E2E_OUT/run
rm -rf "$out"

# A bad value: non-zero exit, one line on standard error, before any window opens.
if "$bench" --lights 0,501 >"$E2E_OUT/bad.out" 2>"$E2E_OUT/bad.err"; then
    fail "--lights 0,501 was accepted"
fi
[ "$(wc -l <"$E2E_OUT/bad.err")" -eq 1 ] || fail "bad option: $(cat "$E2E_OUT/bad.err")"
grep -q "501" "$E2E_OUT/bad.err" || fail "the error does not name the bad value"
"$bench" --help | grep -q -- "--states" || fail "--help does not list the options"

# The passes timed by glFinish and the clock: timer queries split a frame wrongly on a software
# GL, so only these can be held against the frame time.
"$bench" --size 320x180 --states DeferPhongLocal,TradPhongLocal --lights 0,40 \
    --frames 3 --warmup 1 --pass-timing finish --images --out "$out" >"$E2E_OUT/stdout.txt" 2>"$E2E_OUT/stderr.txt" ||
    fail "the run failed: $(tail -n 3 "$E2E_OUT/stderr.txt")"

csv=$out/results.csv
[ -f "$csv" ] || fail "no results.csv"
head -n 1 "$csv" | grep -q "^state,method,model,kind,lights,width,height,frames,median_ms,p10_ms,p90_ms," ||
    fail "results.csv header: $(head -n 1 "$csv")"
[ "$(tail -n +2 "$csv" | wc -l)" -eq 4 ] || fail "results.csv should have 4 rows"
# Every row: a chosen state and light count, the size, the frames, and 0 < p10 <= median <= p90
# below a minute; the passes timed as asked, some of them, and together (medians) no longer
# than the slowest frames with room for rounding.
awk -F, 'NR == 1 { columns = NF; next }
    {
        if (NF != columns) bad = bad "\ncolumns: " $0
        if ($1 != "DeferPhongLocal" && $1 != "TradPhongLocal") bad = bad "\nstate: " $0
        if ($5 != 0 && $5 != 40) bad = bad "\nlights: " $0
        if ($6 != 320 || $7 != 180 || $8 != 3) bad = bad "\nsize or frames: " $0
        if (!($10 > 0 && $10 <= $9 && $9 <= $11 && $11 < 60000)) bad = bad "\ntimes: " $0
        # Each pass has its median, p10 and p90, then come the main thread CPU times (three),
        # the two fragment counts and the timing: six columns that are no pass.
        timed = 0; sum = 0
        for (i = 12; i < NF - 6; i += 3)
            if ($i != "") { timed++; sum += $i; if ($i < 0) bad = bad "\npass " i ": " $0 }
        if (timed == 0 || sum > $11 * 1.2 + 2) bad = bad "\npasses: " $0
        if ($NF != "finish") bad = bad "\npass timing: " $0
    }
    END { if (bad != "") { print bad; exit 1 } }' "$csv" || fail "results.csv holds odd numbers"

svg=$out/chart.svg
[ -f "$svg" ] || fail "no chart.svg"
if command -v xmllint >/dev/null; then
    xmllint --noout "$svg" || fail "chart.svg is not well-formed"
fi
[ "$(grep -c "<polyline" "$svg")" -eq 2 ] || fail "chart.svg should draw two lines"
# The pass chart: a bar per state at the most lights; the speed-up chart: the deferred state's
# line over the traditional one. Both render where rsvg-convert is installed.
for chart in passes speedup; do
    [ -f "$out/$chart.svg" ] || fail "no $chart.svg"
    if command -v xmllint >/dev/null; then
        xmllint --noout "$out/$chart.svg" || fail "$chart.svg is not well-formed"
    fi
    if command -v rsvg-convert >/dev/null; then
        rsvg-convert -o "$E2E_OUT/$chart.png" "$out/$chart.svg" || fail "$chart.svg does not render"
    fi
done
for state in DeferPhongLocal TradPhongLocal; do
    grep -q ">$state</text>" "$out/passes.svg" || fail "passes.svg has no bar for $state"
done
grep -q "Where the frame time goes at 40 lights" "$out/passes.svg" || fail "passes.svg title"
[ "$(grep -c "<polyline" "$out/speedup.svg")" -eq 1 ] || fail "speedup.svg should draw one line"

for image in DeferPhongLocal TradPhongLocal gbuffer-colour gbuffer-position gbuffer-normal; do
    png=$out/images/$image.png
    [ -f "$png" ] || fail "no $image.png"
    [ "$(identify -format '%wx%h' "$png")" = "320x180" ] || fail "$image.png is not 320x180"
    spread=$(identify -format '%[fx:standard_deviation > 0.02]' "$png")
    [ "$spread" = "1" ] || fail "$image.png is (nearly) one colour"
done

grep -q "^Median frame time in ms at 320x180" "$E2E_OUT/stdout.txt" || fail "no summary table"
grep -q "^DeferPhongLocal " "$E2E_OUT/stdout.txt" || fail "summary lacks DeferPhongLocal"
grep -q "^Times as fast as traditional shading" "$E2E_OUT/stdout.txt" || fail "no speed-up table"
echo "bench outputs in $out"
