# shellcheck shell=bash disable=SC2154  # $work is the caller's
# Sourced by the benchmarks that run the game in a window: the processor time
# a process ($cpu_pid) uses over a span, as a percentage of one core, its
# own threads apart from Mesa's software rasterizer's (llvmpipe-*), which
# stand in for a graphics card.
#   cpu_begin        starts a span (scratch files in $work)
#   cpu_end NAME     prints "cpu_NAME game=G% rasterizer=R% seconds=S load=L
#                    ticks: THREAD=TICKS..." for the span
# Processor time in clock ticks since the process started, one awk over
# /proc: "all TICKS" (every thread's, including those that have ended), then
# "NAME TICKS" for each thread (the software rasterizer's are llvmpipe-*).
proc_ticks() {
    awk '{ c = $0; sub(/^[^(]*\(/, "", c); sub(/\) .*/, "", c); gsub(/ /, "_", c)
           f = $0; sub(/.*\) /, "", f); split(f, v, " ")
           print (FILENAME ~ /task/ ? c : "all"), v[12] + v[13] }' \
        "/proc/$cpu_pid/stat" /proc/"$cpu_pid"/task/*/stat 2>/dev/null
}
hz=$(getconf CLK_TCK)
cpu_begin() {
    proc_ticks >"$work/ticks0"
    cpu_t0=$(date +%s.%N)
}
# Prints "cpu_NAME game=G% rasterizer=R% seconds=S load=L threads: ..." for
# the span since cpu_begin, with the ticks of each of the game's own threads.
cpu_end() {
    local t1
    proc_ticks >"$work/ticks1"
    t1=$(date +%s.%N)
    awk -v n="$1" -v s="$(awk -v a="$cpu_t0" -v b="$t1" 'BEGIN { print b - a }')" -v hz="$hz" \
        -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
        NR == FNR { a[$1] += $2; next }
        { b[$1] += $2 }
        END {
            for (t in b) if (t ~ /^llvmpipe-/) raster += b[t] - a[t]
                else if (t != "all" && b[t] > a[t]) busy = busy sprintf(" %s=%d", t, b[t] - a[t])
            game = b["all"] - a["all"] - raster
            printf "cpu_%s game=%.1f%% rasterizer=%.1f%% seconds=%.1f load=%s ticks:%s\n",
                n, 100 * game / hz / s, 100 * raster / hz / s, s, load, busy
        }' "$work/ticks0" "$work/ticks1"
}

