"""Ground soldiers, bomb throwers, the flying enemy and its shot (level 5).

Records: [type, uid, x, y, animation, flags, zone dx, zone dy, zone w, zone h,
value 10, value 11, value 12].  Flag 0x8: the record carries the zone.
  type 1: value 10 the mode (above 3: rises out of the ground, hidden until then),
          value 11 the grade, value 12 the UID of the object it is tied to or -1;
  types 2 and 3: value 10 the index of the variant code, value 11 the grade,
          value 12 the UID of a carried bomb or chest, or -1.
Variant-code indexes used here: 0 -> variant 0, 2 -> variant 1, 6 -> variant 2.
"""

import sys

ZONE = 0x8
FACING_LEFT = 0x1


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def _level5(width, height):
    floor_y = (height - 2) * 20 - 1          # feet on the floor (y 319 on 18 rows)
    records = [
        # A walking soldier ahead of the player: its zone reaches back 120 px.
        [1, _uid(0), 200, floor_y, 0, ZONE | FACING_LEFT, -120, -100, 160, 120, 0, 0, -1],
        # A soldier waiting in the air, 140 px above the floor: once the player
        # comes near it starts its chase, falls and lands.
        [1, _uid(1), 300, 219, 0, ZONE | FACING_LEFT, -140, -60, 160, 220, 0, 0, -1],
        # A homing swooper just off the first screen, whose zone reaches back
        # over the player's start: it comes for the player at once.
        [2, _uid(2), 260, 160, 0, ZONE | FACING_LEFT, -240, -80, 260, 240, 0, 0, -1],
        # A bomb thrower (variant 1) at the far end.
        [3, _uid(3), 620, floor_y, 0, ZONE | FACING_LEFT, -220, -120, 240, 140, 2, 0, -1],
        # A bomb charger (variant 0).
        [3, _uid(4), 700, floor_y, 0, ZONE | FACING_LEFT, -200, -120, 220, 140, 0, 0, -1],
        # A hovering diver (variant 1).
        [2, _uid(5), 520, 180, 0, ZONE | FACING_LEFT, -160, -100, 200, 240, 2, 0, -1],
    ]
    return {'records': records}


LEVELS = {5: _level5}

# Animations these types use: sheet 1 (type 1) up to 8; sheet 2 (types 2 and 3, and
# the type-19 shot) up to 17; sheet 19 (the emerging effect of a risen soldier) 3;
# sheet 51 (the hint after a finisher) 0.  The generic sheets have 24.
SHEET_ANIMS = {1: 9, 2: 18, 19: 4, 51: 1}

# Attack rectangles (their contact damage): the soldier's strikes, animation 2 (variant
# 0) reaching 24 px ahead of its body and animation 3 (variant 1, the wide strike) 52 px;
# on sheet 2, the flyer's attack (animation 4, which it starts when the player is 15 to
# 25 px ahead of it, level with its feet) and the bomb charger's strike (animation 15)
# and lunge (animation 12, also its patrol walk).
SHEET_ATTACKS = {
    1: {2: (8, -10, 24, 20), 3: (8, -10, 52, 20)},
    2: {4: (4, -4, 30, 24), 12: (8, -10, 24, 20), 15: (8, -10, 24, 20)},
}
