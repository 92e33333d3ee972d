#!/usr/bin/env bash
# Records what the game does, for showing that a change of structure changed
# nothing: the runner's dumps of the bench scenarios, of the soak's bot
# playing every difficulty from fixed seeds (with the settings each run
# saved), and the generated archive's bytes.
#
#   tools/snapshot/snapshot.sh [--build DIR] OUT_DIR
#
# Take one before the change and one after, then `diff -r BEFORE AFTER`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$root/build"
# Made absolute: the soak's runs play from their own folders.
if [ "${1:-}" = "--build" ]; then build=$(cd "$2" && pwd); shift 2; fi
[ $# -eq 1 ] || { sed -n '2,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
sim="$build/sirelle-sim"
tool="$build/tests/sirelle-soak"
data="$build/data"
for f in "$sim" "$tool" "$data/Data/D001"; do
    [ -e "$f" ] || { echo "snapshot: $f is missing: build first" >&2; exit 2; }
done

sha256sum "$data/Data/D001" "$data/Data/V001" | sed "s|$data/||" >"$out/data.sha256"

for scenario in "$root"/bench/scenarios/*.sim; do
    name=$(basename "$scenario" .sim)
    options=$(sed -n 's/^# sim: *//p' "$scenario")
    # shellcheck disable=SC2086
    "$sim" $options --script "$scenario" --dump "$out/bench-$name.json" >/dev/null
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for difficulty in 0 1 2; do
    for seed in 11 12 13; do
        run="$work/d$difficulty-s$seed"
        mkdir -p "$run/home/Settings" "$run/dumps"
        start=$("$tool" script --data "$data" --seed "$seed" --difficulty "$difficulty" \
            --frames 3000 --settings "$run/home/Settings/S001" --dumps "$run/dumps" \
            --out "$run/run.script")
        (cd "$run" && "$sim" --data "$data" --home home --seed "$seed" --start "$start" \
            --script run.script --dump "$out/soak-d$difficulty-s$seed.json" >/dev/null 2>&1) || true
        cp "$run/home/Settings/S001" "$out/soak-d$difficulty-s$seed.S001" 2>/dev/null || true
        for dump in "$run"/dumps/*; do
            [ -e "$dump" ] && cp "$dump" "$out/soak-d$difficulty-s$seed-$(basename "$dump")"
        done
    done
done
echo "snapshot: $(ls "$out" | wc -l) files in $out"
