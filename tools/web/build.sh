#!/usr/bin/env bash
# tools/web/build.sh OUT_DIR
#
# Builds the game for the browser and writes the static site
#   OUT_DIR/sirelle-web/   index.html and what it loads, Data/D001, Data/V001,
#                          an icon, a web app manifest, a service worker
#   OUT_DIR/sirelle-web.zip  the same folder, zipped
# Any plain static web server serves it (no special headers: the web build
# has no threads). tools/web/serve.sh OUT_DIR serves it locally.
#
# Installs the Debian packages it needs (as ./play does), builds the native
# tools when needed (the data is the native asset generator's, byte for byte
# the desktop's archive; the soundfont is Debian's TimGM6mb cut down to what
# the music plays), fetches zlib's Debian source package into a folder
# of its own (private apt lists: the machine's apt configuration is left
# alone), checks and caches it and builds it with emcc, installs the page's
# npm packages from their lockfile, and compiles the game to WebAssembly.
#
# SIRELLE_NATIVE_BUILD  the native build folder to use (default: build/)
# SIRELLE_WEB_BUILD     the WebAssembly build folder (default: build-web/)
# SIRELLE_WEB_DEPS      where the fetched sources and their builds are kept
#                       (default: build/web-deps)
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 OUT_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
native=${SIRELLE_NATIVE_BUILD:-$root/build}
web=${SIRELLE_WEB_BUILD:-$root/build-web}
deps=${SIRELLE_WEB_DEPS:-$root/build/web-deps}
jobs=${SIRELLE_JOBS:-$(nproc)}

# shellcheck source=tools/deps.sh
source "$root/tools/deps.sh"
sirelle_install_packages "${SIRELLE_BUILD_PACKAGES[@]}" "${SIRELLE_WEB_PACKAGES[@]}"
# Debian's node modules (the optimising link needs acorn) for whichever node
# is first on the path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The native tools: the asset generator makes the data, and the soundfont
# cutter the page's soundfont.
if [ -f "$native/CMakeCache.txt" ]; then
    cmake "$native" >/dev/null
else
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DSIRELLE_TESTS=OFF \
        -DSIRELLE_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j"$jobs" --target sirelle_data sirelle-icon sirelle-soundfont-cut

# zlib from Debian's source package, fetched once, checked every time.
mkdir -p "$deps"
fetch_sources() {
    local apt="$deps/apt"
    mkdir -p "$apt/lists/partial" "$apt/sources"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        >"$apt/sources/debian-src.sources"
    local opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
        -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" -qq update
    (cd "$deps" && apt-get "${opts[@]}" -qq source --download-only zlib)
}
zlib_dsc() { compgen -G "$deps/zlib_*.dsc" | head -n1; }
if [ -z "$(zlib_dsc)" ] || [ ! -f "$deps/SHA256SUMS" ]; then
    rm -rf "$deps"/zlib_* "$deps/SHA256SUMS" "$deps/zlib-src" "$deps/zlib-build"
    fetch_sources
    dsc=$(zlib_dsc)
    [ -n "$dsc" ] || { echo "zlib's source package was not fetched" >&2; exit 1; }
    # The files the .dsc names, with the sums it gives them (apt checked the
    # .dsc itself against the signed index).
    awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3 {print $1 "  " $3}' "$dsc" \
        >"$deps/SHA256SUMS"
    (cd "$deps" && sha256sum "$(basename "$dsc")" >>SHA256SUMS)
fi
(cd "$deps" && sha256sum --quiet -c SHA256SUMS) || {
    echo "the cached zlib source in $deps does not match its sums; remove the folder" >&2
    exit 1
}
zlib_lib="$deps/zlib-build/libz.a"
if [ ! -f "$zlib_lib" ]; then
    rm -rf "$deps/zlib-src" "$deps/zlib-build"
    mkdir -p "$deps/zlib-src" "$deps/zlib-build/include"
    orig=$(compgen -G "$deps/zlib_*.orig.tar.*" | head -n1)
    tar -xf "$orig" -C "$deps/zlib-src" --strip-components=1
    cp "$deps/zlib-src/zconf.h.in" "$deps/zlib-build/include/zconf.h"
    cp "$deps/zlib-src/zlib.h" "$deps/zlib-build/include/"
    objs=()
    for c in adler32 crc32 deflate infback inffast inflate inftrees trees zutil \
        compress uncompr; do # no gz* files: the game only inflates from memory
        emcc -O2 -I"$deps/zlib-build/include" -c "$deps/zlib-src/$c.c" \
            -o "$deps/zlib-build/$c.o"
        objs+=("$deps/zlib-build/$c.o")
    done
    emar rcs "$zlib_lib" "${objs[@]}"
fi

# The page's npm packages (the music synthesizer), exactly as locked.
npm_dir="$web/npm"
mkdir -p "$npm_dir"
cp "$root/tools/web/package.json" "$root/tools/web/package-lock.json" "$npm_dir/"
if ! cmp -s "$root/tools/web/package-lock.json" "$npm_dir/node_modules/.installed-lock" 2>/dev/null; then
    (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$root/tools/web/package-lock.json" "$npm_dir/node_modules/.installed-lock"
fi

# The game in WebAssembly, and the rules' math checker (for node, never part
# of the site: the tests hold its bits to the Linux build's).
emcmake cmake -S "$root" -B "$web" -DCMAKE_BUILD_TYPE=Release \
    -DSIRELLE_WEB_ZLIB_DIR="$deps/zlib-build" >/dev/null
cmake --build "$web" -j"$jobs" --target sirelle sirelle-rules-math

# The site.
site="$out/sirelle-web"
rm -rf "$site"
mkdir -p "$site/Data"
cp "$web/sirelle.js" "$web/sirelle.wasm" "$site/"
cp "$root/tools/web/site/"* "$site/"
synth="$npm_dir/node_modules/js-synthesizer"
cp "$synth/externals/libfluidsynth-2.4.6.js" "$site/libfluidsynth.js"
cp "$synth/dist/js-synthesizer.min.js" "$site/js-synthesizer.js"
# Debian's small General MIDI set, cut down to the presets, zones and
# samples the two pieces play (about a third of it).
"$native/sirelle-soundfont-cut" "$native/data/Data/D001" /usr/share/sounds/sf2/TimGM6mb.sf2 \
    "$site/music.sf2" >/dev/null
cp "$native/data/Data/D001" "$native/data/Data/V001" "$site/Data/"
"$native/sirelle-icon" "$site/icon.ico"
# The service worker caches this version's files under a name of its own, so
# a new build is picked up at the next visit.
version=$(cd "$site" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 sha256sum |
    sha256sum | cut -c1-16)
sed -i "s/@SITE_VERSION@/$version/" "$site/sw.js"
rm -f "$out/sirelle-web.zip"
(cd "$out" && zip -q -X -r sirelle-web.zip sirelle-web)
echo "$site"
echo "$out/sirelle-web.zip"
