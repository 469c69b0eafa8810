# Shared by the scripts: install what is missing, configure and build, and the display helper.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/display.sh"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# What building the programs needs, and what running the demo needs.
BUILD_PACKAGES=(
    cmake g++ make pkg-config
    freeglut3-dev libglew-dev libsoil-dev libassimp-dev libstb-dev libglu1-mesa-dev libimgui-dev
)
RUN_PACKAGES=(libgl1-mesa-dri x11-utils)
# The demo on a virtual X server of its own, driven and photographed from outside.
VIRTUAL_DISPLAY_PACKAGES=(xvfb xauth xdotool imagemagick)
# glslang-tools: the Khronos reference compiler, which checks every program text; librsvg2-bin:
# rsvg-convert, which renders the benchmark's charts for their test.
TEST_PACKAGES=(libgtest-dev apitrace glslang-tools librsvg2-bin)
# The GL tests run on Zink over lavapipe too; without it only those runs are skipped.
GL_IMPLEMENTATION_PACKAGES=(mesa-vulkan-drivers)
# The OBJ loader's fuzz target is built with clang and the libFuzzer runtime of that clang's
# version, whose package install_fuzz_packages chooses.
FUZZ_PACKAGES=(clang)

# apt_get ARGUMENTS...: apt-get as root (through sudo when not), asking nothing.
apt_get() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

# apt_update_once: fetches the package lists, once a script.
APT_UPDATED=0
apt_update_once() {
    [ "$APT_UPDATED" = 0 ] || return 0
    apt_get update -qq || return
    APT_UPDATED=1
}

# is_installed PACKAGE
is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# install_packages PACKAGES...: installs those not installed yet. SKIP_INSTALL=1 installs
# nothing (for scripts run from the test suite, which scripts/test has provided for).
install_packages() {
    [ "${SKIP_INSTALL:-0}" != 1 ] || return 0
    local missing=()
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    apt_update_once || return
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# clang_major: the major version of the clang on the PATH (19 for "Debian clang version
# 19.1.7"); nothing without one.
clang_major() {
    command -v clang >/dev/null 2>&1 || return 0
    clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1
}

# candidate_major PACKAGE: the major version apt would install of PACKAGE (19 for
# "1:19.0-63"); nothing when apt has none.
candidate_major() {
    local version
    version=$(LC_ALL=C apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
    [ -n "$version" ] && [ "$version" != "(none)" ] || return 0
    version=${version#*:}
    echo "${version%%.*}"
}

# clang_links_fuzzer: whether clang++ builds a libFuzzer program, that is, has its runtime.
clang_links_fuzzer() {
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null
}

# fuzz_runtime_package MAJOR: the package with the libFuzzer runtime of clang MAJOR that apt
# has: the unversioned one when it is for that clang, else the one named after the version.
# Fails when there is neither.
fuzz_runtime_package() {
    local major=$1
    if [ "$(candidate_major libclang-rt-dev)" = "$major" ]; then
        echo libclang-rt-dev
    elif [ -n "$(candidate_major "libclang-rt-$major-dev")" ]; then
        echo "libclang-rt-$major-dev"
    else
        return 1
    fi
}

# install_fuzz_packages: clang and the libFuzzer runtime of its version. The runtime's package
# is named after clang's version, so none is named here: it is looked up for the clang that is
# installed. When either cannot be had, it says so and goes on: the fuzz test is then skipped,
# nothing else. SKIP_INSTALL=1 installs nothing.
install_fuzz_packages() {
    [ "${SKIP_INSTALL:-0}" != 1 ] || return 0
    local major runtime
    if ! install_packages "${FUZZ_PACKAGES[@]}" || ! command -v clang >/dev/null 2>&1; then
        echo "clang could not be installed: fuzzing will be skipped"
        return 0
    fi
    major=$(clang_major)
    if [ -z "$major" ]; then
        echo "clang's version not recognised (clang --version): fuzzing will be skipped"
        return 0
    fi
    clang_links_fuzzer && return 0
    if ! apt_update_once; then
        echo "apt's package lists could not be fetched: fuzzing will be skipped"
        return 0
    fi
    if ! runtime=$(fuzz_runtime_package "$major"); then
        echo "apt has no libFuzzer runtime for clang $major (neither libclang-rt-dev for clang" \
            "$major nor libclang-rt-$major-dev): fuzzing will be skipped"
        return 0
    fi
    install_packages "$runtime" ||
        echo "$runtime could not be installed: fuzzing will be skipped"
}

# configure_and_build BUILD_TYPE [--tests] [TARGETS...]: a build of that type (Release, Debug,
# ...) in $BUILD_DIR, of the given targets or of everything. The test suites are configured
# only with --tests, so that the other builds need no test framework. CMAKE_ARGS go last.
configure_and_build() {
    local type=$1 tests=OFF targets=()
    shift
    for argument in "$@"; do
        if [ "$argument" = --tests ]; then
            tests=ON
        else
            targets+=(--target "$argument")
        fi
    done
    # shellcheck disable=SC2086 # CMAKE_ARGS holds several words
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$type" -DSHADING_BUILD_TESTS="$tests" \
        ${CMAKE_ARGS:-}
    cmake --build "$BUILD_DIR" -j"$(nproc)" "${targets[@]}"
}

# export_sanitizer_options: how a sanitized build's programs report. Undefined behaviour stops
# the test that meets it. Leak checking is off: the GL driver's own allocations are reported
# from a library unloaded by then, which no suppression by name can match.
export_sanitizer_options() {
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export ASAN_OPTIONS=detect_leaks=0
}

# run_sanitized_tests [CTEST_ARGUMENTS...]: builds everything with the tests under
# AddressSanitizer and UndefinedBehaviorSanitizer in $SANITIZE_BUILD_DIR (build-sanitize) and
# runs there the tests but the end-to-end, soak and fuzz ones (by their ctest labels): those
# run the real programs for minutes, and the release build's run has covered them. The GL tests
# run on llvmpipe only: the sanitizers check the program's memory, which is the same on every
# GL, and the other implementations' copies would only slow the run. The tests that preload a
# library of their own are left out too: the sanitizers' runtime must be loaded first. Nothing to do
# when $BUILD_DIR is a sanitized build already: its own run was this one. Needs the display the
# caller has set up.
run_sanitized_tests() {
    if grep -q '^SHADING_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
        return 0
    fi
    (
        BUILD_DIR=${SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}
        CMAKE_ARGS="${CMAKE_ARGS:-} -DSHADING_SANITIZE=ON"
        echo "The tests again under the sanitizers, in $BUILD_DIR"
        configure_and_build Release --tests
        cd "$BUILD_DIR"
        export_sanitizer_options
        ctest --output-on-failure -j"$(nproc)" -LE '^(e2e|soak|fuzz|zink|softpipe|preload)$' "$@"
    )
}
