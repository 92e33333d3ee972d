#!/usr/bin/env bash
# The soak's checks must fail on a damaged settings file, or a soak could pass
# over lost scores: a file the runner saved passes, and each damage below,
# patched into a copy of it, is caught.
#
#   checks_catch_damage.sh SIRELLE_SIM DATA_DIR SIRELLE_SOAK
set -euo pipefail
sim=$(realpath "$1") data=$(realpath "$2") tool=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf 'frames 2\n' | "$sim" --data "$data" --home home --script - --dump final.json >/dev/null
mkdir dumps
check() { "$tool" check --settings "$1" --dumps dumps --final final.json --tally tally >/dev/null; }
check home/Settings/S001 || { echo "a file the game saved fails the checks"; exit 1; }

# Writes bytes (given as printf escapes) at a record offset (after the two
# length bytes) of a copy of the sound file.
patched() {
    cp home/Settings/S001 damaged
    printf "$2" | dd of=damaged bs=1 seek=$((2 + $1)) conv=notrunc status=none
}

failures=0
expect_caught() {
    local what=$1
    if check damaged 2>/dev/null; then
        echo "not caught: $what"
        failures=$((failures + 1))
    fi
}

head -c 681 home/Settings/S001 >damaged
expect_caught "a byte short"
{ cat home/Settings/S001; printf '\0'; } >damaged
expect_caught "a byte too many"
patched -2 '\xa9'
expect_caught "a wrong length field"
patched 8 '\x02'
expect_caught "windowed 2"
patched 388 '\x03'
expect_caught "difficulty 3"
patched 385 '\x07'
expect_caught "an option byte of 7"
patched 16 '\xff\xff\xff\x7f' # accumulated easy slot 1 above slot 0
expect_caught "a score table out of order"
patched 252 'ABCDEFGHIJ' # clean easy slot 0: ten letters, no NUL
expect_caught "a name without its NUL"
patched 372 'ABCDEFGHIJ'
expect_caught "a player name without its NUL"
patched $((536 + 2 * 48 + 20)) '\x33' # best hard: level 51
expect_caught "a progress record at level 51"
patched $((392 + 20)) '\0' # latest easy: level 0
expect_caught "a progress record at level 0"
patched $((392 + 48 + 24)) '\xff\xff\xff\xff' # latest medium: continues -1
expect_caught "negative continues"

if ((failures)); then exit 1; fi
echo "every damage caught"
