#!/usr/bin/env bash
# The real game in a real X server, played with the keyboard alone, the mouse
# never touched: the arrow keys bring the pointer (and the system's pointer
# with it) onto New game, Space clicks it; S brings it down onto the start
# button, Return starts the level; A and the left arrow make the mermaid swim
# left, the system's pointer following; closing the window ends the game with
# exit code 0.
#
#   keyboard_session.sh GAME DATA_DIR
set -u
game=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$here/xplay.sh"

wait_s=${SIRELLE_E2E_WAIT:-30}
fail() {
    echo "FAIL: $*" >&2
    xsession_keep_screen keyboard_session
    exit 1
}
step() { echo "-- [${SECONDS}s] $*"; }
note() { echo "   [${SECONDS}s] $* (the pointer at $(pointer_at))"; }

xsession_begin "$data"

# The system pointer's place in frame coordinates.
pointer_at() {
    local x y
    eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^[XY]=')"
    x=$((X - ox)) y=$((Y - oy))
    echo "$x $y"
}
# Holds KEY until the system pointer, following the game's, passes a frame
# coordinate: x_above N, x_below N, y_above N, y_below N.
past() {
    local x y
    read -r x y <<<"$(pointer_at)"
    case $1 in
    x_above) [ "$x" -ge "$2" ] ;;
    x_below) [ "$x" -le "$2" ] ;;
    y_above) [ "$y" -ge "$2" ] ;;
    y_below) [ "$y" -le "$2" ] ;;
    esac
}
# Taps KEY (a short press, timed by xdotool itself: this machine may be slow
# to look at the screen) until the system pointer, following the game's,
# passes a frame coordinate: x_above N, x_below N, y_above N, y_below N.
tap_until() {
    local key=$1 i
    shift
    for i in $(seq 80); do
        past "$@" && {
            note "tapped $key $i times"
            return 0
        }
        xdotool keydown "$key" sleep 0.08 keyup "$key"
        sleep 0.1
    done
    fail "tapping $key, the pointer never got $* (it is at $(pointer_at))"
}
# How many pixels of two same-sized pictures differ clearly.
differ() {
    convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 12% \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

tap() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.2
}

step "start: the title appears, the mouse away in the desktop's corner"
xdotool mousemove 0 0
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game") &
game_pid=$!
xsession_wait_window Sirelle || fail "the game window never appeared"
wid=$(xdotool search --name '^Sirelle$' | head -n1)
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title screen's sea is not shown"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1
xdotool windowfocus --sync "$wid" >/dev/null 2>&1
sleep 0.5
[ "$(pointer_at)" = "$((-ox)) $((-oy))" ] || fail "the pointer moved by itself to $(pointer_at)"

step "the arrow keys bring the pointer onto New game; Space clicks it"
tap_until Right x_above 426
read -r x y <<<"$(pointer_at)"
[ "$y" -ge 290 ] && [ "$y" -le 310 ] || fail "the pointer did not start from the middle: $x $y"
tap_until Up y_below 283
tap space
poll start_shown || fail "no game with its start button after Space on New game"

step "S brings it onto the start button; Return starts the level"
tap_until s y_above 366
start_shown || fail "the start button went before it was clicked"
tap Return
poll start_gone || fail "the start button is still shown after Return on it"

step "the mermaid swims left, the pointer following"
# Where she starts and where she is going, before the swim.
sleep 0.5
grab 360 340 80 60 "$work/start_before.png"
grab 100 350 80 60 "$work/goal_before.png"
# Held, a key speeds up: a swim across the field.
xdotool keydown a sleep 0.5 keyup a
note "held a for half a second"
tap_until Left x_below 150
read -r x y <<<"$(pointer_at)"
[ "$y" -ge 356 ] && [ "$y" -le 396 ] || fail "swimming left, the pointer strayed to $x $y"
# She has left her start, and is drawn where the pointer went.
sleep 0.5
grab 360 340 80 60 "$work/start_after.png"
grab 100 350 80 60 "$work/goal_after.png"
left=$(differ "$work/start_before.png" "$work/start_after.png")
came=$(differ "$work/goal_before.png" "$work/goal_after.png")
[ "$left" -gt 300 ] || fail "the mermaid did not leave her start ($left pixels changed)"
[ "$came" -gt 300 ] || fail "the mermaid did not come to the pointer ($came pixels changed)"
note "$left pixels changed where she was, $came where she went"
import -window root "$work/swim.png" 2>/dev/null
if [ -n "${SIRELLE_E2E_KEEP:-}" ]; then
    mkdir -p "$SIRELLE_E2E_KEEP"
    cp "$work/swim.png" "$SIRELLE_E2E_KEEP/keyboard_session_swim.png"
fi

step "closing the window ends the game"
wmctrl -c Sirelle || fail "wmctrl could not close the window"
wait_s=10 poll game_ended || fail "the game did not end after its window was closed"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS: the keyboard alone: New game, the start button, a swim, the pointer following"
