#!/usr/bin/env bash
# The Windows game's window of any size, under Wine in a private X server
# with a window manager (one prefix for the whole script):
#   a new player's first start shows the help over the title, blown up with
#   the window, a key turning its page and Escape closing it; the second
#   start does not show it;
#   --scale 2 opens a 1600x1200 client, Ctrl+- brings it back to 800x600,
#   Ctrl+M mutes (muted = 1 in sirelle.cfg at the end);
#   key_left = Q in sirelle.cfg: holding Q moves the pointer left;
#   the window manager sizing the window rescales the picture, and a click on
#   New game through the scaled picture starts the game;
#   a stored place off the desktop opens the window on it, and that place is
#   kept;
#   Alt+Enter during a replay and back leaves the window where it was, the
#   picture showing;
#   on a 150 % desktop (144 dpi) the 800x600 window is 1200x900 pixels.
#   wine_window.sh ZIP SIM
set -u
zip=$1 sim=$2
here=$(cd "$(dirname "$0")" && pwd)
export XSESSION_SCREEN=2048x1536x24
source "$here/wine_support.sh"

WINE_NEW_PLAYER=1 wine_begin "$zip" wine_window
draw_help_pages "$sim"

step "a new player's first start, --scale 2: the help over the title in a 1600x1200 client"
start_game maybe --scale 2
expect_geometry "100 100 1600 1200" "--scale 2"
poll help_shown 1 2 || fail "the first start did not show the help's first page: $(cat "$work/help_matches.txt")"
press space
poll help_shown 2 2 || fail "a key did not turn to the help's second page: $(cat "$work/help_matches.txt")"
press Escape
help_gone() { ! help_shown 2 2; }
poll help_gone || fail "Escape did not close the help"
poll is_sea $((ox + 1560)) $((oy + 40)) || fail "--scale 2: the title's sea is not shown"

step "Ctrl+-: back to 800x600"
press ctrl+minus
expect_geometry "100 100 800 600" "after Ctrl+-"
press ctrl+equal
expect_geometry "100 100 1600 1200" "after Ctrl+="
press ctrl+0
expect_geometry "100 100 800 600" "after Ctrl+0"
# Ctrl+M is the window's own: kept as muted = 1 when the game ends.
press ctrl+m

step "sized by the window manager: the picture follows, New game through it starts the game"
xdotool windowsize --sync "$wid" 1200 900 >/dev/null 2>&1
expect_geometry "100 100 1200 900" "after the window manager sized it"
# The sea in the picture's right part, which 800x600 did not reach.
poll is_sea $((ox + 1170)) $((oy + 30)) || fail "the picture did not grow with the window"
scale=15 # tenths
click $((426 * scale / 10)) $((283 * scale / 10))
xdotool mousemove $((ox + 1190)) $((oy + 890))
scaled_start_shown() {
    grab $((341 * scale / 10)) $((340 * scale / 10)) $((119 * scale / 10)) $((52 * scale / 10)) \
        "$work/start.png" && [ "$(white_pixels "$work/start.png")" -gt 100 ]
}
poll scaled_start_shown || fail "the click through the scaled picture did not start the game"
close_game "the scaled run"
grep -q '^window_width = 1200$' "$game_dir/Settings/sirelle.cfg" ||
    fail "sirelle.cfg does not keep the window's width: $(grep window_ "$game_dir/Settings/sirelle.cfg")"
grep -q '^muted = 1$' "$game_dir/Settings/sirelle.cfg" ||
    fail "Ctrl+M did not mute: $(grep muted "$game_dir/Settings/sirelle.cfg")"
grep -q '^help_shown = 1$' "$game_dir/Settings/sirelle.cfg" ||
    fail "the help shown is not remembered: $(grep help_ "$game_dir/Settings/sirelle.cfg")"

step "key_left = Q in sirelle.cfg: Q moves the pointer left"
cfg=$game_dir/Settings/sirelle.cfg
sed -i '/^key_left *=/d' "$cfg"
echo 'key_left = Q' >>"$cfg"
start_game maybe
read -r _ _ gw gh <<<"$(client_geometry)"
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the second start shows no title"
sleep 1
! help_shown 1 || fail "the second start showed the help again"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1
xdotool mousemove $((ox + gw / 2)) $((oy + gh / 2))
sleep 0.5
mouse_x() { xdotool getmouselocation | sed 's/^x:\([0-9]*\).*/\1/'; }
before_x=$(mouse_x)
xdotool keydown q
sleep 1
xdotool keyup q
after_x=$(mouse_x)
[ "$after_x" -lt $((before_x - 20)) ] || fail "Q held for a second moved the pointer from $before_x to $after_x"
close_game "the run with Q bound"
grep -q '^key_left = Q$' "$cfg" || fail "the binding was not kept: $(grep key_left "$cfg")"

step "a stored place off the desktop: the window opens on it"
set_stored_place 3000 2000
start_game maybe
read -r gx gy gw gh <<<"$(client_geometry)"
[ "$gx" -ge 0 ] && [ "$gy" -ge 0 ] && [ $((gx + gw)) -le 2048 ] && [ $((gy + gh)) -le 1536 ] ||
    fail "the window opened at $gx,$gy (${gw}x$gh), not on the 2048x1536 desktop"
close_game "the run from off the desktop"
# The place it opened at is kept, though the player never moved the window.
stored=$(python3 -c 'import struct, sys; top, left = struct.unpack("<ii", open(sys.argv[1], "rb").read()[2:10]); print(left, top)' "$game_dir/Settings/S001")
[ "$stored" = "$gx $gy" ] || fail "the window opened at $gx,$gy but the stored place is $stored"

step "Alt+Enter during a replay and back: the window where it was, the picture showing"
set_stored_place 150 120
start_game maybe --record "$work/title.rec" --scale 1
sleep 8
close_game "the recorded run"
start_game no --replay "$work/title.rec"
before=$(client_geometry)
sleep 1
press alt+Return
expect_geometry "0 0 2048 1536" "Alt+Enter during the replay"
sleep 1
press alt+Return
expect_geometry "$before" "Alt+Enter again during the replay"
read -r ox oy _ <<<"$before"
poll is_sea $((ox + 780)) $((oy + 20)) || fail "back in the window, the replay's picture is not shown"
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=

step "a 150 % desktop: the window is sized in the monitor's own pixels"
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    fail "could not set the desktop's scale"
"$wineserver" -k 2>/dev/null # the scale is read when Wine starts
start_game maybe
read -r _ _ gw gh <<<"$(client_geometry)"
[ "$gw $gh" = "1200 900" ] || fail "at 144 dpi the client is ${gw}x$gh, not 1200x900"
poll is_sea $((ox + 1170)) $((oy + 30)) || fail "at 144 dpi the picture does not fill the window"
close_game "the run at 144 dpi"
grep -q '^window_width = 800$' "$game_dir/Settings/sirelle.cfg" ||
    fail "at 144 dpi the stored width is not 800 points: $(grep window_ "$game_dir/Settings/sirelle.cfg")"
step "passed"
