#!/usr/bin/env bash
# Start-up time and frame pacing of the real game in a real window.
#
#   bench/real_window.sh [--build DIR | --game FILE] [--data DIR] [--seconds N]
#                        [--vsync] [--soundfont FILE] [--smaps] [--report-only]
#
# Starts a private X server (Xvfb with a window manager), runs the game with
# SIRELLE_FRAME_STATS=1 and the dummy audio driver, waits a few seconds on the
# title, starts a new game, clicks its start button and keeps the mermaid
# swimming in circles for N seconds (default 20), then closes the window. The
# game prints its start-up time (construction of the platform to the first
# frame presented) and, per screen rate, the frames, the average interval
# between presents and the 99th percentile of |interval - nominal|. These are
# checked against the targets: start-up under 180 ms, game frames 18.0 ms on
# average with a p99 deviation under 1 ms, and the game's own cadence (the
# presents' starts) a p99 deviation of at most 1.2 ms. --report-only prints them without
# the check (exit status 0 whenever the run itself worked). --vsync switches
# the vertical-sync option on in the options menu first.
#
# Beside them it prints the processor time the game used on the title (5 s)
# and in play (the N seconds), as a percentage of one core: the game's own
# threads apart from Mesa's software rasterizer's (the llvmpipe-* threads,
# which stand in for a graphics card), and the resident memory in play
# (VmRSS and its peak, VmHWM) with the soundfont SDL_SOUNDFONTS names
# (--soundfont FILE sets it for the run). Targets: the game's own threads at
# most 10 % of a core on the title and in play, at most 120 MB resident.
# --smaps also lists the largest resident mappings.
#
# It builds the game in DIR (default build/) first, unless --game names one;
# the data is DIR/data unless --data names another folder holding Data/.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
game=
data=
seconds=20
vsync=0
smaps=0
check=1
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --vsync) vsync=1; shift ;;
    --soundfont) export SDL_SOUNDFONTS=$2; shift 2 ;;
    --smaps) smaps=1; shift ;;
    --report-only) check=0; shift ;;
    -h | --help) sed -n '2,30p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "real_window.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
# shellcheck source=tools/deps.sh
source "$root/tools/deps.sh"
sirelle_install_packages xvfb openbox wmctrl xdotool x11-utils imagemagick \
    "${SIRELLE_BENCH_PACKAGES[@]}"
if [ -z "$game" ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        echo "Configuring a build in $build" >&2
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
    fi
    cmake --build "$build" --target sirelle sirelle_data -j"$(nproc)" >/dev/null || exit 1
    game="$build/sirelle"
fi
[ -n "$data" ] || data="$build/data"
[ -f "$data/Data/D001" ] || { echo "real_window.sh: no game data in $data/Data" >&2; exit 2; }

# shellcheck source=tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$root/tests/e2e/xplay.sh"
work=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "real_window.sh: $*" >&2
    [ -s "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr" >&2
    exit 1
}

# shellcheck source=bench/cpu_use.sh
source "$root/bench/cpu_use.sh"
ln -s "$(cd "$data" && pwd)/Data" "$work/Data"
xsession_returning_player "$work" # no first-start help over the title
xsession_start || fail "no X session"
(cd "$work" && SIRELLE_FRAME_STATS=1 SDL_AUDIODRIVER=dummy exec "$game" 2>"$work/stderr") &
game_pid=$!
xsession_wait_window Sirelle || fail "the game window never appeared"
poll is_sea $((ox + 780)) $((oy + 20)) || fail "the title screen never showed"

# The title, for its own frames: the pointer drifting over open water.
point 700 580
if [ "$vsync" = 1 ]; then
    click 477 440 # options
    click 402 285 # vertical sync
    click 416 520 # back
fi
sleep 1 # past the title's first second
cpu_pid=$game_pid
cpu_begin
end=$((SECONDS + 5))
while [ "$SECONDS" -lt "$end" ]; do
    point 690 575
    sleep 0.1
    point 700 580
    sleep 0.1
done
cpu_title=$(cpu_end title)

click 426 283 # new game
poll start_shown || fail "the game's start button never showed"
click 400 366
poll start_gone || fail "the start button did not start the level"

# She swims in circles about the middle of the field, a pointer move every
# 20 ms or so, for the time asked.
end=$((SECONDS + seconds))
cpu_begin
i=0
while [ "$SECONDS" -lt "$end" ]; do
    read -r x y <<<"$(awk -v i="$i" 'BEGIN { a = i * 0.08; printf "%d %d\n", 400 + 150 * cos(a), 250 + 100 * sin(a) }')"
    point "$x" "$y"
    i=$((i + 1))
    sleep 0.02
done
cpu_play=$(cpu_end play)
memory=$(awk -v font="${SDL_SOUNDFONTS:-(the system default)}" '/^VmRSS:/ { r = $2 } /^VmHWM:/ { h = $2 }
    END { printf "memory_mb rss=%.1f peak=%.1f soundfont=%s\n", r / 1024, h / 1024, font }' "/proc/$game_pid/status")
if [ "$smaps" = 1 ]; then
    # Each mapping of 1 MB or more resident by its name, then the rest
    # summed: what is in smaller mappings, and anonymous memory and files.
    awk '/^[0-9a-f]+-[0-9a-f]+ / { anon = ($6 == ""); name = anon ? "[anon " $1 "]" : $6 }
        /^Rss:/ { rss[name] += $2; if (anon) { a += $2; n++ } else f += $2 }
        END {
            for (m in rss) if (rss[m] >= 1024) printf "  %8.1f MB %s\n", rss[m] / 1024, m
                else small += rss[m]
            printf "  %8.1f MB (in mappings under 1 MB)\n", small / 1024
            printf "  %8.1f MB (anonymous, %d mappings; files %.1f MB)\n", a / 1024, n, f / 1024
        }' "/proc/$game_pid/smaps" | sort -rn >"$work/smaps"
fi

wmctrl -c Sirelle || fail "wmctrl could not close the window"
poll game_ended || fail "the game did not end after its window was closed"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" = 0 ] || fail "the game ended with exit code $rc"

stats=$(sed -n 's/^frame stats: //p' "$work/stderr")
[ -n "$stats" ] || fail "the game printed no frame stats"
echo "$stats"
echo "$cpu_title"
echo "$cpu_play"
echo "$memory"
[ "$smaps" = 1 ] && cat "$work/smaps"
[ "$check" = 1 ] || exit 0

status=0
verdict() {
    if awk "BEGIN { exit !($2) }"; then
        echo "$1: met"
    else
        echo "$1: MISSED" >&2
        status=1
    fi
}
startup=$(sed -n 's/^startup_ms=\([0-9.]*\).*/\1/p' <<<"$stats")
verdict "start-up $startup ms < 180 ms" "$startup < 180"
for line in "$cpu_title" "$cpu_play"; do
    game=$(sed -n 's/.* game=\([0-9.]*\)%.*/\1/p' <<<"$line")
    verdict "${line%% *}: the game's own threads $game% <= 10% of a core" "$game <= 10"
done
rss=$(sed -n 's/.* rss=\([0-9.]*\).*/\1/p' <<<"$memory")
verdict "resident $rss MB <= 120 MB" "$rss <= 120"
game_line=$(grep '^rate_ms=18 ' <<<"$stats")
cadence=$(sed -n 's/^start_rate_ms=18 .* p99_dev_ms=\([0-9.]*\).*/\1/p' <<<"$stats")
if [ -z "$game_line" ] || [ -z "$cadence" ]; then
    echo "no game frames were measured: MISSED" >&2
    status=1
else
    frames=$(sed -n 's/.* frames=\([0-9]*\).*/\1/p' <<<"$game_line")
    mean=$(sed -n 's/.* mean_ms=\([0-9.]*\).*/\1/p' <<<"$game_line")
    p99=$(sed -n 's/.* p99_dev_ms=\([0-9.]*\).*/\1/p' <<<"$game_line")
    # A game whose frames ran long would be counted with the title's rate:
    # most of the time played must show up as game frames.
    verdict "game frames $frames >= 80% of ${seconds} s at 18 ms" \
        "$frames >= 0.8 * $seconds * 1000 / 18"
    verdict "game frame average $mean ms is 18.0 ms" "$mean >= 17.95 && $mean < 18.05"
    verdict "game frame p99 deviation $p99 ms < 1 ms" "$p99 < 1"
    verdict "game cadence (the presents' starts) p99 deviation $cadence ms <= 1.2 ms" "$cadence <= 1.2"
fi
exit "$status"
