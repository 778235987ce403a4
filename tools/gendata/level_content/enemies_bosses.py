"""The boss of type 100 and type 90's block thrower and flying boss (levels 4 and 9, of kind 3).

Records: [type, uid, x, y, animation, flags, zone dx, zone dy, zone w, zone h, ...].
Flag 0x8: the record carries the zone.
  type 100: value 10 unused, value 11 the grade;
  type 90:  value 10 the index of the variant code (0 -> variant 0, 2 -> variant 1),
            values 11, 12, 13 the heights of the three thrown blocks (work4, work2, work3),
            value 14 the grade.
Each level's table holds the closing cinematic of its boss (19 for type 100, 328 for
type 90), which the boss's end starts.
The type-100 boss fights in the arena of the level's focus region (without one it would
wait after its first animation): level 4 has a camera region (type 22) over its first
screen, whose middle is the boss's place.  The flying boss of level 9 clamps its flight to
the region of that level.  Right of both arenas, beyond a wall, lies a section of the
level-object group (objects_control) with a camera region of its own.  Level 4's wall
stands at its arena's right edge.  Level 9's stands further right, and its arena's region
reaches over the wall to where the section's begins, so that wherever the player walks
before the wall, and on top of it, a region holds the view on the player.
"""

import sys

from cinematic_records import cinematic, command, keyframe, track

from .objects_control import EDGE_CLAMP_WALL_COLUMN, section_start

ZONE = 0x8
FACING_LEFT = 0x1
ARENA_W = 240        # level 4's arena: the first screen
TYPE100_CLOSING = 19  # the cinematics that close the two bosses' fights
TYPE90_CLOSING = 328
CLOSING_FRAMES = 20


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def _sheet44_holder(uid, x, y):
    """A resting roller (type 73, variant 0), which holds still where it is placed: it
    makes the level load sheet 44, which the type-100 boss's rocks and the drifting
    particles of levels 6 to 9 paint with."""
    return [73, uid, x, y, 0, 0, 0, 0, 0, 0, 0, 2]


def _arena(uid, height, right):
    """A camera region (type 22) from the level's left edge to x `right`, the whole height
    of the level."""
    return [22, uid, 0, 0, 0, ZONE, 0, 0, right, height * 20, 0, 0]


def _closing_cinematic(cid):
    """A boss's closing cinematic: one second of a still camera (the music stops on its
    first frame)."""
    still = track(1, [keyframe(0, [command(103)]), keyframe(CLOSING_FRAMES, [command(103)])])
    return cinematic(cid, [still])


def _level4(width, height):
    records = [
        _arena(_uid(5), height, ARENA_W),
        # The floating boss in the middle of the first screen; its zone covers it.
        [100, _uid(0), 160, 200, 0, ZONE | FACING_LEFT, -60, -100, 120, 120, 0, 0],
        # A block thrower right of the view: three blocks at heights 150, 200, 250.
        [90, _uid(1), 200, 150, 0, ZONE | FACING_LEFT, -40, -40, 80, 80, 0, 150, 200, 250, 0],
        # An obstacle on the floor at the far end.
        _sheet44_holder(_uid(3), 700, (height - 2) * 20 - 1),
    ]
    return {'records': records, 'cinematics': [_closing_cinematic(TYPE100_CLOSING)]}


def _level9(width, height):
    records = [
        _arena(_uid(6), height, section_start(EDGE_CLAMP_WALL_COLUMN)),
        # The flying boss at the right of the first screen.
        [90, _uid(2), 200, 200, 0, ZONE | FACING_LEFT, -40, -60, 80, 80, 2, 120, 200, 280, 0],
        # In the top corner at the far end, above the floor along which the player
        # walks to the right wall.
        _sheet44_holder(_uid(4), 770, 60),
    ]
    return {'records': records, 'cinematics': [_closing_cinematic(TYPE90_CLOSING)]}


LEVELS = {4: _level4, 9: _level9}

# Animations these types use: sheet 13 (type 100) up to 10; sheet 14 (the type-90 beam) 1;
# sheet 15 (the orbs) 0; sheet 44 (the falling rocks) up to 6; sheet 38 (the cell blocks)
# 0 and 9 to 12.  The generic sheets have 24.
SHEET_ANIMS = {13: 11, 14: 2, 15: 1, 44: 7, 38: 13}

# Frames of sheet 38 that the cell blocks measure in 20-px cells: (width, height) of the
# body box.  Animation a of a generic sheet shows frame a.
#
# The type-90 boss's beam (type -101, sheet 14, animations 0 and 1) is placed 152 px in
# front of the boss and 53 px above its feet: its body box spans the 254 px between the
# boss and the far side of the view, 40 px high, so that it crosses a player standing
# on the floor in front of the boss.
SHEET_BOXES = {38: {9: (40, 60), 10: (40, 60), 11: (40, 60), 12: (40, 60)},
               14: {0: (254, 40), 1: (254, 40)}}
