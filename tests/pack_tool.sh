#!/usr/bin/env bash
# The archive tool as a modder uses it: unpack the game's archive into a
# folder, pack the folder again, and get the very same archive; an entry
# whose name would leave the folder is refused.
set -euo pipefail
pack=$1
archive=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$pack" list "$archive" >"$work/list.txt" || fail "list reports unreadable entries"
grep -q '^B008 .* yes  2328054$' "$work/list.txt" || fail "list: no compressed B008 of its size"

"$pack" extract "$archive" "$work/entries" || fail "extract into a folder"
[ "$(ls "$work/entries" | wc -l)" = 28 ] || fail "extract: not one file per entry"
"$pack" create "$work/again" "$work/entries" || fail "create from the folder"
cmp -s "$archive" "$work/again" || fail "the repacked archive differs from the original"

mkdir "$work/inside"
printf 'x' >"$work/payload"
"$pack" create "$work/evil" "../escaped=$work/payload" "fine=$work/payload"
if "$pack" extract "$work/evil" "$work/inside" 2>/dev/null; then
    fail "extract accepted an entry named ../escaped"
fi
[ ! -e "$work/escaped" ] || fail "an entry was written outside the folder"
[ -f "$work/inside/fine" ] || fail "the plain entry beside it was not extracted"
echo "pack tool: ok"
