#!/usr/bin/env bash
# Makes the recorded games the tests replay (tests/recordings/*.rec) with the
# headless runner: each is a script played once under --record. They hold the
# game data's checksum, so a change of the data (tools/assetgen) needs them
# made again; a change of the rules that alters play shows up as a replay
# that diverges, which is what they are kept for.
#
#   tests/recordings/make.sh SIM DATA_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SIM DATA_DIR" >&2; exit 2; }
sim=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

click() { printf 'move %d %d\nframes 1\ndown %d %d\nframes 1\nup %d %d\nframes 1\n' "$1" "$2" "$1" "$2" "$1" "$2"; }
# Wide loops over the field, a move every few frames, with clicks now and then.
swim() {
    awk -v start="$1" -v count="$2" -v every="$3" 'BEGIN {
        for (i = start; i < start + count; i++) {
            printf "move %d %d\nframes %d\n", int(400 + 330 * cos(i * 0.7)), int(300 + 250 * sin(i * 0.91)), every
            if (i % 11 == 0) print "down 400 300\nframes 1\nup 400 300"
            if (i % 17 == 0) print "rdown 300 400"
        }
    }'
}

# The title screen: the options switched, the difficulty round, then left
# alone until the high scores show, and back.
{
    echo "frames 5"
    click 477 440; echo "frames 10"
    click 498 331; click 324 369; click 329 457; echo "frames 10"
    click 416 520; echo "frames 10"
    click 327 453; click 327 453; echo "frames 700"
    echo "move 300 300"; echo "frames 40"
} > "$work/title.sim"
"$sim" --data "$data" --seed 3 --script "$work/title.sim" --record "$here/title-idle.rec" >/dev/null

# A game on easy: swimming until she is killed, a continue, killed again, the
# game ended.
{
    echo "set CurrentDifficulty 0"; echo "set settings.difficulty 0"; echo "frames 2"
    click 426 283; echo "frames 41"
    click 400 366; echo "frames 3"
    swim 0 95 10
    click 400 281; echo "frames 40"
    click 400 366
    swim 95 110 10
    click 400 466; echo "frames 200"
} > "$work/easy.sim"
"$sim" --data "$data" --seed 17 --script "$work/easy.sim" --record "$here/easy-game.rec" >/dev/null

# Straight into a game on hard, swimming fast.
{
    echo "set CurrentDifficulty 2"; echo "set settings.difficulty 2"; echo "frames 3"
    click 400 366
    swim 5 260 6
} > "$work/hard.sim"
"$sim" --data "$data" --seed 71 --start new --script "$work/hard.sim" --record "$here/hard-game.rec" >/dev/null

# A long game on hard: over 20,000 frames at level 35, where the diver, the
# claws, the plants, the eels and the homing fish are all out, played by
# long_bot.py (which wrote long-hard.sim; run it again when the rules change
# what she meets: long_bot.py SIM DATA 21000 long-hard.sim 31 35).
"$sim" --data "$data" --seed 31 --start latest --script "$here/long-hard.sim" \
    --record "$here/long-hard.rec" >/dev/null

ls -l "$here"/*.rec
