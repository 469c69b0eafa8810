#!/usr/bin/env bash
# Broken files, missing GL features, no display and bad command lines: one case per broken
# thing. Each case runs
# the real program on a copy of its runtime files (shader programs, models, images) with one
# thing broken, in a folder of its own, and checks its exit code and what it printed on
# standard error. Cases that should start anyway run side by side, each on a small virtual X
# server of its own; the others end within seconds.
#   bad_input.sh SHADING_DEMO
set -euo pipefail

DEMO=$(realpath "$1")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/display.sh"
OUT=${E2E_OUT:-$(mktemp -d)}
# Loading takes a few seconds, more on a busy machine; a case that should start gets this long
# to show its window.
START_LIMIT=${START_LIMIT:-240}
mkdir -p "$OUT"
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
at_exit cleanup

failures=0
fail() {
    echo "FAIL $1: $2" >&2
    [ -s "$OUT/$1.stderr" ] && sed 's/^/    | /' "$OUT/$1.stderr" | head -n 20 >&2
    failures=$((failures + 1))
}
pass() { echo "ok   $1: $2"; }

# A virtual X server on a free display: sets display (its number) and display_pid.
start_case_display() {
    start_xvfb 320x180 || exit 1
    display_pid=$XVFB_PID
    PIDS+=("$display_pid")
    display=${XVFB_DISPLAY#:}
}

# The program's files, as links to the originals; a case replaces what it breaks by a file
# of its own, so the originals never change.
make_copy() {
    local dir=$WORK/$1
    mkdir -p "$dir/Source"
    cp -as "$ROOT/Source/ShaderPrograms" "$dir/Source/"
    cp -as "$ROOT/3dModels" "$dir/"
    ln -s "$ROOT/Source/particle.png" "$dir/Source/particle.png"
    echo "$dir"
}
own() { rm -rf "$1"; }                   # drop the link: the case writes its own file
original() { cat "$ROOT/$1"; }            # the original bytes of a runtime file
first() { head -c "$1" "$ROOT/$2"; }     # its first bytes
half() { first $(($(stat -Lc %s "$ROOT/$1") * 2 / 5)) "$1"; }

# A case that must end at once: exit code 255 and every pattern (fixed text) in its standard
# error. With "one line", nothing else may be printed.
#   expect_exit NAME LINES SETUP [ENV...] -- PATTERNS...
expect_exit() {
    local name=$1 lines=$2 setup=$3
    shift 3
    local env=()
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    local dir code=0
    dir=$(make_copy "$name")
    start_case_display
    (cd "$dir" && eval "$setup")
    (cd "$dir" && env DISPLAY=":$display" "${env[@]}" timeout 120 "$DEMO" \
        >"$OUT/$name.stdout" 2>"$OUT/$name.stderr") || code=$?
    kill "$display_pid" 2>/dev/null || true
    [ "$code" -eq 255 ] || { fail "$name" "exit code $code, expected 255"; return; }
    local pattern said
    said=$(stderr_of "$OUT/$name.stderr")
    for pattern in "$@"; do
        grep -qF -- "$pattern" <<<"$said" || { fail "$name" "no '$pattern'"; return; }
    done
    if [ "$lines" = "one line" ] && [ "$(wc -l <<<"$said")" -ne 1 ]; then
        fail "$name" "more than one line"
        return
    fi
    pass "$name" "$(head -n 1 <<<"$said")"
}

# A case that must start and keep running: started now, checked by check_running.
#   start_running NAME SETUP [ENV...]
start_running() {
    local name=$1 setup=$2
    shift 2
    local dir
    dir=$(make_copy "$name")
    start_case_display
    (cd "$dir" && eval "$setup")
    (cd "$dir" && exec env DISPLAY=":$display" "$@" "$DEMO" \
        >"$OUT/$name.stdout" 2>"$OUT/$name.stderr") &
    PIDS+=($!)
    echo "$name $! $display" >>"$WORK/running"
}

# Its window shows the scene, it is still running a few seconds later and printed nothing on
# standard error. With "or exit": ending at once with exit code 255 and one clear line passes too (a
# GL feature the program may either do without or refuse cleanly), but never a crash.
check_running() {
    local name=$1 pid=$2 display=$3 mode=${4:-} started=$SECONDS waited code=0 loaded=0
    DISPLAY=":$display" wait_for_scene "$pid" "$START_LIMIT" "$OUT/$name.png" || loaded=$?
    waited=$((SECONDS - started))
    if [ "$loaded" -eq 1 ]; then
        wait "$pid" || code=$?
        if [ "$mode" = "or exit" ] && [ "$code" -eq 255 ] &&
            [ "$(stderr_of "$OUT/$name.stderr" | wc -l)" -eq 1 ]; then
            pass "$name" "refused: $(stderr_of "$OUT/$name.stderr")"
        else
            fail "$name" "ended with exit code $code while starting"
        fi
        return
    fi
    [ "$loaded" -eq 0 ] || { fail "$name" "no scene after ${START_LIMIT}s"; return; }
    sleep 3
    kill -0 "$pid" 2>/dev/null || { fail "$name" "ended after the scene showed"; return; }
    kill "$pid"
    [ -n "$(stderr_of "$OUT/$name.stderr")" ] && { fail "$name" "printed on standard error"; return; }
    pass "$name" "scene shown after ${waited}s more, still running, nothing on standard error"
}

: >"$WORK/running"

# Images: the object is drawn untextured, silently.
start_running image_missing "own 3dModels/char_sheep_col.png"
start_running image_corrupt \
    "own 3dModels/trees_bark_002_col.png; first 300 3dModels/trees_bark_002_col.png >3dModels/trees_bark_002_col.png; own 3dModels/grass.png; echo 'not a picture' >3dModels/grass.png"
start_running particle_missing "own Source/particle.png"
# A GL whose extension list lacks the EXT names of features it has in its core.
start_running gl_without_ext_framebuffer_object ":" MESA_EXTENSION_OVERRIDE=-GL_EXT_framebuffer_object
start_running gl_without_ext_texture_buffer_object ":" MESA_EXTENSION_OVERRIDE=-GL_EXT_texture_buffer_object

# Models: each failure names the file as the program tried it.
model=3dModels/sheep.obj
expect_exit model_missing "one line" "own $model" -- "Failed to load model \"$model\""
expect_exit model_empty "one line" "own $model; : >$model" -- "Failed to load model \"$model\""
expect_exit model_truncated "one line" "own $model; half $model >$model" -- \
    "Failed to load model \"$model\""
expect_exit model_garbage "one line" "own $model; original 3dModels/char_sheep_col.png >$model" -- \
    "Failed to load model \"$model\""

# Shader programs: the runtime's error text, then a listing naming the file (and line).
program=Source/ShaderPrograms/TraditionalShading/fp_PhongSpot.cg
expect_exit program_missing "" "own $program" -- \
    "A program file could not be read." "cannot open program file \"$program\""
# Running as root, permissions do not stop reading: a directory in the file's place does.
expect_exit program_unreadable "" "own $program; mkdir $program" -- "$program"
expect_exit program_compile_error "" \
    "own $program; original $program | sed '8s/.*/this is not a program;/' >$program" -- \
    "The program could not be compiled." "$program:8:"
# The inspector's view program, compiled at start with the states' programs: reported when
# their batch is collected, before the first frame.
program=Source/ShaderPrograms/fp_FrameView.cg
expect_exit view_program_compile_error "" \
    "own $program; { original $program; echo 'this is not a program;'; } >$program" -- \
    "The program could not be compiled." "$program:$(($(wc -l <"$ROOT/$program") + 1)):"
expect_exit include_missing "" "own Source/ShaderPrograms/Common/Lights.glsl" -- \
    "A program file could not be read." \
    "cannot open included file \"Source/ShaderPrograms/Common/Lights.glsl\""
program=Source/ShaderPrograms/TraditionalShading/fp_CookTorranceSpot.cg
expect_exit parameter_missing "" \
    "own $program; original $program | sed 's/^uniform vec4 material;/const vec4 material = vec4(0.5);/' >$program" -- \
    "The program has no such parameter" "$program: the program declares no uniform \"material\""

# Another working directory: the first file the program reads is named as it tried it.
expect_exit other_working_directory "" "rm -rf Source 3dModels" -- \
    "cannot open program file \"Source/ShaderPrograms/vp_ObjToEye.cg\""

# GLs older than 4.2, or with an older shading language, are refused in one line before any
# program is compiled. Mesa lowers the version it reports for what it lacks (without float
# textures, to 2.1); a GL that keeps the version but leaves a feature's name out of its
# extension list is named by the start-up check of what the system calls directly (below).
expect_exit gl_4_1 "one line" ":" MESA_GL_VERSION_OVERRIDE=4.1COMPAT -- \
    "This OpenGL is 4.1; the demonstration needs 4.2 or later."
expect_exit gl_3_1 "one line" ":" MESA_GL_VERSION_OVERRIDE=3.1 -- \
    "This OpenGL is 3.1; the demonstration needs 4.2 or later."
expect_exit glsl_4_10 "one line" ":" MESA_GL_VERSION_OVERRIDE=4.2COMPAT \
    MESA_GLSL_VERSION_OVERRIDE=410 -- \
    "This OpenGL's shading language is 4.10; the demonstration needs 4.20 or later."
expect_exit gl_without_float_textures "one line" ":" MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_float \
    -- "This OpenGL is 2.1; the demonstration needs 4.2 or later."
# The oldest GL the demonstration runs on.
start_running gl42_compatibility ":" MESA_GL_VERSION_OVERRIDE=4.2COMPAT MESA_GLSL_VERSION_OVERRIDE=420

# No display: whatever GLUT says, on one line, and a non-zero exit.
for display in "" ":$((4000 + RANDOM % 1000))"; do
    name=no_display${display:+_bogus}
    code=0
    (cd "$ROOT" && env -u DISPLAY ${display:+DISPLAY=$display} timeout 60 "$DEMO" \
        >"$OUT/$name.stdout" 2>"$OUT/$name.stderr") || code=$?
    if [ "$code" -eq 0 ] || [ "$code" -ge 124 ]; then
        fail "$name" "exit code $code"
    elif ! grep -qF "failed to open display '$display'" "$OUT/$name.stderr" ||
        [ "$(stderr_of "$OUT/$name.stderr" | wc -l)" -ne 1 ]; then
        fail "$name" "no one-line message naming the display"
    else
        pass "$name" "exit code $code: $(cat "$OUT/$name.stderr")"
    fi
done

# The command line is read before GLUT opens the display, so the usage needs none: --help prints
# it alone, GLUT's options beside it included; a bad option is named in one line, followed by
# the same usage, and is a fatal set-up error.
usage_case() {
    local name=$1 expected=$2
    shift 2
    code=0
    (cd "$ROOT" && env -u DISPLAY timeout 60 "$DEMO" "$@" >"$OUT/$name.stdout" \
        2>"$OUT/$name.stderr") || code=$?
    [ "$code" -eq "$expected" ] || { fail "$name" "exit code $code, expected $expected"; return 1; }
}
if usage_case help 0 -display ":$((4000 + RANDOM % 1000))" -sync --help; then
    if ! head -n 1 "$OUT/help.stdout" | grep -qx 'Usage: shading-demo .*' ||
        grep -q "Loading" "$OUT/help.stdout" || [ -s "$OUT/help.stderr" ]; then
        fail help "not the usage alone"
    else
        pass help "exit code 0, $(wc -l <"$OUT/help.stdout") lines of usage"
    fi
fi
# bad_option NAME LINE ARGUMENTS...: exit code 255, and on standard error LINE, then the usage,
# and nothing else.
bad_option() {
    local name=$1 line=$2
    shift 2
    usage_case "$name" 255 "$@" || return 0
    if [ -s "$OUT/$name.stdout" ] ||
        ! diff -q <(echo "$line"; cat "$OUT/help.stdout") "$OUT/$name.stderr" >/dev/null; then
        fail "$name" "not '$line' and the usage alone"
    else
        pass "$name" "exit code 255: $line"
    fi
}
bad_option unknown_option 'shading-demo: unknown option "--frobnicate"' --frobnicate
bad_option window_without_height \
    'shading-demo: --window takes a size such as 1280x720, not "1280"' -sync --window 1280
bad_option window_of_three_numbers \
    'shading-demo: --window takes a size such as 1280x720, not "1280x720x3"' \
    --window 1280x720x3 --help

while read -r name pid display; do
    case $name in
    gl_*) check_running "$name" "$pid" "$display" "or exit" ;;
    *) check_running "$name" "$pid" "$display" ;;
    esac
done <"$WORK/running"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed; output in $OUT" >&2; exit 1; }
echo "all cases passed; output in $OUT"
