#!/usr/bin/env python3
"""Soak runs of the harness program over every generated level.

A tool of ours (not a harness mode): it writes seeded random key scripts and
runs dusk_veil_harness on each, one process per (level, seed, width).

How a run enters its level (its start route, drawn from the level and the
seed): the hidden level select of the main menu; Continue over a progress
record (--save-in, written with the data kit's save.py) that holds a
checkpoint of the level away from its start (level 5: its midway save
point; levels 6 and 9, whose checkpoints carry a block only their own save
points write, get none); the main menu's world map over the same record
(the level loads at its start); or Continue over a record of the level
before, finished (the game goes on to the next level, at its start).  The
last level (10) takes the ending route on every fourth seed from 2 (2, 6,
10, ...), over a record with a checkpoint of level 0 (see ending_plan): the
hidden level select, free mode on for the chain fight, the walk into the
white flash, the final level's closing card with free mode off and the play
keys pressed during it (magic and the weapon switch among them), About, and
Continue over the record the ending stored (level 10 finished, level 0's
checkpoint kept): the last level again, at its start.  Then random play as
on any route.

Then it plays at random: held and tapped keys, chords, key mashing, the
investment menu, pauses (the pause menu's restart answered yes or no, as
often one as the other; moves through the menu and its entries; now and
then the main menu), weapon and form keys and idle stretches in which
enemies may kill the player.  Steering rounds answer the screens that show
up when nobody can tell: yes or no on the death screen (no opens the world
map), the loading screen's wait, the world map (a level, perhaps the one
before or after, or back to the main menu), the story, help and About.  Now
and then, and after quitting to it, the main menu takes a way back into a
level: the hidden level select, Continue or the world map.  Nearly every key
is pressed with the harness's "N+" op, which presses it only while the game
is in state N: a key meant for one screen never acts on another.  * and #
are pressed only in the main menu (once the level select has opened the
hidden mode, they switch its free mode in play), but for the ending route's
two presses of * in play that switch free mode on and off.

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
  - no record refused at Continue or the world map, and none stored that
    the game would refuse (the harness's record check ends the run with
    "the game stored a record it refuses");
  - the place where play begins, from the harness's --watch lines (see
    PlaceChecks): a restart (yes to the pause menu's restart or on the death
    screen) at the record's checkpoint or at the level's start, as the route
    into the level and the save points touched since demand (on a level
    whose save point stands too close to its start for the two to be told
    apart, PLACE_NOT_JUDGED, at either of them, counted as not judged by
    place); an entry at the place its route demands (Continue over the last
    level finished: its start); play that resumes where it was left (after
    the tick that left play);
  - the closing card: About within CARD_LIMIT_TICKS of the first tick of
    play on the final level; a run by the ending route long enough for it
    reaches the card (ENDING_CARD_TICKS) and Continue over the record the
    ending stored (ENDING_CONTINUE_TICKS);
  - watch lines the checks can read: a missing --watch file, a line that is
    not one the checks know (its field count or a value), or a run with no
    entry into play fails the run, whatever --place-checks says;
  - outside cinematics, the player never out of the view for more than 2 s
    (40 ticks).
The summary counts the restarts answered yes and no by the route into the
level, and where they went (or that their place was not judged).

The same (level, seed, ticks) always gives the same script and record: the
generator is Python's random.Random seeded from the level and the seed, and
nothing else.

    soak.py --harness build/native-asan/dusk_veil_harness --data DIR \
            [--levels 0-10] [--seeds 4] [--first-seed 1] [--ticks 5000] \
            [--timeout 300] [--max-rss-mb 64] [--max-growth-mb 16] [--jobs 2] \
            [--widths 240,427,569,747] [--out DIR]
    soak.py --print-script LEVEL SEED TICKS     the script of one run
    soak.py --print-record LEVEL SEED FILE      its record (none: no file)

Exit code: 0 when every run passed, 1 when any failed (the script, record,
harness command line, log, trace and watch lines of each failed run stay in
--out), 2 on a bad command line.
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
STATE_MAIN_MENU, STATE_HELP, STATE_ABOUT, STATE_PLAYING, STATE_LOADING = 2, 5, 6, 8, 9
STATE_DEATH, STATE_PAUSE, STATE_TRANSITION, STATE_WORLD_MAP, STATE_STORY = 12, 14, 15, 19, 20
STATE_INVEST, STATE_UPGRADE, STATE_OPTIONS = 31, 32, 40

# Items of the menus (the --watch line names the one under the cursor).
ITEM_RESTART = 13

# Keys of play: magic (0) and the weapon switch (9).
MAGIC, SWITCH_WEAPON = 48, 57

# The ending: the final level (16) plays the closing card from its first tick
# of play for about 100 frames, and About follows.  A card that has not given
# way to About this many ticks after the first tick of play on the final
# level never will.
FINAL_LEVEL = 16
CARD_LIMIT_TICKS = 130

# The place of the checkpoint the soak's own records hold: level 5's midway
# save point (a player touching it from the left stands about there),
# elsewhere a place on the floor far enough from the start (x 40 on every
# level of the data kit) that a restart at one of the two places cannot pass
# for one at the other.  Levels 6 and 9 store a block of their own with a
# checkpoint (the tracked group; the boss parts and the camera), which only
# a save point of the level writes, and the kit has none there: the soak
# gives them no checkpoint record.
KIT_LEVEL_COUNT = 11
LAST_LEVEL = 10
CHECKPOINT_PLACE = {5: (412, 319)}
OTHER_CHECKPOINT_PLACE = (300, 319)
LEVELS_WITH_A_BLOCK = (6, 9)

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

# Log lines of an actor table or list that ran full: long random play must
# keep every one of them below its capacity.
CAPACITY_MARKERS = ('paint list full', 'update list full', 'draw list full', 'exceed maxnum')
# The killed list of a level keeps 30 UIDs (the game's own limit): reported,
# not a fault.
KILLED_LIST_MARKER = 'level killed list full'
# Every record a run starts with is one the game plays, and the game stores
# only records it would play again: either line is a fault.
RECORD_MARKERS = ('save record: refused', 'the game stored a record it refuses')

# The view check: ticks out of view (outside cinematics) that count as a
# fault, and the margins of "in view" around the player's feet (the body
# stands above them).
OUT_OF_VIEW_TICKS = 40
VIEW_MARGIN_X, VIEW_MARGIN_TOP, VIEW_MARGIN_BOTTOM = 8, 8, 48
# How far the first tick of play after a (re)start may be from the place it
# demands, and from where play was left when it resumes (one tick of motion).
RESTART_SLACK_X, RESTART_SLACK_Y = 16, 40
# Levels whose restarts the place checks cannot judge, with the reason: the
# two places a restart can go to lie within the slack of each other.  Such a
# restart only has to begin at one of the two; the summary counts it as not
# judged by place.  (Levels 6 and 9 hold no checkpoint in any run, see
# LEVELS_WITH_A_BLOCK: their restarts have one place, the start, and are
# judged against it.)
PLACE_NOT_JUDGED = {2: 'its save point (x 50) stands 10 px from its start (x 40)'}
# Levels that put a player restored at a checkpoint this much higher (it
# drops to the floor).
RESTORE_LIFT = {6: 20, 9: 20}

SANITIZER_MARKERS = ('ERROR: AddressSanitizer', 'ERROR: LeakSanitizer', 'runtime error:',
                     'SUMMARY: UndefinedBehaviorSanitizer', 'SUMMARY: AddressSanitizer')

# The routes into a level, as the place checks name them (the summary's rows).
ROUTES = ('level select', 'continue', 'next after finished', 'continue after end', 'map from menu',
          'map after death', 'map after finish', 'map after story', 'other')


# ---- records -----------------------------------------------------------------

def _record_kit():
    """The data kit's progress record module (tools/gendata/save.py)."""
    kit = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gendata')
    if kit not in sys.path:
        sys.path.insert(0, kit)
    import save  # noqa: E402
    return save


def checkpoint_place(level):
    return CHECKPOINT_PLACE.get(level, OTHER_CHECKPOINT_PLACE)


def start_record(level, start):
    """The progress record a run starts with (None for none): for Continue
    and the world map a checkpoint of the run's level; for "next after
    finished", and for the world map on a level that gets no checkpoint
    record, the level before it finished (its checkpoint stays; Continue
    goes on to the run's level)."""
    if start == 'select':
        return None
    save = _record_kit()
    if start == 'ending':
        # A checkpoint of the first level: the record the ending stores keeps
        # it, as a player's would after touching that level's save point last.
        return save.progress_record(level=0, max_unlocked=1, checkpoint=1, pos=checkpoint_place(0))
    if start == 'next' or level in LEVELS_WITH_A_BLOCK:
        return save.progress_record(level=level - 1, max_unlocked=level, checkpoint=1,
                                    pos=checkpoint_place(level - 1), finished=True)
    return save.progress_record(level=level, max_unlocked=level, checkpoint=1, pos=checkpoint_place(level))


# ---- scripts ---------------------------------------------------------------

class Script:
    """Key events as (tick, order, line); order keeps equal ticks in the order
    written.  A press with `state` acts only while the game is in that state
    (the harness's "N+" op): the script's answer to a screen that shows up at
    a tick nobody knows in advance (the death screen, the loading screen's
    wait, the world map) waits there for it and does nothing elsewhere."""

    def __init__(self):
        self.events = []

    def press(self, tick, key, state=None):
        op = '+' if state is None else '%d+' % state
        self.events.append((tick, len(self.events), '%d %s %d' % (tick, op, key)))

    def release(self, tick, key):
        self.events.append((tick, len(self.events), '%d - %d' % (tick, key)))

    def tap(self, tick, key, length=1, state=None):
        self.press(tick, key, state)
        self.release(tick + length, key)

    def text(self):
        return ''.join(line + '\n' for _, _, line in sorted(self.events))


def star_ticks(text):
    """The ticks at which a script presses * (the hidden level select's load
    key in the main menu)."""
    ticks = set()
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1].endswith('+') and parts[2] == str(STAR):
            ticks.add(int(parts[0]))
    return ticks


def level_select(script, start, moves):
    """From the main menu: the hidden level select (3, 2, 2, 4), `moves`
    presses of 0 (each the next level), * to load.  Returns the tick after."""
    t = start
    for key in (51, 50, 50, 52):
        script.tap(t, key, state=STATE_MAIN_MENU)
        t += 4
    for _ in range(moves):
        script.tap(t, 48, state=STATE_MAIN_MENU)
        t += 4
    script.tap(t, STAR, state=STATE_MAIN_MENU)
    return t + 2


def await_loading(script, start):
    """Fire on the loading screen until it has waited for it."""
    for t in range(start + 60, start + 240, 8):
        script.tap(t, FIRE, state=STATE_LOADING)


def menu_plan(script, rng, t, kind, moves=0):
    """One way from the main menu into a level (its keys act only there,
    then on the world map and the loading screen): the hidden level select
    with `moves` steps, Continue, or the world map (with `moves` steps to the
    right, or now and then one either way when 0).  Returns the tick after
    its main-menu keys."""
    if kind == 'select':
        t = level_select(script, t, moves)
    elif kind == 'continue':
        # The cursor of the menu with a saved game starts on Continue.
        script.tap(t, FIRE, state=STATE_MAIN_MENU)
        t += 6
    else:  # 'map': the item after Continue
        script.tap(t, RIGHT, state=STATE_MAIN_MENU)
        script.tap(t + 6, FIRE, state=STATE_MAIN_MENU)
        t += 12
        map_choice(script, rng, t + 35, moves)
    await_loading(script, t)
    return t


def map_choice(script, rng, t, moves=0):
    """On the world map, once it takes keys: `moves` steps to the right, or
    now and then a step to the level before or after, then fire (a level
    loads)."""
    r = rng.random()
    if moves:
        for k in range(moves):
            script.tap(t + 30 * k, RIGHT, state=STATE_WORLD_MAP)
        t += 30 * (moves - 1)
    elif r < 0.3:
        script.tap(t, LEFT, state=STATE_WORLD_MAP)
    elif r < 0.4:
        script.tap(t, RIGHT, state=STATE_WORLD_MAP)
    for k in range(4):
        script.tap(t + 30 + 10 * k, FIRE, state=STATE_WORLD_MAP)


def steering_round(script, rng, t):
    """Keys for the screens that wait for one, each acting only on its
    screen: the death screen's yes or no (as often one as the other), the
    loading screen's wait, a finished level's end card, its investment menu
    and a piece's upgrade screen, the world map (a step now and then, a
    level, or back to the main menu), the story (on to the map), and back
    from help, About, the options and a pause menu left open."""
    script.tap(t, rng.choice((LEFT_SOFT, RIGHT_SOFT)), state=STATE_DEATH)
    for state in (STATE_LOADING, STATE_TRANSITION, STATE_UPGRADE):
        script.tap(t, FIRE, state=state)
    script.tap(t, RIGHT_SOFT, state=STATE_INVEST)
    r = rng.random()
    key = FIRE if r < 0.6 else LEFT if r < 0.85 else RIGHT if r < 0.95 else RIGHT_SOFT
    script.tap(t, key, state=STATE_WORLD_MAP)
    script.tap(t, LEFT_SOFT, state=STATE_STORY)
    for state in (STATE_HELP, STATE_ABOUT, STATE_OPTIONS, STATE_PAUSE):
        script.tap(t, RIGHT_SOFT, state=state)


def pause_plan(script, rng, t):
    """Pause from play and, in the pause menu: the restart item answered yes
    or no (as often one as the other; no goes back to play), moves through
    the menu and perhaps an entry (help, sound, the boxes of the main menu
    and exit, answered no) before going back to play, or the main menu
    (yes to its box).  Returns (tick after, whether it went to the main
    menu)."""
    script.tap(t, LEFT_SOFT, state=STATE_PLAYING)
    t += rng.randrange(5, 12)
    r = rng.random()
    if r < 0.6:
        script.tap(t, DOWN, state=STATE_PAUSE)  # the cursor starts on resume; restart follows
        t += rng.randrange(5, 10)
        script.tap(t, FIRE, state=STATE_PAUSE)
        t += rng.randrange(8, 20)
        if rng.randrange(2) == 0:
            script.tap(t, LEFT_SOFT, state=STATE_PAUSE)  # yes: the level restarts
            return t + 8, False
        script.tap(t, RIGHT_SOFT, state=STATE_PAUSE)  # no: the box closes
        t += rng.randrange(8, 20)
        script.tap(t, RIGHT_SOFT, state=STATE_PAUSE)
        return t + 8, False
    if r < 0.85:
        for _ in range(rng.randrange(0, 6)):
            script.tap(t, rng.choice((UP, DOWN)), state=STATE_PAUSE)
            t += rng.randrange(3, 12)
        if rng.randrange(3) == 0:
            script.tap(t, FIRE, state=STATE_PAUSE)
            t += rng.randrange(8, 30)
        # Back: a box closes (no), help goes back to the menu, the menu to play.
        for _ in range(2):
            for state in (STATE_PAUSE, STATE_HELP):
                script.tap(t, RIGHT_SOFT, state=state)
            t += rng.randrange(8, 16)
        return t, False
    for _ in range(4):  # resume, restart, sound, help, the main menu
        script.tap(t, DOWN, state=STATE_PAUSE)
        t += rng.randrange(3, 8)
    script.tap(t, FIRE, state=STATE_PAUSE)
    t += rng.randrange(8, 20)
    script.tap(t, LEFT_SOFT, state=STATE_PAUSE)
    return t + 12, True


def invest_plan(script, rng, t):
    """The investment menu (the right soft key in play): moves, perhaps a
    purchase, and back to play."""
    script.tap(t, RIGHT_SOFT, state=STATE_PLAYING)
    t += rng.randrange(5, 12)
    for _ in range(rng.randrange(0, 6)):
        script.tap(t, rng.choice((UP, DOWN, LEFT, RIGHT, FIRE)), state=STATE_INVEST)
        t += rng.randrange(3, 12)
    t += rng.randrange(5, 40)
    script.tap(t, RIGHT_SOFT, state=STATE_INVEST)
    script.tap(t, RIGHT_SOFT, state=STATE_UPGRADE)
    return t + rng.randrange(3, 12)


def start_route(level, seed):
    """How a run first enters its level: the hidden level select, Continue
    (at the record's checkpoint of the level), the main menu's world map
    (from the same record, or from the level before, finished, where the
    level gets no checkpoint record) or Continue over the level before,
    finished; on the last level's seeds 2, 6, 10, ..., the ending route (see
    ending_plan).  Returns (route, the run's random generator)."""
    rng = random.Random(level * 1000003 + seed)
    if level == LAST_LEVEL and seed % 4 == 2:
        return 'ending', rng
    routes = ['select'] + (['continue'] if level not in LEVELS_WITH_A_BLOCK else []) + ['map'] + \
        (['next'] if level >= 1 else [])
    return routes[rng.randrange(len(routes))], rng


# The ending route's timeline, in ticks from the first tick of play on the
# last level (the data kit's level 10, as the ending test plays it): a step
# into the first arena, where the chain fight runs until it moves on to the
# second; a walk right into the trigger of the white flash at the map's
# right edge; the final level loads (its loading screen answered) and plays
# the closing card; About; the main menu; Continue.
ENDING_WALK_AT, ENDING_WALK_UNTIL = 950, 1100
ENDING_CARD_FROM, ENDING_CARD_UNTIL = 1105, 1240
ENDING_FREE_MODE_OFF_AT = 1125
ENDING_ABOUT_FROM = 1200
ENDING_PLAY_ON_AT = 1500
# Ticks a run needs for its ending route to have continued the record the
# ending stored (with room for a slower fight): shorter runs check what
# they reach.
ENDING_CARD_TICKS = 1650
ENDING_CONTINUE_TICKS = 1900


def ending_plan(script, rng):
    """The ending route from the main menu: the hidden level select to the
    last level, free mode on (* in play: the player lives through the fight,
    and it grants both weapons and magic), the fight stood through and the
    walk into the flash; the final level's loading screen answered.  On the
    final level, during the closing card: the play keys at random, with
    magic (0) and the weapon switch (9) among them every few ticks, each
    pressed only in play, and free mode switched off partway (magic then
    costs what it costs).  Back from About, Continue over the record the
    ending stored.  Returns the tick from which random play goes on (the
    continued level is in play by then)."""
    star = level_select(script, 64, LAST_LEVEL) - 2
    await_loading(script, star + 2)
    play = star + 101  # the loading screen takes a key from about 90 ticks after *
    script.tap(play + 2, STAR, state=STATE_PLAYING)  # free mode on
    script.tap(play, RIGHT, 30, state=STATE_PLAYING)
    script.tap(play + ENDING_WALK_AT, RIGHT, ENDING_WALK_UNTIL - ENDING_WALK_AT, state=STATE_PLAYING)
    for t in range(play + ENDING_WALK_UNTIL, play + ENDING_PLAY_ON_AT, 10):
        script.tap(t, FIRE, state=STATE_LOADING)
    t = play + ENDING_CARD_FROM
    next_magic = t
    while t < play + ENDING_CARD_UNTIL:
        if t == play + ENDING_FREE_MODE_OFF_AT:
            script.tap(t, STAR, state=STATE_PLAYING)  # free mode off
        elif t >= next_magic:
            script.tap(t, rng.choice((MAGIC, MAGIC, SWITCH_WEAPON)), state=STATE_PLAYING)
            next_magic = t + rng.randrange(6, 16)
        else:
            script.tap(t, rng.choice(PLAY_KEYS), rng.randrange(1, 3), state=STATE_PLAYING)
        step = rng.randrange(2, 5)
        t = play + ENDING_FREE_MODE_OFF_AT if t < play + ENDING_FREE_MODE_OFF_AT < t + step else t + step
    # About's back key, then Continue in the main menu (its cursor starts
    # there over a saved game), each only on its screen; the loading
    # screen's key is above.
    for t in range(play + ENDING_ABOUT_FROM, play + ENDING_PLAY_ON_AT, 10):
        script.tap(t, RIGHT_SOFT, state=STATE_ABOUT)
        script.tap(t + 5, FIRE, state=STATE_MAIN_MENU)
    return play + ENDING_PLAY_ON_AT


def make_script(level, seed, ticks):
    """The random script of one run: boot to the main menu, the first entry
    into the level by its start route, then random play up to `ticks`, with
    the steering rounds and, now and then, a way back into a level from the
    main menu (all of whose keys act only there)."""
    start, rng = start_route(level, seed)
    s = Script()
    # Boot: "no" to the sound question, a key on the title: the main menu.
    s.tap(48, RIGHT_SOFT)
    s.tap(60, 49)
    has_save = start != 'select'
    if start == 'select':
        t = menu_plan(s, rng, 64, 'select', moves=level)
    elif start == 'ending':
        t = ending_plan(s, rng)
    elif start == 'map':
        # Over the finished level before it, the map stands on that level.
        t = menu_plan(s, rng, 64, 'map', moves=1 if level in LEVELS_WITH_A_BLOCK else 0)
    else:
        t = menu_plan(s, rng, 64, 'continue')
    held_until = {}  # key -> tick of its release

    def hold(at, key, length):
        if held_until.get(key, -1) >= at:
            return
        s.press(at, key, STATE_PLAYING)
        s.release(at + length, key)
        held_until[key] = at + length

    def next_menu_plan(at):
        nonlocal t
        # Level 2's save point stands where the player starts: once there,
        # the main menu has a saved game.
        kinds = ('select', 'continue', 'map') if has_save or level == 2 else ('select',)
        kind = rng.choice(kinds)
        # Mostly back into the level the run left (the select starts on it).
        moves = 0 if kind != 'select' or rng.random() < 0.9 else rng.randrange(1, KIT_LEVEL_COUNT)
        t = menu_plan(s, rng, at, kind, moves)

    next_round = t + rng.randrange(20, 40)
    next_menu = t + rng.randrange(300, 700)
    while t < ticks:
        if t >= next_menu:
            next_menu_plan(t)
            next_menu = t + rng.randrange(300, 700)
            continue
        if t >= next_round:
            steering_round(s, rng, t)
            t += 2
            next_round = t + rng.randrange(20, 40)
            continue
        action = rng.choices(('hold', 'tap', 'chord', 'mash', 'pause', 'invest', 'idle'),
                             weights=(30, 40, 6, 5, 6, 2, 5))[0]
        if action == 'hold':
            hold(t, rng.choice(HOLD_KEYS), rng.randrange(2, 200))
            t += rng.randrange(1, 30)
        elif action == 'tap':
            key = rng.choice(PLAY_KEYS)
            if held_until.get(key, -1) < t:
                length = rng.randrange(1, 4)
                s.tap(t, key, length, STATE_PLAYING)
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
            # Mashing acts on whatever shows (never a soft key, * or #).
            for _ in range(rng.randrange(5, 20)):
                key = rng.choice(PLAY_KEYS)
                if held_until.get(key, -1) < t:
                    s.tap(t, key)
                    held_until[key] = t + 1
                t += rng.randrange(2, 4)
        elif action == 'pause':
            t, to_menu = pause_plan(s, rng, t)
            if to_menu:
                next_menu = t + rng.randrange(5, 30)
        elif action == 'invest':
            t = invest_plan(s, rng, t)
        else:
            t += rng.randrange(30, 250)
    # Events past the end are harmless, but keep the script to its ticks.
    s.events = [e for e in s.events if e[0] < ticks]
    return s.text()


# ---- the place checks --------------------------------------------------------

class WatchLine:
    """One --watch line: tick state level cinematic cameraX cameraY viewLeft
    viewRight playerX playerY startX startY checkpointX checkpointY menuItem
    box savePointsStanding recordLevel recordCheckpoint recordX recordY
    recordFinished ("-" where there is none)."""
    FIELDS = 22

    def __init__(self, parts):
        def num(i):
            return None if parts[i] == '-' else int(parts[i])

        def place(i):
            return None if parts[i] == '-' else (int(parts[i]), int(parts[i + 1]))

        self.tick, self.state, self.level, self.cinematic = (int(v) for v in parts[:4])
        self.camera_y = int(parts[5])
        self.view_left, self.view_right = int(parts[6]), int(parts[7])
        self.player, self.start = place(8), place(10)
        self.menu_item, self.box, self.standing = num(14), num(15) == 1, num(16)
        self.rec_level, self.rec_checkpoint = num(17), num(18)
        self.rec_place, self.rec_finished = place(19), num(21)


def expected_place(record, level, start, restore_from_checkpoint):
    """Where a restart of `level` (or an entry into it) puts the player, by
    the soak's own reading of the rule: at the checkpoint of the record (a
    watch line's record fields) when the visit may restore one
    (`restore_from_checkpoint`, see PlaceChecks) and the record holds a
    checkpoint of this level that is not finished; at the level's `start`
    otherwise.  Returns (name, place)."""
    holds = (record.rec_checkpoint not in (None, 0) and record.rec_level == level and record.rec_finished != 1
             and record.rec_place is not None)
    if restore_from_checkpoint and holds:
        x, y = record.rec_place
        return 'the checkpoint', (x, y - RESTORE_LIFT.get(level, 0))
    return 'the start', start


def near(x, y, place, slack_x=RESTART_SLACK_X, slack_y=RESTART_SLACK_Y):
    return place is not None and abs(x - place[0]) <= slack_x and abs(y - place[1]) <= slack_y


def new_route_counts():
    return {'entries': 0, 'pause_yes': 0, 'pause_no': 0, 'death_yes': 0, 'death_no': 0,
            'at_start': 0, 'at_checkpoint': 0, 'wrong': 0, 'not_judged': 0}


class PlaceChecks:
    """The place checks over the --watch lines of a run.

    The model of restarts: a flag "restarts go to the start" that the main
    menu's world map sets, and that Continue and touching a save point (the
    level's standing save points drop by one in play) clear; nothing else
    changes it (after Continue over a finished record no checkpoint counts
    until a save point is touched, so whether that Continue clears it cannot
    be seen).  A restart (the pause menu's restart answered yes, or yes on
    the death screen) goes to the record's checkpoint when the flag is clear
    and the record holds an unfinished checkpoint of the level, else to the
    level's start.  An entry by Continue goes to the record's checkpoint on
    the same terms (Continue over a finished record goes on to the next
    level, at its start; over the last level, or the final one, finished it
    plays that level again, at its start: a finished record holds no
    checkpoint of it); any other entry into a level goes to its start.  Play
    that resumes (from the pause or investment menu) goes on where it was
    left.  The closing card, from the first tick of play on the final level,
    gives way to About within CARD_LIMIT_TICKS.

    Routes come from the state changes: main menu to world map (its world
    map item), main menu to loading (the hidden level select when the
    script pressed * then, else Continue), death screen to world map (no on
    the death screen), play, or the end card's investment menu, to world map
    (a level finished)."""

    def __init__(self, stars=()):
        self.stars = set(stars)
        self.findings = []
        # Findings that are no place check's: they fail a run whatever
        # --place-checks says.
        self.faults = []
        self.figures = {'entries': 0, 'resumes': 0, 'restarts': 0, 'restarts_at_start': 0,
                        'restarts_at_checkpoint': 0, 'restarts_not_judged': 0, 'bad_restarts': 0, 'touches': 0,
                        'longest_out_of_view': 0, 'cards': 0, 'cards_to_about': 0, 'end_continues': 0,
                        'levels': set(), 'routes': {}}
        self.to_start = False  # the modelled flag
        self.route = 'other'   # the route of the level's current visit
        self.pending = None    # (route, place name, place) of the entry being loaded
        self.map_from = 'other'
        self.last_play = None  # (level, x, y) of the last tick in play
        self.out_since = None
        self.card_from = None  # the first tick of play on the final level, until About
        self.prev = None

    def counts(self, route):
        return self.figures['routes'].setdefault(route, new_route_counts())

    def feed(self, line):
        prev = self.prev
        self.prev = line
        if prev is None:
            return
        self.note_touch(prev, line)
        self.check_card(prev, line)
        if prev.state != line.state:
            self.note_transition(prev, line)
        elif line.state == STATE_PAUSE and prev.box and not line.box and prev.menu_item == ITEM_RESTART:
            self.counts(self.route)['pause_no'] += 1
        if line.state != STATE_PLAYING or line.player is None:
            # The tick that leaves play still ran play's update (a blow's
            # knock-back moves the player on the tick that opens a menu):
            # play resumes where that tick left the player.
            if prev.state == STATE_PLAYING and line.player is not None:
                self.last_play = (line.level,) + line.player
            self.out_since = None
            return
        self.figures['levels'].add(line.level)
        if prev.state != STATE_PLAYING:
            self.check_entry(prev, line)
        self.last_play = (line.level,) + line.player
        self.check_view(line)

    def check_card(self, prev, line):
        """The closing card: it begins with the first tick of play on the
        final level after its loading screen, and About must follow within
        CARD_LIMIT_TICKS (a run that ends before that is not judged)."""
        if (line.state == STATE_PLAYING and line.level == FINAL_LEVEL and prev.state == STATE_LOADING
                and self.card_from is None):
            self.card_from = line.tick
            self.figures['cards'] += 1
            return
        if self.card_from is None:
            return
        if line.state == STATE_ABOUT:
            self.figures['cards_to_about'] += 1
            self.card_from = None
        elif line.tick - self.card_from > CARD_LIMIT_TICKS:
            self.faults.append('card: the closing card began at tick %d and never reached About (tick %d: '
                                 'state %d, level %d)' % (self.card_from, line.tick, line.state, line.level))
            self.card_from = None

    def note_touch(self, prev, line):
        if (prev.state == STATE_PLAYING and prev.level == line.level and prev.standing is not None
                and line.standing is not None and line.standing < prev.standing):
            self.to_start = False
            self.figures['touches'] += 1

    def note_transition(self, prev, line):
        if line.state == STATE_WORLD_MAP:
            # A finished level goes to the map from play, or after its end
            # card and its investment menu.
            self.map_from = {STATE_MAIN_MENU: 'menu', STATE_DEATH: 'death', STATE_PLAYING: 'finish',
                             STATE_TRANSITION: 'finish', STATE_INVEST: 'finish',
                             STATE_STORY: 'story'}.get(prev.state, 'other')
            if prev.state == STATE_MAIN_MENU:
                self.to_start = True
            elif prev.state == STATE_DEATH:
                self.counts(self.route)['death_no'] += 1
        elif line.state == STATE_LOADING:
            if prev.state == STATE_MAIN_MENU and not self.stars & {line.tick - 2, line.tick - 1, line.tick}:
                # Continue: the record's level, at its checkpoint unless
                # it is finished (then the next level, at its start).
                self.to_start = False
                if prev.rec_finished == 1 and prev.rec_level is not None and prev.rec_level < LAST_LEVEL:
                    self.pending = ('next after finished', prev, False)
                elif prev.rec_finished == 1:
                    # The last level (or the final one), finished, is played
                    # again, at its start as a restart would be: the record
                    # keeps the checkpoint of the save point touched last,
                    # which may be another level's.
                    self.pending = ('continue after end', prev, True)
                else:
                    self.pending = ('continue', prev, True)
            elif prev.state == STATE_MAIN_MENU:
                self.pending = ('level select', prev, False)
            elif prev.state == STATE_WORLD_MAP:
                self.pending = ('map after ' + self.map_from if self.map_from != 'menu' else 'map from menu',
                                prev, False)
            else:
                self.pending = ('other', prev, False)

    def check_entry(self, prev, line):
        x, y = line.player
        self.figures['entries'] += 1
        level = line.level
        if prev.state == STATE_LOADING:
            route, before, may_restore = self.pending or ('other', prev, False)
            self.pending = None
            self.route = route if route in ROUTES else 'other'
            self.counts(self.route)['entries'] += 1
            if route == 'continue after end':
                self.figures['end_continues'] += 1
            name, place = expected_place(before, level, line.start, may_restore)
            if route == 'other':
                # A way in the soak does not model: either place will do.
                if near(x, y, place) or near(x, y, expected_place(before, level, line.start, True)[1]):
                    return
            if not near(x, y, place):
                self.findings.append('entry: level %d entered by %s began at tick %d at (%d, %d), not at %s %s '
                                     '(start %s, record: level %s checkpoint %s at %s, finished %s)'
                                     % (level, route, line.tick, x, y, name, place, line.start, before.rec_level,
                                        before.rec_checkpoint, before.rec_place, before.rec_finished))
            return
        restart = None
        if prev.state == STATE_DEATH:
            restart = 'death_yes'
        elif prev.state == STATE_PAUSE and prev.box:
            restart = 'pause_yes'
        if restart is None:
            if self.last_play is not None and self.last_play[0] == level and near(x, y, self.last_play[1:]):
                self.figures['resumes'] += 1
                return
            if prev.state in (STATE_PAUSE, STATE_INVEST, STATE_UPGRADE):
                self.findings.append('resume: level %d play resumed at tick %d at (%d, %d), left at %s'
                                     % (level, line.tick, x, y, self.last_play))
                return
            # A way back into play the soak does not model: where it was
            # left, or one of the two places.
            if near(x, y, line.start) or near(x, y, expected_place(prev, level, line.start, True)[1]):
                return
            self.findings.append('entry: level %d play began at tick %d at (%d, %d) after state %d, '
                                 'neither where it was left %s nor at the start %s or checkpoint'
                                 % (level, line.tick, x, y, prev.state, self.last_play, line.start))
            return
        counts = self.counts(self.route)
        counts[restart] += 1
        self.figures['restarts'] += 1
        name, place = expected_place(prev, level, line.start, not self.to_start)
        key = 'at_checkpoint' if name == 'the checkpoint' else 'at_start'
        if level in PLACE_NOT_JUDGED:
            # Either of the two places will do.
            checkpoint = expected_place(prev, level, line.start, True)[1]
            if near(x, y, line.start) or near(x, y, checkpoint):
                counts['not_judged'] += 1
                self.figures['restarts_not_judged'] += 1
                return
            name, place = 'the start or the checkpoint', (line.start, checkpoint)
        elif near(x, y, place):
            counts[key] += 1
            self.figures['restarts_' + key] += 1
            return
        counts['wrong'] += 1
        self.figures['bad_restarts'] += 1
        other = expected_place(prev, level, line.start, True)[1] if name == 'the start' else line.start
        self.findings.append('restart: level %d (%s, %s) play began at tick %d at (%d, %d), not at %s %s%s '
                             '(record: level %s checkpoint %s at %s, finished %s)'
                             % (level, self.route, 'pause menu yes' if restart == 'pause_yes' else 'death screen yes',
                                line.tick, x, y, name, place,
                                ', but at the other place' if other is not None and near(x, y, other) else '',
                                prev.rec_level, prev.rec_checkpoint, prev.rec_place, prev.rec_finished))

    def check_view(self, line):
        x, y = line.player
        in_view = (line.view_left - VIEW_MARGIN_X <= x <= line.view_right + VIEW_MARGIN_X and
                   line.camera_y - VIEW_MARGIN_TOP <= y <= line.camera_y + 320 + VIEW_MARGIN_BOTTOM)
        if in_view or line.cinematic:
            self.out_since = None
            return
        if self.out_since is None:
            self.out_since = line.tick
        length = line.tick - self.out_since + 1
        self.figures['longest_out_of_view'] = max(self.figures['longest_out_of_view'], length)
        if length == OUT_OF_VIEW_TICKS + 1:
            self.findings.append('camera: level %d, player at (%d, %d) out of view (x %d..%d, y from %d) '
                                 'from tick %d for more than 2 s' % (line.level, x, y, line.view_left,
                                                                      line.view_right, line.camera_y,
                                                                      self.out_since))


def read_watch_line(text):
    """A WatchLine from one line of the --watch file, or None when it is not
    one: another field count, or a field that is neither a number nor "-"
    where "-" may stand."""
    parts = text.split()
    if len(parts) != WatchLine.FIELDS:
        return None
    try:
        return WatchLine(parts)
    except ValueError:
        return None


def check_watch(path, stars=()):
    """The place checks over the --watch lines of a run: returns (findings,
    figures, faults).  `stars`: the ticks at which the run's script pressed
    *.  `faults` say why the lines could not be checked (the file missing or
    unreadable, lines that are not watch lines, no entry into play): each
    fails the run, since a check that read nothing found nothing; a closing
    card that never reached About is among them too."""
    checks = PlaceChecks(stars)
    faults = []
    try:
        f = open(path)
    except OSError as e:
        faults.append('watch: cannot read %s (%s)' % (path, e.strerror or e))
        return checks.findings, checks.figures, faults
    bad, first_bad, number = 0, None, 0
    with f:
        for number, text in enumerate(f, 1):
            line = read_watch_line(text)
            if line is None:
                bad += 1
                if first_bad is None:
                    first_bad = (number, text.strip()[:120])
                continue
            checks.feed(line)
    checks.figures['levels'] = sorted(checks.figures['levels'])
    if bad:
        faults.append('watch: %d of %d lines are not watch lines of %d fields (the first: line %d, "%s")'
                      % (bad, number, WatchLine.FIELDS, first_bad[0], first_bad[1]))
    if checks.figures['entries'] == 0:
        faults.append('watch: no entry into play in %s' % path)
    return checks.findings, checks.figures, faults + checks.faults


# ---- runs ------------------------------------------------------------------

def ending_faults(start, ticks, places):
    """What a run by the ending route with `ticks` ticks must have reached:
    the closing card, and Continue over the record the ending stored.  A
    route that reached neither checked neither."""
    if start != 'ending':
        return []
    faults = []
    if ticks >= ENDING_CARD_TICKS and places['cards'] == 0:
        faults.append('ending: the route never reached the closing card of level %d' % FINAL_LEVEL)
    if ticks >= ENDING_CONTINUE_TICKS and places['end_continues'] == 0:
        faults.append('ending: no Continue into play over the record the ending stored')
    return faults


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


def run_one(args, level, seed, width):
    """Runs one script; returns a dict of what was seen."""
    name = 'level%02d-seed%d' % (level, seed) + ('' if width == 240 else '-w%d' % width)
    folder = os.path.join(args.out, name)
    os.makedirs(folder, exist_ok=True)
    script_path = os.path.join(folder, 'script.txt')
    trace_path = os.path.join(folder, 'trace.txt')
    watch_path = os.path.join(folder, 'watch.txt')
    record_path = os.path.join(folder, 'start.sav')
    script = make_script(level, seed, args.ticks)
    with open(script_path, 'w') as f:
        f.write(script)
    cmd = [args.harness, '--data', args.data, '--seed', str(seed), '--ticks', str(args.ticks),
           '--script', script_path, '--trace', trace_path, '--watch', watch_path, '--width', str(width)]
    record = start_record(level, start_route(level, seed)[0])
    if record is not None:
        with open(record_path, 'wb') as f:
            f.write(record)
        cmd += ['--save-in', record_path]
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
        if any(marker in line for marker in RECORD_MARKERS):
            findings.append('record: ' + line.strip()[:200])
            continue
        if 'uncaught' not in line and '[game] exception' not in line:
            continue
        reason = allowed_reason(level, line)
        if reason is None:
            findings.append('log: ' + line.strip()[:200])
        else:
            allowed[line.strip()[:200]] = reason
    place_findings, places, watch_faults = check_watch(watch_path, star_ticks(script))
    findings += watch_faults
    notes = []
    if args.place_checks == 'fail':
        findings += place_findings
    else:
        notes = list(dict.fromkeys(place_findings))[:10]
    findings += ending_faults(start_route(level, seed)[0], args.ticks, places)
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
        for path in (out_path, err_path, trace_path, watch_path, script_path, record_path,
                     os.path.join(folder, 'command.txt')):
            if os.path.exists(path):
                os.remove(path)
        os.rmdir(folder)
    return {'level': level, 'seed': seed, 'width': width, 'start': start_route(level, seed)[0],
            'killed_list_full': killed_list_full,
            'places': places, 'notes': notes, 'ticks': ticks_run, 'seconds': round(seconds, 2),
            'peak_rss_kb': peak_kb, 'rss_growth_kb': growth_kb, 'deaths': deaths, 'pauses': pauses,
            'play_ticks': states.get(STATE_PLAYING, 0), 'states': sorted(states),
            'allowed': allowed, 'findings': findings, 'folder': folder}


def route_table(results):
    """The restarts of all runs by the route into the level: how often the
    pause menu's restart and the death screen were answered yes and no, and
    where the restarts answered yes went."""
    columns = (('entries', 'entries'), ('pause_yes', 'pause yes'), ('death_yes', 'death yes'),
               ('pause_no', 'pause no'), ('death_no', 'death no'), ('at_start', 'at start'),
               ('at_checkpoint', 'at checkpoint'), ('wrong', 'wrong place'), ('not_judged', 'not by place'))
    totals = {route: new_route_counts() for route in ROUTES}
    for r in results:
        for route, counts in r['places']['routes'].items():
            for key, value in counts.items():
                totals.setdefault(route, new_route_counts())[key] += value
    width = max(len(route) for route in ROUTES + ('total',))
    lines = ['soak: restarts by the route into the level',
             '  %-*s' % (width, 'route') + ''.join('  %*s' % (len(label), label) for _, label in columns)]
    summed = new_route_counts()
    for route in ROUTES:
        counts = totals[route]
        lines.append('  %-*s' % (width, route) +
                     ''.join('  %*d' % (len(label), counts[key]) for key, label in columns))
        for key in summed:
            summed[key] += counts[key]
    lines.append('  %-*s' % (width, 'total') + ''.join('  %*d' % (len(label), summed[key]) for key, label in columns))
    for level, reason in sorted(PLACE_NOT_JUDGED.items()):
        lines.append('  not by place: the restarts on level %d (%s)' % (level, reason))
    return '\n'.join(lines)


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
    p.add_argument('--print-record', nargs=3, metavar=('LEVEL', 'SEED', 'FILE'),
                   help='write the record one run starts with to FILE (none when it starts without) and exit')
    args = p.parse_args(argv)
    if args.print_script:
        level, seed, ticks = args.print_script
        sys.stdout.write(make_script(level, seed, ticks))
        return 0
    if args.print_record:
        level, seed = int(args.print_record[0]), int(args.print_record[1])
        record = start_record(level, start_route(level, seed)[0])
        if record is not None:
            with open(args.print_record[2], 'wb') as f:
                f.write(record)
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
            routes = pl['routes'].values()
            yes = sum(c['pause_yes'] + c['death_yes'] for c in routes)
            no = sum(c['pause_no'] + c['death_no'] for c in routes)
            print('level %2d seed %3d: %s  %d ticks (%d in play), %d deaths, %d pauses, peak RSS %.1f MB, '
                  'growth %.1f MB, %.1f s, width %d, in by %s, %d entries into play (%d resumed), '
                  '%d restarts answered yes (%d at the start, %d at the checkpoint, %d not judged by place), '
                  '%d answered no, '
                  '%d save points touched, longest out of view %d ticks, %d closing cards (%d to About), '
                  '%d continues after the end, killed list full %d'
                  % (r['level'], r['seed'], status, r['ticks'], r['play_ticks'], r['deaths'], r['pauses'],
                     r['peak_rss_kb'] / 1024, r['rss_growth_kb'] / 1024, r['seconds'], r['width'], r['start'],
                     pl['entries'], pl['resumes'], yes, pl['restarts_at_start'], pl['restarts_at_checkpoint'],
                     pl['restarts_not_judged'],
                     no, pl['touches'], pl['longest_out_of_view'], pl['cards'], pl['cards_to_about'],
                     pl['end_continues'], r['killed_list_full']), flush=True)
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
    print('soak: widths %s, %d entries into play (%d resumed), %d restarts: %d at the start, %d at the checkpoint, '
          '%d not judged by place (%s), %d at the wrong place; %d save points touched; longest out of view '
          '%d ticks; %d closing cards, %d to About; %d continues after the end; killed list full in %d runs' % (
              ','.join(str(w) for w in widths), total('entries'), total('resumes'), total('restarts'),
              total('restarts_at_start'), total('restarts_at_checkpoint'), total('restarts_not_judged'),
              ('levels ' if len(PLACE_NOT_JUDGED) > 1 else 'level ') +
              ', '.join(str(level) for level in sorted(PLACE_NOT_JUDGED)),
              total('bad_restarts'), total('touches'),
              max((r['places']['longest_out_of_view'] for r in results), default=0),
              total('cards'), total('cards_to_about'), total('end_continues'),
              sum(1 for r in results if r['killed_list_full'])))
    print(route_table(results))
    if args.json:
        with open(args.json, 'w') as f:
            json.dump(results, f, indent=1)
    return 1 if failed else 0


if __name__ == '__main__':
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    sys.exit(main(sys.argv[1:]))
