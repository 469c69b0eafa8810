# Shared by the scripts: install what is missing, configure and build, and the display helper.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/display.sh"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# What building the programs needs, and what running the demo needs.
BUILD_PACKAGES=(
    cmake g++ make pkg-config
    freeglut3-dev libglew-dev libsoil-dev libassimp-dev libstb-dev libglu1-mesa-dev
)
RUN_PACKAGES=(libgl1-mesa-dri x11-utils)
# The demo on a virtual X server of its own, driven and photographed from outside.
VIRTUAL_DISPLAY_PACKAGES=(xvfb xauth xdotool imagemagick)
TEST_PACKAGES=(libgtest-dev apitrace)
# The OBJ loader's fuzz target is built with clang and its libFuzzer runtime.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# install_packages PACKAGES...: installs those not installed yet. SKIP_INSTALL=1 installs
# nothing (for scripts run from the test suite, which scripts/test has provided for).
install_packages() {
    [ "${SKIP_INSTALL:-0}" != 1 ] || return 0
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
