# shellcheck shell=bash
# Sourced by the Windows scripts that play the game from its zip under Wine
# in a private X server with a window manager (after setting XSESSION_SCREEN
# if they need another screen):
#   wine_begin ZIP NAME        unpacks ZIP into $work, makes a fresh Wine prefix
#                              there and starts the X session; cleans up at exit
#                              ($game_dir is the unpacked Sirelle folder, its
#                              player one who has seen the help, unless
#                              WINE_NEW_PLAYER=1)
#   start_game ASKED [ARGS..]  starts sirelle.exe ARGS from its folder (or from
#                              $start_in); ASKED is "asked" when the sound
#                              question must come, "maybe" when it may, "no"
#                              when it is not answered here; sets $wid
#   close_game WHAT [fullscreen]  closes the window; the game must end with 0
#   expect_geometry "X Y W H" WHAT  the client area becomes that
#   set_stored_place X Y       writes the window's stored place into Settings\S001
#   draw_help_pages SIM        the help's pages as the runner SIM draws them
#   help_shown N [SCALE]       the window shows page N of the help (at SCALE)
#   step TEXT, fail TEXT
here_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here_support/../e2e/xsession.sh"
source "$here_support/../e2e/xplay.sh"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
wait_s=${SIRELLE_E2E_WAIT:-60}
game_pid=
wine_name=wine

wine_cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -x "$wineserver" ] && WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null
    xsession_stop
    rm -rf "$work"
}
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log" | grep -v ALSA >&2
    xsession_keep_screen "$wine_name"
    exit 1
}
step() { echo "-- [${SECONDS}s] $*"; }

wine_begin() {
    local zip=$1
    wine_name=$2
    work=$(mktemp -d)
    trap wine_cleanup EXIT
    [ -x "$wine" ] || fail "no Wine loader at $wine (Debian's wine64 package)"
    [ -f "$zip" ] || fail "no zip at $zip"
    (cd "$work" && unzip -q "$zip") || fail "the zip does not unpack"
    game_dir=$work/Sirelle
    # A player who has seen the help, unless the script plays a new one.
    [ -n "${WINE_NEW_PLAYER:-}" ] || xsession_returning_player "$game_dir"
    # A fresh Wine prefix every run, quiet, without the offers to install its
    # .NET and HTML engines (there is no network) or to make menu entries.
    export WINEPREFIX=$work/prefix WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    xsession_start || fail "no X session"
    step "a fresh Wine prefix"
    "$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
}

client_at() { [ "$(client_geometry)" = "$1" ]; }
expect_geometry() {
    poll client_at "$1" || fail "$2: client area is '$(client_geometry)', expected '$1'"
}
window_gone_warning() { ! window_shown Warning; }
question_or_game() { window_shown Warning || window_shown Sirelle; }

start_game() {
    local asked=$1
    shift
    (cd "${start_in:-$game_dir}" && exec "$wine" "$game_dir/sirelle.exe" "$@" >"$work/game.log" 2>&1) &
    game_pid=$!
    poll question_or_game || fail "neither the sound question nor the game window came"
    if [ "$asked" = asked ]; then
        poll window_shown Warning || fail "the question about the missing sound device never came"
    fi
    if [ "$asked" != no ] && { sleep 0.5; window_shown Warning; }; then
        local box
        box=$(xdotool search --name '^Warning$' | head -n1)
        xdotool windowactivate --sync "$box" >/dev/null 2>&1
        xdotool key Return
        poll window_gone_warning || fail "the sound question did not go away after Yes"
    fi
    poll window_shown Sirelle || fail "the game window never appeared"
    wid=$(xdotool search --name '^Sirelle$' | head -n1)
    read -r ox oy _ <<<"$(client_geometry)"
}

close_game() {
    if [ "${2:-}" = fullscreen ]; then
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

# The stored place is the settings record's first two numbers: the top,
# then the left edge of the client area (little-endian, after the 2-byte
# header).
set_stored_place() {
    local file=$game_dir/Settings/S001
    [ -f "$file" ] || fail "no Settings\\S001 to store a place in"
    python3 - "$file" "$1" "$2" <<'EOF'
import struct, sys
path, left, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = bytearray(open(path, 'rb').read())
data[2:10] = struct.pack('<ii', top, left)
open(path, 'wb').write(bytes(data))
EOF
}

# The pages as raw RGB in $work/help-N.raw, from the game's own data.
draw_help_pages() {
    local n
    for n in 1 2 3; do
        "$1" --data "$game_dir" --help-page "$n:$work/help-$n.png" &&
            convert "$work/help-$n.png" -depth 8 "rgb:$work/help-$n.raw" ||
            fail "the runner did not draw the help's page $n"
    done
}
help_shown() {
    local scale=${2:-1}
    grab 0 0 $((800 * scale)) $((600 * scale)) "$work/shown.png" &&
        convert "$work/shown.png" -depth 8 "rgb:$work/shown.raw" &&
        python3 "$here_support/help_matches.py" "$work/shown.raw" "$work/help-$1.raw" "$scale" \
            >"$work/help_matches.txt"
}
