#!/usr/bin/env bash
# Builds everything and runs every test: native, native with sanitizers, and
# the Windows build under Wine (window tests under Xvfb). Exits non-zero on
# any failure. Build output goes to build/logs/.
set -uo pipefail
source "$(dirname "$0")/common.sh"
cd "$DKV_ROOT"

dkv_install_packages "${DKV_BUILD_PACKAGES[@]}" "${DKV_TEST_PACKAGES[@]}" || exit 1
jobs=$(nproc)
status=0

run_ctest() {
    local name=$1
    shift
    echo "== $name tests"
    local log=$DKV_LOGS/ctest-$name.log
    "$@" >"$log" 2>&1
    local rc=$?
    grep -E '^[0-9]+% tests passed|tests failed|Failed|\*\*\*|Not Run|Timeout' "$log" | grep -v '^ *$'
    [ $rc -ne 0 ] && { echo "($name: see $log)"; status=1; }
    return 0
}

echo "== building native"
if dkv_build native; then
    run_ctest native ctest --test-dir build/native -j "$jobs" --output-on-failure
else
    status=1
fi

echo "== building native-asan"
if dkv_build native-asan; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest native-asan ctest --test-dir build/native-asan -j "$jobs" --output-on-failure
else
    status=1
fi

echo "== building windows"
if dkv_build windows; then
    dkv_fresh_wineprefix "$DKV_ROOT/build/windows/wineprefix"
    # Keep one server for the whole run and start its background services
    # now, so that they do not hold on to the output of the first test.
    wineserver -p 600
    wine cmd /c exit </dev/null >/dev/null 2>&1
    run_ctest windows xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir build/windows -j "$jobs" --output-on-failure
    wineserver -k 2>/dev/null
else
    status=1
fi

if [ $status -eq 0 ]; then echo "all tests passed"; else echo "SOME TESTS FAILED"; fi
exit $status
