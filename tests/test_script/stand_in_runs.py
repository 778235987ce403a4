#!/usr/bin/env python3
"""Runs scripts/test.sh on a stand-in project and checks how it ends.

    stand_in_runs.py --scripts DIR --work DIR stop|report

Each run copies the scripts folder into a tree of its own under --work (the
script finds its checkout from its own place) and puts stand-ins first on
PATH for every program the script starts: cmake and its ninja, ctest, the
fuzz targets, Xvfb, the Wine programs, ccache, chrt (real only in the runs
that check priorities), dpkg-query (every package counts as installed: no
run reaches apt-get) and python3 (the script puts the interpreter's own
folder first on PATH, so the stand-in names itself there). A step that a run
names holds: it says so in a file and then waits, ignoring TERM and INT, as
a stuck test or build job would; a build's held job runs in a session of its
own, as ninja runs each job in a group of its own, out of reach of a signal
to the step's group, and a held suite starts a process of a run nested in
the script's (as a test that runs the script itself would), in a session of
its own too. Every process of a run carries a marker in its environment
(the harness's, not the script's), by which the run finds what is left of
it in /proc.

Every wait ends at the event it waits for (the steps hold, the script
exits, a process is gone); its deadline, minutes away, only guards against
a hang, so a busy machine makes the runs slower, never failed.

stop: a TERM or an INT to the script while a step holds (the foreground
native build, a suite in the foreground, a background build beside a suite
or at the point where the run waits for it, the fuzz smoke run): the script
exits with 128 + the signal's number, and once it has, no process of the
run is left (one ended a moment before may still be on its way out: the
case waits until it is gone); the Wine servers of the run were ended with
`wineserver -k`; three processes of the machine that are no part of the
run are left alone: one of the run that started it (whose mark the script
nests its own in), one of another run that one started, one of none. A
build the run waits for is back at normal priority.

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
# A held step says so in held-<step> and then waits, ignoring TERM and INT;
# its sleep outlives every wait of the runs.
hold() {
    trap '' TERM INT
    touch "$dir/held-$1"
    exec sleep 3600
}
step() {
    case " $DKV_STANDIN_HOLD " in
    *" $1 "*)
        case $1 in
        build-*)
            # ninja runs each job in a group of its own (here a session of
            # its own, which setsid makes): a TERM to the step's group does
            # not reach the job, and ninja waits for it.
            trap '' TERM INT
            setsid -w "$dir/bin/held_job" "$1" </dev/null
            exit 1
            ;;
        ctest-*)
            # A test that runs the script on a project of its own (as
            # tests/test_script does): a process of that run, whose mark is
            # nested in this run's, holds in a session of its own.
            DKV_TEST_RUN="$DKV_TEST_RUN/nested" setsid "$dir/bin/held_job" "$1-nested" </dev/null >/dev/null 2>&1 &
            while [ ! -e "$dir/held-$1-nested" ]; do sleep 0.05; done
            ;;
        esac
        hold "$1"
        ;;
    esac
    if [ "${DKV_STANDIN_FAIL:-}" = "$1" ]; then
        echo "FAILED: stand-in $1"
        echo "error: the stand-in step $1 failed"
        exit 1
    fi
    if [ "${DKV_STANDIN_AWAIT:-}" = "$1" ]; then
        # Until the process that ran the failing build has ended (a zombie
        # has): however long that takes, the runs' deadline guards against a
        # hang.
        builder="$dir/builder-${DKV_STANDIN_FAIL:-$DKV_STANDIN_KILLED}"
        while [ ! -s "$builder" ]; do sleep 0.05; done
        pid=$(cat "$builder")
        while state=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) && [ -n "$state" ] && [ "$state" != Z ]; do
            sleep 0.05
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
held_job) hold "$1" ;;
one_fuzz)
    step fuzz-run
    echo "stat::number_of_executed_units: 1"
    ;;
Xvfb)
    echo 99 >&3
    exec sleep 3600
    ;;
wineboot)
    mkdir -p "$WINEPREFIX"
    touch "$WINEPREFIX/system.reg"
    ;;
wineserver)
    pidfile="$WINEPREFIX/stand-in-server.pid"
    case $1 in
    -p)
        setsid sleep 3600 </dev/null >/dev/null 2>&1 &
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
chrt)
    # Processor priority: the real one only where a run checks it (a build
    # at idle priority on a machine whose processors are all busy gets next
    # to no time, and the other runs check how the script stops and reports).
    [ -n "${DKV_STANDIN_CHRT:-}" ] && exec "$DKV_STANDIN_CHRT" "$@"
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

STAND_IN_NAMES = ["cmake", "ninja", "held_job", "ctest", "one_fuzz", "Xvfb", "wineboot", "wineserver", "wine", "wine64",
                  "python3", "chrt", "dpkg-query", "ccache", "apt-get", "sudo"]


# A deadline that only guards against a hang: each wait below ends at its
# event (the steps hold, the script exits, a process is gone), which comes
# long before it on any machine, however busy.
HANG_SECONDS = 300


def wait_for(event, seconds=HANG_SECONDS):
    """Waits until event() holds: False when the deadline came first. It
    looks often at first, then every second (a look may read all of /proc)."""
    deadline = time.monotonic() + seconds
    pause = 0.05
    while not event():
        if time.monotonic() >= deadline:
            return False
        time.sleep(pause)
        pause = min(pause * 1.5, 1.0)
    return True


def listed(processes):
    return "\n".join("        %d %s" % p for p in processes)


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
        # The mark of a run that started this one (the script nests its own
        # in it), itself nested in the mark of the run this program is part
        # of, if any.
        outer = os.environ.get("DKV_TEST_RUN")
        self.outer_mark = (outer + "/" if outer else "") + "stand-ins-" + uuid.uuid4().hex
        self.env = dict(os.environ)
        self.env.update({
            "DKV_TEST_RUN": self.outer_mark,
            "PATH": bin_dir + os.pathsep + os.environ.get("PATH", ""),
            MARKER: self.marker,
            "DKV_STANDIN_DIR": self.dir,
            "DKV_STANDIN_PYTHON": sys.executable,
            "DKV_STANDIN_HOLD": " ".join(standin.get("hold", [])),
            "DKV_STANDIN_FAIL": standin.get("fail", ""),
            "DKV_STANDIN_KILLED": standin.get("killed", ""),
            "DKV_STANDIN_AWAIT": standin.get("await_", ""),
            "DKV_STANDIN_CHRT": (shutil.which("chrt") or "") if standin.get("priority") else "",
        })
        for k in ("DISPLAY", "WINEPREFIX"):
            self.env.pop(k, None)
        self.output_path = os.path.join(self.tree, "output.txt")
        self.proc = None
        self.bystanders = []

    def start(self):
        with open(self.output_path, "w") as out:
            self.proc = subprocess.Popen(["bash", os.path.join(self.tree, "scripts", "test.sh")], env=self.env,
                                         stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)

    def start_bystanders(self):
        """Processes of the machine that are no part of the run and that a
        stop must leave alone: one of the run that started this one, one of
        another run it started, and one of no run (another X server or Wine
        server)."""
        for mark in (self.outer_mark, self.outer_mark + "/another-run", None):
            env = dict(os.environ)
            env.pop("DKV_TEST_RUN", None)
            if mark is not None:
                env["DKV_TEST_RUN"] = mark
            what = "DKV_TEST_RUN=" + mark if mark else "no DKV_TEST_RUN"
            self.bystanders.append((what, subprocess.Popen(["sleep", "3600"], env=env, stdin=subprocess.DEVNULL)))

    def output(self):
        with open(self.output_path, errors="replace") as f:
            return f.read()

    def processes(self):
        """The processes of this run: (pid, command line). A zombie's
        environment reads empty: a process that has ended is not listed."""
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

    def wait_held(self, steps, line=None):
        """Waits until the steps hold (and the script has printed the line);
        False when the script exited first."""
        def held():
            return all(os.path.exists(os.path.join(self.dir, "held-" + s)) for s in steps) and (
                line is None or line in self.output().splitlines())
        wait_for(lambda: held() or self.proc.poll() is not None)
        return held()

    def policies(self, stand_in):
        """The processes from the stand-in named (its name and arguments)
        with their scheduling policy (0 normal, 5 idle: SCHED_IDLE)."""
        found = []
        for pid, cmd in self.processes():
            if not cmd.endswith("(from the stand-in %s)" % stand_in):
                continue
            try:
                with open("/proc/%d/stat" % pid) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                # Field 41 of the line, counted from the state (field 3).
                found.append((pid, "%s  (policy %s)" % (cmd, fields[38])))
            except (OSError, IndexError):
                continue
        return found

    def wait_exit(self):
        """The script's exit status once it has exited; None at the deadline."""
        try:
            return self.proc.wait(timeout=HANG_SECONDS)
        except subprocess.TimeoutExpired:
            return None

    def left(self):
        """What is left of the run once its script has exited. A process the
        script ended a moment before it exited may still be on its way out:
        this waits until every one has gone (or is a zombie); what is still
        there at the deadline was left running."""
        wait_for(lambda: not self.processes())
        return self.processes()

    def servers_not_ended(self):
        """The Wine prefixes of the run whose stand-in server was not ended by
        `wineserver -k` (which removes its pid file), but by a signal or not
        at all."""
        found = []
        for top, _dirs, files in os.walk(os.path.join(self.tree, "build")):
            if "stand-in-server.pid" in files:
                found.append(os.path.relpath(top, self.tree))
        return sorted(found)

    def bystanders_gone(self):
        """The bystanders a stop ended: (how they were marked, exit status)."""
        return [(what, b.returncode) for what, b in self.bystanders if b.poll() is not None]

    def end(self):
        """Ends whatever is left of the run, whatever the case found."""
        def none_left():
            for pid, _cmd in self.processes():
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            return not self.processes()
        wait_for(none_left)
        for _what, b in self.bystanders:
            b.kill()
            b.wait()
        if self.proc is not None:
            self.proc.kill()
            self.proc.wait()


# (what holds, the steps that hold, the line the script has printed by
# then, the signal, whether the run's processor priorities are real and its
# held build runs at normal priority once the run waits for it)
STOP_CASES = [
    ("the foreground native build", ["build-native"], None, signal.SIGTERM, False),
    ("the foreground native build", ["build-native"], None, signal.SIGINT, False),
    ("the Windows suite (the X server and the Wine server up)", ["ctest-windows"], None, signal.SIGTERM, False),
    ("the background sanitizer build beside the native suite", ["build-native-asan", "ctest-native"], None,
     signal.SIGTERM, False),
    ("the background sanitizer build, waited for", ["build-native-asan"], "== waiting for the native-asan build",
     signal.SIGINT, True),
    ("the background fuzz build beside the sanitizer suite", ["build-fuzz", "ctest-native-asan"], None,
     signal.SIGTERM, False),
    ("the background fuzz build, waited for", ["build-fuzz"], "== waiting for the fuzz build", signal.SIGINT, False),
    ("the fuzz smoke run", ["fuzz-run"], None, signal.SIGTERM, False),
]


def stop_case(work, scripts, index, what, hold, line, sig, priority):
    run = Run(work, scripts, "stop-%d" % index, hold=hold, priority=priority)
    problems = []
    try:
        run.start_bystanders()
        run.start()
        if not run.wait_held(hold, line):
            return ["the run never reached %s" % " and ".join(hold)], run.output()
        if priority:
            # The run waits for the build: the build's job goes back to
            # normal priority (and stays there if it never left it).
            job = "held_job " + hold[0]

            def normal():
                found = run.policies(job)
                return found and all(cmd.endswith("(policy 0)") for _pid, cmd in found)
            if not wait_for(normal):
                problems.append("the build the run waits for is not at normal priority:\n" +
                                listed(run.policies(job)))
        os.kill(run.proc.pid, sig)
        rc = run.wait_exit()
        if rc is None:
            return problems + ["the script has not exited %d s after the %s; its processes:\n%s" % (
                HANG_SECONDS, sig.name, listed(run.processes()))], run.output()
        if rc != 128 + sig.value:
            problems.append("exit status %d, not %d" % (rc, 128 + sig.value))
        left = run.left()
        if left:
            problems.append("left running after the script exited on the %s:\n%s" % (sig.name, listed(left)))
        for prefix in run.servers_not_ended():
            problems.append("the Wine server of %s was not ended by wineserver -k" % prefix)
        for args, status in run.bystanders_gone():
            problems.append("a process of no part of the run (%s) was ended: status %s" % (args, status))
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
    step set to fail or be killed) reported after its waiting line, and
    nothing left running."""
    run = Run(work, scripts, "report-%s" % index, **standin)
    fails = any(standin.get(k) for k in ("fail", "killed"))
    want_rc, want_last = (1, "SOME TESTS FAILED") if fails else (0, "all tests passed")
    problems = []
    try:
        run.start()
        rc = run.wait_exit()
        if rc is None:
            return ["the run did not end in %d s; its processes:\n%s" % (HANG_SECONDS, listed(run.processes()))], \
                run.output()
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
        left = run.left()
        if left:
            problems.append("left running after the run:\n" + listed(left))
        for prefix in run.servers_not_ended():
            problems.append("the Wine server of %s was not ended by wineserver -k" % prefix)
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
        cases = [("TERM" if c[3] == signal.SIGTERM else "INT") + " during " + c[0] for c in STOP_CASES]
        calls = [lambda i=i, c=c: stop_case(work, scripts, i, *c) for i, c in enumerate(STOP_CASES)]
    else:
        cases = [c[0] for c in REPORT_CASES] + ["nothing fails"]
        calls = [lambda i=i, c=c: report_case(work, scripts, i, *c) for i, c in enumerate(REPORT_CASES)]
        calls.append(lambda: report_case(work, scripts, "clean", "nothing fails", dict(priority=True), None, []))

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
