"""The beam eye and its boss variant, cell blocks (level 6).

Records: [type, uid, x, y, animation, flags, values from 6 on].
  type 8:  value 6 the variant code (0 scenery, 2 the boss), value 7 the grade;
           scenery: value 8 the UID of an actor to hold (-1 none);
           boss: values 8 and 9 the UIDs of the two arena actors, value 10 the UID of
           its reward (-1 none).  Animation 0 would make it inert, so both use 1.
  type 9:  the boss's arena actors are falling crushers (type 9), a zone in values
           6..9, value 10 the variant code, 11 the grade, 12 a tied object (-1 none): the
           boss puts them in state 106, moves them across the arena and sets them off
           (state 107).  They are of variant 0: the rising and falling variant 3 would
           fit the cycle, but its set-up reads the body box before the box is built.
  type 61: a cell block; value 6 the UID of an actor resting on it, value 7 a second
           one (-1 none), value 8 a timer.
Flag 0x8: the record carries a zone rectangle in values 6..9.
"""

import sys

FLOOR = 319          # feet on the floor (rows 16 and 17 are solid)
ZONE = 0x8
NONE = -1
CRUSHER_VARIANT_0 = 0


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
                  CRUSHER_VARIANT_0, 0, NONE])
    # The boss between them.
    r.append([8, next(uid), 170, FLOOR, 1, 0, 2, 0, left_uid, right_uid, NONE])
    # Cell blocks in the player's way: one standing on the floor, one with growing cells.
    r.append([61, next(uid), 90, FLOOR, 9, 0, NONE, NONE, 0])
    r.append([61, next(uid), 120, FLOOR, 11, 0, NONE, NONE, 0])
    return {'records': r}


LEVELS = {6: _level6}

# Animations these types use: sheet 6 (type 8 and its eye) up to 5; sheet 38 (cell
# blocks) up to 12.  The generic sheets have 24.
SHEET_ANIMS = {6: 6, 38: 13}
