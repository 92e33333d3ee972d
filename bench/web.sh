#!/usr/bin/env bash
# The web build's load, size and frame cost, next to the native game's.
#
#   bench/web.sh [--out DIR] [--no-targets]
#
# Builds the site with tools/web/build.sh (into DIR, default build/web-bench),
# serves it with tools/web/serve.sh and loads it in headless chromium as a
# first visit: the bytes downloaded, the time from navigation and from the
# start gesture to the first title frame, and the page's frame work on the
# title. Then the runner's busy late-game scenario (bench/scenarios/hard-game.sim)
# in WebAssembly (the runner built for node, the page's engine) beside the
# native runner: the game frame's work at p99. Targets on this machine: a
# first visit of at most 10 MB, the title within 1.5 s of the gesture, the
# frame's work under 3 ms at p99. Without --no-targets the exit status is 1
# when one is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build/web-bench
check_targets=1
while [ $# -gt 0 ]; do
    case "$1" in
    --out) out=$2; shift 2 ;;
    --no-targets) check_targets=0; shift ;;
    -h | --help) sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
native=${SIRELLE_NATIVE_BUILD:-$root/build}
web=${SIRELLE_WEB_BUILD:-$root/build-web}
export NODE_PATH=/usr/share/nodejs

"$root/tools/web/build.sh" "$out" >/dev/null
cmake --build "$native" --target sirelle-sim -j4 >/dev/null
cmake --build "$web" --target sirelle-sim -j4 >/dev/null

# puppeteer-core as the browser sessions have it.
npm_dir=$root/build/web-tests
if [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
    mkdir -p "$npm_dir"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
    (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

log=$(mktemp)
"$root/tools/web/serve.sh" "$out" 0 >"$log" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q http "$log" && break; sleep 0.1; done
address=$(grep -o 'http://[^ ]*/' "$log" | head -n1)
results=$(NODE_PATH="$npm_dir/node_modules" node "$root/bench/web_load.js" "$address")
echo "$results"

scenario=$root/bench/scenarios/hard-game.sim
read -r -a args <<<"$(sed -n 's/^# sim: //p' "$scenario")"
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
wasm=$("${pin[@]}" node --no-experimental-fetch "$web/sirelle-sim.js" --data "$native/data" \
    "${args[@]}" --script "$scenario" --bench | sed -n 's/^bench screen=game /web wasm screen=game /p')
here=$("${pin[@]}" "$native/sirelle-sim" --data "$native/data" "${args[@]}" --script "$scenario" \
    --bench | sed -n 's/^bench screen=game /web native screen=game /p')
echo "$wasm"
echo "$here"
echo "web sizes: sirelle.wasm=$(stat -c %s "$out/sirelle-web/sirelle.wasm") sirelle.js=$(stat -c %s "$out/sirelle-web/sirelle.js") site=$(du -sb "$out/sirelle-web" | cut -f1)"

[ "$check_targets" -eq 1 ] || exit 0
status=0
check() { # name value limit
    if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then
        echo "web: $1 $2 <= $3: met"
    else
        echo "web: $1 $2 > $3: MISSED" >&2
        status=1
    fi
}
check first_visit_bytes "$(sed -n 's/.*first_visit_bytes=\([0-9]*\).*/\1/p' <<<"$results")" 10000000
check gesture_to_first_frame_ms "$(sed -n 's/.*gesture_to_first_frame_ms=\([0-9]*\).*/\1/p' <<<"$results")" 1500
check wasm_game_p99_us "$(sed -n 's/.*p99_us=\([0-9.]*\).*/\1/p' <<<"$wasm")" 3000
exit "$status"
