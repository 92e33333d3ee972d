#!/usr/bin/env bash
# What a static host serves: exactly the site's files, the data this build
# made (byte for byte), every file the page and its service worker ask for,
# a WebAssembly module, and a zip holding the same folder.
#   site_files.sh OUT_DIR DATA_DIR
set -u
out=$1
data=$2
site=$out/sirelle-web
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -f "$site/index.html" ] || fail "no site at $site"
files=$(cd "$out" && find sirelle-web -type f | sort)
expected=$(printf 'sirelle-web/%s\n' Data/D001 Data/V001 icon.ico index.html js-synthesizer.js \
    libfluidsynth.js manifest.webmanifest music.sf2 page.css page.js sirelle.js sirelle.wasm sw.js |
    sort)
[ "$files" = "$expected" ] || fail "the site holds
$files
instead of
$expected"

cmp -s "$site/Data/D001" "$data/Data/D001" || fail "Data/D001 is not the build's archive"
cmp -s "$site/Data/V001" "$data/Data/V001" || fail "Data/V001 is not the build's version record"
[ "$(head -c 4 "$site/sirelle.wasm" | od -An -tx1 | tr -d ' ')" = 0061736d ] ||
    fail "sirelle.wasm is not a WebAssembly module"
[ "$(head -c 4 "$site/music.sf2")" = RIFF ] || fail "music.sf2 is not a soundfont"
# The soundfont is cut down to what the music plays, not shipped whole.
whole=$(stat -c %s /usr/share/sounds/sf2/TimGM6mb.sf2)
[ "$(stat -c %s "$site/music.sf2")" -lt $((whole / 2)) ] ||
    fail "music.sf2 is $(stat -c %s "$site/music.sf2") bytes, not cut from the $whole of TimGM6mb"
for f in "$site"/*; do
    [ -s "$f" ] || [ -d "$f" ] || fail "$(basename "$f") is empty"
done

# What the page loads and what the service worker keeps are all there.
for f in $(grep -o '\(src\|href\)="[^"]*"' "$site/index.html" | sed 's/.*="\(.*\)"/\1/'); do
    [ -f "$site/$f" ] || fail "index.html loads $f, which is missing"
done
for f in $(sed -n '/^const FILES/,/];/p' "$site/sw.js" | grep -o '"[^"]*"' | tr -d '"'); do
    [ "$f" = ./ ] || [ -f "$site/$f" ] || fail "the service worker keeps $f, which is missing"
done
grep -q '^const CACHE = "sirelle-[0-9a-f]\{16\}";' "$site/sw.js" ||
    fail "the service worker's cache is not named after this build"
python3 -c 'import json, sys; m = json.load(open(sys.argv[1])); assert m["icons"] and m["start_url"]' \
    "$site/manifest.webmanifest" || fail "the web app manifest does not read"

(cd "$work" && unzip -q "$out/sirelle-web.zip") || fail "the zip does not unpack"
diff -r "$work/sirelle-web" "$site" >/dev/null || fail "the zip does not hold the site as it is"
echo "the site's $(echo "$files" | wc -l) files: $(du -sb "$site" | cut -f1) bytes"
