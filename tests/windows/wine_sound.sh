#!/usr/bin/env bash
# The Windows game's sound under Wine: a PulseAudio server of the test's own
# with a null sink stands for the sound card, and its monitor is recorded
# while the game replays a kept recorded game (button clicks, a coin, and her
# death by a creature's cry). The effects must be heard, none silent, none
# clipped; of the three clicks one is enough, the first two coming while
# Wine's device may still be starting its stream. Wine has no MIDI device here, so the music stays tested on Linux.
#   wine_sound.sh ZIP RECORDING SIRELLE_PACK
set -u
zip=$1 recording=$2 pack=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_support.sh"

command -v pulseaudio >/dev/null || { echo "FAIL: no pulseaudio (Debian's pulseaudio)" >&2; exit 1; }
command -v parec >/dev/null || { echo "FAIL: no parec (Debian's pulseaudio-utils)" >&2; exit 1; }
pulse_pid=
rec_pid=
sound_cleanup() {
    [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null
    wine_cleanup
}
wine_begin "$zip" wine_sound
trap sound_cleanup EXIT
export WINEDEBUG=-all,+msgbox

step "a PulseAudio server of our own, its null sink the sound card"
runtime=$work/pulse
mkdir -m 700 "$runtime" "$work/home"
export PULSE_RUNTIME_PATH=$runtime HOME=$work/home
pulseaudio --daemonize=no -n --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
    --load="module-null-sink sink_name=sirelle_test rate=44100 channels=2" \
    --load="module-native-protocol-unix socket=$runtime/native auth-anonymous=1" \
    >"$work/pulse.log" 2>&1 &
pulse_pid=$!
export PULSE_SERVER=unix:$runtime/native
server_up() { pactl info >/dev/null 2>&1; }
poll server_up || fail "the PulseAudio server did not start: $(cat "$work/pulse.log")"
parec --device=sirelle_test.monitor --format=s16le --rate=44100 --channels=2 \
    >"$work/heard.raw" 2>"$work/parec.log" &
rec_pid=$!
recording() { pactl list short source-outputs 2>/dev/null | grep -q .; }
poll recording || fail "parec never started recording the sink"

step "the kept recorded game replayed with sound"
cp "$recording" "$work/game.rec"
(cd "$game_dir" && exec "$wine" "$game_dir/sirelle.exe" --replay "$work/game.rec" \
    >"$work/game.log" 2>&1) &
game_pid=$!
# The replay ends by itself and says so in a box, answered a second after
# it shows, so that the effects' tails are in the recording too.
deadline=$((SECONDS + 120))
answered=
while kill -0 "$game_pid" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the replay did not end"
    if [ -z "$answered" ] && grep -aq 'MSGBOX_OnInit L"replay frames=' "$work/game.log"; then
        sleep 1
        box=$(xdotool search --name '^Sirelle$' 2>/dev/null | head -n1)
        xdotool windowactivate --sync "$box" >/dev/null 2>&1
        xdotool key Return
        answered=yes
    fi
    sleep 0.3
done
wait "$game_pid"
game_pid=
kill "$rec_pid" 2>/dev/null
wait "$rec_pid" 2>/dev/null
rec_pid=

step "heard: the clicks, a coin and the cry"
for clip in A001 A002 A010; do
    "$pack" extract "$game_dir/Data/D001" "$clip" "$work/$clip.wav" >/dev/null ||
        fail "cannot take $clip out of the game data"
done
python3 "$here/heard.py" "$work/heard.raw" 44100 2 \
    "$work/A001.wav:1" "$work/A002.wav:1" "$work/A010.wav:1" || {
    [ -n "${SIRELLE_E2E_KEEP:-}" ] && cp "$work/heard.raw" "$SIRELLE_E2E_KEEP/wine_sound_heard.raw"
    fail "the effects were not all heard (see above)"
}
step "passed"
