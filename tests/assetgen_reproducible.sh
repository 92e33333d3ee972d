#!/usr/bin/env bash
# The game's data is made anew by every build: a second run of the generator
# must give the very same files, byte for byte.
set -euo pipefail
assetgen=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$assetgen" "$work"
for f in D001 V001; do
    cmp "$data/Data/$f" "$work/Data/$f" || { echo "FAIL: Data/$f differs between runs" >&2; exit 1; }
done
echo "game data: reproducible"
