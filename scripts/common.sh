# Shared by run.sh and test.sh: installing what is missing and building.
# Sourced, not run.

REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$REPO_DIR/build"

# Every Debian 12 package the build, the program and the tests need.
PACKAGES=(
    cmake g++ ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libimgui-dev libstb-dev librtmidi-dev libpulse-dev libjack-jackd2-dev
    libturbojpeg0-dev nlohmann-json3-dev libsndfile1-dev libsamplerate0-dev libaubio-dev
    libegl-dev libgl-dev libopengl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0
    libx11-dev fonts-dejavu-core
    xvfb xauth xdotool xclip x11-utils imagemagick openbox wmctrl
    pulseaudio pulseaudio-utils jackd2
    liblo-dev liblo-tools
    clang libclang-rt-14-dev
)

log() { echo "== $*" >&2; }

install_missing_packages() {
    local missing=()
    local package
    for package in "${PACKAGES[@]}"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        log "all packages present"
        return 0
    fi
    log "installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { log "run as root to install packages"; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

# Builds everything (program, tests, benchmarks) with all cores.
build_tree() {
    log "building in $BUILD_DIR"
    cmake -S "$REPO_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || return 1
    cmake --build "$BUILD_DIR" -j"$(nproc)"
}
