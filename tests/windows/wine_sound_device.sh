#!/usr/bin/env bash
# The Windows game's effects following the sound output under Wine, with a
# PulseAudio server of the test's own whose null sinks stand for the devices;
# a click on the title's difficulty button plays the click, heard on the
# sink's monitor:
#   - on sink A, the default;
#   - sink A unloaded (the server moves the stream itself): heard on B;
#   - sink B unloaded too: no output left, the stream is dropped (as where
#     no server moves it), and the game plays on silently;
#   - sink C loaded: the game opens the default output again, heard on C;
#   - the server gone (no output at all): the game plays on, frames running;
#     a new server started: the game takes it up, heard again.
#   wine_sound_device.sh ZIP SIRELLE_PACK
set -u
zip=$1 pack=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_support.sh"

command -v pulseaudio >/dev/null || { echo "FAIL: no pulseaudio (Debian's pulseaudio)" >&2; exit 1; }
command -v parec >/dev/null || { echo "FAIL: no parec (Debian's pulseaudio-utils)" >&2; exit 1; }
pulse_pid=
device_cleanup() {
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null
    wine_cleanup
}
wine_begin "$zip" wine_sound_device
trap device_cleanup EXIT
"$pack" extract "$game_dir/Data/D001" A001 "$work/A001.wav" >/dev/null ||
    fail "cannot take the click out of the game data"

runtime=$work/pulse
mkdir -m 700 "$runtime" "$work/home"
export PULSE_RUNTIME_PATH=$runtime HOME=$work/home PULSE_SERVER=unix:$runtime/native
server_up() { pactl info >/dev/null 2>&1; }
start_server() {
    local sink
    local loads=()
    for sink in "$@"; do loads+=("--load=module-null-sink sink_name=$sink rate=44100 channels=2"); done
    pulseaudio --daemonize=no -n --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
        "${loads[@]}" --load="module-native-protocol-unix socket=$runtime/native auth-anonymous=1" \
        >>"$work/pulse.log" 2>&1 &
    pulse_pid=$!
    poll server_up || fail "the PulseAudio server did not start: $(cat "$work/pulse.log")"
}
sink_index() { pactl list short sinks | awk -v n="$1" '$2 == n {print $1}'; }
# The game's stream, playing on the sink named $1.
stream_on() {
    local index
    index=$(sink_index "$1")
    [ -n "$index" ] && pactl list short sink-inputs 2>/dev/null | awk '{print $2}' | grep -qx "$index"
}
# Three clicks (the difficulty goes round to where it was), recorded from
# the sink's monitor: the click must be heard.
heard_on() {
    parec --device="$1.monitor" --format=s16le --rate=44100 --channels=2 >"$work/heard-$1.raw" \
        2>"$work/parec.log" &
    local rec=$!
    sleep 0.5
    click_pause=0.4
    click 327 453
    click 327 453
    click 327 453
    sleep 1
    kill "$rec" 2>/dev/null
    wait "$rec" 2>/dev/null
    python3 "$here/heard.py" "$work/heard-$1.raw" 44100 2 "$work/A001.wav:1" ||
        {
            [ -n "${SIRELLE_E2E_KEEP:-}" ] && cp "$work/heard-$1.raw" "$SIRELLE_E2E_KEEP/"
            fail "$2: the clicks were not heard on $1"
        }
}
frames_run() {
    grab 0 0 800 600 "$work/a.png" && sleep 0.5 && grab 0 0 800 600 "$work/b.png" &&
        [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)" != 0 ]
}

step "sink A the default: the game's effects there"
start_server sink_a sink_b
start_game maybe
poll stream_on sink_a || fail "the game's stream is not on sink A: $(pactl list short sink-inputs)"
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title is not shown"
heard_on sink_a "at the start"

step "sink A unloaded: the server moves the stream to B"
pactl unload-module "$(pactl list short modules | awk '/sink_name=sink_a/ {print $1}')"
poll stream_on sink_b || fail "the stream did not go to sink B: $(pactl list short sink-inputs)"
heard_on sink_b "after sink A went"

step "sink B unloaded too, no output left: the game plays on silently"
pactl unload-module "$(pactl list short modules | awk '/sink_name=sink_b/ {print $1}')"
no_stream() { [ -z "$(pactl list short sink-inputs 2>/dev/null)" ]; }
poll no_stream || fail "the stream was not dropped with the last sink: $(pactl list short sink-inputs)"
sleep 2
poll frames_run || fail "the game's picture stands still without a sound output"

step "sink C appears: the game takes it up"
pactl load-module module-null-sink sink_name=sink_c rate=44100 channels=2 >/dev/null
poll stream_on sink_c || fail "the game did not take up sink C: $(pactl list short sink-inputs)"
heard_on sink_c "on the new sink"

step "no server at all: the game plays on"
kill "$pulse_pid"
wait "$pulse_pid" 2>/dev/null
pulse_pid=
sleep 3
poll frames_run || fail "the game's picture stands still without a sound server"
click 327 453
click 327 453
click 327 453
poll frames_run || fail "the game's picture stands still after clicks without a sound server"

step "a new server: the game takes it up"
start_server sink_d
wait_s=30 poll stream_on sink_d || fail "the game did not take up the new server: $(pactl list short sink-inputs)"
heard_on sink_d "with the new server"
close_game "the game"
step "passed"
