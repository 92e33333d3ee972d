#!/usr/bin/env bash
# The real game in a real X server, played as a person plays it: the title
# comes up; the options button lights under the pointer and looks pressed
# while held; the options menu replaces the main menu; the animated
# background, waves, bubbles and vertical sync are switched with a click each
# (each button shows its new state, the background turns flat); back in the
# main menu the difficulty goes round to easy; a new game shows the field and its
# head-up display with the start button; a click on it lets the mermaid
# swim, and she follows the pointer; Alt+Enter shows the field in full
# screen with black bars and back in the 800x600 window; closing the window
# ends the game with exit code 0 and the settings file holds the options and
# the difficulty chosen.
#
#   player_session.sh GAME DATA_DIR
#
# Nothing is compared with stored pictures: each step is checked by what
# must have changed on the screen, in the regions the menus are drawn in.
# Every wait polls with a deadline (SIRELLE_E2E_WAIT seconds, 30 unless set).
set -u
game=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$here/xplay.sh"

wait_s=${SIRELLE_E2E_WAIT:-30}
click_pause=0.1
fail() {
    echo "FAIL: $*" >&2
    xsession_keep_screen player_session
    exit 1
}
step() { echo "-- [${SECONDS}s] $*"; }

xsession_begin "$data"
screen_w=$(xdotool getdisplaygeometry | cut -d' ' -f1)
screen_h=$(xdotool getdisplaygeometry | cut -d' ' -f2)

# --- Helpers -------------------------------------------------------------------

geometry_is() { [ "$(client_geometry)" = "$1" ]; }
expect_geometry() {
    poll geometry_is "$1" || fail "$2: client area is '$(client_geometry)', expected '$1'"
}

# How many pixels of two same-sized pictures differ clearly.
differ() {
    convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 12% \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

# Percentage of a picture's pixels that are the field's flat water colour,
# which the title also uses as its background with the animated one off.
flat_percent() {
    convert "$1" -fill white -fuzz 6% -opaque 'rgb(25,53,98)' -fill black +opaque white \
        -format '%[fx:round(mean*100)]' info: 2>/dev/null
}

# A frame pixel close to the colour given (each channel within 12).
pixel_near() {
    local r g b
    read -r r g b <<<"$(screen_pixel "$1" "$2")"
    [ -n "$b" ] && [ $((r - $3)) -le 12 ] && [ $(($3 - r)) -le 12 ] &&
        [ $((g - $4)) -le 12 ] && [ $(($4 - g)) -le 12 ] &&
        [ $((b - $5)) -le 12 ] && [ $(($5 - b)) -le 12 ]
}
is_black() { [ "$(screen_pixel "$1" "$2")" = "0 0 0" ]; }

# A region's picture once it has settled: two grabs a title frame apart that
# differ in under 2% of their pixels (the title's fish swim through the menu
# now and then, the animated background shifts its colours). Sets `noise` to
# how much they differed, to judge later changes by.
noise=0
settled() {
    local _ limit=$(($3 * $4 / 50))
    for _ in 1 2 3 4 5; do
        grab "$1" "$2" "$3" "$4" "$work/settle_a.png"
        sleep 0.05
        grab "$1" "$2" "$3" "$4" "$work/settle_b.png"
        noise=$(differ "$work/settle_a.png" "$work/settle_b.png")
        [ "$noise" -lt "$limit" ] && break
    done
    mv "$work/settle_b.png" "$5"
}
# A change that stands out of the region's noise: at least $1 pixels, and
# three times what two still grabs differed in.
above_noise() { echo $(($1 > 3 * noise ? $1 : 3 * noise)); }
# As settled, but waits (a few seconds at most) for a moment when the fish are
# out of the region, so that a switch's small mark (its on/off slider, under
# a thousand pixels) stands out of the noise.
settled_still() {
    local _
    for _ in $(seq 10); do
        settled "$@"
        [ "$noise" -le $(($3 * $4 / 200)) ] && return 0
        sleep 0.2
    done
}

# Waits until the region (x y w h) differs from the picture $5 in more than
# $6 pixels; the last grab is left in $7.
changed() {
    grab "$1" "$2" "$3" "$4" "$7" && [ "$(differ "$5" "$7")" -gt "$6" ]
}
expect_change() {
    local what=$1
    shift
    poll changed "$@" || fail "$what (only $(differ "$5" "$7") pixels changed)"
}

# --- The title -----------------------------------------------------------------
step "start: the title appears"
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game") &
game_pid=$!
xsession_wait_window Sirelle || fail "the game window never appeared"
wid=$(xdotool search --name '^Sirelle$' | head -n1)
expect_geometry "$ox $oy 800 600" "first start"
# Open water in the top right corner, clear of the logo and the mermaid.
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title screen's sea is not shown"

# The pointer rests where no button is; each rest is a move (the title
# counts moves as activity and shows the high scores after 20 s without).
rest_flip=0
rest() {
    rest_flip=$((1 - rest_flip))
    point $((700 + 2 * rest_flip)) 580
}
rest
menu=(230 230 380 360) # where both menus are drawn
options_button=(410 407 135 67)
settled "${menu[@]}" "$work/main_menu.png"
[ "$(flat_percent "$work/main_menu.png")" -lt 90 ] || fail "the main menu is not drawn"

step "the options button lights, is pressed, opens the options menu"
settled "${options_button[@]}" "$work/options_idle.png"
point 477 440
expect_change "the options button did not light under the pointer" \
    "${options_button[@]}" "$work/options_idle.png" "$(above_noise 600)" "$work/options_lit.png"
settled "${options_button[@]}" "$work/options_lit.png"
xdotool mousedown 1
expect_change "the options button does not look pressed while held" \
    "${options_button[@]}" "$work/options_lit.png" "$(above_noise 1500)" "$work/options_pressed.png"
[ "$(differ "$work/options_idle.png" "$work/options_pressed.png")" -gt 1500 ] ||
    fail "the pressed options button looks like the idle one"
xdotool mouseup 1
expect_change "the options menu did not replace the main menu" \
    "${menu[@]}" "$work/main_menu.png" 20000 "$work/now.png"

# --- Options -------------------------------------------------------------------
# Clicks an options button (name, where to click, its rectangle) and waits
# for it to show its option's other state.
toggle() {
    local name=$1 cx=$2 cy=$3
    shift 3
    settled "$@" "$work/${name}_idle.png"
    point "$cx" "$cy"
    expect_change "the $name button did not light under the pointer" \
        "$@" "$work/${name}_idle.png" "$(above_noise 600)" "$work/${name}_lit.png"
    settled_still "$@" "$work/${name}_before.png"
    xdotool click 1
    expect_change "the $name button does not show its option switched" \
        "$@" "$work/${name}_before.png" "$(above_noise 300)" "$work/${name}_after.png"
    rest
}

step "options: the animated background off"
rest
toggle background 498 331 419 288 159 87
# The title's water is now the flat colour.
poll pixel_near $((ox + 780)) $((oy + 20)) 25 53 98 ||
    fail "the background is still animated: $(screen_pixel $((ox + 780)) $((oy + 20)))"
step "options: waves off, bubbles off, vertical sync on"
toggle waves 324 369 243 331 163 77
toggle bubbles 329 457 251 417 157 80
toggle vsync 402 285 316 243 172 85

step "back to the main menu"
settled "${menu[@]}" "$work/options_menu.png"
click 416 520
expect_change "the back button did not leave the options menu" \
    "${menu[@]}" "$work/options_menu.png" 20000 "$work/now.png"
rest
settled "${menu[@]}" "$work/main_again.png"
# The main menu's buttons again (its background is flat now): far closer to
# the first main menu than to the options menu.
to_main=$(differ "$work/main_again.png" "$work/main_menu.png")
to_options=$(differ "$work/main_again.png" "$work/options_menu.png")
[ "$to_main" -lt $((to_options / 2)) ] ||
    fail "the menu shown is not the main menu ($to_main pixels from it, $to_options from the options)"

# Easy is the last: the fewest hazards to cut the mermaid's swim short.
step "difficulty: medium to hard to easy"
toggle difficulty 327 453 258 423 138 60
toggle difficulty 327 453 258 423 138 60

# --- A game ------------------------------------------------------------------
step "a new game: the field, its display and the start button"
click 426 283
rest
# The game's display at the bottom right where the title has open water, and
# plain water where the title has its logo.
in_game() {
    grab 20 40 200 100 "$work/logo.png" && grab 712 556 86 42 "$work/hud.png" &&
        [ "$(flat_percent "$work/logo.png")" -ge 90 ] && [ "$(flat_percent "$work/hud.png")" -lt 50 ]
}
poll in_game || fail "no game screen: the logo's place $(flat_percent "$work/logo.png")% water, the display's $(flat_percent "$work/hud.png")%"
poll start_shown || fail "the start button did not appear"

step "the start button starts the level"
click 400 366
poll start_gone || fail "the start button is still shown after a click on it"

# The mermaid is told by her own colours in a box about the point: her
# red-orange hair and her teal tail, both of them (the field is not flat water
# everywhere: light falls through it above the sea floor). A red fish or a
# green badge swimming through brings only one of the two.
hair_pixels() {
    convert "$1" -fx '(r>0.6&&g<0.5&&b<0.45)?1:0' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
tail_pixels() {
    convert "$1" -fx '(g>0.5&&g>b&&r<0.45)?1:0' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
mermaid_at() {
    grab $(($1 - 30)) $(($2 - 45)) 60 90 "$work/mermaid.png" &&
        [ "$(hair_pixels "$work/mermaid.png")" -ge 25 ] &&
        [ "$(tail_pixels "$work/mermaid.png")" -ge 25 ]
}
mermaid_gone() {
    grab $(($1 - 30)) $(($2 - 45)) 60 90 "$work/mermaid.png" &&
        { [ "$(hair_pixels "$work/mermaid.png")" -le 3 ] ||
            [ "$(tail_pixels "$work/mermaid.png")" -le 3 ]; }
}
step "the mermaid follows the pointer"
poll mermaid_at 400 366 || fail "the mermaid is not where the start click was"
point 200 330
poll mermaid_at 200 330 || fail "the mermaid did not come to the pointer at (200, 330)"
poll mermaid_gone 400 366 || fail "the mermaid is still at (400, 366) after the pointer left"
point 600 330
poll mermaid_at 600 330 || fail "the mermaid did not follow the pointer to (600, 330)"
poll mermaid_gone 200 330 || fail "the mermaid is still at (200, 330) after the pointer left"

step "Alt+Enter: full screen with black bars, and back"
press alt+Return
expect_geometry "0 0 $screen_w $screen_h" "after Alt+Enter"
# The 4:3 frame fills the screen's width; black bars above and below.
frame_h=$((screen_w * 600 / 800))
bar=$(((screen_h - frame_h) / 2))
scaled_x() { echo $(($1 * screen_w / 800)); }
scaled_y() { echo $((bar + $1 * screen_w / 800)); }
poll pixel_near "$(scaled_x 780)" "$(scaled_y 100)" 25 53 98 ||
    fail "full screen: the field's water is not at its scaled place"
if [ "$bar" -gt 2 ]; then
    is_black $((screen_w / 2)) $((bar / 2)) || fail "full screen: the top bar is not black"
    is_black $((screen_w / 2)) $((screen_h - bar / 2)) || fail "full screen: the bottom bar is not black"
fi
# The display at the bottom right, scaled.
pixel_near "$(scaled_x 780)" "$(scaled_y 100)" 25 53 98 &&
    ! pixel_near "$(scaled_x 755)" "$(scaled_y 577)" 25 53 98 ||
    fail "full screen: the game's display is not at its scaled place"
press alt+Return
expect_geometry "$ox $oy 800 600" "after the second Alt+Enter"
poll in_game || fail "back in the window, the game screen is not shown"

step "closing the window ends the game"
wmctrl -c Sirelle || fail "wmctrl could not close the window"
poll game_ended || fail "the game did not end after its window was closed"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" = 0 ] || fail "exit code $rc"

# --- What was saved ------------------------------------------------------------
settings="$work/Settings/S001"
[ -f "$settings" ] || fail "no settings file was saved"
# A byte and an int32 of the stored record (after the 2-byte length).
stored_byte() { od -An -tu1 -j $((2 + $1)) -N1 "$settings" | tr -d ' '; }
stored_int() { od -An -td4 -j $((2 + $1)) -N4 "$settings" | tr -d ' '; }
got="waves=$(stored_byte 382) bubbles=$(stored_byte 383) background=$(stored_byte 384)"
got="$got vsync=$(stored_byte 385) difficulty=$(stored_int 388) windowed=$(stored_int 8)"
want="waves=0 bubbles=0 background=0 vsync=1 difficulty=0 windowed=1"
[ "$got" = "$want" ] || fail "stored settings: $got; expected $want"

echo "PASS: title, options switched, difficulty, a game started, the mermaid followed, full screen and back, closed, settings kept"
