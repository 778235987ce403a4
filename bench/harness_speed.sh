#!/usr/bin/env bash
# Speed and memory of the harness program on the generated sample data.
#
#   bench/harness_speed.sh [BUILD_DIR] [TICKS] [REPEATS]
#
# (defaults: build/native, 5000, 3). Needs an optimised native build
# (cmake --preset native: RelWithDebInfo) with its sample data, and
# /usr/bin/time (GNU time).
#
# Ticks per second with a trace (every tick walks the state hash and writes
# its trace line): on the main menu and on every level 0..10, reached through
# the hidden level select. A level's rate leaves out the boot, the menus and
# the loading screen: it is TICKS divided by the difference between a run of
# (first tick of play + TICKS) ticks and a run that stops at the first tick
# of play, each the shortest of REPEATS runs (which matters on a busy
# machine). Both processor time (user + system) and elapsed time are given.
#
# Peak resident memory: the largest maximum resident set size of long runs
# (4 x TICKS ticks per level) under a seeded random key script: moves,
# attacks, jumps, weapon and form keys, so the runs also pass through deaths
# and continues; and of one run that tours the levels from 1 on (TICKS ticks
# on each, then the pause menu's quit to the main menu and the level select
# of the next one), which loads and frees one level after the other.
set -euo pipefail

build=${1:-build/native}
ticks=${2:-5000}
repeats=${3:-3}
harness=$build/dusk_veil_harness
data=$build/sample-data
[[ -x $harness ]] || { echo "no harness program in $build" >&2; exit 1; }
[[ -d $data ]] || { echo "no sample data in $data" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Input-script lines: boot, "no" to the sound question and a key on the
# title reach the main menu at tick 61.
to_menu() { printf '48 + -7\n49 - -7\n60 + 49\n61 - 49\n'; }
tap() { printf '%d + %d\n%d - %d\n' "$1" "$2" $(($1 + 1)) "$2"; }

# The level-select script of `level`; prints the first tick of play on fd 3.
level_script() {
    local level=$1 t=64 key i
    to_menu
    for key in 51 50 50 52; do tap $t $key; t=$((t + 4)); done
    for ((i = 0; i < level; ++i)); do tap $t 48; t=$((t + 4)); done
    tap $t 42
    local key_at=$((t + 1 + 90))
    tap $key_at -5
    echo $((key_at + 10)) >&3
}

# Processor seconds, elapsed seconds and peak resident KiB of one run.
measure() {
    /usr/bin/time -f '%U %S %e %M' -o "$work/time.txt" "$harness" --data "$data" --quiet "$@" \
        >"$work/out.txt" 2>/dev/null || true
    awk '{printf "%.3f %.3f %d\n", $1 + $2, $3, $4}' "$work/time.txt"
}

# Ticks per second (processor, elapsed) of TICKS ticks after `start`: TICKS
# over the difference of the shortest run of each length.
rate() {
    local script=$1 start=$2 r c0=1e9 w0=1e9 c1=1e9 w1=1e9 c w
    for ((r = 0; r < repeats; ++r)); do
        read -r c w _ < <(measure --script "$script" --ticks "$start" --trace "$work/trace.txt")
        c0=$(awk -v a="$c" -v b="$c0" 'BEGIN{print (a < b ? a : b)}')
        w0=$(awk -v a="$w" -v b="$w0" 'BEGIN{print (a < b ? a : b)}')
        read -r c w _ < <(measure --script "$script" --ticks $((start + ticks)) --trace "$work/trace.txt")
        c1=$(awk -v a="$c" -v b="$c1" 'BEGIN{print (a < b ? a : b)}')
        w1=$(awk -v a="$w" -v b="$w1" 'BEGIN{print (a < b ? a : b)}')
    done
    awk -v n="$ticks" -v c0="$c0" -v c1="$c1" -v w0="$w0" -v w1="$w1" \
        'BEGIN{printf "%8.0f %8.0f", (c1 > c0 ? n / (c1 - c0) : 0), (w1 > w0 ? n / (w1 - w0) : 0)}'
}

echo "harness: $harness (ticks per second with --trace, shortest of $repeats runs; $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-10s %8s %8s  %s\n' "where" "cpu t/s" "wall t/s" "actors at the end"
to_menu >"$work/menu.txt"
printf '%-10s %s\n' "main menu" "$(rate "$work/menu.txt" 62)"
for level in 0 1 2 3 4 5 6 7 8 9 10; do
    level_script "$level" >"$work/level.txt" 3>"$work/play_at.txt"
    play_at=$(cat "$work/play_at.txt")
    line=$(rate "$work/level.txt" "$play_at")
    "$harness" --data "$data" --quiet --script "$work/level.txt" --ticks $((play_at + ticks)) --describe \
        >"$work/describe.txt" 2>/dev/null || true
    actors=$(tail -n 1 "$work/describe.txt" | sed -n 's/.*actors=\([0-9]*\).*/\1/p')
    printf '%-10s %s  %s\n' "level $level" "$line" "${actors:-?}"
done

echo
echo "peak resident memory, $((4 * ticks)) ticks per level under random keys:"
peak=0
for level in 0 1 2 3 4 5 6 7 8 9 10; do
    level_script "$level" >"$work/soak.txt" 3>"$work/play_at.txt"
    play_at=$(cat "$work/play_at.txt")
    awk -v start="$((play_at + 5))" -v end="$((play_at + 4 * ticks))" -v seed="$level" 'BEGIN {
        srand(seed); split("-1 -2 -3 -4 -5 -5 -4 -3 49 51 55 57 42 35 -5", keys, " ")
        for (t = start; t < end;) {
            k = keys[int(rand() * 15) + 1]; d = int(rand() * 40) + 1
            printf "%d + %s\n%d - %s\n", t, k, t + d, k; t += d + int(rand() * 10) + 1
        }
    }' >>"$work/soak.txt"
    rm -f "$work/trace.txt"
    read -r _ _ kib < <(measure --script "$work/soak.txt" --ticks $((play_at + 4 * ticks)) --trace "$work/trace.txt")
    ran=$(wc -l <"$work/trace.txt")
    printf 'level %-3d %6d KiB peak, %d ticks run\n' "$level" "$kib" "$ran"
    ((kib > peak)) && peak=$kib
done
echo "largest: $peak KiB"

echo
echo "one run through levels 1 to 10 ($ticks ticks on each, then the pause menu's quit"
echo "to the main menu and the level select of the next level; the tour stops where the"
echo "player dies):"
{
    level_script 1 3>"$work/play_at.txt"
    t=$(cat "$work/play_at.txt")
    for level in 1 2 3 4 5 6 7 8 9 10; do
        t=$((t + ticks))
        ((level == 10)) && break
        tap $t -6; t=$((t + 10))                                  # pause
        for _ in 1 2 3 4; do tap $t -2; t=$((t + 4)); done        # down to "quit to menu"
        tap $t -5; t=$((t + 20))                                  # choose it
        tap $t -6; t=$((t + 40))                                  # yes
        for key in 51 50 50 52; do tap $t $key; t=$((t + 4)); done  # the level select
        tap $t 48; t=$((t + 4))                                   # the next level
        tap $t 42; tap $((t + 91)) -5; t=$((t + 101))             # load it, a key when loaded
    done
    echo "$t" >"$work/end_tick.txt"
} >"$work/tour.txt"
end=$(cat "$work/end_tick.txt")
/usr/bin/time -f '%M' -o "$work/time.txt" "$harness" --data "$data" --quiet --script "$work/tour.txt" --ticks "$end" \
    --trace "$work/trace.txt" --describe >"$work/describe.txt" 2>/dev/null || true
levels=$(sed -n 's/.* state=8 .* level=\([0-9]*\) .*/\1/p' "$work/describe.txt" | uniq | tr '\n' ' ')
echo "$(wc -l <"$work/trace.txt") ticks, peak $(cat "$work/time.txt") KiB; levels played: $levels"

