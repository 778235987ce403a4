#!/usr/bin/env bash
# Builds everything and runs every test: native, native with sanitizers, and
# the Windows build under Wine (window tests under Xvfb). Exits non-zero on
# any failure. Build output goes to build/logs/.
set -uo pipefail
# The run's mark, a value of its own in the environment of every program the
# run starts and of what they start (ninja's build jobs too, each in a
# process group of its own): a stop ends every process that carries it (see
# "Stopping the run"). A run that another run's tests start (tests/test_script
# runs this script) nests its mark in that run's, "<that run's>/<its own>":
# a stop of that run ends it too.
run_mark="$$-$(date +%s%N)-$RANDOM"
case ${DKV_TEST_RUN:-} in
'' | *[!A-Za-z0-9_/-]*) DKV_TEST_RUN=$run_mark ;;
*) DKV_TEST_RUN=$DKV_TEST_RUN/$run_mark ;;
esac
export DKV_TEST_RUN
source "$(dirname "$0")/common.sh"
cd "$DKV_ROOT"

dkv_install_packages "${DKV_BUILD_PACKAGES[@]}" "${DKV_TEST_PACKAGES[@]}" || exit 1
# The tests start Python hundreds of times (the data kit's damaged kinds, the
# soak tool, archives made with zipfile). Behind a version manager's shim
# (pyenv) each start costs half a second more: the interpreter the shim
# chooses goes first on PATH, so that every start reaches it directly.
if py=$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null) && [ -x "$py" ]; then
    PATH="$(dirname "$py"):$PATH"
    export PATH
fi
# The disk this run starts with, for the log: the three trees, the fuzz tree
# and the Wine prefixes take several gigabytes.
df -h "$DKV_ROOT" >"$DKV_LOGS/disk.txt" 2>&1
jobs=$(nproc)
status=0

# The time of each phase, printed at the end with the slowest test
# programs, so that a run's log says where its time went.
phase_names=() phase_seconds=()
timed() {
    local name=$1 t0=$SECONDS
    shift
    "$@"
    local rc=$?
    phase_names+=("$name")
    phase_seconds+=($((SECONDS - t0)))
    return $rc
}
print_times() {
    echo "== times (s)"
    local i total=0
    for i in "${!phase_names[@]}"; do
        printf '    %6d  %s\n' "${phase_seconds[$i]}" "${phase_names[$i]}"
        total=$((total + phase_seconds[i]))
    done
    printf '    %6d  all phases\n' "$total"
    echo "== the ten slowest test programs (s)"
    python3 - "$DKV_LOGS"/ctest-*.log <<'PY'
import re, sys, os
rows = []
for path in sys.argv[1:]:
    tree = os.path.basename(path)[len("ctest-"):-len(".log")]
    for line in open(path, errors="replace"):
        m = re.search(r"Test +#\d+: (\S+) .*? ([0-9.]+) sec", line)
        if m:
            rows.append((float(m.group(2)), tree + "/" + m.group(1)))
for secs, name in sorted(rows, reverse=True)[:10]:
    print("    %8.1f  %s" % (secs, name))
PY
    echo "== compiler cache after the run"
    ccache -s 2>/dev/null | sed 's/^/    /'
}
if command -v ccache >/dev/null; then
    echo "== compiler cache before the run"
    ccache -z >/dev/null 2>&1
    ccache -s 2>/dev/null | sed 's/^/    /'
fi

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
    run_step "$@" --output-junit "$junit" >"$log" 2>&1
    local rc=$?
    grep -E '^[0-9]+% tests passed|tests failed|Failed|\*\*\*|Not Run|Timeout' "$log" | grep -v '^ *$'
    [ $rc -ne 0 ] && { echo "($name: see $log)"; status=1; }
    report_skips "$log" "$junit" || { echo "($name: see $log and $junit)"; status=1; }
    return 0
}

# Stopping the run. Every step it starts (each build, each suite, the fuzz
# smoke run) runs in a process group of its own, the steps in the foreground
# too: the run waits for them with `wait`, and bash runs a trap while `wait`
# waits, never while a command runs in the foreground. A TERM or an INT (a
# cancelled CI job, `timeout`, Ctrl-C) ends each running step's group as a
# whole (`cmake --build` holds a TERM while its ninja runs: the ninja gets it
# too), a KILL ends what is left of them after a short grace period, then the
# X server and the Wine servers go. Last, every process left that carries
# the run's mark goes the same way, TERM then KILL: ninja runs each job in a
# group of its own, and a job that outlives its TERM (a command that holds
# the signal, a job in uninterruptible I/O) would be left running. The run
# then exits with the signal's status.
step_groups=()  # indexed by the process group of each running step
starting=0 stopping=
# Starts the command (a program or a function) in the background in a group
# of its own, its input from /dev/null (the group does not own the
# terminal); $! is its process and group after the call. A stop that comes
# while a step starts waits until the step is known, and ends it too.
start_step() {
    starting=1
    set -m
    "$@" </dev/null &
    set +m
    step_groups[$!]=1
    starting=0
    [ -n "$stopping" ] && stop_run "$stopping"
}
# Waits for a step started with start_step: its exit status.
wait_step() {
    wait "$1"
    local rc=$?
    unset "step_groups[$1]"
    return $rc
}
# Runs a step in the foreground of the run (as far as the run is concerned).
run_step() {
    start_step "$@"
    wait_step $!
}
end_steps() {
    local g i
    for g in "${!step_groups[@]}"; do kill -TERM -- "-$g" 2>/dev/null; done
    for i in $(seq 20); do
        for g in "${!step_groups[@]}"; do
            kill -0 -- "-$g" 2>/dev/null || unset "step_groups[$g]"
        done
        [ ${#step_groups[@]} -eq 0 ] && return
        sleep 0.1
    done
    for g in "${!step_groups[@]}"; do kill -KILL -- "-$g" 2>/dev/null; done
    step_groups=()
}
# Ends the Wine server of every Wine prefix of the run in the build folder:
# its template and prefix, and those of the test programs (a program cut
# short leaves its server up), each named *wineprefix* (play.sh's prefix is
# not, and a stopped run leaves a game played there alone).
end_wine_servers() {
    local reg
    for reg in "$DKV_ROOT"/build/*wineprefix*/system.reg "$DKV_ROOT"/build/*/*wineprefix*/system.reg; do
        [ -f "$reg" ] && WINEPREFIX=${reg%/system.reg} wineserver -k 2>/dev/null
    done
}
wine_up=0  # 1 from the start of the run's Wine server to its end
end_run() {
    end_steps
    dkv_stop_xvfb
    [ $wine_up -eq 1 ] && end_wine_servers
    wine_up=0
}
# The processes (their ids) with an entry of their environment that the
# pattern matches as a whole (grep's -F for a fixed entry, -E for a regular
# expression). The run's mark finds this run's processes and those of the
# runs nested in it, not another run's, nor an X or Wine server that no run
# started. The list of /proc is made before grep starts, so that grep does
# not find itself; the script and the shells it forks keep the environment
# it started with and are not found.
processes_with() {
    local environs=(/proc/[0-9]*/environ) file
    grep -lsxz "$1" -- "$2" "${environs[@]}" | while IFS= read -r file; do
        file=${file#/proc/}
        echo "${file%/environ}"
    done
}
# The processes of the run (and of the runs nested in it); its mark holds no
# character that a regular expression reads otherwise.
run_processes() {
    processes_with -E "DKV_TEST_RUN=$DKV_TEST_RUN(/.*)?"
}
# Ends every process of the run: a TERM, up to 2 s for them to go, then a
# KILL for each one left, again until none is (a process that was starting
# one when its KILL came).
end_marked() {
    local pids i
    pids=$(run_processes)
    [ -z "$pids" ] && return
    kill -TERM $pids 2>/dev/null
    for i in $(seq 20); do
        sleep 0.1
        pids=$(run_processes)
        [ -z "$pids" ] && return
    done
    for i in $(seq 20); do
        kill -KILL $pids 2>/dev/null
        sleep 0.1
        pids=$(run_processes)
        [ -z "$pids" ] && return
    done
}
stop_run() {
    trap '' TERM INT
    wine_up=1
    end_run
    end_marked
    exit $((128 + $1))
}
on_signal() {
    stopping=$1
    [ $starting -eq 1 ] || stop_run "$1"
}
trap end_run EXIT
trap 'on_signal 15' TERM
trap 'on_signal 2' INT

# A build in the background at the lowest processor priority (SCHED_IDLE):
# it takes only the time the tests beside it leave idle (the Wine tests
# mostly wait on the game's 50 ms ticks, a tree's build would wait for
# nothing), and the tests run as if it were not there. When the run waits
# for it, it goes back to normal priority (normal_priority): on a machine
# that other work keeps busy, a build at idle priority gets next to no
# processor time and would never end. Where the run may not raise a
# priority again (a user without the right), the build runs at normal
# priority from its start. Its output goes to its log as any build's; what
# it says when it fails waits in a file until the run waits for the build
# (wait_build), so that it does not land among the lines of the suite that
# runs beside it. $! is its process after the call.
background_build() {
    rm -f "$DKV_LOGS/build-$1.summary"
    start_step idle_build "$1"
}
# Whether the run may put a process at idle priority back to normal (as
# root, or with a nice limit that allows it): tried on a sleep of its own.
can_raise_priority() {
    local p rc=1
    sleep 60 </dev/null >/dev/null 2>&1 &
    p=$!
    chrt --idle -p 0 "$p" >/dev/null 2>&1 && chrt --other -p 0 "$p" >/dev/null 2>&1 && rc=0
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
    return $rc
}
idle_priority=0
can_raise_priority && idle_priority=1
# Runs the build, at idle priority where the run may raise it again; each of
# its processes carries the build's mark (DKV_TEST_BUILD).
idle_build() {
    export DKV_TEST_BUILD="$DKV_TEST_RUN $1"
    [ $idle_priority -eq 1 ] && chrt --idle -p 0 "$BASHPID" >/dev/null 2>&1
    dkv_build "$1" 2>"$DKV_LOGS/build-$1.summary"
}
# Puts the background build of the preset (its process given) back to normal
# priority. Its processes are the step's own and every one that carries the
# build's mark (ninja's jobs too); one that forked meanwhile may have left a
# child at idle priority, so the rounds go on until none is left.
normal_priority() {
    local i pid idle
    for i in $(seq 10); do
        idle=0
        for pid in "$2" $(processes_with -F "DKV_TEST_BUILD=$DKV_TEST_RUN $1"); do
            at_idle_priority "$pid" || continue
            idle=1
            chrt -a --other -p 0 "$pid" >/dev/null 2>&1 && continue
            at_idle_priority "$pid" && return 1
        done
        [ $idle -eq 0 ] && return 0
    done
}
# True when the process runs at idle priority: scheduling policy 5
# (SCHED_IDLE), field 41 of /proc/PID/stat, the 39th after the command's
# closing parenthesis.
at_idle_priority() {
    local stat
    read -r stat 2>/dev/null </proc/"$1"/stat || return 1
    set -- ${stat##*) }
    [ "${39:-}" = 5 ]
}
# Waits for the background build of the preset (its process given) and says
# what it said; a build whose process a signal ended says so.
wait_build() {
    local preset=$1 rc
    normal_priority "$preset" "$2"
    wait_step "$2"
    rc=$?
    cat "$DKV_LOGS/build-$preset.summary" >&2 2>/dev/null
    [ $rc -gt 128 ] && echo "build of $preset $(dkv_how_ended $rc)" >&2
    return $rc
}

# The native and Windows trees are built first: the native tests compare the
# native harness with the Windows one under Wine. The sanitizer tree builds
# beside the native and Windows tests, the fuzz tree beside the sanitizer
# tests.
built_native=0 built_asan=0 built_windows=0
echo "== building native";      timed "build native" run_step dkv_build native   && built_native=1  || status=1
echo "== building windows";     timed "build windows" run_step dkv_build windows && built_windows=1 || status=1
dkv_install_packages "${DKV_FUZZ_PACKAGES[@]}" || status=1
echo "== building native-asan, in the background"
background_build native-asan
asan_pid=$!

if [ $built_windows -eq 1 ]; then
    # One X server and one Wine prefix for the run, fresh each time; the Wine
    # server stays up and its background services start now, so that they do
    # not hold on to the output of the first test.
    dkv_start_xvfb || status=1
    wine_up=1
    dkv_wineprefix_template "$DKV_ROOT/build/wineprefix-template"
    dkv_fresh_wineprefix "$DKV_ROOT/build/windows/wineprefix" || status=1
    wineserver -p 900
    wine cmd /c exit </dev/null >/dev/null 2>&1
fi
if [ $built_native -eq 1 ]; then
    DKV_WINDOWS_BUILD_DIR=$DKV_ROOT/build/windows \
        timed "tests native" run_ctest native ctest --test-dir build/native -j "$jobs" --output-on-failure
fi
if [ $built_windows -eq 1 ]; then
    timed "tests windows" run_ctest windows ctest --test-dir build/windows -j "$jobs" --output-on-failure
fi
echo "== waiting for the native-asan build"
timed "build native-asan (its rest after the tests beside it)" wait_build native-asan "$asan_pid" && built_asan=1 || status=1

# Fuzz tree: every libFuzzer target of fuzz/, built beside the sanitizer
# tests, then run for a few seconds each over its seeds (scripts/fuzz.sh runs
# them at length).
echo "== building fuzz, in the background"
background_build fuzz
fuzz_pid=$!
if [ $built_asan -eq 1 ]; then
    DKV_WINDOWS_BUILD_DIR=$DKV_ROOT/build/windows \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        timed "tests native-asan" run_ctest native-asan ctest --test-dir build/native-asan -j "$jobs" --output-on-failure
fi
if [ $built_windows -eq 1 ]; then
    wineserver -k 2>/dev/null
    wine_up=0
fi
echo "== waiting for the fuzz build"
built_fuzz=0
timed "build fuzz (its rest after the tests beside it)" wait_build fuzz "$fuzz_pid" && built_fuzz=1 || status=1
if [ $built_fuzz -eq 1 ]; then
    echo "== fuzz smoke run"
    DKV_FUZZ_JOBS=$jobs timed "fuzz smoke run" run_step "$DKV_ROOT/scripts/fuzz.sh" all 4 || status=1
fi

print_times

if [ $status -eq 0 ]; then echo "all tests passed"; else echo "SOME TESTS FAILED"; fi
exit $status
