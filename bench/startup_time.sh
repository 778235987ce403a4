#!/usr/bin/env bash
# Start-up time of the game program under Wine: from the launch of
# dusk_veil.exe to the first frame it presents in its window.
#
#   bench/startup_time.sh [BUILD_DIR] [RUNS]
#
# (defaults: build/windows, 5). Needs the Windows tree built (dusk_veil.exe
# and the sample data: cmake --build build/windows --target dusk_veil
# sample_data), wine, Xvfb and xdotool.
#
# The program logs "first frame: M ms after the process started, after N
# ticks (at U us)" when it first presents a frame the game drew (after its
# first tick); the line
# reaches the debugger output, which Wine prints with WINEDEBUG=+debugstr.
# Two numbers per run:
#   - launch: from just before `wine dusk_veil.exe` to that frame (wall
#     clock, U minus the launch time): what a player waits, Wine's own start
#     included;
#   - process: M, from the creation of the Windows process.
# Each is measured on the sample JAR (--jar; the sample JAR is not the
# verified build, so the program asks before using it: the script answers
# Yes as soon as it sees the question, and the time from then to the
# program's next log line is taken out of both numbers; Wine's +timestamp
# clock is tied to the wall clock by the first-frame line) and on the sample
# data folder (--data; no question). The first run in a fresh Wine prefix also boots the prefix: it
# is not counted. The best and the median of RUNS runs are printed.
set -uo pipefail

build=${1:-build/windows}
runs=${2:-5}
exe=$build/dusk_veil.exe
jar=$build/sample.jar
data=$build/sample-data
for f in "$exe" "$jar" "$data"; do
    [[ -e $f ]] || { echo "missing $f (build the Windows tree and its sample data)" >&2; exit 1; }
done
for tool in wine winepath Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n ${game_pid:-} ]] && kill "$game_pid" 2>/dev/null
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A private X server.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export WINEPREFIX=$work/prefix WINEDLLOVERRIDES="mscoree,mshtml="
WINEDEBUG=-all wineboot -i >/dev/null 2>&1
WINEDEBUG=-all wineserver -w
# Keep the prefix's server up between runs, as a desktop session would.
WINEDEBUG=-all wineserver -p 60 >/dev/null 2>&1

now_us() { date +%s%6N; }

# One run: prints "launch_ms process_ms" (nothing when no frame came in 60 s).
run_once() {
    local kind=$1 dir=$work/run
    rm -rf "$dir"
    mkdir -p "$dir/saves"
    local args=(--config "$(winepath -w "$dir/settings.ini")" --save-dir "$(winepath -w "$dir/saves")" --windowed)
    if [[ $kind == jar ]]; then
        args+=(--jar "$(winepath -w "$jar")")
    else
        args+=(--data "$(winepath -w "$data")")
    fi
    local start box_us=0
    start=$(now_us)
    WINEDEBUG=-all,+timestamp,+debugstr wine "$exe" "${args[@]}" 2>"$dir/debug.txt" &
    game_pid=$!
    local deadline=$((start + 60000000)) line=
    while (($(now_us) < deadline)); do
        line=$(grep -a 'first frame: ' "$dir/debug.txt" | head -n1)
        [[ -n $line ]] && break
        if [[ $kind == jar && $box_us == 0 ]]; then
            # The question box: the one window titled Duskveil before the
            # game window exists. Enter answers its default button, Yes.
            if [[ -n $(xdotool search --name '^Duskveil$' 2>/dev/null | head -n1) ]]; then
                box_us=$(now_us)
                xdotool key Return 2>/dev/null
            fi
        fi
        sleep 0.02
    done
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
    [[ -n $line ]] || return 0
    # Wine's timestamps (seconds, its own clock) turn into wall-clock time by
    # the first-frame line, which carries both.
    local ts process_ms at_us question_us=0
    ts=$(sed -n 's/^\([0-9.]*\):.*/\1/p' <<<"$line")
    process_ms=$(sed -n 's/.*first frame: \([0-9.]*\) ms.*/\1/p' <<<"$line")
    at_us=$(sed -n 's/.*(at \([0-9]*\) us).*/\1/p' <<<"$line")
    if [[ $kind == jar ]]; then
        # The question was up from its showing (as the script saw it) to the
        # program's next log line, which follows the answer.
        local answered_ts
        answered_ts=$(grep -a 'game data: JAR' "$dir/debug.txt" | head -n1 | sed -n 's/^\([0-9.]*\):.*/\1/p')
        [[ -n $answered_ts && $box_us != 0 ]] || return 0
        question_us=$(awk -v at="$at_us" -v ts="$ts" -v ans="$answered_ts" -v box="$box_us" \
            'BEGIN {printf "%.0f", at - (ts - ans) * 1e6 - box}')
    fi
    awk -v s="$start" -v a="$at_us" -v q="$question_us" -v p="$process_ms" \
        'BEGIN {printf "%.0f %.0f\n", (a - s - q) / 1000, p - q / 1000}'
}

summary() {
    sort -n | awk '{v[NR] = $1} END {if (NR == 0) {print "no frame"; exit} printf "best %d ms, median %d ms (%d runs)", v[1], v[int((NR + 1) / 2)], NR}'
}

echo "dusk_veil.exe under $(wine --version 2>/dev/null), $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
run_once data >/dev/null  # the prefix's first start: not counted
for kind in jar data; do
    : >"$work/$kind.txt"
    for ((r = 0; r < runs; ++r)) do run_once $kind >>"$work/$kind.txt"; done
    echo "$kind: launch to first frame: $(cut -d' ' -f1 "$work/$kind.txt" | summary)"
    echo "$kind: process start to first frame: $(cut -d' ' -f2 "$work/$kind.txt" | summary)"
done
