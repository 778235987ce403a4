"""The charger and its boss variant (level 8).

Records: [type, uid, x, y, animation, flags, zone dx, zone dy, zone w, zone h,
value 10, value 11, value 12].  Flag 0x8: the record carries the zone.
  type 11: value 10 the index of the variant code (0 -> variant 0, the brute
           that throws; 6 -> variant 2; 2 -> variant 1, the boss), value 11 the
           grade, value 12 the UID of the reward the boss leaves, or -1.
The level opens on the boss's arena: the boss stands with its back to a wall
(collision code 24) that it climbs, and charges across the arena into the map's
left edge; its reward waits on top of that wall until the boss is defeated.  The
two brutes wait behind the wall.  A level exit up at the arena's left end, which the
player reaches by jumping at the map's edge, finishes the level.
"""

import sys

ZONE = 0x8
FACING_LEFT = 0x1
WALL = 24
WALL_COLUMNS = (17, 18, 19, 20)          # x 340..419
WALL_TOP_ROW = 6
LEVEL_EXIT = 4                          # type 20, animation 4: the level exit


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def _level8(width, height):
    floor_row = height - 2
    floor_y = floor_row * 20 - 1             # feet on the floor (y 319 on 18 rows)
    wall_top_y = WALL_TOP_ROW * 20 - 1
    reward = _uid(3)
    records = [
        # Behind the wall, a brute that throws (variant 0) and one that only
        # dashes (variant 2); the first sees the player come up to the wall.
        [11, _uid(0), 500, floor_y, 0, ZONE | FACING_LEFT, -200, -120, 240, 140, 0, 0, -1],
        [11, _uid(1), 660, floor_y, 0, ZONE | FACING_LEFT, -200, -120, 240, 140, 6, 0, -1],
        # The boss, its back to the wall; the fight starts when the player
        # comes within 160 px.
        [11, _uid(2), 330, floor_y, 0, ZONE | FACING_LEFT, -160, -200, 180, 220, 2, 0, reward],
        # Its reward: a treasure on top of the wall.
        [35, reward, WALL_COLUMNS[1] * 20 + 10, wall_top_y, 9, 0],
        # The way out: x 20..28, y 236..276, above the head of a player
        # standing at the edge (the top of its 40 px body is at y 279), within
        # reach of a jump there, and left of a player jumping at its start
        # (x 40: its body's left edge is at x 30).
        [20, _uid(4), 24, 275, LEVEL_EXIT, ZONE, -4, -39, 8, 40, 0, 0],
    ]
    cells = {(c, r): WALL for c in WALL_COLUMNS for r in range(WALL_TOP_ROW, floor_row)}
    return {'records': records, 'cells': cells}


LEVELS = {8: _level8}

# Animations: sheet 9 (type 11) up to 44; sheet 19 (the falling rocks) up to 11;
# sheet 16 (the grab and leap indicators) up to 25; sheet 17 (sparks and the
# thrown and pinning effects) up to 47; sheet 31 (the large coins) up to 5.
SHEET_ANIMS = {9: 45, 19: 12, 16: 26, 17: 48, 31: 6}

# Attack rectangles of sheet 9, which the grabs, dashes and strikes test against the
# player's body: animation 5 (the boss's close attack, which grabs what it reaches, and
# the brute's dash), 15 (the brute's strike) and 30 (the struggle after a grab
# finisher; a generic sheet shows frame a mod 24 in animation a).  The boss's charge
# (animation 11) has none: it runs into the arena's wall and leaves the boss stunned
# there, and its blow, which throws the player, would carry a player standing at the
# arena's end into the level exit.
_REACH = (8, -10, 12, 20)
SHEET_ATTACKS = {9: {5: _REACH, 15: (8, -10, 24, 20), 30 % 24: _REACH}}
