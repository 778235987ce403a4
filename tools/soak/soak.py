#!/usr/bin/env python3
"""Soak runs of the harness program over every generated level.

A tool of ours (not a harness mode): it writes seeded random key scripts and
runs dusk_veil_harness on each, one process per (level, seed).  Each script
reaches its level through the hidden level select of the main menu and then
plays at random: held and tapped keys, chords, key mashing, pause and resume
with moves through the pause menu, weapon and form keys, idle stretches in
which enemies may kill the player (the death screen and its continue are then
reached by the same random keys), and now and then the level-select keys
again, which bring a run that fell back to the main menu into a level.
Random play never presses * or #: once the level select has opened the
hidden mode, they switch its free mode (no death, flight) on and off in play.
The level-select keys of a re-select are pressed only while the main menu
shows (the harness's "m+" op), so that a run still in play never gets them.

Every run is checked for:
  - a clean exit (exit code 0, no signal) and no sanitizer report;
  - no hang: a run longer than --timeout seconds is killed and fails;
  - memory: peak resident size (getrusage of the child) at most --max-rss-mb,
    and resident size growing by at most --max-growth-mb from the first
    quarter of the run to its end (sampled from /proc);
  - no "uncaught" log line and no "[game] exception" log line, except those
    in ALLOWED below (exceptions the game raises by design, with the reason);
  - no actor table or list running full (the capacity log lines); the
    level's killed list (the game's limit of 30 kills) is only counted;
  - where play resumes after a pause, a death or a level (re)start: where it
    was left (after the tick that left play), at the level's start or at the
    checkpoint of the progress record (from the harness's --watch lines);
  - outside cinematics, the player never out of the view for more than 2 s
    (40 ticks).

The same (level, seed, ticks) always gives the same script: the generator is
Python's random.Random seeded from the level and the seed, and nothing else.

    soak.py --harness build/native-asan/dusk_veil_harness --data DIR \
            [--levels 0-10] [--seeds 4] [--first-seed 1] [--ticks 5000] \
            [--timeout 300] [--max-rss-mb 64] [--max-growth-mb 16] [--jobs 2] \
            [--widths 240,427,569,747] [--out DIR]
    soak.py --print-script LEVEL SEED TICKS     the script of one run

Exit code: 0 when every run passed, 1 when any failed (the script, harness
command line, log and trace of each failed run stay in --out), 2 on a bad
command line.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import signal
import subprocess
import sys
import time

# Phone key codes of the game.
UP, DOWN, LEFT, RIGHT, FIRE, LEFT_SOFT, RIGHT_SOFT = -1, -2, -3, -4, -5, -6, -7
STAR, POUND = 42, 35
DIGITS = list(range(48, 58))
PLAY_KEYS = [UP, DOWN, LEFT, RIGHT, FIRE] + DIGITS
HOLD_KEYS = [LEFT, RIGHT, LEFT, RIGHT, UP, DOWN, FIRE, 50, 52, 54, 56]

# Game states as the trace writes them.
STATE_PLAYING, STATE_DEATH, STATE_PAUSE = 8, 12, 14

# Log lines the game writes by design, each with its reason: (level or None
# for any level, regular expression, reason).  Any other "uncaught" or
# "[game] exception" line is a fault.
#
# None today.  Level 2 holds data faults on purpose (links to missing actors,
# a controller naming itself, a missing cinematic, a text bank out of range),
# level 10 has no far layer: the game takes its fallback for each without an
# exception (a missing layer or sheet is logged as a plain line, which is not
# an exception line).
ALLOWED = [
]

# The place checks (where play resumes, the player in view) fail a run
# unless --place-checks report, which prints what they found (NOTE lines).
# Log lines of an actor table or list that ran full: long random play must
# keep every one of them below its capacity.
CAPACITY_MARKERS = ('paint list full', 'update list full', 'draw list full', 'exceed maxnum')
# The killed list of a level keeps 30 UIDs (the game's own limit): reported,
# not a fault.
KILLED_LIST_MARKER = 'level killed list full'

# The view check: ticks out of view (outside cinematics) that count as a
# fault, and the margins of "in view" around the player's feet (the body
# stands above them).
OUT_OF_VIEW_TICKS = 40
VIEW_MARGIN_X, VIEW_MARGIN_TOP, VIEW_MARGIN_BOTTOM = 8, 8, 48
# How far the first tick of play after a (re)start may be from the level's
# start or checkpoint (one tick of motion; levels 6 and 9 put a checkpoint
# 20 px higher), and from where play was left when it resumes.
RESTART_SLACK_X, RESTART_SLACK_Y = 16, 40

SANITIZER_MARKERS = ('ERROR: AddressSanitizer', 'ERROR: LeakSanitizer', 'runtime error:',
                     'SUMMARY: UndefinedBehaviorSanitizer', 'SUMMARY: AddressSanitizer')


# ---- scripts ---------------------------------------------------------------

class Script:
    """Key events as (tick, order, line); order keeps equal ticks in the order written."""

    def __init__(self):
        self.events = []

    def press(self, tick, key, main_menu_only=False):
        op = 'm+' if main_menu_only else '+'
        self.events.append((tick, len(self.events), '%d %s %d' % (tick, op, key)))

    def release(self, tick, key):
        self.events.append((tick, len(self.events), '%d - %d' % (tick, key)))

    def tap(self, tick, key, length=1, main_menu_only=False):
        self.press(tick, key, main_menu_only)
        self.release(tick + length, key)

    def text(self):
        return ''.join(line + '\n' for _, _, line in sorted(self.events))


def level_select(script, start, level, main_menu_only=False):
    """From the main menu: the hidden level select (3, 2, 2, 4), `level` moves
    with 0, * to load it and fire when the loading screen waits.  Returns the
    first tick of play.  `main_menu_only`: the select's keys act only in the
    main menu (a re-select, which may find the run still in play)."""
    t = start
    for key in (51, 50, 50, 52):
        script.tap(t, key, main_menu_only=main_menu_only)
        t += 4
    for _ in range(level):
        script.tap(t, 48, main_menu_only=main_menu_only)
        t += 4
    script.tap(t, STAR, main_menu_only=main_menu_only)
    key_at = t + 1 + 90
    script.tap(key_at, FIRE)
    return key_at + 10


def make_script(level, seed, ticks):
    """The random script of one run: boot to the main menu, the level select,
    then random play up to `ticks`."""
    rng = random.Random(level * 1000003 + seed)
    s = Script()
    # Boot: "no" to the sound question, a key on the title: the main menu.
    s.tap(48, RIGHT_SOFT)
    s.tap(60, 49)
    t = level_select(s, 64, level)
    held_until = {}  # key -> tick of its release

    def hold(at, key, length):
        if held_until.get(key, -1) >= at:
            return
        s.press(at, key)
        s.release(at + length, key)
        held_until[key] = at + length

    next_reselect = t + rng.randrange(300, 900)
    while t < ticks:
        if t >= next_reselect:
            # Back into the level should the run have left it for the main
            # menu.  Its keys act only there, so random play goes on once
            # they are pressed (the fire key that ends the loading screen
            # is an attack in play).
            level_select(s, t, level, main_menu_only=True)
            t += 4 * (4 + level) + 1
            next_reselect = t + rng.randrange(300, 900)
            continue
        action = rng.choices(('hold', 'tap', 'chord', 'mash', 'pause', 'idle'),
                             weights=(30, 40, 6, 5, 4, 5))[0]
        if action == 'hold':
            hold(t, rng.choice(HOLD_KEYS), rng.randrange(2, 200))
            t += rng.randrange(1, 30)
        elif action == 'tap':
            key = rng.choice(PLAY_KEYS)
            if held_until.get(key, -1) < t:
                length = rng.randrange(1, 4)
                s.tap(t, key, length)
                held_until[key] = t + length
            t += rng.randrange(1, 25)
        elif action == 'chord':
            first = rng.choice(PLAY_KEYS)
            second = rng.choice(PLAY_KEYS)
            length = rng.randrange(1, 40)
            hold(t, first, length)
            if second != first:
                hold(t, second, length)
            t += rng.randrange(1, 20)
        elif action == 'mash':
            for _ in range(rng.randrange(5, 20)):
                key = rng.choice(PLAY_KEYS)
                if held_until.get(key, -1) < t:
                    s.tap(t, key)
                    held_until[key] = t + 1
                t += rng.randrange(2, 4)
        elif action == 'pause':
            # The left soft key pauses, the right one opens the investment
            # menu; move in the menu (perhaps choosing an entry), and the
            # right soft key goes back (from the pause menu, a page it opened
            # or the investment menu).
            s.tap(t, rng.choice((LEFT_SOFT, RIGHT_SOFT)))
            t += rng.randrange(3, 12)
            for _ in range(rng.randrange(0, 6)):
                s.tap(t, rng.choice((UP, DOWN)))
                t += rng.randrange(3, 12)
            # Now and then choose the entry (help, options, the main menu,
            # the exit question...); the soft key then leaves what opened.
            if rng.randrange(4) == 0:
                s.tap(t, FIRE)
                t += rng.randrange(3, 30)
            t += rng.randrange(5, 60)
            s.tap(t, RIGHT_SOFT)
            t += rng.randrange(3, 12)
        else:
            t += rng.randrange(30, 250)
    # Events past the end are harmless, but keep the script to its ticks.
    s.events = [e for e in s.events if e[0] < ticks]
    return s.text()


# ---- runs ------------------------------------------------------------------

def read_rss_kb(pid):
    try:
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith('VmRSS:'):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return None


def allowed_reason(level, line):
    for allowed_level, pattern, reason in ALLOWED:
        if (allowed_level is None or allowed_level == level) and re.search(pattern, line):
            return reason
    return None


def near(x, y, place, slack_x=RESTART_SLACK_X, slack_y=RESTART_SLACK_Y):
    return place is not None and abs(x - place[0]) <= slack_x and abs(y - place[1]) <= slack_y


def check_watch(path):
    """The place checks over the --watch lines of a run: returns (findings,
    figures).  A line: tick state level cinematic cameraX cameraY viewLeft
    viewRight playerX playerY startX startY checkpointX checkpointY."""
    findings = []
    figures = {'entries': 0, 'resumes': 0, 'restarts_at_start': 0, 'restarts_at_checkpoint': 0,
               'bad_restarts': 0, 'longest_out_of_view': 0, 'levels': set()}
    last_play = None  # (level, x, y) of the last tick in play
    out_since = None
    prev_state = None
    try:
        f = open(path)
    except OSError:
        return findings, figures
    with f:
        for line in f:
            parts = line.split()
            if len(parts) != 14:
                continue
            tick, state, level, cinematic = (int(v) for v in parts[:4])
            cam_y = int(parts[5])
            view_left, view_right = int(parts[6]), int(parts[7])

            def place(i):
                return None if parts[i] == '-' else (int(parts[i]), int(parts[i + 1]))

            player, start, checkpoint = place(8), place(10), place(12)
            if state != STATE_PLAYING or player is None:
                # The tick that leaves play still ran play's update (a blow's
                # knock-back moves the player on the tick that opens a menu):
                # play resumes where that tick left the player.
                if prev_state == STATE_PLAYING and player is not None:
                    last_play = (level,) + player
                prev_state = state
                out_since = None
                continue
            x, y = player
            figures['levels'].add(level)
            if prev_state != STATE_PLAYING:
                figures['entries'] += 1
                if last_play is not None and last_play[0] == level and near(x, y, last_play[1:]):
                    figures['resumes'] += 1
                elif near(x, y, start):
                    figures['restarts_at_start'] += 1
                elif checkpoint is not None and (near(x, y, checkpoint) or near(x, y + 20, checkpoint)):
                    figures['restarts_at_checkpoint'] += 1
                else:
                    figures['bad_restarts'] += 1
                    findings.append('restart: level %d play began at tick %d at (%d, %d), start %s, checkpoint %s'
                                    % (level, tick, x, y, start, checkpoint))
            prev_state = state
            last_play = (level, x, y)
            in_view = (view_left - VIEW_MARGIN_X <= x <= view_right + VIEW_MARGIN_X and
                       cam_y - VIEW_MARGIN_TOP <= y <= cam_y + 320 + VIEW_MARGIN_BOTTOM)
            if in_view or cinematic:
                out_since = None
                continue
            if out_since is None:
                out_since = tick
            length = tick - out_since + 1
            figures['longest_out_of_view'] = max(figures['longest_out_of_view'], length)
            if length == OUT_OF_VIEW_TICKS + 1:
                findings.append('camera: level %d, player at (%d, %d) out of view (x %d..%d, y from %d) '
                                'from tick %d for more than 2 s' % (level, x, y, view_left, view_right, cam_y,
                                                                     out_since))
    figures['levels'] = sorted(figures['levels'])
    return findings, figures


def run_one(args, level, seed, width):
    """Runs one script; returns a dict of what was seen."""
    name = 'level%02d-seed%d' % (level, seed) + ('' if width == 240 else '-w%d' % width)
    folder = os.path.join(args.out, name)
    os.makedirs(folder, exist_ok=True)
    script_path = os.path.join(folder, 'script.txt')
    trace_path = os.path.join(folder, 'trace.txt')
    watch_path = os.path.join(folder, 'watch.txt')
    with open(script_path, 'w') as f:
        f.write(make_script(level, seed, args.ticks))
    cmd = [args.harness, '--data', args.data, '--seed', str(seed), '--ticks', str(args.ticks),
           '--script', script_path, '--trace', trace_path, '--watch', watch_path, '--width', str(width)]
    with open(os.path.join(folder, 'command.txt'), 'w') as f:
        f.write(' '.join(cmd) + '\n')
    env = dict(os.environ)
    env.setdefault('ASAN_OPTIONS', 'detect_leaks=1:abort_on_error=0')
    env.setdefault('UBSAN_OPTIONS', 'print_stacktrace=1')
    out_path = os.path.join(folder, 'stdout.txt')
    err_path = os.path.join(folder, 'stderr.txt')
    start = time.monotonic()
    samples = []
    timed_out = False
    with open(out_path, 'wb') as out, open(err_path, 'wb') as err:
        proc = subprocess.Popen(cmd, stdout=out, stderr=err, env=env)
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid != 0:
                break
            elapsed = time.monotonic() - start
            if elapsed > args.timeout:
                timed_out = True
                proc.kill()
                pid, status, usage = os.wait4(proc.pid, 0)
                break
            rss = read_rss_kb(proc.pid)
            if rss is not None:
                samples.append((elapsed, rss))
            time.sleep(0.05)
        proc.returncode = 0  # reaped above; keeps Popen from waiting again
    seconds = time.monotonic() - start
    peak_kb = usage.ru_maxrss
    growth_kb = 0
    if len(samples) >= 8:
        quarter = samples[len(samples) // 4][1]
        growth_kb = max(0, samples[-1][1] - quarter)

    findings = []
    if timed_out:
        findings.append('hang: killed after %d s' % args.timeout)
    elif os.WIFSIGNALED(status):
        findings.append('killed by signal %d' % os.WTERMSIG(status))
    elif os.WEXITSTATUS(status) != 0:
        findings.append('exit code %d' % os.WEXITSTATUS(status))
    if peak_kb > args.max_rss_mb * 1024:
        findings.append('peak RSS %.1f MB over %d MB' % (peak_kb / 1024, args.max_rss_mb))
    if growth_kb > args.max_growth_mb * 1024:
        findings.append('RSS grew %.1f MB after the first quarter of the run' % (growth_kb / 1024))

    allowed = {}
    log = b''
    for path in (out_path, err_path):
        with open(path, 'rb') as f:
            log += f.read()
    text = log.decode('utf-8', 'replace')
    for marker in SANITIZER_MARKERS:
        if marker in text:
            findings.append('sanitizer report: ' + marker)
            break
    killed_list_full = 0
    for line in text.splitlines():
        if KILLED_LIST_MARKER in line:
            killed_list_full += 1
            continue
        if any(marker in line for marker in CAPACITY_MARKERS):
            findings.append('full: ' + line.strip()[:200])
            continue
        if 'uncaught' not in line and '[game] exception' not in line:
            continue
        reason = allowed_reason(level, line)
        if reason is None:
            findings.append('log: ' + line.strip()[:200])
        else:
            allowed[line.strip()[:200]] = reason
    place_findings, places = check_watch(watch_path)
    notes = []
    if args.place_checks == 'fail':
        findings += place_findings
    else:
        notes = list(dict.fromkeys(place_findings))[:10]
    # Keep the report short when one line repeats every tick.
    findings = list(dict.fromkeys(findings))[:10]

    ticks_run, states = 0, {}
    deaths, pauses, prev = 0, 0, None
    try:
        with open(trace_path) as f:
            for line in f:
                parts = line.split()
                if len(parts) != 3:
                    continue
                state = int(parts[2])
                ticks_run += 1
                states[state] = states.get(state, 0) + 1
                if state != prev:
                    deaths += state == STATE_DEATH
                    pauses += state == STATE_PAUSE
                prev = state
    except OSError:
        pass

    if not findings and not notes and not args.keep:
        for path in (out_path, err_path, trace_path, watch_path, script_path, os.path.join(folder, 'command.txt')):
            if os.path.exists(path):
                os.remove(path)
        os.rmdir(folder)
    return {'level': level, 'seed': seed, 'width': width, 'killed_list_full': killed_list_full,
            'places': places, 'notes': notes, 'ticks': ticks_run, 'seconds': round(seconds, 2),
            'peak_rss_kb': peak_kb, 'rss_growth_kb': growth_kb, 'deaths': deaths, 'pauses': pauses,
            'play_ticks': states.get(STATE_PLAYING, 0), 'states': sorted(states),
            'allowed': allowed, 'findings': findings, 'folder': folder}


def parse_levels(text):
    levels = []
    for part in text.split(','):
        if '-' in part:
            a, b = part.split('-', 1)
            levels.extend(range(int(a), int(b) + 1))
        elif part:
            levels.append(int(part))
    return levels


def main(argv):
    p = argparse.ArgumentParser(description='Seeded random soak runs of the harness on every generated level.')
    p.add_argument('--harness', help='the dusk_veil_harness program')
    p.add_argument('--data', help='folder of the generated sample data')
    p.add_argument('--levels', default='0-10', help='levels, e.g. 0-10 or 2,5,7 (default 0-10)')
    p.add_argument('--seeds', type=int, default=4, help='seeds per level (default 4)')
    p.add_argument('--first-seed', type=int, default=1, help='first seed (default 1)')
    p.add_argument('--ticks', type=int, default=5000, help='ticks per run (default 5000)')
    p.add_argument('--widths', default='240',
                   help='logical screen widths, each run at each, e.g. 240,427,569,747 (default 240)')
    p.add_argument('--timeout', type=float, default=300, help='seconds before a run counts as hung (default 300)')
    p.add_argument('--max-rss-mb', type=float, default=64, help='peak resident size limit (default 64)')
    p.add_argument('--max-growth-mb', type=float, default=16,
                   help='resident growth limit after the first quarter of a run (default 16)')
    p.add_argument('--place-checks', choices=('fail', 'report'), default='fail',
                   help='whether a wrong restart place or a player out of view fails a run (default fail)')
    p.add_argument('--jobs', type=int, default=2, help='runs at a time (default 2)')
    p.add_argument('--out', default='soak-runs', help='folder for the files of failed runs (default soak-runs)')
    p.add_argument('--keep', action='store_true', help='keep the files of passed runs too')
    p.add_argument('--json', help='write every run\'s results to this file')
    p.add_argument('--print-script', nargs=3, type=int, metavar=('LEVEL', 'SEED', 'TICKS'),
                   help='print the script of one run and exit')
    args = p.parse_args(argv)
    if args.print_script:
        level, seed, ticks = args.print_script
        sys.stdout.write(make_script(level, seed, ticks))
        return 0
    if not args.harness or not args.data:
        p.error('--harness and --data are required')
    args.harness = os.path.abspath(args.harness)
    args.data = os.path.abspath(args.data)
    args.out = os.path.abspath(args.out)
    levels = parse_levels(args.levels)
    widths = [int(w) for w in args.widths.split(',') if w]
    runs = [(level, seed, width) for width in widths for level in levels
            for seed in range(args.first_seed, args.first_seed + args.seeds)]

    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(run_one, args, level, seed, width) for level, seed, width in runs]
        for fut in futures:
            r = fut.result()
            results.append(r)
            status = 'FAIL' if r['findings'] else 'ok'
            pl = r['places']
            print('level %2d seed %3d: %s  %d ticks (%d in play), %d deaths, %d pauses, peak RSS %.1f MB, '
                  'growth %.1f MB, %.1f s, width %d, %d entries into play (%d resumed, %d at the start, '
                  '%d at the checkpoint), longest out of view %d ticks, killed list full %d'
                  % (r['level'], r['seed'], status, r['ticks'], r['play_ticks'], r['deaths'], r['pauses'],
                     r['peak_rss_kb'] / 1024, r['rss_growth_kb'] / 1024, r['seconds'], r['width'],
                     pl['entries'], pl['resumes'], pl['restarts_at_start'], pl['restarts_at_checkpoint'],
                     pl['longest_out_of_view'], r['killed_list_full']), flush=True)
            for line, reason in r['allowed'].items():
                print('    allowed: %s  (%s)' % (line, reason))
            for finding in r['findings']:
                print('    FINDING: %s  [files in %s]' % (finding, r['folder']))
            for note in r['notes']:
                print('    NOTE: %s' % note)

    failed = [r for r in results if r['findings']]
    print('soak: %d runs, %d ticks, %d deaths, %d pauses, peak RSS %.1f MB, %d failed' % (
        len(results), sum(r['ticks'] for r in results), sum(r['deaths'] for r in results),
        sum(r['pauses'] for r in results), max((r['peak_rss_kb'] for r in results), default=0) / 1024,
        len(failed)))
    total = lambda key: sum(r['places'][key] for r in results)
    print('soak: widths %s, %d entries into play: %d resumed, %d at the start, %d at the checkpoint, %d elsewhere; '
          'longest out of view %d ticks; killed list full in %d runs' % (
              ','.join(str(w) for w in widths), total('entries'), total('resumes'), total('restarts_at_start'),
              total('restarts_at_checkpoint'), total('bad_restarts'),
              max((r['places']['longest_out_of_view'] for r in results), default=0),
              sum(1 for r in results if r['killed_list_full'])))
    if args.json:
        with open(args.json, 'w') as f:
            json.dump(results, f, indent=1)
    return 1 if failed else 0


if __name__ == '__main__':
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    sys.exit(main(sys.argv[1:]))
