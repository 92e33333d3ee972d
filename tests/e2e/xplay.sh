# shellcheck shell=bash disable=SC2154  # $wid, $work and $game_pid are the caller's
# Sourced by the scripts that play the real game in a private X server
# (after xsession.sh): looking at the screen and moving the pointer as a
# player would. Frame coordinates are relative to the window's client area,
# which the game opens at (100, 100) on a first start.
#   poll CMD...               runs CMD until it succeeds, for $wait_s seconds (30)
#   point X Y, click X Y       moves to / clicks at a frame position ($click_pause, 0.2 s)
#   press KEYS                 gives the window $wid the focus and presses KEYS
#   grab X Y W H FILE          saves a rectangle of the frame as a picture
#   screen_pixel X Y           "R G B" of a screen pixel, 0..255
#   is_sea X Y                 the title's sea at a screen pixel: clearly blue
#   white_pixels FILE          how many pixels of a picture are near white
#   start_shown, start_gone    the game's start button (its white lettering),
#                              grabbed into $work/start.png
#   client_geometry            "x y width height" of the client area of $wid
#   window_shown TITLE         a window with that title is mapped
#   game_ended                 the process $game_pid has ended

ox=100
oy=100

poll() {
    local deadline=$((SECONDS + ${wait_s:-30}))
    while :; do
        "$@" && return 0
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

point() { xdotool mousemove $((ox + $1)) $((oy + $2)); }
click() {
    point "$1" "$2"
    sleep "${click_pause:-0.2}"
    xdotool click 1
    sleep "${click_pause:-0.2}"
}

# Keys go to the focused window: give the game the focus first, as a player
# clicking into it would.
press() {
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1
    xdotool windowfocus --sync "$wid" >/dev/null 2>&1
    xdotool key "$1"
}

grab() {
    import -window root -crop "$3x$4+$((ox + $1))+$((oy + $2))" +repage "$5" 2>/dev/null
}

screen_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
}

# Not black, not white: blue above red.
is_sea() {
    local r b
    read -r r _ b <<<"$(screen_pixel "$1" "$2")"
    [ -n "$b" ] && [ "$b" -gt 60 ] && [ "$b" -gt "$r" ] && [ "$r" -lt 120 ]
}

white_pixels() {
    convert "$1" -fx '(r>0.88&&g>0.88&&b>0.88)?1:0' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

# The start button's lettering; the field about it is water, whatever the
# background option.
start_shown() {
    grab 341 340 119 52 "$work/start.png" && [ "$(white_pixels "$work/start.png")" -gt 60 ]
}
start_gone() {
    grab 341 340 119 52 "$work/start.png" && [ "$(white_pixels "$work/start.png")" -lt 20 ]
}

client_geometry() {
    xwininfo -id "$wid" | awk '
        /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x, y, w, h}'
}

window_shown() { wmctrl -l 2>/dev/null | grep -q " $1\$"; }
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
