#!/usr/bin/env bash
# The processor time of the Windows game under Wine, in its own session.
#
#   bench/wine_window.sh ZIP [--seconds N]
#
# Unpacks the game's zip (tools/windows/build.sh makes it), starts it under
# Wine in a private X server with a fresh Wine prefix, answers the question
# about the missing sound device, and measures the game's process (every
# thread of sirelle.exe) on the title for 5 s and in play, the mermaid
# swimming in circles, for N seconds (default 10). It prints one line for
# each, as bench/real_window.sh does:
#
#     cpu_title game=1.9% rasterizer=0.0% seconds=4.9 load=... ticks: ...
#     cpu_play game=3.0% rasterizer=0.0% seconds=9.8 load=... ticks: ...
#
# The figure to compare is `game`, a percentage of one core (the aim, as on
# Linux: at most 10 %). Wine's own server and the X server are other
# processes and not counted. A report, not a check: the exit status is 0
# whenever the run itself worked.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
zip=
seconds=10
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    -h | --help) sed -n '2,19p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) zip=$1; shift ;;
    esac
done
[ -f "$zip" ] || { echo "usage: wine_window.sh ZIP [--seconds N]" >&2; exit 2; }
zip=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")

# shellcheck source=tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$root/tests/e2e/xplay.sh"
# shellcheck source=bench/cpu_use.sh
source "$root/bench/cpu_use.sh"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
wait_s=60
work=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -x "$wineserver" ] && WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "wine_window.sh: $*" >&2
    exit 1
}

[ -x "$wine" ] || fail "no Wine loader at $wine (Debian's wine64 package)"
(cd "$work" && unzip -q "$zip") || fail "the zip does not unpack"
game_dir=$work/Sirelle
# A returning player: the first start's help does not cover the title.
xsession_returning_player "$game_dir"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xsession_start || fail "no X session"
"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"

(cd "$game_dir" && exec "$wine" "$game_dir/sirelle.exe" >"$work/game.log" 2>&1) &
game_pid=$!
question_or_game() { window_shown Warning || window_shown Sirelle; }
poll question_or_game || fail "neither the sound question nor the game window came"
if window_shown Warning; then
    box=$(xdotool search --name '^Warning$' | head -n1)
    xdotool windowactivate --sync "$box" >/dev/null 2>&1
    xdotool key Return
fi
poll window_shown Sirelle || fail "the game window never appeared"
wid=$(xdotool search --name '^Sirelle$' | head -n1)
read -r ox oy _ <<<"$(client_geometry)"
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title screen never showed"

# The game's own process: the one Wine runs sirelle.exe in.
cpu_pid=
for p in /proc/[0-9]*; do
    if [ "$(cat "$p/comm" 2>/dev/null)" = sirelle.exe ]; then
        cpu_pid=${p#/proc/}
        break
    fi
done
[ -n "$cpu_pid" ] || fail "no sirelle.exe process"

point 700 580
sleep 1
cpu_begin
end=$((SECONDS + 5))
while [ "$SECONDS" -lt "$end" ]; do
    point 690 575
    sleep 0.1
    point 700 580
    sleep 0.1
done
cpu_end title

click 426 283 # new game
poll start_shown || fail "the game's start button never showed"
click 400 366
poll start_gone || fail "the start button did not start the level"
cpu_begin
end=$((SECONDS + seconds))
i=0
while [ "$SECONDS" -lt "$end" ]; do
    read -r x y <<<"$(awk -v i="$i" 'BEGIN { a = i * 0.08; printf "%d %d\n", 400 + 150 * cos(a), 250 + 100 * sin(a) }')"
    point "$x" "$y"
    i=$((i + 1))
    sleep 0.02
done
cpu_end play

wmctrl -c Sirelle
poll game_ended || fail "the game did not end after its window was closed"
game_pid=
exit 0
