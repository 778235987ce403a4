#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ (the fuzz tree, build/fuzz).
#
#   scripts/fuzz.sh [target|all] [seconds]     default: all, 300 seconds each
#
# Every target starts from the seed corpus made from the data kit
# (build/fuzz/seeds, remade each run) and from its own corpus of earlier runs
# (build/fuzz/corpus/<target>, kept). Targets run in parallel, at most
# DKV_FUZZ_JOBS at a time (default 2), one fuzzing process each. A crash, a
# sanitizer report, an input that runs over 20 s (the instrumented build runs
# about four times slower than the program; test_fuzz_regressions holds every
# kept input to 5 s in the normal build) or allocates over 2 GiB is
# kept under build/fuzz/findings/<target>/ and fails the run; the output of
# each target is in build/fuzz/logs/<target>.log. Reproduce a finding with
#   build/fuzz/fuzz/<target> build/fuzz/findings/<target>/<file>
# and add it to tests/fuzz_regressions/ once the reader is fixed.
set -uo pipefail
source "$(dirname "$0")/common.sh"
cd "$DKV_ROOT"

which=${1:-all}
seconds=${2:-300}
jobs=${DKV_FUZZ_JOBS:-2}
dir=$DKV_ROOT/build/fuzz

dkv_install_packages "${DKV_BUILD_PACKAGES[@]}" "${DKV_FUZZ_PACKAGES[@]}" || exit 1
echo "== building the fuzz targets"
dkv_build fuzz || exit 1

targets=()
while read -r t; do
    [ -n "$t" ] || continue
    if [ "$which" = all ] || [ "$which" = "$t" ] || [ "$which" = "${t%_fuzz}" ]; then targets+=("$t"); fi
done <"$dir/fuzz_targets.txt"
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz target named '$which'; there are:" >&2
    sed 's/^/    /' "$dir/fuzz_targets.txt" >&2
    exit 2
fi

rm -rf "$dir/seeds"
python3 fuzz/make_seeds.py "$dir/seeds" || exit 1
mkdir -p "$dir/logs"

# One target: the fuzzer over its kept corpus and the seeds. Exit 0: nothing found.
run_target() {
    local t=$1
    local corpus=$dir/corpus/$t findings=$dir/findings/$t
    mkdir -p "$corpus" "$findings" "$dir/seeds/$t"
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/fuzz/$t" "$corpus" "$dir/seeds/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -malloc_limit_mb=2048 -max_len=1048576 -print_final_stats=1 -artifact_prefix="$findings/" \
        >"$dir/logs/$t.log" 2>&1
}

echo "== fuzzing ${#targets[@]} target(s), ${seconds} s each, $jobs at a time"
status=0
declare -A pids=()
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    run_target "$t" &
    pids[$t]=$!
done
for t in "${targets[@]}"; do
    if wait "${pids[$t]}"; then
        execs=$(grep -E '^stat::number_of_executed_units' "$dir/logs/$t.log" | awk '{print $2}')
        printf '    %-24s ok   %s executions\n' "$t" "${execs:-?}"
    else
        status=1
        printf '    %-24s FOUND something: see %s and %s\n' "$t" "build/fuzz/logs/$t.log" "build/fuzz/findings/$t/"
        grep -E 'ERROR: |SUMMARY: |runtime error' "$dir/logs/$t.log" | head -3 | sed 's/^/        /'
    fi
done
exit $status
