"""The charger and its boss variant (level 8).

Records: [type, uid, x, y, animation, flags, zone dx, zone dy, zone w, zone h,
value 10, value 11, value 12].  Flag 0x8: the record carries the zone.
  type 11: value 10 the index of the variant code (0 -> variant 0, the brute
           that throws; 6 -> variant 2; 2 -> variant 1, the boss), value 11 the
           grade, value 12 the UID of the reward the boss leaves, or -1.
The boss stands with its back to a wall (collision code 24) that it charges into
and climbs; its reward waits on top of that wall until the boss is defeated.
"""

import sys

ZONE = 0x8
FACING_LEFT = 0x1
WALL = 24
WALL_COLUMNS = (35, 36, 37, 38)
WALL_TOP_ROW = 6


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def _level8(width, height):
    floor_row = height - 2
    floor_y = floor_row * 20 - 1             # feet on the floor (y 319 on 18 rows)
    wall_top_y = WALL_TOP_ROW * 20 - 1
    reward = _uid(3)
    records = [
        # A brute that throws (variant 0) and one that only dashes (variant 2).
        [11, _uid(0), 240, floor_y, 0, ZONE | FACING_LEFT, -200, -120, 240, 140, 0, 0, -1],
        [11, _uid(1), 420, floor_y, 0, ZONE | FACING_LEFT, -200, -120, 240, 140, 6, 0, -1],
        # The boss, its back to the wall; the fight starts when the player
        # comes within 220 px.
        [11, _uid(2), 690, floor_y, 0, ZONE | FACING_LEFT, -220, -200, 240, 220, 2, 0, reward],
        # Its reward: a treasure on top of the wall.
        [35, reward, WALL_COLUMNS[1] * 20 + 10, wall_top_y, 9, 0],
    ]
    cells = {(c, r): WALL for c in WALL_COLUMNS for r in range(WALL_TOP_ROW, floor_row)}
    return {'records': records, 'cells': cells}


LEVELS = {8: _level8}

# Animations: sheet 9 (type 11) up to 44; sheet 19 (the falling rocks) up to 11;
# sheet 16 (the grab and leap indicators) up to 25; sheet 17 (sparks and the
# thrown and pinning effects) up to 47; sheet 31 (the large coins) up to 5.
SHEET_ANIMS = {9: 45, 19: 12, 16: 26, 17: 48, 31: 6}
