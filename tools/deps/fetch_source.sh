#!/usr/bin/env bash
# Fetches Debian source packages the build compiles from (never copied into
# the tree), with apt lists of its own so the machine's apt configuration is
# left alone. Each package is unpacked once into CACHE/<package>/ and its
# files checked against the checksums its .dsc lists; a folder already there
# and marked complete is kept.
#
#   tools/deps/fetch_source.sh CACHE PACKAGE...
#
# Prints, for each package, the folder its unpacked sources are in.
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }
mkdir -p "$1"
cache=$(cd "$1" && pwd)
shift

# One fetch at a time into a cache (builds configure side by side).
exec 9>"$cache/.lock"
command -v flock >/dev/null && flock 9

need=()
for pkg in "$@"; do
    [ -f "$cache/$pkg/.complete" ] || need+=("$pkg")
done

if [ "${#need[@]}" -gt 0 ]; then
    for tool in apt-get dpkg-source; do
        command -v "$tool" >/dev/null ||
            { echo "fetch_source: $tool is missing (install dpkg-dev)" >&2; exit 1; }
    done
    apt_dir="$cache/.apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources"
    # The machine's Debian archives, as source archives.
    src=/etc/apt/sources.list.d/debian.sources
    if [ -f "$src" ]; then
        sed 's/^Types: .*/Types: deb-src/' "$src" >"$apt_dir/sources/debian.sources"
    else
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            >"$apt_dir/sources/debian.sources"
    fi
    apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
        -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1)
    for attempt in 1 2 3; do
        apt-get "${apt_opts[@]}" -qq update && break
        [ "$attempt" -eq 3 ] && { echo "fetch_source: apt-get update failed" >&2; exit 1; }
        sleep 5
    done
    for pkg in "${need[@]}"; do
        work=$(mktemp -d "$cache/.fetch-$pkg.XXXXXX")
        (cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg") ||
            { rm -rf "$work"; echo "fetch_source: cannot fetch the source of $pkg" >&2; exit 1; }
        dsc=$(ls "$work"/*.dsc | head -n 1)
        # Every file the .dsc names, against its SHA-256 there.
        awk '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0} on && NF == 3 {print $1 "  " $3}' \
            "$dsc" >"$work/sums"
        [ -s "$work/sums" ] || { rm -rf "$work"; echo "fetch_source: $dsc lists no checksums" >&2; exit 1; }
        (cd "$work" && sha256sum --quiet -c sums) ||
            { rm -rf "$work"; echo "fetch_source: the source of $pkg fails its checksums" >&2; exit 1; }
        dpkg-source --no-check -x "$dsc" "$work/tree" >/dev/null
        rm -rf "${cache:?}/$pkg"
        mv "$work/tree" "$cache/$pkg"
        cp "$dsc" "$cache/$pkg/.dsc"
        touch "$cache/$pkg/.complete"
        rm -rf "$work"
    done
fi

for pkg in "$@"; do echo "$cache/$pkg"; done
