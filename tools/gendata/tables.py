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


# Enemy stat rows: (row, stride); 10 grades each.  Rows 5, 6, 11 and 13 are spare rows.
STAT_ROWS = {0: 3, 1: 4, 2: 3, 3: 3, 4: 1, 7: 3, 8: 3, 9: 4, 10: 2, 12: 3, 14: 4, 15: 5,
             16: 4, 17: 3, 18: 2, 19: 3, 20: 3}
TABLE_COUNT = 21
GRADES = 10


def int_tables():
    tables = []
    for row in range(TABLE_COUNT):
        stride = STAT_ROWS.get(row, 2)
        vals = []
        for g in range(GRADES):
            for s in range(stride):
                vals.append(10 * (row + 1) + 5 * g + s)
        tables.append(vals)
    return tables


def int_tables_entry(tables=None):
    tables = int_tables() if tables is None else tables
    out = bytearray(s32be(len(tables)))
    for t in tables:
        out += s32be(len(t))
        out += b''.join(s32be(v) for v in t)
    return bytes(out)
