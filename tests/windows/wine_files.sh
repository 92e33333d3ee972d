#!/usr/bin/env bash
# The Windows game's files and what it tells the player, under Wine in a
# private X server with a window manager (one prefix for the whole script):
#   unpacked into a folder named in Cyrillic and Japanese, it plays and saves
#   its settings there;
#   a damaged Data\D001 stops it with a box that names the file;
#   a recording that cannot be read, and the end of a replay, are said in a
#   box;
#   Settings\sirelle.log holds each run's notes, and only the last few runs.
# What a box says is read from Wine's trace of the boxes it shows.
#   wine_files.sh ZIP
set -u
zip=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_support.sh"

wine_begin "$zip" wine_files
export WINEDEBUG=-all,+msgbox
# The folder a player far from English unpacked the game into.
unicode_dir="$work/Русалка ゲーム"
mv "$game_dir" "$unicode_dir" || fail "cannot rename the game's folder"
game_dir=$unicode_dir
log=$game_dir/Settings/sirelle.log

# The texts of the boxes shown so far in this run, one a line.
boxes_said() { grep -a 'trace:msgbox:MSGBOX_OnInit' "$work/game.log" 2>/dev/null; }
box_said() { boxes_said | grep -aqF -- "$1"; }
# Starts the game with ARGS and answers every box (Return: Yes or OK) until
# it ends; the box texts are then in boxes_said.
run_through_boxes() {
    (cd "$game_dir" && exec "$wine" "$game_dir/sirelle.exe" "$@" >"$work/game.log" 2>&1) &
    game_pid=$!
    local deadline=$((SECONDS + wait_s)) answered=0 box
    while kill -0 "$game_pid" 2>/dev/null; do
        [ "$SECONDS" -ge "$deadline" ] && fail "the run with '$*' did not end"
        if [ "$(boxes_said | wc -l)" -gt "$answered" ]; then
            sleep 0.3
            for title in Warning "Fatal error" Sirelle; do
                box=$(xdotool search --name "^$title\$" 2>/dev/null | head -n1)
                [ -n "$box" ] || continue
                xdotool windowactivate --sync "$box" >/dev/null 2>&1
                xdotool key Return
                answered=$((answered + 1))
                break
            done
        fi
        sleep 0.2
    done
    wait "$game_pid"
    run_status=$?
    game_pid=
}

step "unpacked into '$(basename "$game_dir")': the game plays and saves there"
start_game maybe
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title is not shown"
click 426 283
point 700 580
poll start_shown || fail "New game did not start the game"
close_game "the run from the Cyrillic and Japanese folder"
[ -f "$game_dir/Settings/S001" ] || fail "no Settings\\S001 in the game's own folder"
[ -f "$game_dir/Settings/sirelle.cfg" ] || fail "no Settings\\sirelle.cfg in the game's own folder"
[ -f "$log" ] || fail "no Settings\\sirelle.log"
grep -aq '^=== Sirelle .*, run started ' "$log" || fail "the log has no run header: $(head -c 300 "$log")"

step "a recording made and replayed there: the replay's end in a box"
start_game maybe --record "$work/Запись.rec"
sleep 3
close_game "the recorded run"
[ -s "$work/Запись.rec" ] || fail "no recording in the Cyrillic name"
run_through_boxes --replay "$work/Запись.rec"
box_said "replay frames=" || fail "no box with the replay's end: $(boxes_said)"
box_said "result=ok" || fail "the replay's box does not say ok: $(boxes_said)"

step "a recording that is not there: a box says which"
run_through_boxes --replay "$work/nowhere.rec"
[ "$run_status" -eq 2 ] || fail "a missing recording ended with $run_status, not 2"
box_said "cannot read the recording" || fail "no box about the missing recording: $(boxes_said)"
box_said "nowhere.rec" || fail "the box does not name the recording: $(boxes_said)"

step "a damaged Data\\D001: the box names the file"
cp "$game_dir/Data/D001" "$work/D001.whole"
head -c 5000 "$work/D001.whole" >"$game_dir/Data/D001"
run_through_boxes
[ "$run_status" -eq 1 ] || fail "a damaged archive ended with $run_status, not 1"
box_said "Failed to read entry C001 from the game data." || fail "no fatal box: $(boxes_said)"
box_said "Data/D001: the entry C001 is missing or damaged" ||
    fail "the fatal box does not name the file: $(boxes_said)"
grep -aq "D001: the entry C001 is missing or damaged" "$log" ||
    fail "the log does not hold the run's note: $(tail -c 400 "$log")"
cp "$work/D001.whole" "$game_dir/Data/D001"

step "the log keeps the last five runs"
run_through_boxes --replay "$work/nowhere.rec"
runs=$(grep -ac '^=== Sirelle .*, run started ' "$log")
[ "$runs" -eq 5 ] || fail "the log holds $runs runs after 6, not 5"
grep -aq "nowhere.rec" "$log" || fail "the last run's note is not in the log"
step "passed"
