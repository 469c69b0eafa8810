# Shared by scripts/run and scripts/test: install what is missing, configure and build.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/xvfb.sh"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

PACKAGES=(
    cmake g++ make pkg-config
    freeglut3-dev libglew-dev libsoil-dev libassimp-dev libstb-dev libglu1-mesa-dev
    libgl1-mesa-dri libgtest-dev
    xvfb xauth x11-utils xdotool imagemagick
    clang libclang-rt-14-dev
)

install_packages() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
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

# configure_and_build [targets...]: a release build in $BUILD_DIR.
configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-}
    if [ $# -gt 0 ]; then
        local targets=()
        for target in "$@"; do targets+=(--target "$target"); done
        cmake --build "$BUILD_DIR" -j"$(nproc)" "${targets[@]}"
    else
        cmake --build "$BUILD_DIR" -j"$(nproc)"
    fi
}

# has_display: true when $DISPLAY names an X server that answers.
has_display() {
    [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

# start_virtual_display: an Xvfb of our own, made the display, stopped when the script exits.
start_virtual_display() {
    start_xvfb 1280x720
    trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
    export DISPLAY=$XVFB_DISPLAY
}
