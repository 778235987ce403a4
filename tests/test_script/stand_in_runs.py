#!/usr/bin/env python3
"""Runs scripts/test.sh on a stand-in project and checks how it ends.

    stand_in_runs.py --scripts DIR --work DIR stop|report

Each run copies the scripts folder into a tree of its own under --work (the
script finds its checkout from its own place) and puts stand-ins first on
PATH for every program the script starts: cmake and its ninja, ctest, the
fuzz targets, Xvfb, the Wine programs, ccache, dpkg-query (every package
counts as installed: no run reaches apt-get) and python3 (the script puts
the interpreter's own folder first on PATH, so the stand-in names itself
there). A step that a run names holds: it says so in a file and then waits,
ignoring TERM and INT, as a stuck build would. Every process of a run
carries a marker in its environment, by which the run finds what is left of
it in /proc.

stop: a TERM or an INT to the script while a step holds (the foreground
native build, a suite in the foreground, a background build beside a suite
or at the point where the run waits for it, the fuzz smoke run): no process
of the run is left 5 s later, and the script exits with 128 + the signal's
number.

report: a background build that fails or is ended by a signal: what it says
comes after the line where the run waits for it, never among the lines of
the suite that runs beside it, and a build ended by a signal is named so. A
run where nothing fails passes and leaves nothing running.

Prints one line per case and what went wrong; exits 1 when a case failed.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import threading
import time
import uuid

MARKER = "DKV_STANDIN_MARKER"

# The stand-in program: what it stands for is the name it is called by.
# $DKV_STANDIN_HOLD names the steps that hold (each writes held-<step> in
# $DKV_STANDIN_DIR first), $DKV_STANDIN_FAIL the step that fails,
# $DKV_STANDIN_KILLED the build whose cmake is killed by a KILL, and
# $DKV_STANDIN_AWAIT the suite that ends only once the process that ran that
# failing build has ended (so that what the build said has been said).
STAND_IN = r"""#!/bin/sh
me=$(basename "$0")
export DKV_STANDIN_AS="$me $*"
dir=$DKV_STANDIN_DIR
step() {
    case " $DKV_STANDIN_HOLD " in
    *" $1 "*)
        trap '' TERM INT
        touch "$dir/held-$1"
        exec sleep 600
        ;;
    esac
    if [ "${DKV_STANDIN_FAIL:-}" = "$1" ]; then
        echo "FAILED: stand-in $1"
        echo "error: the stand-in step $1 failed"
        exit 1
    fi
    if [ "${DKV_STANDIN_AWAIT:-}" = "$1" ]; then
        builder="$dir/builder-${DKV_STANDIN_FAIL:-$DKV_STANDIN_KILLED}"
        i=0
        while [ ! -s "$builder" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i + 1)); done
        pid=$(cat "$builder")
        while [ $i -lt 600 ]; do
            state=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)
            [ -z "$state" ] || [ "$state" = Z ] && break
            sleep 0.05
            i=$((i + 1))
        done
    fi
}
case $me in
cmake)
    case $1 in
    --preset) exit 0 ;;
    --build)
        tree=$(basename "$2")
        echo $PPID >"$dir/builder-build-$tree"
        [ "${DKV_STANDIN_KILLED:-}" = "build-$tree" ] && kill -KILL $$
        # cmake --build holds a TERM while its ninja runs.
        trap ':' TERM
        "$dir/bin/ninja" "$2"
        exit $?
        ;;
    esac
    exit 0
    ;;
ninja)
    tree=$(basename "$1")
    mkdir -p "$1"
    step "build-$tree"
    if [ "$tree" = fuzz ]; then
        mkdir -p "$1/fuzz"
        echo one_fuzz >"$1/fuzz_targets.txt"
        ln -sf "$dir/bin/one_fuzz" "$1/fuzz/one_fuzz"
    fi
    echo "[1/1] stand-in build of $tree"
    ;;
ctest)
    while [ $# -gt 0 ]; do
        [ "$1" = --test-dir ] && tree=$(basename "$2")
        shift
    done
    if [ "$tree" = windows ]; then
        # A test program's Wine prefix in its build tree, with its server up
        # until the program ends it.
        export WINEPREFIX="$PWD/build/windows/stand-in-wineprefix"
        "$dir/bin/wineboot"
        "$dir/bin/wineserver" -p
    fi
    step "ctest-$tree"
    [ "$tree" = windows ] && "$dir/bin/wineserver" -k
    echo "1/1 Test #1: stand_in ...   Passed    0.01 sec"
    echo "100% tests passed, 0 tests failed out of 1"
    ;;
one_fuzz)
    step fuzz-run
    echo "stat::number_of_executed_units: 1"
    ;;
Xvfb)
    echo 99 >&3
    exec sleep 600
    ;;
wineboot)
    mkdir -p "$WINEPREFIX"
    touch "$WINEPREFIX/system.reg"
    ;;
wineserver)
    pidfile="$WINEPREFIX/stand-in-server.pid"
    case $1 in
    -p)
        setsid sleep 600 </dev/null >/dev/null 2>&1 &
        echo $! >"$pidfile"
        ;;
    -k)
        [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
        rm -f "$pidfile"
        ;;
    esac
    ;;
python3)
    if [ "$1" = -c ] && [ "$2" = 'import sys; print(sys.executable)' ]; then
        echo "$0"
        exit 0
    fi
    exec "$DKV_STANDIN_PYTHON" "$@"
    ;;
dpkg-query) echo "install ok installed" ;;
ccache | wine | wine64) ;;
*)
    echo "stand-in: $me must not run here" >&2
    exit 1
    ;;
esac
exit 0
"""

STAND_IN_NAMES = ["cmake", "ninja", "ctest", "one_fuzz", "Xvfb", "wineboot", "wineserver", "wine", "wine64",
                  "python3", "dpkg-query", "ccache", "apt-get", "sudo"]


class Run:
    """One run of test.sh in a stand-in tree of its own."""

    def __init__(self, work, scripts, name, **standin):
        self.tree = os.path.join(work, name)
        shutil.rmtree(self.tree, ignore_errors=True)
        shutil.copytree(scripts, os.path.join(self.tree, "scripts"))
        os.makedirs(os.path.join(self.tree, "fuzz"))
        with open(os.path.join(self.tree, "fuzz", "make_seeds.py"), "w") as f:
            f.write("import os, sys\nos.makedirs(sys.argv[1], exist_ok=True)\n")
        self.dir = os.path.join(self.tree, "stand-in")
        bin_dir = os.path.join(self.dir, "bin")
        os.makedirs(bin_dir)
        program = os.path.join(self.dir, "stand-in.sh")
        with open(program, "w") as f:
            f.write(STAND_IN)
        os.chmod(program, 0o755)
        for n in STAND_IN_NAMES:
            os.symlink(program, os.path.join(bin_dir, n))
        self.marker = uuid.uuid4().hex
        self.env = dict(os.environ)
        self.env.update({
            "PATH": bin_dir + os.pathsep + os.environ.get("PATH", ""),
            MARKER: self.marker,
            "DKV_STANDIN_DIR": self.dir,
            "DKV_STANDIN_PYTHON": sys.executable,
            "DKV_STANDIN_HOLD": " ".join(standin.get("hold", [])),
            "DKV_STANDIN_FAIL": standin.get("fail", ""),
            "DKV_STANDIN_KILLED": standin.get("killed", ""),
            "DKV_STANDIN_AWAIT": standin.get("await_", ""),
        })
        for k in ("DISPLAY", "WINEPREFIX"):
            self.env.pop(k, None)
        self.output_path = os.path.join(self.tree, "output.txt")
        self.proc = None

    def start(self):
        with open(self.output_path, "w") as out:
            self.proc = subprocess.Popen(["bash", os.path.join(self.tree, "scripts", "test.sh")], env=self.env,
                                         stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)

    def output(self):
        with open(self.output_path, errors="replace") as f:
            return f.read()

    def processes(self):
        """The processes of this run: (pid, command line)."""
        needle = ("%s=%s" % (MARKER, self.marker)).encode()
        found = []
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            try:
                with open("/proc/%s/environ" % name, "rb") as f:
                    env = f.read().split(b"\0")
                if needle not in env:
                    continue
                with open("/proc/%s/cmdline" % name, "rb") as f:
                    cmd = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
            except OSError:
                continue
            # The stand-in a process comes from (a held step is a sleep).
            for entry in env:
                if entry.startswith(b"DKV_STANDIN_AS="):
                    cmd += "  (from the stand-in %s)" % entry[len("DKV_STANDIN_AS="):].decode(errors="replace")
            found.append((int(name), cmd))
        return found

    def wait_held(self, steps, line=None, seconds=60):
        """Waits until the steps hold (and the script has printed the line)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if all(os.path.exists(os.path.join(self.dir, "held-" + s)) for s in steps) and (
                    line is None or line in self.output().splitlines()):
                return True
            if self.proc.poll() is not None:
                return False
            time.sleep(0.05)
        return False

    def left_after(self, seconds):
        """What is left of the run after at most `seconds` (sooner once nothing is)."""
        deadline = time.monotonic() + seconds
        while True:
            self.proc.poll()
            left = self.processes()
            if not left or time.monotonic() >= deadline:
                return left
            time.sleep(0.05)

    def end(self):
        """Ends whatever is left of the run, whatever the case found."""
        for _ in range(100):
            left = self.processes()
            if not left:
                break
            for pid, _cmd in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            time.sleep(0.05)
        if self.proc is not None:
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass


# (what holds, the steps that hold, the line the script has printed by
# then, the signal)
STOP_CASES = [
    ("the foreground native build", ["build-native"], None, signal.SIGTERM),
    ("the foreground native build", ["build-native"], None, signal.SIGINT),
    ("the Windows suite (the X server and the Wine server up)", ["ctest-windows"], None, signal.SIGTERM),
    ("the background sanitizer build beside the native suite", ["build-native-asan", "ctest-native"], None,
     signal.SIGTERM),
    ("the background sanitizer build, waited for", ["build-native-asan"], "== waiting for the native-asan build",
     signal.SIGINT),
    ("the background fuzz build beside the sanitizer suite", ["build-fuzz", "ctest-native-asan"], None,
     signal.SIGTERM),
    ("the background fuzz build, waited for", ["build-fuzz"], "== waiting for the fuzz build", signal.SIGINT),
    ("the fuzz smoke run", ["fuzz-run"], None, signal.SIGTERM),
]


def stop_case(work, scripts, index, what, hold, line, sig):
    run = Run(work, scripts, "stop-%d" % index, hold=hold)
    problems = []
    try:
        run.start()
        if not run.wait_held(hold, line):
            return ["the run never reached %s" % " and ".join(hold)], run.output()
        os.kill(run.proc.pid, sig)
        left = run.left_after(5)
        if left:
            problems.append("left running 5 s after the %s:\n%s" % (
                sig.name, "\n".join("        %d %s" % p for p in left)))
        rc = run.proc.poll()
        if rc is None:
            problems.append("the script has not exited")
        elif rc != 128 + sig.value:
            problems.append("exit status %d, not %d" % (rc, 128 + sig.value))
    finally:
        run.end()
    return problems, run.output()


# (what happens, the stand-in settings, the waiting line, what the build says)
REPORT_CASES = [
    ("the sanitizer build fails", dict(fail="build-native-asan", await_="ctest-native"),
     "== waiting for the native-asan build", ["build of native-asan failed", "error: the stand-in step"]),
    ("the fuzz build fails", dict(fail="build-fuzz", await_="ctest-native-asan"),
     "== waiting for the fuzz build", ["build of fuzz failed", "error: the stand-in step"]),
    ("the sanitizer build is ended by a KILL", dict(killed="build-native-asan", await_="ctest-native"),
     "== waiting for the native-asan build", ["build of native-asan ended by signal KILL"]),
]


def report_case(work, scripts, index, what, standin, waiting, says):
    """A run to its end: the failure it was set up for (or none, with no
    stand-in settings) reported after its waiting line, and nothing left
    running."""
    run = Run(work, scripts, "report-%s" % index, **standin)
    fails = bool(standin)
    want_rc, want_last = (1, "SOME TESTS FAILED") if fails else (0, "all tests passed")
    problems = []
    try:
        run.start()
        try:
            rc = run.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            return ["the run did not end"], run.output()
        lines = run.output().splitlines()
        if rc != want_rc or not lines or lines[-1] != want_last:
            problems.append("exit status %d, last line %r" % (rc, lines[-1] if lines else ""))
        at = lines.index(waiting) if waiting in lines else None
        if waiting is not None and at is None:
            problems.append("no line %r" % waiting)
        for text in says:
            where = [i for i, line in enumerate(lines) if text in line]
            if not where:
                problems.append("nothing says %r" % text)
            elif at is not None and where[0] < at:
                problems.append("%r is said on line %d, before %r on line %d" % (text, where[0] + 1, waiting, at + 1))
        if "killed" in standin and any("failed; see" in line for line in lines):
            problems.append("a build ended by a signal is called failed")
        left = run.left_after(5)
        if left:
            problems.append("left running after the run:\n" + "\n".join("        %d %s" % p for p in left))
    finally:
        run.end()
    return problems, run.output()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--scripts", required=True, help="the scripts folder to run (test.sh and what it sources)")
    parser.add_argument("--work", required=True, help="a folder for the runs' trees")
    parser.add_argument("which", choices=["stop", "report"])
    args = parser.parse_args()
    # A program started in the background by a shell starts with INT ignored,
    # and so would the runs (a shell cannot trap a signal ignored from its
    # start): a handler of ours is reset to the default in each run.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    scripts = os.path.abspath(args.scripts)
    work = os.path.abspath(os.path.join(args.work, args.which))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    if args.which == "stop":
        cases = [("TERM" if sig == signal.SIGTERM else "INT") + " during " + what for what, _h, _l, sig in STOP_CASES]
        calls = [lambda i=i, c=c: stop_case(work, scripts, i, *c) for i, c in enumerate(STOP_CASES)]
    else:
        cases = [c[0] for c in REPORT_CASES] + ["nothing fails"]
        calls = [lambda i=i, c=c: report_case(work, scripts, i, *c) for i, c in enumerate(REPORT_CASES)]
        calls.append(lambda: report_case(work, scripts, "clean", "nothing fails", {}, None, []))

    # The cases run side by side: each waits mostly for its run's grace
    # periods.
    results = [None] * len(calls)

    def one(i):
        try:
            results[i] = calls[i]()
        except Exception as e:  # a broken case is a failed case, with its cause
            results[i] = (["%s: %s" % (type(e).__name__, e)], "")

    threads = [threading.Thread(target=one, args=(i,)) for i in range(len(calls))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()

    failed = 0
    for name, (problems, output) in zip(cases, results):
        if not problems:
            print("ok      %s" % name)
            continue
        failed += 1
        print("FAILED  %s" % name)
        for p in problems:
            print("    " + p)
        print("    the script's output:")
        for line in output.splitlines():
            print("        | " + line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
