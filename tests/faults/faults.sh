#!/usr/bin/env bash
# Bad files and missing services, met the way a player would meet them: a
# damaged or missing archive, a settings file that is truncated, oversized,
# zeroed or from another version, a missing or read-only Settings folder, no
# display, no audio device. Each gets its message or its fallback, never a
# crash, and none of them loses the settings file already there.
#   faults.sh SIM GAME DATA_DIR
set -u
sim=$1
game=$2
data=$3
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
chmod 755 "$work"
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    declare -F xsession_stop >/dev/null && xsession_stop
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A settings file someone has played with: their name and a score of their own.
keep="$work/keep"
mkdir -p "$keep"
printf 'set settings.playerName Keep\nset settings.accumulatedScore.1.0 424242\nframes 2\n' |
    "$sim" --data "$data" --home "$keep" --script - || { echo "FAIL: cannot make the settings" >&2; exit 1; }
kept="$keep/Settings/S001"

# A fresh home holding the kept settings file.
new_home() {
    rm -rf "${work:?}/home"
    mkdir -p "$work/home/Settings"
    cp "$kept" "$work/home/Settings/S001"
}

# A data folder whose archive is made by the command given ("$1" is the
# archive to write, "$2" the good one).
new_data() {
    rm -rf "${work:?}/data"
    mkdir -p "$work/data/Data"
    cp "$data/Data/V001" "$work/data/Data/"
    eval "$1" || fail "cannot make the archive: $1"
}

# The runner, for a few title frames; prints its exit status.
run_sim() {
    "$sim" --data "$work/data" --home "$work/home" --frames 30 "$@" \
        >"$work/out" 2>"$work/err"
    echo $?
}

good="$data/Data/D001"
size=$(stat -c %s "$good")
d="$work/data/Data/D001"

# --- The archive --------------------------------------------------------------
# name | how the archive is made
archive_cases=(
    "missing|true"
    "empty|: >$d"
    "header only|head -c 8 $good >$d"
    "cut inside the directory|head -c 200 $good >$d"
    "cut after one kilobyte|head -c 1024 $good >$d"
    "cut in half|head -c $((size / 2)) $good >$d"
    "one byte short|head -c $((size - 1)) $good >$d"
    "directory damaged|cp $good $d && printf '\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377\\377' | dd of=$d bs=1 seek=40 conv=notrunc status=none"
    "directory length too large|cp $good $d && printf '\\360\\377\\377\\177' | dd of=$d bs=1 seek=0 conv=notrunc status=none"
    "entry count negative|cp $good $d && printf '\\377\\377\\377\\377' | dd of=$d bs=1 seek=4 conv=notrunc status=none"
    "entry count too large|cp $good $d && printf '\\377\\377\\377\\177' | dd of=$d bs=1 seek=4 conv=notrunc status=none"
    "entries zeroed|cp $good $d && dd if=/dev/zero of=$d bs=1 seek=$((size / 3)) count=65536 conv=notrunc status=none"
)
for c in "${archive_cases[@]}"; do
    name=${c%%|*}
    new_data "${c#*|}"
    new_home
    rc=$(run_sim)
    case $rc in
    0) ;;
    1) grep -q "^Fatal error: " "$work/err" || fail "archive $name: exit 1 without a fatal error message" ;;
    *) fail "archive $name: exit status $rc: $(tail -n 3 "$work/err")" ;;
    esac
    cmp -s "$kept" "$work/home/Settings/S001" || fail "archive $name: the settings file changed"
done
# Without an archive the game says which file it could not read and which
# entry it could not do without.
new_data true
new_home
rc=$(run_sim)
[ "$rc" = 1 ] || fail "missing archive: exit $rc, not 1"
grep -q "cannot read the game data .*Data/D001" "$work/err" || fail "missing archive: the archive is not named"
grep -q "Failed to read entry C001" "$work/err" || fail "missing archive: the missing entry is not named"

# --- The settings file -----------------------------------------------------------
new_data "cp $good $d"
s="$work/home/Settings/S001"
# name | how the file is made from the kept one ("$kept") | what is read
settings_cases=(
    "truncated|head -c 300 $kept >$s|defaults"
    "record cut short|head -c 681 $kept >$s|defaults"
    "zeroed|head -c 682 /dev/zero >$s|defaults"
    "empty|: >$s|defaults"
    "from another version|{ printf '\\274\\002'; head -c 700 /dev/urandom; } >$s|defaults"
    "oversized|{ cat $kept; head -c 100000 /dev/urandom; } >$s|kept"
    "record of zeros|{ printf '\\250\\002'; head -c 680 /dev/zero; } >$s|zeros"
)
for c in "${settings_cases[@]}"; do
    IFS='|' read -r name make expect <<<"$c"
    new_home
    eval "$make"
    cp "$s" "$work/before"
    rc=$(run_sim --dump "$work/dump.json")
    [ "$rc" = 0 ] || { fail "settings $name: exit $rc: $(tail -n 3 "$work/err")"; continue; }
    player=$(grep -o '"playerName": *"[^"]*"' "$work/dump.json" | head -n1 | sed 's/.*: *"\(.*\)"/\1/')
    case $expect in
    defaults)
        [ "$player" = Qel ] || fail "settings $name: player '$player', not the default"
        cmp -s "$work/before" "$work/home/Settings/S001.unread" ||
            fail "settings $name: the unreadable file was not kept aside unchanged"
        ;;
    kept)
        [ "$player" = Keep ] || fail "settings $name: player '$player', not the stored one"
        [ -e "$work/home/Settings/S001.unread" ] && fail "settings $name: a readable file was put aside"
        ;;
    zeros)
        [ "$player" = "" ] || fail "settings $name: player '$player', not empty"
        ;;
    esac
    [ "$(stat -c %s "$s")" = 682 ] && [ "$(od -An -tx1 -N2 "$s" | tr -d ' ')" = a802 ] ||
        fail "settings $name: the saved file is not a settings file"
done

# --- The Settings folder -----------------------------------------------------------
new_home
rm -rf "$work/home/Settings"
rc=$(run_sim)
[ "$rc" = 0 ] && [ "$(stat -c %s "$work/home/Settings/S001" 2>/dev/null)" = 682 ] ||
    fail "missing Settings folder: not made and saved (exit $rc)"

# A folder the game may not write to. Root writes anywhere, so as root the
# runner is started as an unprivileged user (it, the data and the home are in
# a world-readable temporary folder).
new_home
printf 'set settings.playerName Other\nframes 2\n' >"$work/script"
chmod -R a+rX "$work"
chmod a-w "$work/home/Settings"
as_player=()
if [ "$(id -u)" = 0 ]; then
    cp "$sim" "$work/sim"
    chmod 755 "$work/sim"
    sim_ro="$work/sim"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
    sim_ro=$sim
fi
"${as_player[@]}" "$sim_ro" --data "$work/data" --home "$work/home" --script "$work/script" \
    >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" = 0 ] || fail "read-only Settings folder: exit $rc: $(tail -n 3 "$work/err")"
grep -q "cannot save the settings" "$work/err" || fail "read-only Settings folder: the failed save is not reported"
cmp -s "$kept" "$work/home/Settings/S001" || fail "read-only Settings folder: the settings file changed"
chmod u+w "$work/home/Settings"

# --- No display ------------------------------------------------------------------
mkdir -p "$work/run"
ln -s "$data/Data" "$work/run/Data"
mkdir -p "$work/run/Settings"
cp "$kept" "$work/run/Settings/S001"
(cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$game" >"$work/out" 2>"$work/err")
rc=$?
[ "$rc" = 1 ] || fail "no display: exit $rc, not 1"
grep -q "Failed to locate/load DirectDraw." "$work/err" || fail "no display: the message is missing"
cmp -s "$kept" "$work/run/Settings/S001" || fail "no display: the settings file changed"

# --- No audio device: the game asks whether to run silent ----------------------------
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$here/../e2e/xplay.sh"
if ! xsession_start; then
    fail "no X session for the audio cases"
else
    start_silent() {
        (cd "$work/run" && SDL_AUDIODRIVER=no-such-device exec "$game" >"$work/out" 2>"$work/err") &
        game_pid=$!
        xsession_wait_window Warning || fail "no audio device: no question was asked"
    }
    # Sets rc to the game's exit status once it has ended.
    wait_game() {
        wait_s=10 poll game_ended || kill "$game_pid"
        wait "$game_pid"
        rc=$?
        game_pid=
    }
    answer() {
        local wid
        wid=$(xdotool search --name '^Warning$' | head -n1)
        xdotool windowactivate --sync "$wid" >/dev/null 2>&1
        xdotool key --window "$wid" "$1"
    }

    # "No": the game ends at once, saving nothing.
    start_silent
    answer Escape
    wait_game
    [ "$rc" = 0 ] || fail "no audio device, answered No: exit $rc, not 0"
    cmp -s "$kept" "$work/run/Settings/S001" || fail "no audio device, answered No: the settings file changed"

    # "Yes": the game runs without sound, and saves on the way out.
    start_silent
    answer Return
    xsession_wait_window Sirelle || fail "no audio device, answered Yes: no game window"
    sleep 1
    wmctrl -c Sirelle
    wait_game
    [ "$rc" = 0 ] || fail "no audio device, answered Yes: exit $rc, not 0"
    od -An -c -j $((2 + 372)) -N4 "$work/run/Settings/S001" | grep -q "K   e   e   p" ||
        fail "no audio device, answered Yes: the stored name was lost"

    # The display goes away under the running game: Xlib ends the process.
    # It ends with Xlib's status and a line saying what was not saved, never
    # in std::terminate, and the stored settings are left as they were.
    cp "$work/run/Settings/S001" "$work/S001.before"
    (cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$game" >"$work/out" 2>"$work/err") &
    game_pid=$!
    xsession_wait_window Sirelle || fail "display gone: no game window"
    sleep 1
    kill "$XSESSION_XVFB_PID"
    wait_game
    [ "$rc" = 1 ] || fail "display gone: exit $rc, not 1"
    grep -q "terminate" "$work/err" && fail "display gone: the game ended in std::terminate"
    grep -q "were not saved" "$work/err" || fail "display gone: nothing said what was not saved"
    cmp -s "$work/S001.before" "$work/run/Settings/S001" || fail "display gone: the settings file changed"
fi

[ "$failures" = 0 ] || exit 1
echo "PASS: archive, settings and folder faults, no display, no audio device, the display gone"
