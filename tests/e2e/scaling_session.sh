#!/usr/bin/env bash
# A window of any size on a large screen (2560x1440), used as a player would:
# `--scale 2` opens a 1600x1200 window, its pixels sharp; New game, clicked at its scaled place,
# starts a game; the window resized by the window manager shows the picture
# letterboxed with black bars; F11 goes to full screen and back; Ctrl+- and
# Ctrl+= step through whole multiples (3x does not fit); closed at a size of
# the player's, the game opens at that size the next time, and the original
# record stays its 682 bytes.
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
    xsession_keep_screen scaling
    exit 1
}
wait_s=${SIRELLE_E2E_WAIT:-30}

XSESSION_SCREEN=2560x1440x24 xsession_begin "$data"
read -r screen_w screen_h <<<"$(xdotool getdisplaygeometry)"
[ "$screen_w" = 2560 ] && [ "$screen_h" = 1440 ] || fail "the screen is ${screen_w}x$screen_h"

start_game() {
    (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" "$@") &
    game_pid=$!
    xsession_wait_window Sirelle || fail "the game window never appeared"
    wid=$(xdotool search --name '^Sirelle$' | head -n1)
}

geometry_is() { [ "$(client_geometry)" = "$1" ]; }
size_is() {
    local w h
    read -r _ _ w h <<<"$(client_geometry)"
    [ "$w $h" = "$1" ]
}
expect_geometry() {
    poll geometry_is "$1" || fail "$2: client area is '$(client_geometry)', expected '$1'"
}
expect_size() {
    poll size_is "$1" || fail "$2: client area is '$(client_geometry)', expected the size $1"
}

# Where a frame position lands on the screen, from the client area's place
# and size and the scaling (fit: the largest 4:3 picture, centred).
view() {
    read -r cx cy cw ch <<<"$(client_geometry)"
    if [ $((cw * 600)) -le $((ch * 800)) ]; then
        pw=$cw ph=$((cw * 600 / 800))
    else
        ph=$ch pw=$((ch * 800 / 600))
    fi
    px=$((cx + (cw - pw) / 2)) py=$((cy + (ch - ph) / 2))
}
sx() { echo $((px + ($1 * 2 + 1) * pw / 1600)); }
sy() { echo $((py + ($1 * 2 + 1) * ph / 1200)); }
spoint() {
    view
    xdotool mousemove "$(sx "$1")" "$(sy "$2")"
}
sclick() {
    spoint "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.2
}
# A frame rectangle as it is on the screen, brought back to frame size.
sgrab() {
    view
    local x0 x1 y0 y1
    x0=$(sx "$1") y0=$(sy "$2") x1=$(sx $(($1 + $3))) y1=$(sy $(($2 + $4)))
    import -window root -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$5" 2>/dev/null &&
        mogrify -sample "$3x$4!" "$5" 2>/dev/null
}
sea_at() {
    view
    is_sea "$(sx "$1")" "$(sy "$2")"
}
is_black() { [ "$(screen_pixel "$1" "$2")" = "0 0 0" ]; }
# The level's start button, white lettering on the water.
start_button() { sgrab 341 340 119 52 "$work/start.png" && [ "$(white_pixels "$work/start.png")" -gt 60 ]; }
start_button_gone() { sgrab 341 340 119 52 "$work/start.png" && [ "$(white_pixels "$work/start.png")" -lt 20 ]; }
# The picture fills the client area's height or width, with black bars on
# the other sides, and shows the sea inside.
letterboxed() {
    view
    sea_at 780 100 || return 1
    if [ "$px" -gt "$cx" ]; then
        is_black $(((cx + px) / 2)) $((cy + ch / 2)) || return 1
        is_black $((cx + cw - 1 - (px - cx) / 2)) $((cy + ch / 2)) || return 1
    fi
    if [ "$py" -gt "$cy" ]; then
        is_black $((cx + cw / 2)) $(((cy + py) / 2)) || return 1
    fi
    return 0
}

close_game() {
    wmctrl -c Sirelle || fail "wmctrl could not close the window"
    wait_s=10 poll game_ended || fail "the game did not end after its window was closed"
    wait "$game_pid"
    local rc=$?
    game_pid=
    [ "$rc" = 0 ] || fail "exit code $rc"
}

# --- --scale 2: a 1600x1200 window, played at its scale ------------------------
start_game --scale 2
expect_geometry "100 100 1600 1200" "--scale 2"
poll sea_at 780 20 || fail "the title's sea is not at its place at 2x"
# Sharp by default: at a whole multiple every frame pixel is a clean 2x2
# block, nothing smoothed between them.
import -window root -crop 1600x1200+100+100 +repage "$work/twice.png" 2>/dev/null ||
    fail "could not grab the 2x window"
convert "$work/twice.png" -sample 50% -sample 200% "$work/twice-blocks.png"
smoothed=$(compare -metric AE "$work/twice.png" "$work/twice-blocks.png" null: 2>&1)
[ "$smoothed" = 0 ] || fail "at 2x in fit, $smoothed pixels are not in 2x2 blocks: the picture is smoothed"
# (Polled: a title fish or bubble may pass through the place for a moment.)
poll start_button_gone || fail "the title already shows white lettering where the start button comes"
sclick 426 283 # New game
poll start_button || fail "New game, clicked at its 2x place, did not start a game"

# --- Resized by the window manager: the picture fills it, letterboxed ----------
wmctrl -r Sirelle -e 0,-1,-1,2000,1000
expect_size "2000 1000" "resized by the window manager"
poll letterboxed || fail "2000x1000: the picture does not fill the window with black bars at its sides"
sclick 400 366 # the start button, through the new scaling
poll start_button_gone || fail "the start button, clicked through the new scaling, did not start the level"

# --- F11: full screen and back ----------------------------------------------------
press F11
expect_geometry "0 0 $screen_w $screen_h" "F11"
poll letterboxed || fail "full screen: no bars beside the picture"
press F11
expect_size "2000 1000" "F11 again: the window as it was"

# --- Ctrl+- and Ctrl+=: whole multiples ---------------------------------------------
press ctrl+minus
expect_size "800 600" "Ctrl+- from 2000x1000"
press ctrl+equal
expect_size "1600 1200" "Ctrl+= from 1x"
press ctrl+equal
sleep 1
size_is "1600 1200" || fail "Ctrl+= at 2x on a 1440-high screen: '$(client_geometry)', 3x does not fit"
press ctrl+0
expect_size "800 600" "Ctrl+0"

# A size of the player's own, then closed.
wmctrl -r Sirelle -e 0,-1,-1,1700,1100
expect_size "1700 1100" "resized again"
close_game
cfg="$work/Settings/sirelle.cfg"
grep -q '^window_width = 1700$' "$cfg" && grep -q '^window_height = 1100$' "$cfg" ||
    fail "the size is not in $cfg: $(grep window_ "$cfg" | tr '\n' ' ')"
[ "$(stat -c %s "$work/Settings/S001")" = 682 ] || fail "Settings/S001 is not 682 bytes"

# --- The next start: the same size ---------------------------------------------------
start_game
expect_size "1700 1100" "the next start"
poll letterboxed || fail "the next start: the picture does not fill the window"
close_game

echo "PASS: --scale 2, New game at its scaled place, resized and letterboxed, F11, zoom keys, size kept"
