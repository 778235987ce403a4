"""Chasing wisp, piston trap, falling crushers and beam turrets (level 7).

Records: [type, uid, x, y, animation, flags, ...].  Flag 0x8: r6..r9 carry the zone.
  type 4:  zone in r6..r9, r10 the index of the variant code, r11 the grade;
  type 5:  r4 the side it extends to (0 up, 4 down, 2 sideways: right, or left with
           the facing flag 1), r6 the index of the variant code, r7 the grade; it reads
           r6/r7 as its own values, so flag 0x8 stays clear;
  type 9:  zone in r6..r9, r10 the index of the variant code, r11 the grade, r12 the UID
           of a tied object or -1;
  type 10: zone in r6..r9, r10 the index of the variant code, r11 the grade, r12/r13 the
           beam's end relative to the turret; r4 8 aims down, 0 up, 4 sideways.
Variant-code indexes used here: 0 -> variant 0, 2 -> variant 1, 6 -> variant 2,
21 -> variant 3.
"""

import sys

ZONE = 0x8
FACING_LEFT = 0x1
NONE = -1
V0, V1, V2, V3 = 0, 2, 6, 21


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def _level7(width, height):
    floor_y = (height - 2) * 20 - 1          # feet on the floor (y 319 on 18 rows)
    level_w = width * 20
    # Everything stands within the first 360 px, where the level is built
    # around the player's start (x 40).
    records = [
        # A camera region over the whole level.
        [22, _uid(9), 0, 0, 0, ZONE, 0, 0, level_w, height * 20, 0, 0],
        # A wisp that chases the player from the start (its zone is the level).
        [4, _uid(0), 200, 240, 0, ZONE, -200, -240, level_w, floor_y + 1, V0, 0],
        # Pistons: one rising out of the floor, one shooting right out of a
        # post, one hanging from above (variant 0: it only hurts with its body).
        [5, _uid(1), 300, floor_y, 0, 0, V1, 0],
        [5, _uid(2), 100, floor_y - 10, 2, 0, V1, 1],
        [5, _uid(3), 250, 120, 4, 0, V0, 0],
        # A crusher that slides left toward the player once it comes within
        # x 200.
        [9, _uid(4), 340, floor_y, 0, ZONE | FACING_LEFT, -340, -200, 200, 200 + 1, V0, 0, NONE],
        # A crusher waiting for a cut-rope weight above it (variant 3).
        [9, _uid(5), 140, floor_y, 0, 0, 0, 0, 0, 0, V3, 0, NONE],
        [53, _uid(6), 140, floor_y - 60, 0, 0, 30, _uid(5)],
        # A turret firing left along the floor on a rhythm (variant 0).
        [10, _uid(7), 350, floor_y - 20, 4, ZONE | FACING_LEFT, -350, -200, level_w, 220, V0, 0, -200, 0],
        # A turret in the ceiling sweeping its beam downward (variant 1).
        [10, _uid(8), 160, 60, 8, ZONE, -160, -60, level_w, floor_y, V1, 0, 0, 200],
    ]
    return {'records': records}


LEVELS = {7: _level7}

# Animations these types use: sheet 4 (type 4) up to 4, sheet 5 (type 5) up to 5,
# sheet 7 (type 9, 8 animations) up to 5, sheet 8 (type 10) up to 11, sheet 19 (the
# collapse that starts a rising crusher) 0, sheet 17 (the beam's impact 29 and dust
# 33).  Sheet 5 has a special form with a single animation unless asked for more; the
# generic sheets have 24.
SHEET_ANIMS = {5: 6}

# The wisp (sheet 4) cycles through palettes 0, 1 and 2.
SHEET_PALETTES = {4: 3}

# The wisp hurts with its attack rectangle: its whole body while it waits, chases and
# lunges (animations 0 to 2).
SHEET_ATTACKS = {4: {f: (-8, -8, 16, 16) for f in (0, 1, 2)}}
