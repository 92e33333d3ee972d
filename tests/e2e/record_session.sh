#!/usr/bin/env bash
# A session of the real game recorded in a real X server and replayed: the
# game runs with --record while xdotool plays it (the options menu and back,
# a new game, the start button, swimming about the field until the mermaid is
# killed, a continue, swimming until the next death, the game ended, the name
# entry when the score earns one), then the window is closed. It plays on
# hard, where the hazards come soonest. The recording
# must replay headless (sirelle-sim --replay) with result=ok and leave the
# same Settings/S001 as the recorded session wrote (apart from the window
# position), and so must a replay in the window with --replay-save.
#
#   record_session.sh GAME SIM DATA_DIR
#
# While the game runs, what it has recorded so far is replayed headless to
# see where the game is (the recording is flushed every second): that is how
# the script knows the mermaid has died, without reading the screen.
set -u
game=$1
sim=$2
data=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$here/xplay.sh"

wait_s=${SIRELLE_E2E_WAIT:-30}
click_pause=0.1
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${SIRELLE_E2E_KEEP:-}" ]; then
        mkdir -p "$SIRELLE_E2E_KEEP"
        cp "$work/session.rec" "$SIRELLE_E2E_KEEP/record_session.rec" 2>/dev/null
    fi
    xsession_keep_screen record_session
    exit 1
}
step() { echo "-- [${SECONDS}s] $*"; }

xsession_begin "$data"
rec="$work/session.rec"

# Where the game is, from what it has recorded so far: a field of the game's
# state ("dead", "gameOverMenu", "nameEntry"), or the screen.
probe() {
    rm -rf "$work/probe"
    "$sim" --data "$data" --home "$work/probe" --replay "$rec" --dump "$work/probe.json" \
        >/dev/null 2>&1
    [ -s "$work/probe.json" ]
}
game_field() {
    sed -n "s/.*\"$1\": \"\{0,1\}\([a-z0-9]*\).*/\1/p" "$work/probe.json" | head -n1
}

# Swims about the field in wide loops until the recorded game shows its
# game-over menu (a few minutes at most).
mapfile -t path < <(awk 'BEGIN { for (i = 0; i < 4000; i++)
    print int(400 + 330 * cos(i * 0.7)), int(300 + 250 * sin(i * 0.91)) }')
turn=0
swim_until_over() {
    local deadline=$((SECONDS + 240)) x y
    while [ "$SECONDS" -lt "$deadline" ]; do
        for _ in $(seq 15); do
            turn=$(((turn + 1) % ${#path[@]}))
            read -r x y <<<"${path[$turn]}"
            point "$x" "$y"
            sleep 0.15
        done
        probe && [ "$(game_field gameOverMenu)" = 1 ] && return 0
    done
    return 1
}

step "start with --record: the title appears"
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" --record "$rec") &
game_pid=$!
xsession_wait_window Sirelle || fail "the game window never appeared"
wid=$(xdotool search --name '^Sirelle$' | head -n1)
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title screen's sea is not shown"

step "the options menu and back, the difficulty to hard"
click 477 440
sleep 0.5
click 416 520
sleep 0.5
click 327 453
sleep 0.5

step "a new game, started"
click 426 283
poll start_shown || fail "the start button did not appear"
click 400 366
poll start_gone || fail "the start button is still shown after a click on it"

step "swimming until the mermaid is killed"
swim_until_over || fail "the mermaid was not killed in four minutes of swimming"

step "continue, start again, swim until the next death"
sleep 1
click 400 281
poll start_shown || fail "the start button did not come back after the continue"
click 400 366
poll start_gone || fail "the start button is still shown after a click on it"
swim_until_over || fail "the mermaid was not killed again in four minutes of swimming"

step "end the game"
sleep 1
click 400 466
sleep 3
probe
if [ "$(game_field nameEntry)" = 1 ]; then
    # The letters float by: she swims through a few of them.
    step "the name entry: swimming through the letters"
    for xy in "300 200" "500 250" "400 400" "200 300" "600 350"; do
        read -r x y <<<"$xy"
        point "$x" "$y"
        sleep 0.6
    done
fi

step "closing the window ends the recorded session"
wmctrl -c Sirelle || fail "wmctrl could not close the window"
poll game_ended || fail "the game did not end after its window was closed"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" = 0 ] || fail "the recorded session's exit code is $rc"
[ -s "$work/Settings/S001" ] || fail "the recorded session saved no settings"
cp "$work/Settings/S001" "$work/recorded.S001"
echo "recording: $(stat -c %s "$rec") bytes"

# The record without the window position (its first 8 bytes after the length).
same_settings() {
    cmp -s <(tail -c +11 "$1") <(tail -c +11 "$work/recorded.S001") &&
        cmp -s <(head -c 2 "$1") <(head -c 2 "$work/recorded.S001")
}

step "replayed headless"
out=$("$sim" --data "$data" --home "$work/simhome" --replay "$rec" 2>"$work/sim.err")
rc=$?
echo "$out"
[ "$rc" = 0 ] || fail "sirelle-sim --replay ended with $rc: $(cat "$work/sim.err")"
grep -q '^replay frames=[0-9]* result=ok$' <<<"$out" || fail "sirelle-sim --replay said: $out"
same_settings "$work/simhome/Settings/S001" ||
    fail "the headless replay saved other settings than the recorded session"

step "replayed in the window with --replay-save"
mkdir "$work/again"
ln -s "$data/Data" "$work/again/Data"
(cd "$work/again" && SDL_AUDIODRIVER=dummy exec "$game" --replay "$rec" --replay-save \
    >"$work/window.out" 2>"$work/window.err") &
game_pid=$!
xsession_wait_window Sirelle || fail "the replay's window never appeared"
frames=$(sed -n 's/^replay frames=\([0-9]*\).*/\1/p' <<<"$out")
# It keeps the recorded pace: as long as the session took (18 ms a game
# frame), more on a busy machine.
wait_s=$((frames / 10 + 60)) poll game_ended || fail "the replay in the window did not end"
wait "$game_pid"
rc=$?
game_pid=
cat "$work/window.out"
[ "$rc" = 0 ] || fail "the replay in the window ended with $rc: $(cat "$work/window.err")"
grep -q "^replay frames=$frames result=ok\$" "$work/window.out" ||
    fail "the replay in the window said: $(cat "$work/window.out")"
same_settings "$work/again/Settings/S001" ||
    fail "the replay in the window saved other settings than the recorded session"

echo "PASS: a session played under --record replayed headless and in the window, the same settings saved"
