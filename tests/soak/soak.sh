#!/usr/bin/env bash
# The soak of whole games: a bot plays the sanitized runner (AddressSanitizer,
# UndefinedBehaviorSanitizer, leak checks at every shutdown) with random input
# on one difficulty, run after run in one home folder, so each run starts from
# the settings, scores and progress the previous one saved. A run passes with
# exit status 0, no sanitizer report, a sound settings file and sound dumps;
# the soak passes when every run did and, on its difficulty, the bot reached
# a game, a game over, a continue from the menu and from the title, a name
# entered, the difficulty changed, and every option and the display mode
# both ways.
#
#   soak.sh --sim SIRELLE_SIM --data DIR --tool SIRELLE_SOAK --difficulty D
#           [--frames N] [--run-frames N] [--seed N] [--work DIR]
#
# SIRELLE_SOAK_FRAMES (all frames of the soak), SIRELLE_SOAK_RUN_FRAMES (frames
# of one run) and SIRELLE_SOAK_SEED (the first run's seed) override the
# options, to soak longer or elsewhere than ctest does; with SIRELLE_SOAK_KEEP
# set, every run's script and dumps are kept in kept/run-N.
set -uo pipefail

sim= data= tool= difficulty= work=
frames=68000
run_frames=4000
seed=
while (($#)); do
    case "$1" in
    --sim) sim=$2 ;;
    --data) data=$2 ;;
    --tool) tool=$2 ;;
    --difficulty) difficulty=$2 ;;
    --frames) frames=$2 ;;
    --run-frames) run_frames=$2 ;;
    --seed) seed=$2 ;;
    --work) work=$2 ;;
    *)
        echo "soak: unknown argument $1" >&2
        exit 2
        ;;
    esac
    shift 2 || { echo "soak: $1 needs a value" >&2; exit 2; }
done
if [[ -z $sim || -z $data || -z $tool || -z $difficulty ]]; then
    echo "usage: soak.sh --sim SIRELLE_SIM --data DIR --tool SIRELLE_SOAK --difficulty D" \
        "[--frames N] [--run-frames N] [--seed N] [--work DIR]" >&2
    exit 2
fi
frames=${SIRELLE_SOAK_FRAMES:-$frames}
run_frames=${SIRELLE_SOAK_RUN_FRAMES:-$run_frames}
seed=${SIRELLE_SOAK_SEED:-${seed:-$((1000 * (difficulty + 1)))}}
work=${work:-soak-difficulty-$difficulty}
for n in "$frames" "$run_frames" "$seed" "$difficulty"; do
    [[ $n =~ ^[0-9]+$ ]] || { echo "soak: $n is not a number" >&2; exit 2; }
done
sim=$(realpath "$sim") data=$(realpath "$data") tool=$(realpath "$tool")

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

rm -rf "$work"
mkdir -p "$work/home/Settings" "$work/dumps"
cd "$work" || exit 2
: >tally

# The run that failed, kept with the settings it started from, and the
# command that plays it again.
fail() {
    local why=$1 kept=failed-seed-$run_seed
    rm -rf "$kept"
    mkdir -p "$kept/home/Settings" "$kept/dumps"
    cp run.script "$kept/"
    [[ -f before.S001 ]] && cp before.S001 "$kept/home/Settings/S001"
    cp run.err "$kept/" 2>/dev/null
    echo "soak: difficulty $difficulty, run $run (seed $run_seed, --start $start) failed: $why"
    if [[ -s run.err ]]; then
        echo "---- the runner's stderr (last 60 lines) ----"
        tail -n 60 run.err
        echo "----"
    fi
    echo "to play it again:"
    echo "  cd $PWD/$kept && ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS \\"
    echo "    $sim --data $data --home home --seed $run_seed --start $start --script run.script --dump final.json"
    exit 1
}

played=0 run=0
started=$SECONDS
while ((played < frames)); do
    run_seed=$((seed + run))
    length=$((frames - played < run_frames ? frames - played : run_frames))
    start=title
    rm -f before.S001 final.json run.err
    [[ -f home/Settings/S001 ]] && cp home/Settings/S001 before.S001
    rm -rf dumps && mkdir dumps
    : >run.err
    if ! start=$("$tool" script --data "$data" --seed "$run_seed" --difficulty "$difficulty" \
        --frames "$length" --settings home/Settings/S001 --dumps dumps --out run.script); then
        fail "the bot could not write its script"
    fi
    "$sim" --data "$data" --home home --seed "$run_seed" --start "$start" --script run.script \
        --dump final.json 2>run.err >/dev/null
    status=$?
    if grep -qE 'Sanitizer|runtime error' run.err; then
        fail "a sanitizer report"
    fi
    case $status in
    0) ;;
    1) fail "exit status 1 (a fatal error)" ;;
    *) fail "exit status $status" ;;
    esac
    if ! run_frames_played=$("$tool" check --settings home/Settings/S001 --dumps dumps \
        --final final.json --tally tally 2>>run.err); then
        fail "the settings or the dumps are not sound"
    fi
    [[ $run_frames_played =~ ^[0-9]+$ ]] || fail "the run's last dump names no frame"
    # A run that ended at once still counts, so the soak always ends.
    played=$((played + (run_frames_played > 0 ? run_frames_played : 1)))
    if [[ -n ${SIRELLE_SOAK_KEEP:-} ]]; then
        mkdir -p "kept/run-$run"
        mv dumps run.script final.json "kept/run-$run/"
        echo "$start" >"kept/run-$run/start"
    fi
    run=$((run + 1))
done
rm -rf dumps

echo "soak: difficulty $difficulty: $run runs, $played frames, seeds $seed..$((seed + run - 1))," \
    "$((SECONDS - started)) s"
if ! "$tool" cover --tally tally --difficulty "$difficulty"; then
    echo "soak: the bot did not reach every screen; raise SIRELLE_SOAK_FRAMES or change its mix"
    exit 1
fi
echo "soak: passed"
