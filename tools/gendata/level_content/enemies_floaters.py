"""Floaters, caster, rail charger, hover gunner and portal grabber (level 7, beside the traps).

Records: [type, uid, x, y, animation, flags, r6, r7, r8, r9, r10, r11].  Flag 0x8: the record
carries the zone rectangle in r6..r9 (relative to x, y).
  type 13: r10 the index of the variant code (0 -> variant 0, 2 -> 1, 6 -> 2, 21 -> 3),
           r11 the grade;
  type 14: r10 the index of the variant code, r11 the grade;
  type 15: only its rail (the zone);
  type 92: r10 the variant itself (0, 1 or 2, not an index), r11 the grade;
  type 99: r6 the grade (so flag 0x8 stays clear).
A camera region (type 22) over the whole level gives the gunner of variant 2, the grabber,
the wave floater (variant 3) and the caster their region.
"""

import sys

ZONE = 0x8
FACING_LEFT = 0x1


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def _level7(width, height):
    floor_y = (height - 2) * 20 - 1          # feet on the floor
    records = [
        # (The camera region over the whole level is the traps' one.)
        # A floater that sits and fires bursts (variant 2) high above the floor.
        [13, _uid(1), 260, 180, 0, ZONE | FACING_LEFT, -160, -120, 220, 220, 6, 0],
        # A hover gunner firing straight shots (variant 0) at the player's height.
        [92, _uid(2), 380, 280, 0, ZONE | FACING_LEFT, -220, -100, 240, 140, 0, 0],
        # A rail charger patrolling x 400..560.
        [15, _uid(3), 480, floor_y, 0, ZONE | FACING_LEFT, -80, -40, 160, 40],
        # A portal grabber waiting on the floor.
        [99, _uid(4), 500, floor_y, 0, FACING_LEFT, 0, 0, 0, 0, 0, 0],
        # Hover gunners backing off (variant 1) and hovering in the region (2).
        [92, _uid(5), 540, 270, 0, ZONE | FACING_LEFT, -220, -100, 240, 140, 1, 0],
        [92, _uid(6), 620, 200, 0, ZONE | FACING_LEFT, -300, -200, 320, 260, 2, 0],
        # A wave floater (variant 3) flying left through the region.
        [13, _uid(7), 660, 160, 0, ZONE | FACING_LEFT, -240, -100, 280, 260, 21, 0],
        # A caster walking on the floor near the far end.
        [14, _uid(8), 720, floor_y, 0, ZONE | FACING_LEFT, -240, -100, 280, 120, 0, 0],
        # A resting roller: its sheet (44) is the one the particles of levels 6 to 9 paint
        # with, and the level loads it only for the objects that use it.
        [73, _uid(9), 760, floor_y, 0, 0, 0, 0, 0, 0, 0, 2],
    ]
    return {'records': records}


LEVELS = {7: _level7}

# Sheet 17: the grabber's portal (animations 72 and 73); sheet 16: the marker over a held
# player (animation 25).
SHEET_ANIMS = {17: 74, 16: 26}

# Palettes: the floater (sheet 10) paints variant 2 in palette 2; the gunner (sheet 4) always
# paints in palette 3.
SHEET_PALETTES = {10: 3, 4: 4}
