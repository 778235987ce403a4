"""The beast with its swipe and blast, on its rope or walking (level 8, behind the charger's wall).

Records: [type, uid, x, y, animation, flags, zone dx, zone dy, zone w, zone h,
value 10, value 11, value 12, value 13].  Flag 0x8: the record carries the zone.
  type 70: value 10 the variant code, taken as it stands (0 hops, 1 walks, 2 clings to
           the ceiling and drops, 3 lets itself down on a rope); value 11 is 1 for a beast
           that bursts instead of being wounded; value 12 the rope length in cells
           (variant 3; 0 gives 80 px); value 13 the grade.
Variants 2 and 3 hang under a ceiling: the module puts a solid ceiling (code 24) over
their columns, and the level loader moves them up under it.
"""

import sys

ZONE = 0x8
FACING_LEFT = 0x1
SOLID = 24

CEILING_ROW = 9                      # y 180..199: the beasts hang from y 200
CEILING_COLUMNS = range(26, 37)      # x 520..739


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def _level8(width, height):
    floor_y = (height - 2) * 20 - 1          # feet on the floor (y 319 on 18 rows)
    below_ceiling = (CEILING_ROW + 1) * 20 + 10
    records = [
        # A hopper that wakes at once (its zone covers the player's start) and
        # hops up against the far side of the charger's wall.
        [70, _uid(0), 460, floor_y, 0, ZONE | FACING_LEFT, -460, -200, 620, 240, 0, 0, 0, 0],
        # A walker that swipes from close by.
        [70, _uid(1), 560, floor_y, 0, ZONE | FACING_LEFT, -150, -200, 400, 240, 1, 0, 0, 0],
        # A ceiling beast that drops onto the player.
        [70, _uid(2), 600, below_ceiling, 9, ZONE | FACING_LEFT, -200, -60, 320, 200, 2, 0, 0, 0],
        # A rope beast with a rope of four cells.
        [70, _uid(3), 700, below_ceiling, 9, ZONE | FACING_LEFT, -240, -60, 340, 200, 3, 0, 4, 0],
        # A bursting hopper at the far end.
        [70, _uid(4), 750, floor_y, 0, ZONE | FACING_LEFT, -300, -200, 400, 240, 0, 1, 0, 1],
    ]
    cells = {(c, CEILING_ROW): SOLID for c in CEILING_COLUMNS if c < width - 1}
    return {'records': records, 'cells': cells}


LEVELS = {8: _level8}

# Animations these types use: sheet 43 (type 70) up to 11; sheet 17 (the swipe, 77, and
# the grab effects, 37 to 47) up to 77; sheet 3 (the blast) 3.
SHEET_ANIMS = {43: 12, 17: 78, 3: 4}
