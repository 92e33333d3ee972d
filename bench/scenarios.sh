#!/usr/bin/env bash
# Plays the runner's benchmark scenarios (bench/scenarios/*.sim) on one core
# and checks each against its targets: frame cost and start-up time.
#
#   bench/scenarios.sh [--build DIR | --sim FILE] [--no-targets] [SCENARIO.sim...]
#
# It builds the runner in DIR (default build/) first, unless --sim names one.
# Each scenario names its runner options on a "# sim:" line and its targets
# on "# target: SCREEN p99_us LIMIT" lines (a frame cost) or a "# target:
# startup ms LIMIT" line (start-up to the first frame presented). It also
# measures the start-up's floor (the archive inflated with zlib, best of
# several) and prints each start-up as a multiple of it. Without
# --no-targets the exit status is 1 when a target is missed; with it, only a
# scenario that fails to run fails (this is how ./test keeps the scenarios
# valid without timing them).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
sim=
check_targets=1
scenarios=()
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --sim) sim=$2; shift 2 ;;
    --no-targets) check_targets=0; shift ;;
    -h | --help) sed -n '2,15p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) scenarios+=("$1"); shift ;;
    esac
done
[ ${#scenarios[@]} -gt 0 ] || scenarios=("$root"/bench/scenarios/*.sim)

if [ -z "$sim" ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        echo "Configuring a build in $build" >&2
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    cmake --build "$build" --target sirelle-sim -j"$(nproc)" >/dev/null
    sim="$build/sirelle-sim"
fi

# One core, as the targets are stated.
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)

# The floor of the start-up, measured here in the same run: every entry of
# the archive inflated with zlib (best of several runs). Each start-up is
# shown beside it as a ratio; the aim is at most 2.
floor=$("${pin[@]}" "$sim" --inflate-floor 2>/dev/null | sed -n 's/^bench floor inflate_ms=\([0-9.]*\).*/\1/p' || true)
[ -n "$floor" ] && echo "floor: zlib inflate of the archive ms=$floor"

status=0
for scenario in "${scenarios[@]}"; do
    name=$(basename "$scenario" .sim)
    read -r -a args <<<"$(sed -n 's/^# sim: //p' "$scenario")"
    if ! out=$("${pin[@]}" "$sim" "${args[@]}" --script "$scenario" --bench); then
        echo "$name: the scenario failed to run" >&2
        status=1
        continue
    fi
    while read -r line; do echo "$name: $line"; done <<<"$out"
    startup=$(sed -n 's/^bench startup .*\bms=\([0-9.]*\).*/\1/p' <<<"$out")
    if [ -n "$floor" ] && [ -n "$startup" ]; then
        awk -v s="$startup" -v f="$floor" -v n="$name" \
            'BEGIN { if (f > 0) printf "%s: startup %s ms / floor %s ms = %.2f (aim <= 2)\n", n, s, f, s / f }'
    fi
    [ "$check_targets" -eq 1 ] || continue
    while read -r screen measure limit; do
        [ -n "$screen" ] || continue
        # "bench screen=title ... p99_us=N" or "bench startup ... ms=N".
        value=$(sed -n -e "s/^bench screen=$screen .*\b$measure=\([0-9.]*\).*/\1/p" \
            -e "s/^bench $screen .*\b$measure=\([0-9.]*\).*/\1/p" <<<"$out")
        if [ -z "$value" ]; then
            echo "$name: no $screen $measure was measured" >&2
            status=1
        elif awk -v v="$value" -v l="$limit" 'BEGIN { exit !(v < l) }'; then
            echo "$name: $screen $measure $value < $limit: met"
        else
            echo "$name: $screen $measure $value >= $limit: MISSED" >&2
            status=1
        fi
    done < <(sed -n 's/^# target: //p' "$scenario")
done
exit "$status"
