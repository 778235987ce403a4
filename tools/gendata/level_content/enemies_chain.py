"""The boss chain and the type-83 boss, ceiling traps (level 10); the chain's ride (level 0).

Records: [type, uid, x, y, animation, flags, zone dx, zone dy, zone w, zone h,
value 10, ...].  Flag 0x8: the record carries the zone.
  type 22 (camera region): the zone is the region; values 10, 11 the camera mode;
  type 83 (chain head): value 10 unused, 11 the UID of the linked crusher (variant 0)
          or of the first path marker (variant 1), 12 the UID of the arena-B region,
          13 the variant (0 the fight, 1 the ride);
  type 87 (path marker): value 10 the variant (0..6), 11..15 the values handed to the
          head (work1, work5, work4, work2, work3), 16 the UID of the next marker or -1;
  type 75 (ceiling trap): value 6 the variant (1 proximity trap);
  type 78 (crusher): value 12 the UID of its scroll zone or -1.
Arena A is the left half of the level, arena B the right half (400 px further).  The
fight's head waits at the right edge of arena A with a zone over the player's start, so
the fight begins at once.  There is one chain at a time and the markers steer whatever
head leads it, so the ride is on a level of its own, level 0: the head waits on the
floor (the tops of its body boxes are the floor's surface), and starts when the player,
having walked over it, stands in its zone to its right.  The chain is laid out behind the
head when it starts, under the zone, so that the player stands on one of its segments
and is carried along with it (a player the head met edge first would be pushed ahead of
it, taken on and let go tick by tick, and the camera would lose it); a wave lifts it;
at the climb the chain leaves the player on the floor and rises; the last marker, above
the floor, ends the ride (the chain and the head leave).
"""

import sys

ZONE = 0x8
FACING_LEFT = 0x1
NONE = -1
RIDE_HEAD_X = 560   # the chain, laid out to the head's right, reaches x 797
RIDE_ZONE = (40, -60, 80, 60)   # relative to the head: x 600..680 above the floor, over the chain
RIDE_WAVE_X = 440   # the markers: the wave, the climb and the end of the line
RIDE_CLIMB_X = 300
RIDE_END_Y = 150
WALL = 24           # collision code of a solid wall


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def _level10(width, height):
    floor_y = (height - 2) * 20 - 1          # feet on the floor (y 319 on 18 rows)
    half = width * 20 // 2
    region_a, region_b, crusher = _uid(0), _uid(1), _uid(2)
    r = [
        # The two arenas.
        [22, region_a, 0, 0, 0, ZONE, 0, 0, half, height * 20, 0, 0],
        [22, region_b, half, 0, 0, ZONE, 0, 0, half, height * 20, 0, 0],
        # The crusher the fight lifts and drops, clear of the player's start.
        [78, crusher, 200, 240, 0, ZONE, 0, 0, 120, 20, 0, 0, NONE],
        # The fight: starts when the player stands in its zone.
        [83, _uid(3), 380, 200, 0, ZONE | FACING_LEFT, -380, -200, 400, 360, 0, crusher, region_b, 0],
        # Ceiling traps: a proximity trap ahead of the player, an armed trap of the
        # arena kind.
        [75, _uid(5), 140, 60, 52, 0, 1],
        [75, _uid(6), 300, 60, 52, 0, 2],
    ]
    # A wall at the end of arena A closes it: when the fight moves on, the
    # chain carries the player 400 px to the right, which must stay inside the
    # wall at the map's right edge.
    wall_column = half // 20 - 1
    cells = {(wall_column, row): WALL for row in range(0, height - 2)}
    return {'records': r, 'cells': cells}


def _level0(width, height):
    """The ride: a head (variant 1) and its path markers: a straight run left at 4 px a
    tick from the head's place, a wave, a climb and the end of the line."""
    head_y = (height - 2) * 20 + 7   # the body boxes (16 px high) start at the floor's top
    markers = [_uid(10 + k) for k in range(4)]
    box = [-20, -20, 40, 40]
    return {'records': [
        [83, _uid(4), RIDE_HEAD_X, head_y, 0, ZONE | FACING_LEFT] + list(RIDE_ZONE) + [0, markers[0], NONE, 1],
        [87, markers[0], RIDE_HEAD_X, head_y, 0, ZONE] + box + [0, -4, 0, 0, 0, 0, markers[1]],
        [87, markers[1], RIDE_WAVE_X, head_y, 0, ZONE] + box + [1, -4, 0, 10, 512, 90, markers[2]],
        [87, markers[2], RIDE_CLIMB_X, head_y, 0, ZONE] + box + [4, 0, -4, 0, 0, 0, markers[3]],
        [87, markers[3], RIDE_CLIMB_X, RIDE_END_Y, 0, ZONE] + box + [5, 0, 0, 0, 0, 0, NONE],
    ]}


LEVELS = {0: _level0, 10: _level10}

# Animations these types use: sheet 47 (chain segments) 0..8, sheet 21 (ornaments)
# 12..14, sheet 18 (debris) 2, sheet 17 (traps, spikes, arena ornaments) 48..56, 68, 69.
SHEET_ANIMS = {47: 9, 21: 15, 18: 3, 17: 70}
