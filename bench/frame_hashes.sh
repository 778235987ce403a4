#!/usr/bin/env bash
# Every frame, every state hash and every log line of two harness programs
# on the same runs, compared: for a change that must leave what the game
# shows and does as it was (say, work moved out of a frame), run it with the
# harness built before the change and the one built after.
#
#   bench/frame_hashes.sh BEFORE_HARNESS AFTER_HARNESS [SOURCE_DIR] [PLAY_TICKS]
#
# (defaults: this checkout, 120). The runs: every level 0..10 of the data
# kit's sample set, and level 1 of the kit's kinds that change the back layer
# (narrow-level-tall-back, back-layer-tall, back-layer-wide-short,
# back-layer-tile-outside), each at widths 240, 427, 569 and 747 and at 747
# with interpolation (then the in-between frame at alpha 0.5 of every tick
# too). A run enters the level by the hidden level select, plays
# PLAY_TICKS ticks under seeded random keys, restarts by the pause menu,
# plays again, quits to the main menu, enters the level again and plays. A
# frame's hash is the MD5 of its pixels (the PPM the harness writes for each
# tick). Prints each run that differs and a summary; exit status 1 when any
# differs, or shows fewer frames than its ticks. Not timed.
set -euo pipefail

before=${1:?before harness}
after=${2:?after harness}
src=${3:-$(cd "$(dirname "$0")/.." && pwd)}
play=${4:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 -B "$src/tools/gendata/gendata.py" --out "$work/data/sample"
for kind in narrow-level-tall-back back-layer-tall back-layer-wide-short back-layer-tile-outside; do
    python3 -B "$src/tools/gendata/gendata.py" --out "$work/data/$kind" --break "$kind"
done

# MD5 of each image of a stream of binary PPMs, one a line.
cat >"$work/ppm_md5.py" <<'EOF'
import hashlib, sys
f = sys.stdin.buffer
while f.readline():
    w, h = map(int, f.readline().split())
    f.readline()
    print(hashlib.md5(f.read(w * h * 3)).hexdigest())
EOF

tap() { printf '%d + %d\n%d - %d\n' "$1" "$2" $(($1 + 1)) "$2"; }
# Random moves, attacks and jumps from tick $1 to $2, seeded by $3.
keys() {
    awk -v start="$1" -v end="$2" -v seed="$3" 'BEGIN {
        srand(seed); split("-1 -2 -3 -4 -5 -3 -4 49 51 55 57 35", k, " ")
        for (t = start; t < end - 45;) {
            key = k[int(rand() * 12) + 1]; d = int(rand() * 20) + 1
            printf "%d + %s\n%d - %s\n", t, key, t + d, key; t += d + int(rand() * 6) + 1
        }
    }'
}
# The script of a run on `level`; prints its length in ticks on fd 3.
script() {
    local level=$1 t=64 key i
    printf '48 + -7\n49 - -7\n60 + 49\n61 - 49\n'
    for key in 51 50 50 52; do tap $t $key; t=$((t + 4)); done
    for ((i = 0; i < level; ++i)); do tap $t 48; t=$((t + 4)); done
    tap $t 42; t=$((t + 91)); tap $t -5; t=$((t + 10))
    keys $t $((t + play)) "$level"; t=$((t + play))
    tap $t -6; tap $((t + 5)) -2; tap $((t + 10)) -5; tap $((t + 20)) -6; t=$((t + 40))   # restart
    keys $t $((t + play)) $((level + 100)); t=$((t + play))
    tap $t -6; t=$((t + 10))                                       # quit to the main menu
    for _ in 1 2 3 4; do tap $t -2; t=$((t + 4)); done
    tap $t -5; t=$((t + 20)); tap $t -6; t=$((t + 40))
    for key in 51 50 50 52; do tap $t $key; t=$((t + 4)); done
    for ((i = 0; i < 11; ++i)); do tap $t 48; t=$((t + 4)); done   # round to the same level
    tap $t 42; t=$((t + 91)); tap $t -5; t=$((t + 10))
    keys $t $((t + play)) $((level + 200)); t=$((t + play))
    echo $t >&3
}

# One run of one harness: trace, log and frame hashes in $out.*.
run() {
    local harness=$1 data=$2 level=$3 width=$4 interp=$5 out=$6 ticks shots=() t
    script "$level" >"$out.script" 3>"$out.ticks"
    ticks=$(cat "$out.ticks")
    for ((t = 0; t < ticks; ++t)); do
        shots+=(--shot $t /dev/fd/3)
        [[ -n $interp ]] && shots+=(--mid-shot $t /dev/fd/3)
    done
    mkfifo "$out.fifo"
    python3 -B "$work/ppm_md5.py" <"$out.fifo" >"$out.frames" &
    local hasher=$!
    "$harness" --data "$data" --script "$out.script" --ticks "$ticks" --width "$width" $interp \
        --trace "$out.trace" "${shots[@]}" >"$out.log" 2>&1 3>"$out.fifo" || echo "exit status $?" >>"$out.log"
    wait $hasher
}

runs=0
differ=0
mkdir -p "$work/out"
for entry in sample:0 sample:1 sample:2 sample:3 sample:4 sample:5 sample:6 sample:7 sample:8 sample:9 sample:10 \
    narrow-level-tall-back:1 back-layer-tall:1 back-layer-wide-short:1 back-layer-tile-outside:1; do
    data=${entry%%:*}
    level=${entry##*:}
    for config in 240 427 569 747 747i; do
        width=${config%i}
        interp=""
        [[ $config == *i ]] && interp=--interpolation
        name="$data-level$level-$config"
        base="$work/out/$name"
        run "$before" "$work/data/$data" "$level" "$width" "$interp" "$base.before" &
        run "$after" "$work/data/$data" "$level" "$width" "$interp" "$base.after" &
        wait
        runs=$((runs + 1))
        frames=$(wc -l <"$base.before.frames")
        same=yes
        for part in trace frames log; do
            if ! cmp -s "$base.before.$part" "$base.after.$part"; then
                same=no
                echo "$name: the ${part}s differ; first difference:"
                diff "$base.before.$part" "$base.after.$part" | head -4 || true
            fi
        done
        # A run that showed fewer frames than its ticks (one a tick, and with
        # interpolation an in-between frame of each tick that has one), or
        # whose harness failed, compared nothing: it counts as differing.
        want=$(cat "$base.before.ticks")
        for side in before after; do
            if [[ $(wc -l <"$base.$side.frames") -lt $want ]] || grep -q '^exit status' "$base.$side.log"; then
                same=no
                echo "$name: the $side harness showed fewer than its $want frames; its log ends:"
                tail -3 "$base.$side.log"
            fi
        done
        [[ $same == no ]] && differ=$((differ + 1))
        echo "$name: $(wc -l <"$base.before.trace") ticks, $frames frames, same: $same"
        rm -f "$base".*
    done
done
echo "$runs runs, $differ differ"
((differ == 0))
