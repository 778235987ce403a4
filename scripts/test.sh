#!/usr/bin/env bash
# Builds everything and runs every test: native, native with sanitizers, and
# the Windows build under Wine (window tests under Xvfb). Exits non-zero on
# any failure. Build output goes to build/logs/.
set -uo pipefail
source "$(dirname "$0")/common.sh"
cd "$DKV_ROOT"

dkv_install_packages "${DKV_BUILD_PACKAGES[@]}" "${DKV_TEST_PACKAGES[@]}" || exit 1
# The disk this run starts with, for the log: the three trees, the fuzz tree
# and the Wine prefixes take several gigabytes.
df -h "$DKV_ROOT" >"$DKV_LOGS/disk.txt" 2>&1
jobs=$(nproc)
status=0

# Test programs that skipped a test (a missing oracle tool, data or program)
# exit with a code that ctest reports as "Skipped". Every oracle is installed
# here, so a skip means a broken set-up: list the programs and the skipped
# GoogleTest cases (from the JUnit file, which keeps every program's output).
report_skips() {
    local log=$1 junit=$2
    local skipped
    skipped=$(grep -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" | sed -E 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\)$/\1/')
    [ -z "$skipped" ] && return 0
    echo "skipped test programs (a skip is a failure here):"
    printf '    %s\n' $skipped
    if [ -f "$junit" ]; then
        grep -oE '\[  SKIPPED \] [A-Za-z0-9_/]+\.[A-Za-z0-9_/.]+' "$junit" | sort -u | sed 's/^/    /'
    fi
    return 1
}

run_ctest() {
    local name=$1
    shift
    echo "== $name tests"
    local log=$DKV_LOGS/ctest-$name.log
    local junit=$DKV_LOGS/ctest-$name.xml
    rm -f "$junit"
    "$@" --output-junit "$junit" >"$log" 2>&1
    local rc=$?
    grep -E '^[0-9]+% tests passed|tests failed|Failed|\*\*\*|Not Run|Timeout' "$log" | grep -v '^ *$'
    [ $rc -ne 0 ] && { echo "($name: see $log)"; status=1; }
    report_skips "$log" "$junit" || { echo "($name: see $log and $junit)"; status=1; }
    return 0
}

# Both trees are built first: the native tests compare the native harness
# with the Windows one under Wine.
built_native=0 built_asan=0 built_windows=0
echo "== building native";      dkv_build native      && built_native=1  || status=1
echo "== building windows";     dkv_build windows     && built_windows=1 || status=1
echo "== building native-asan"; dkv_build native-asan && built_asan=1    || status=1

if [ $built_windows -eq 1 ]; then
    # One X server and one Wine prefix for the run, fresh each time; the Wine
    # server stays up and its background services start now, so that they do
    # not hold on to the output of the first test.
    dkv_start_xvfb || status=1
    trap dkv_stop_xvfb EXIT
    dkv_wineprefix_template "$DKV_ROOT/build/wineprefix-template"
    dkv_fresh_wineprefix "$DKV_ROOT/build/windows/wineprefix" || status=1
    wineserver -p 900
    wine cmd /c exit </dev/null >/dev/null 2>&1
fi
if [ $built_native -eq 1 ]; then
    DKV_WINDOWS_BUILD_DIR=$DKV_ROOT/build/windows \
        run_ctest native ctest --test-dir build/native -j "$jobs" --output-on-failure
fi
if [ $built_asan -eq 1 ]; then
    DKV_WINDOWS_BUILD_DIR=$DKV_ROOT/build/windows \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest native-asan ctest --test-dir build/native-asan -j "$jobs" --output-on-failure
fi
if [ $built_windows -eq 1 ]; then
    run_ctest windows ctest --test-dir build/windows -j "$jobs" --output-on-failure
    wineserver -k 2>/dev/null
fi

# Fuzz smoke run: every libFuzzer target of fuzz/ for a few seconds over its
# seeds (scripts/fuzz.sh runs them at length).
echo "== fuzz smoke run"
DKV_FUZZ_JOBS=$jobs "$DKV_ROOT/scripts/fuzz.sh" all 4 || status=1

if [ $status -eq 0 ]; then echo "all tests passed"; else echo "SOME TESTS FAILED"; fi
exit $status
