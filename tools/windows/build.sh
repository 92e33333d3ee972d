#!/usr/bin/env bash
# tools/windows/build.sh OUT_DIR
#
# Builds the Windows game and writes OUT_DIR/sirelle-windows-x64.zip:
#   Sirelle/sirelle.exe  Sirelle/Data/D001  Sirelle/Data/V001  Sirelle/README.txt
# Installs the Debian packages it needs (as ./play does), builds the native
# tools when needed (the data comes from the native asset generator, the
# icon from sirelle-icon), and cross-compiles the game with mingw-w64.
#
# SIRELLE_NATIVE_BUILD  the native build folder to use (default: build/)
# SIRELLE_WINDOWS_BUILD the cross build folder (default: build-windows/)
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 OUT_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
native=${SIRELLE_NATIVE_BUILD:-$root/build}
cross=${SIRELLE_WINDOWS_BUILD:-$root/build-windows}
jobs=${SIRELLE_JOBS:-$(nproc)}

# shellcheck source=tools/deps.sh
source "$root/tools/deps.sh"
sirelle_install_packages "${SIRELLE_BUILD_PACKAGES[@]}" "${SIRELLE_WINDOWS_PACKAGES[@]}"

# The native tools: the asset generator makes the data, sirelle-icon the icon.
if [ -f "$native/CMakeCache.txt" ]; then
    cmake "$native" >/dev/null # as it was set up, with today's targets
else
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DSIRELLE_TESTS=OFF \
        -DSIRELLE_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j"$jobs" --target sirelle_data sirelle-icon
mkdir -p "$cross"
"$native/sirelle-icon" "$cross/sirelle.ico"

# The game, cross-compiled.
cmake -S "$root" -B "$cross" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DSIRELLE_WINDOWS_ICON="$cross/sirelle.ico" >/dev/null
# The game, and the rules' math checker the tests run under Wine (not shipped).
cmake --build "$cross" -j"$jobs" --target sirelle sirelle-rules-math

# The folder a player unpacks.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Sirelle/Data"
cp "$cross/sirelle.exe" "$stage/Sirelle/sirelle.exe"
cp "$native/data/Data/D001" "$native/data/Data/V001" "$stage/Sirelle/Data/"
# Windows line ends, for Notepad of any age.
sed 's/$/\r/' "$root/tools/windows/README.txt" >"$stage/Sirelle/README.txt"
rm -f "$out/sirelle-windows-x64.zip"
(cd "$stage" && zip -q -X -r "$out/sirelle-windows-x64.zip" Sirelle)
echo "$out/sirelle-windows-x64.zip"
