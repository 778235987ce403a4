"""Shared data tables: pack "/22" entry 0 (256 u32 little-endian values: 256 times the cosine
of i/256 of a full turn) and pack "/23" entry 0 (big-endian: s32 table count, then per table
s32 length and that many s32 values)."""

import math
import struct

from binio import u32le, s32be


def trig_entry():
    vals = []
    for i in range(256):
        v = 256.0 * math.cos(2.0 * math.pi * i / 256.0)
        vals.append(int(math.floor(v + 0.5)) if v >= 0 else -int(math.floor(-v + 0.5)))
    return b''.join(u32le(v) for v in vals), vals


# Enemy stat rows: per row, one (grade-0 value, step per grade) pair per stat; 10 grades
# each.  Values stay in the ranges a game uses: hit points in the tens to hundreds (bosses
# above), contact and attack damage 5..40 against a player maximum of 120, timers in ms,
# respawn allowances 0..2, the type-9 speed in px per tick, the grade of the type-90 boss's
# escorts (a grade of the type-2 row).  Rows 5, 6, 11 and 13 belong to
# no enemy type.
STAT_ROWS = {
    0: [(30, 10), (5, 2), (1, 0)],                        # type 1: hp, contact, respawns
    1: [(8, 2), (800, 0), (1200, 0), (0, 100)],           # type 5: contact, pauses, first delay
    2: [(24, 8), (6, 2), (1, 0)],                         # type 2
    3: [(40, 10), (8, 2), (1, 0)],                        # type 3
    4: [(6, 2)],                                          # type 4: contact only
    5: [(1, 0), (1, 0)],
    6: [(1, 0), (1, 0)],
    7: [(150, 50), (10, 2), (15, 3)],                     # type 8: hp, beam, slam
    8: [(15, 3), (1500, 0), (2, 0)],                      # type 9: contact, re-arm, speed
    9: [(10, 2), (1500, 0), (1000, 0), (500, 0)],         # type 10: beam, on-time, pause, first
    10: [(400, 100), (5, 1)],                             # type 11: hp, attack
    11: [(1, 0), (1, 0)],
    12: [(60, 15), (10, 2), (1, 0)],                      # type 14
    13: [(1, 0), (1, 0)],
    14: [(50, 10), (8, 2), (5, 1), (1500, 0)],            # type 13: hp, attack, splinter, delay
    15: [(800, 200), (15, 3), (0, 1), (15, 3), (10, 2)],  # type 90: hp, -, escorts' grade, beam, orbs
    16: [(300, 100), (5, 1), (5, 1), (10, 2)],            # type 100: hp, beams, orbs, rocks
    17: [(80, 20), (10, 2), (1, 0)],                      # type 70
    18: [(1200, 200), (15, 3)],                           # type 83 (boss)
    19: [(50, 10), (8, 2), (1, 0)],                       # type 92: hp, shot damage, respawns
    20: [(60, 10), (5, 1), (1, 0)],                       # type 99: hp, grab damage, respawns
}
TABLE_COUNT = 21
GRADES = 10


def stat_value(row, grade, stat):
    base, step = STAT_ROWS[row][stat]
    return base + step * grade


def int_tables():
    return [[stat_value(row, g, s) for g in range(GRADES) for s in range(len(STAT_ROWS[row]))]
            for row in range(TABLE_COUNT)]


def int_tables_entry(tables=None):
    tables = int_tables() if tables is None else tables
    out = bytearray(s32be(len(tables)))
    for t in tables:
        out += s32be(len(t))
        out += b''.join(s32be(v) for v in t)
    return bytes(out)
