#!/usr/bin/env bash
# The Windows game from its zip, played under Wine in a private X server with
# a window manager, as a player on Windows would: unpack, start sirelle.exe,
# answer the sound question (Wine has no sound device here), see the title,
# start a new game, switch to full screen and back, look at the version box,
# move the window and close it; the portable folder then holds the settings,
# and a second start opens the window where it was left.
#   wine_session.sh ZIP
set -u
zip=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/xsession.sh"
source "$here/../e2e/xplay.sh"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
wait_s=${SIRELLE_E2E_WAIT:-60}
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
    echo "FAIL: $*" >&2
    xsession_keep_screen wine_session
    exit 1
}
step() { echo "-- [${SECONDS}s] $*"; }

[ -x "$wine" ] || fail "no Wine loader at $wine (Debian's wine64 package)"
[ -f "$zip" ] || fail "no zip at $zip"
(cd "$work" && unzip -q "$zip") || fail "the zip does not unpack"
game_dir=$work/Sirelle
# A player who has seen the help, so it does not cover the first title.
xsession_returning_player "$game_dir"

# A fresh Wine prefix every run, quiet, without the offers to install its
# .NET and HTML engines (there is no network) or to make menu entries.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xsession_start || fail "no X session"
step "a fresh Wine prefix"
"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"

client_at() { [ "$(client_geometry)" = "$1" ]; }
expect_geometry() {
    poll client_at "$1" || fail "$2: client area is '$(client_geometry)', expected '$1'"
}
differ() {
    convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 12% \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
changed() { grab "$1" "$2" "$3" "$4" "$6" && [ "$(differ "$5" "$6")" -gt 20000 ]; }
is_black() { [ "$(screen_pixel "$1" "$2")" = "0 0 0" ]; }

# Starts the game from its folder (as a double click does). Wine has no sound
# device here, so the game asks whether to run without sound: the player
# answers Yes, giving the box the focus and pressing its default button.
# With "$1" = asked, the question must come; otherwise it is answered if it
# comes (Wine may have found its null device by the second start).
# "$2", when given, is the folder to start it from instead of its own.
start_game() {
    (cd "${2:-$game_dir}" && exec "$wine" "$game_dir/sirelle.exe" >"$work/game.log" 2>&1) &
    game_pid=$!
    poll question_or_game || fail "neither the sound question nor the game window came"
    if [ "$1" = asked ]; then
        poll window_shown Warning || fail "the question about the missing sound device never came"
    fi
    if window_shown Warning; then
        local box
        box=$(xdotool search --name '^Warning$' | head -n1)
        xdotool windowactivate --sync "$box" >/dev/null 2>&1
        xdotool key Return
        poll window_gone_warning || fail "the sound question did not go away after Yes"
    fi
    poll window_shown Sirelle || fail "the game window never appeared"
    wid=$(xdotool search --name '^Sirelle$' | head -n1)
}
# The question comes before the window is shown; the window alone means no
# question.
question_or_game() { window_shown Warning || title_up; }
title_up() { window_shown Sirelle && wid=$(xdotool search --name '^Sirelle$' | head -n1) &&
    [ -n "$wid" ] && read -r ox oy _ <<<"$(client_geometry)" && is_sea $((ox + 780)) $((oy + 20)); }
# Closes the window as a player would (in full screen, where there is no
# frame to close it by, with Alt+F4); the game must end with status 0.
close_game() {
    if [ "${2:-}" = fullscreen ]; then
        # A key pressed while Wine and the window manager still settle the
        # full-screen window can be lost: once more if nothing happened.
        sleep 1
        press alt+F4
        wait_s=5 poll game_ended || press alt+F4
    else
        wmctrl -c Sirelle
    fi
    poll game_ended || fail "$1 did not end after its window was closed"
    wait "$game_pid"
    local status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "$1 ended with status $status"
}
window_gone_warning() { ! window_shown Warning; }

step "first start: the sound question, then the title"
start_game asked
expect_geometry "100 100 800 600" "first start"
read -r ox oy _ <<<"$(client_geometry)"
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title screen's sea is not shown"
poll start_gone || fail "the title shows the level's start button"

step "New game: the field with its start button"
point 700 580
sleep 1
grab 230 230 380 360 "$work/menu.png"
click 426 283
point 700 580
poll start_shown || fail "no start button: the field did not appear"

step "Alt+Enter: full screen, letterboxed, and back"
read -r screen_w screen_h <<<"$(xdotool getdisplaygeometry)"
sleep 1
press alt+Return
expect_geometry "0 0 $screen_w $screen_h" "after Alt+Enter"
bar=$(((screen_h - screen_w * 600 / 800) / 2))
poll is_sea $((screen_w - 20)) $((bar + 100)) || fail "full screen: the field is not shown"
if [ "$bar" -gt 2 ]; then
    is_black $((screen_w / 2)) $((bar / 2)) || fail "full screen: the top bar is not black"
    is_black $((screen_w / 2)) $((screen_h - bar / 2)) || fail "full screen: the bottom bar is not black"
fi
sleep 1
press alt+Return
expect_geometry "100 100 800 600" "after the second Alt+Enter"
poll start_shown || fail "back in the window, the field is not shown"

step "Ctrl+Alt+V: the version box"
press ctrl+alt+v
poll window_shown "Version and build information" || fail "no version box"
box=$(xdotool search --name '^Version and build information$' | head -n1)
xdotool windowactivate --sync "$box" >/dev/null 2>&1
xdotool key Return
version_gone() { ! window_shown "Version and build information"; }
poll version_gone || fail "the version box did not close"

step "minimised and restored: the field again"
xdotool windowminimize --sync "$wid" >/dev/null 2>&1
minimised() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
poll minimised || fail "the window did not minimise"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1
restored() { ! minimised; }
poll restored || fail "the window did not come back"
expect_geometry "100 100 800 600" "after being restored"
poll start_shown || fail "after a restore, the field is not shown"

step "the window moved, then closed"
xdotool windowmove --sync "$wid" 300 200 >/dev/null 2>&1
moved() { [ "$(client_geometry)" != "100 100 800 600" ]; }
poll moved || fail "the window did not move"
sleep 1
left_at=$(client_geometry)
close_game "the first run"

settings=$game_dir/Settings/S001
[ -f "$settings" ] || fail "no Settings\\S001 in the game's folder"
size=$(stat -c %s "$settings")
[ "$size" -eq 682 ] || fail "Settings\\S001 holds $size bytes, not 682"
[ "$(head -c 2 "$settings" | od -An -tx1 | tr -d ' ')" = "a802" ] ||
    fail "Settings\\S001 does not begin with A8 02"

step "second start: the window opens where it was left ($left_at)"
start_game maybe
expect_geometry "$left_at" "second start"
read -r ox oy _ <<<"$(client_geometry)"
poll is_sea $((ox + 780)) $((oy + 20)) || fail "second start: the title is not shown"
step "closed in full screen, the third start (from another folder) opens in full screen"
sleep 1
press alt+Return
expect_geometry "0 0 $screen_w $screen_h" "Alt+Enter on the second start"
close_game "the second run" fullscreen
# Started from another folder (a shortcut's own working folder): the data
# and the settings are still the ones beside the game.
mkdir -p "$work/elsewhere"
start_game maybe "$work/elsewhere"
expect_geometry "0 0 $screen_w $screen_h" "third start"
poll is_sea $((screen_w - 20)) $((bar + 20)) || fail "third start: the title is not shown full screen"
close_game "the third run" fullscreen
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the folder it was started from"
step "passed"
