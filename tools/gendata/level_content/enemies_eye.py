"""The beam eye and its boss variant, cell blocks (level 6).

Records: [type, uid, x, y, animation, flags, values from 6 on].
  type 8:  value 6 the variant code (0 scenery, 2 the boss), value 7 the grade;
           scenery: value 8 the UID of an actor to hold (-1 none);
           boss: values 8 and 9 the UIDs of the two arena actors, value 10 the UID of
           its reward (-1 none).  Animation 0 would make it inert, so both use 1.
  type 9:  the boss's arena actors are falling crushers (type 9), a zone in values
           6..9, value 10 the index of the variant code, 11 the grade, 12 a tied object
           (-1 none): the boss puts them in state 106, moves them across the arena and
           sets them off (state 107).  They are of variant 3, which rises and falls back
           into state 106, where the boss waits for both before its next cycle (a
           variant-0 crusher would wait in 107 for a collapse effect placed below the
           map, and hold the boss there for ever).
  type 61: a cell block; value 6 the UID of an actor resting on it, value 7 a second
           one (-1 none), value 8 a timer.
Flag 0x8: the record carries a zone rectangle in values 6..9.
"""

import sys

FLOOR = 319          # feet on the floor (rows 16 and 17 are solid)
BOSS_HOME_Y = 240    # the beam-eye boss hovers 80 px above the floor
ZONE = 0x8
NONE = -1
CRUSHER_VARIANT_3 = 21  # index of variant 3 in the variant-code table


def _level6(width, height):
    from . import uid_base  # the package is complete by the time levels are built
    base = uid_base(sys.modules[__name__])
    uid = iter(range(base, base + 100))
    r = []
    # A camera region over the whole level.
    r.append([22, next(uid), 0, 0, 0, ZONE, 0, 0, width * 20, height * 20, 0, 0])
    # Everything stands within the first 240 px: the view of this level kind does
    # not scroll sideways.  A scenery eye that watches the player.
    r.append([8, next(uid), 100, 200, 1, 0, 0, 0, NONE])
    # The two arena crushers, 180 px apart, hanging 120 px above the floor.
    left_uid, right_uid = next(uid), next(uid)
    for x, u in ((30, left_uid), (210, right_uid)):
        r.append([9, u, x, FLOOR - 120, 0, ZONE, -20, -40, 40, 160,
                  CRUSHER_VARIANT_3, 0, NONE])
    # The boss between them, hovering at BOSS_HOME_Y: its drop from there falls
    # through a player standing on the floor, and when it misses it lands within
    # reach of the player's strokes.
    r.append([8, next(uid), 170, BOSS_HOME_Y, 1, 0, 2, 0, left_uid, right_uid, NONE])
    # Cell blocks at the right end of the arena, out of the fight's way: one
    # standing on the floor, one with growing cells.
    r.append([61, next(uid), 180, FLOOR, 9, 0, NONE, NONE, 0])
    r.append([61, next(uid), 215, FLOOR, 11, 0, NONE, NONE, 0])
    # A resting roller (type 73, variant 0) far right, out of the fight: the level
    # loads sheet 19, on which the crushers' collapse effects (type 56) play, only
    # for the objects that need it (without it the effect never ends and the
    # crushers, and the boss waiting for them, wait for ever).
    r.append([73, next(uid), 700, FLOOR, 0, 0, 0, 0, 0, 0, 0, 2])
    return {'records': r}


LEVELS = {6: _level6}

# Animations these types use: sheet 6 (type 8 and its eye) up to 5; sheet 38 (cell
# blocks) up to 12; sheet 19 (the collapse effect) 0 to 2.  The generic sheets have 24.
SHEET_ANIMS = {6: 6, 38: 13}
