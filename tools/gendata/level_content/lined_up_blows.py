"""Thorns lined up with a save point (level 0) and with a level exit (level 6).

A thorn cell (collision code 3) is free to pass, and takes 1 health from a player whose
column holds it at the height of its head or feet, once a second at most; the hit knocks
the player back to the left, unless a wall stands there.  The player's own update deals
it, before any other actor is updated: a save point (updated first of the others) and an
exit (later) see the health that hit leaves on the tick the player enters the cell.

At the right end of each of the two levels, from left to right:
  - a wall, two cells high, that a walking player does not pass and a jump clears;
  - a thorn cell at the feet against it, where a player loses its health one hit at a
    time (the wall holds it in the cell against the knock-back);
  - the jump column: a thorn cell at the height of the head of a player jumping there
    (JUMP_ROW), and above it the zone of the save point or exit, whose bottom edge is
    the cell's: the head enters the cell on the tick the body first touches the zone.
A player who jumps there with 1 health left takes its last hit on the tick it first
touches the save point, which stores a health of 0, or the exit, which finishes the
level with it.

Level 0: right of the chain's ride (its zone ends at x 680).  Level 6: left of its resting
roller (x 700).
"""

import sys

ZONE = 0x8
FLOOR = 319             # feet on the floor (rows 16 and 17 are solid)
FEET_ROW = 15           # the row of a standing player's feet (y 300..319)
JUMP_ROW = 10           # y 200..219: above the head of a player on the wall (y 239)
WALL = 24               # collision code of a solid cell
THORNS = 3              # collision code of a cell that hurts the player in it
LEVEL_EXIT = 4          # type 20, animation 4: the level exit

SAVE_WALL_COLUMN = 34   # level 0: x 680..699
EXIT_WALL_COLUMN = 28   # level 6: x 560..579
ZONE_MARGIN = 5         # the zone reaches past the jump column on both sides (the body
                        # is 20 px wide and shifts by up to 3 px with the pictures)


def _uid(k):
    from . import uid_base  # the package is complete by the time levels are built
    return uid_base(sys.modules[__name__]) + k


def drain_column(wall_column):
    """The column of the thorns where the player loses health."""
    return wall_column + 1


def jump_column(wall_column):
    """The column where the player jumps into the save point or exit."""
    return wall_column + 2


def _arrangement(wall_column, record_head):
    """The wall, the two thorn cells and the record of the object (its type, UID, x, y,
    animation; then its zone) above the jump column."""
    column = jump_column(wall_column)
    x = column * 20 + 10
    bottom = (JUMP_ROW + 1) * 20 - 1          # the cell's lowest pixel row
    zone = [-10 - ZONE_MARGIN, -19, 20 + 2 * ZONE_MARGIN, 19]   # the cell's rows (edges included)
    record = record_head(x, bottom) + [ZONE] + zone
    wall = [(wall_column, FEET_ROW - 1), (wall_column, FEET_ROW)]
    cells = {cell: WALL for cell in wall}
    cells[(drain_column(wall_column), FEET_ROW)] = THORNS
    cells[(column, JUMP_ROW)] = THORNS
    tiles = {cell: wall_column % 8 for cell in wall}
    return record, cells, tiles


def _level0(width, height):
    record, cells, tiles = _arrangement(SAVE_WALL_COLUMN, lambda x, y: [23, _uid(0), x, y, 0])
    return {'records': [record], 'cells': cells, 'tiles': tiles}


def _level6(width, height):
    record, cells, tiles = _arrangement(EXIT_WALL_COLUMN, lambda x, y: [20, _uid(1), x, y, LEVEL_EXIT])
    return {'records': [record + [0, 0]], 'cells': cells, 'tiles': tiles}


LEVELS = {0: _level0, 6: _level6}
