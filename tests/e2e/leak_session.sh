#!/usr/bin/env bash
# The sanitized game (AddressSanitizer, UndefinedBehaviorSanitizer, leak
# checking) in a real X server through a short session: the title, the
# options menu and back, a new game and its start, the window closed. It must
# end with exit code 0 and no sanitizer report: no error, and no leak but the
# few inside the system's own libraries named in lsan.supp.
#
#   leak_session.sh SANITIZED_GAME DATA_DIR
#
# It runs twice: with the dummy audio driver, and with whatever audio the
# machine has (none, in a container: the game then asks whether to run
# without sound, and the answer is Yes).
set -u
game=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$here/xplay.sh"

wait_s=${SIRELLE_E2E_WAIT:-60}
click_pause=0.3
fail() {
    echo "FAIL: $*" >&2
    [ -s "${work:-}/log" ] && sed 's/^/  game: /' "$work/log" >&2
    exit 1
}

[ -x "$game" ] || fail "no sanitized game at $game"
xsession_begin "$data" KILL

# Leaks are reported at exit; a sanitizer error ends the game at once.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=23
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The GL driver SDL loads (Mesa's software one in Xvfb) is unloaded before
# the leak check runs, and what it keeps would then have no library name to
# be recognised by: it is loaded with the game from the start instead, and
# so stays until the end.
preload=
for driver in /usr/lib/*/dri/swrast_dri.so /usr/lib/dri/swrast_dri.so /usr/lib64/dri/swrast_dri.so; do
    [ -f "$driver" ] && preload=$driver && break
done

session() {
    local audio=$1
    echo "-- session with audio: $audio"
    rm -rf "$work/Settings"
    xsession_returning_player "$work"
    : >"$work/log"
    if [ "$audio" = dummy ]; then
        (cd "$work" && SDL_AUDIODRIVER=dummy LD_PRELOAD=$preload exec "$game" 2>"$work/log") &
    else
        (cd "$work" && unset SDL_AUDIODRIVER && LD_PRELOAD=$preload exec "$game" 2>"$work/log") &
    fi
    game_pid=$!
    # Without an audio device the game asks whether to run without sound:
    # Yes, the button the Return key takes.
    local _ box
    for _ in $(seq $((wait_s * 5))); do
        window_shown Sirelle && is_sea $((ox + 780)) $((oy + 20)) && break
        box=$(wmctrl -l 2>/dev/null | awk '/ Warning$/ {print $1; exit}')
        if [ -n "$box" ]; then
            echo "   (no audio device: the game asks; the answer is Yes)"
            xdotool windowactivate --sync "$box" >/dev/null 2>&1
            xdotool key Return
            sleep 1
        fi
        game_ended && break
        sleep 0.2
    done
    game_ended && fail "the game ended before its title showed"
    is_sea $((ox + 780)) $((oy + 20)) || fail "the title never showed"

    click 477 440 # options
    click 416 520 # back
    click 426 283 # new game
    poll start_shown || fail "the game's start button never showed"
    click 400 366
    poll start_gone || fail "the start button did not start the level"
    point 200 300
    sleep 0.5
    point 600 300
    sleep 0.5

    wmctrl -c Sirelle || fail "wmctrl could not close the window"
    poll game_ended || fail "the game did not end after its window was closed"
    wait "$game_pid"
    local rc=$?
    game_pid=
    [ "$rc" = 0 ] || fail "exit code $rc"
    ! grep -q "Sanitizer\|runtime error" "$work/log" || fail "a sanitizer report"
    [ -f "$work/Settings/S001" ] || fail "no settings were saved"
}

session dummy
session machine
echo "PASS: the sanitized game played and closed twice with no sanitizer report and no leak of its own"
