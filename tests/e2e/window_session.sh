#!/usr/bin/env bash
# The real game in a real X server, used as a player uses it: the window
# opens at 800x600 showing the title, Alt+Enter goes to full screen (the frame
# scaled with black bars) and back, Ctrl+Alt+V shows the version box, the
# window is moved, and closing it with the window manager's close ends the
# game with exit code 0 and the settings saved. A second start opens where the
# window was left; a third, after leaving the game in full screen, opens in
# full screen.
set -u
game=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$here/xplay.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

xsession_begin "$data"
screen_w=$(xdotool getdisplaygeometry | cut -d' ' -f1)
screen_h=$(xdotool getdisplaygeometry | cut -d' ' -f2)

start_game() {
    (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game") &
    game_pid=$!
    xsession_wait_window Sirelle || fail "the game window never appeared"
    wid=$(xdotool search --name '^Sirelle$' | head -n1)
}

# Waits until the client area has the given geometry.
expect_geometry() {
    local i got
    for i in $(seq 50); do
        got=$(client_geometry)
        [ "$got" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: client area is '$got', expected '$1'"
}

# The title screen's sea: clearly blue, not black, not white. The first
# frame comes once the game's data is loaded, so it is waited for.
expect_sea() {
    wait_s=5 poll is_sea "$1" "$2" || fail "$3: pixel ($1, $2) is '$(screen_pixel "$1" "$2")', not the sea"
}

expect_black() {
    [ "$(screen_pixel "$1" "$2")" = "0 0 0" ] || fail "$3: pixel ($1, $2) is not black"
}

close_game() {
    wmctrl -c Sirelle || fail "wmctrl could not close the window"
    wait_s=10 poll game_ended || fail "the game did not end after its window was closed"
    wait "$game_pid"
    local rc=$?
    game_pid=
    [ "$rc" = 0 ] || fail "exit code $rc"
}

# int32 at a byte offset of the stored record (after the 2-byte length).
stored_int() {
    od -An -td4 -j $((2 + $1)) -N4 "$work/Settings/S001" | tr -d ' '
}

# --- First start: defaults -----------------------------------------------
start_game
expect_geometry "100 100 800 600" "first start"
sleep 0.3
# Open water in the title's top right corner, clear of the logo and the
# mermaid: the frame's (780, 20), here at the window's place.
expect_sea 880 120 "title screen"

press alt+Return
expect_geometry "0 0 $screen_w $screen_h" "after Alt+Enter"
sleep 0.3
# The 4:3 frame fills the screen's width; black bars fill the rest.
frame_h=$((screen_w * 600 / 800))
bar=$(((screen_h - frame_h) / 2))
expect_sea $((780 * screen_w / 800)) $((bar + 20 * screen_w / 800)) "full screen"
[ "$bar" -gt 2 ] && expect_black $((screen_w / 2)) $((bar / 2)) "full screen, top bar"

press alt+Return
expect_geometry "100 100 800 600" "after the second Alt+Enter"

# A key pressed while the window manager is still giving the window the
# focus can go astray, as it would for a player: try again, a few times.
version_box_shown() {
    local _
    for _ in $(seq 50); do
        wmctrl -l 2>/dev/null | grep -q " Version and build information\$" && return 0
        sleep 0.1
    done
    return 1
}
shown=
for _ in 1 2 3; do
    press ctrl+alt+v
    version_box_shown && shown=1 && break
done
[ -n "$shown" ] || fail "Ctrl+Alt+V showed no version box"
wmctrl -c "Version and build information"
# A player's drag comes well after the window was last placed (the game takes
# the window manager's moves just after placing it for echoes).
sleep 1

wmctrl -r Sirelle -e 0,250,180,-1,-1
sleep 1
read -r moved_x moved_y _ <<<"$(client_geometry)"
[ "$moved_x" -ge 250 ] && [ "$moved_y" -ge 180 ] || fail "the window did not move"
close_game

settings="$work/Settings/S001"
[ -f "$settings" ] || fail "no settings file was saved"
size=$(stat -c %s "$settings")
[ "$size" = 682 ] || fail "settings file is $size bytes, not 682"
head=$(od -An -tx1 -N2 "$settings" | tr -d ' ')
[ "$head" = a802 ] || fail "settings file begins $head, not a802"
[ "$(stored_int 4)" = "$moved_x" ] && [ "$(stored_int 0)" = "$moved_y" ] ||
    fail "stored position ($(stored_int 4), $(stored_int 0)) is not where the window was ($moved_x, $moved_y)"
[ "$(stored_int 8)" = 1 ] || fail "stored display mode is not windowed"

# --- Second start: where it was left; leave it in full screen ----------------
start_game
expect_geometry "$moved_x $moved_y 800 600" "second start"
press alt+Return
expect_geometry "0 0 $screen_w $screen_h" "second start, Alt+Enter"
close_game
[ "$(stored_int 8)" = 0 ] || fail "full screen was not stored"
[ "$(stored_int 4)" = "$moved_x" ] || fail "full screen overwrote the stored position"

# --- Third start: straight into full screen ------------------------------
start_game
expect_geometry "0 0 $screen_w $screen_h" "third start"
close_game

echo "PASS: window, full screen and back, version box, moves, close, settings kept"
