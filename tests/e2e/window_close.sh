#!/usr/bin/env bash
# The real game in a real X server: it opens its 800x600 window at the stored
# position, and closing it the way a player does (the window manager's close)
# ends it with exit code 0 and the settings saved.
set -u
game=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

work=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

ln -s "$data/Data" "$work/Data"
xsession_start || fail "no X session"

(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game") &
game_pid=$!
xsession_wait_window Sirelle || fail "the game window never appeared"

# The client area: 800x600 at the default position (100, 100).
wid=$(xdotool search --name '^Sirelle$' | head -n1)
geometry=$(xwininfo -id "$wid")
width=$(awk '/^  Width:/ {print $2}' <<<"$geometry")
height=$(awk '/^  Height:/ {print $2}' <<<"$geometry")
x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
[ "$width" = 800 ] && [ "$height" = 600 ] || fail "client area is ${width}x${height}, not 800x600"
[ "$x" = 100 ] && [ "$y" = 100 ] || fail "client area is at ($x, $y), not (100, 100)"

sleep 0.5
wmctrl -c Sirelle || fail "wmctrl could not close the window"
for i in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after its window was closed"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" = 0 ] || fail "exit code $rc"

settings="$work/Settings/S001"
[ -f "$settings" ] || fail "no settings file was saved"
size=$(stat -c %s "$settings")
[ "$size" = 682 ] || fail "settings file is $size bytes, not 682"
head=$(od -An -tx1 -N2 "$settings" | tr -d ' ')
[ "$head" = a802 ] || fail "settings file begins $head, not a802"
echo "PASS: window 800x600 at (100, 100), closed, exit 0, settings saved"
