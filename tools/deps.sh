# Sourced by ./play and ./test: installs the Debian packages Sirelle needs
# when they are missing. As root it installs them (non-interactive); anyone
# else is shown the apt-get line to run.

SIRELLE_BUILD_PACKAGES=(
    cmake g++ make pkg-config dpkg-dev
    libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev zlib1g-dev libdeflate-dev
    libcairo2-dev libfreetype-dev fonts-dejavu-core
    timgm6mb-soundfont
)
SIRELLE_TEST_PACKAGES=(
    googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
    xvfb openbox wmctrl xdotool x11-utils imagemagick
    clang libclang-rt-14-dev llvm clang-format-14
    desktop-file-utils appstream
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev zip unzip wine64
    emscripten chromium
    pulseaudio pulseaudio-utils libasound2-plugins
)
# What bench/real_window.sh needs beside the test packages: the large General
# MIDI soundfont too, to measure the game with either.
SIRELLE_BENCH_PACKAGES=(
    fluid-soundfont-gm
)
# What tools/windows/build.sh needs beside the build packages: the mingw-w64
# cross compiler, its zlib, and zip.
SIRELLE_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev zip
)

# What tools/web/build.sh needs beside the build packages: Debian's
# emscripten (its clang, binaryen and node), zip, and npm for the page's
# packages when the machine's node came without it. The browser sessions of
# the web build add Debian's chromium (in the test packages).
SIRELLE_WEB_PACKAGES=(
    emscripten zip
)
if ! command -v npm >/dev/null 2>&1; then
    SIRELLE_WEB_PACKAGES+=(npm)
fi

sirelle_missing_packages() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' ||
            printf '%s\n' "$pkg"
    done
}

sirelle_install_packages() {
    local missing
    mapfile -t missing < <(sirelle_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    local line="apt-get install -y --no-install-recommends ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Sirelle needs these packages: ${missing[*]}" >&2
        echo "Install them as root, then run this again:" >&2
        echo "  sudo apt-get update && sudo $line" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
