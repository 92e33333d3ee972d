#!/usr/bin/env bash
# Recordings across platforms, with the Windows game from its zip under Wine
# in a private X server:
#   - the rules' math gives the bits of the table the Linux build computes
#     (tests/rules_math_table.txt, the arguments of recorded games);
#   - the long recorded game, made on Linux, replays to its end with
#     `--replay FILE --fast`, result=ok;
#   - a game played and recorded by the Windows game, with the help opened
#     by F1 in play and held for a few seconds (no frame runs meanwhile),
#     replays on Linux with result=ok.
#   wine_recordings.sh ZIP RULES_MATH_EXE TABLE LONG_REC SIM
set -u
[ $# -eq 5 ] || { echo "usage: $0 ZIP RULES_MATH_EXE TABLE LONG_REC SIM" >&2; exit 2; }
zip=$(realpath "$1") math_exe=$(realpath "$2") table=$(realpath "$3") long_rec=$(realpath "$4") sim=$(realpath "$5")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_support.sh"

for f in "$math_exe" "$table" "$long_rec" "$sim"; do [ -f "$f" ] || { echo "FAIL: no $f" >&2; exit 1; }; done
wine_begin "$zip" wine_recordings
cp "$long_rec" "$game_dir/long.rec"

step "the rules' math: the table's bits"
out=$("$wine" "$math_exe" check "$table" 2>&1 | tr -d '\r')
echo "$out" | tail -n 5
echo "$out" | grep -q ', 0 differ$' || fail "the Windows build's rules math differs from the table"

step "the long recorded game, replayed with --fast"
(cd "$game_dir" && exec "$wine" "$game_dir/sirelle.exe" --replay long.rec --fast \
    >"$work/replay.log" 2>&1) &
game_pid=$!
# At its end the replay shows its result line in a box too (after writing it
# on stderr); the box is answered once the line is there.
replay_said() { tr -d '\r' <"$work/replay.log" 2>/dev/null | grep -q '^replay frames='; }
replay_said_or_ended() { replay_said || game_ended; }
wait_s=900 poll replay_said_or_ended || fail "the replay did not end"
for _ in $(seq 100); do
    game_ended && break
    box=$(xdotool search --name '^Sirelle$' 2>/dev/null | tail -n1)
    [ -n "$box" ] && xdotool windowactivate --sync "$box" >/dev/null 2>&1 && xdotool key Return
    sleep 0.3
done
game_ended || fail "the replay's box did not close"
wait "$game_pid"
status=$?
game_pid=
tr -d '\r' <"$work/replay.log" >"$work/replay.txt"
tail -n 3 "$work/replay.txt"
grep -q '^replay frames=[0-9]* result=ok' "$work/replay.txt" ||
    fail "the long game did not replay with result=ok (status $status)"
[ "$status" -eq 0 ] || fail "the replay ended with status $status"

step "a game recorded by the Windows game"
(cd "$game_dir" && exec "$wine" "$game_dir/sirelle.exe" --record wine.rec \
    >"$work/record.log" 2>&1) &
game_pid=$!
question_or_game() { window_shown Warning || window_shown Sirelle; }
poll question_or_game || fail "neither the sound question nor the game window came"
sleep 1
if window_shown Warning; then
    box=$(xdotool search --name '^Warning$' | head -n1)
    xdotool windowactivate --sync "$box" >/dev/null 2>&1
    xdotool key Return
fi
poll window_shown Sirelle || fail "the game window never appeared"
wid=$(xdotool search --name '^Sirelle$' | head -n1)
read -r ox oy _ <<<"$(client_geometry)"
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title screen's sea is not shown"
point 700 580
sleep 1
click 426 283 # New game
point 700 580
poll start_shown || fail "no start button: the field did not appear"
click 400 366 # she swims
swim() {
    for i in $(seq "$1" "$2"); do
        point $((400 + (i * 37) % 300 - 150)) $((300 + (i * 53) % 200 - 100))
        sleep 0.15
    done
}
swim 1 30
step "F1 in play: the help over the field, held for 3 s, a page a key"
draw_help_pages "$sim"
press F1
poll help_shown 1 || fail "F1 did not show the help: $(cat "$work/help_matches.txt")"
sleep 3
press space
poll help_shown 2 || fail "a key did not turn to the help's second page"
press space
poll help_shown 3 || fail "a key did not turn to the help's third page"
press space
help_gone() { ! help_shown 3; }
poll help_gone || fail "a key on the last page did not close the help"
swim 31 60
wmctrl -c Sirelle
poll game_ended || fail "the recording game did not end after its window was closed"
wait "$game_pid"
game_pid=
[ -s "$game_dir/wine.rec" ] || fail "the Windows game wrote no recording"
result=$("$sim" --data "$game_dir" --replay "$game_dir/wine.rec" 2>&1)
echo "$result" | tail -n 2
echo "$result" | grep -q '^replay frames=[0-9]* result=ok' ||
    fail "the game recorded under Wine does not replay on Linux"
frames=$(echo "$result" | sed -n 's/^replay frames=\([0-9]*\) .*/\1/p')
[ "${frames:-0}" -gt 200 ] || fail "the recorded session is too short ($frames frames)"
# While the help showed no frame ran: the game saw one long frame.
gaps=$(python3 "$here/frame_gaps.py" "$game_dir/wine.rec") || fail "cannot read the recording"
echo "$gaps"
longest=$(echo "$gaps" | sed -n 's/.* longest_ms=\([0-9]*\) .*/\1/p')
[ "${longest:-0}" -ge 3000 ] || fail "frames ran while the help showed (the longest frame took $longest ms)"
step "done"
