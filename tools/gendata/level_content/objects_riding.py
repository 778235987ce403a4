"""Platforms, riders and lifts, columns, bridges, shuttles, sinking platforms (level 1); the
floating block group (level 6).

Level 1 (kind 0, 40 x 18 cells, floor from y 320, walls at both ends) gets a pit under the
rider-driven lift and one or more of each riding object, plus the bad configurations the
objects must survive: links of -1, links to UIDs that no object has, objects linked to
themselves and a shuttle without a zone.

The floating block group moves only in the level of kind 2 (level 6): its blocks fill a
pit under the player's start, so the raft rises with the player as soon as play begins.
"""

import sys

ZONE = 0x8          # the record carries a zone rectangle (values 6..9)
MISSING = 999       # a UID that no object of the level has


def _level1(width, height):
    from . import uid_base
    u = uid_base(sys.modules[__name__])
    floor = (height - 2) * 20          # top of the floor rows
    ground = floor - 1
    uid = {name: u + k for k, name in enumerate((
        'pad', 'shuttle0', 'shuttle1', 'shuttle4', 'lift8', 'noZone',
        'swing0', 'swing1', 'enemy',
        'col1', 'post1a', 'post1b', 'col2', 'hang2', 'col3', 'hang3', 'colFaults',
        'bridgeA', 'bridgeB', 'bridgeC', 'bridgeNone', 'bridgeMissing', 'bridgeSelf',
        'shuttleCol0', 'shuttleCol1', 'shuttleColEqual',
        'sink', 'sinkUnlinked', 'sinkSelf', 'rays', 'wideRays', 'wall', 'breaker', 'roller'))}
    r = []
    # Bounce pad (64) set into the floor: its 16-px box has its top on the floor
    # line, where the feet of a player walking on the floor are.
    r.append([64, uid['pad'], 100, ground + 8, 0, 0])
    # Lifts (33): [.., zone dx, dy, w, h, direction code, speed px, pause ms].
    r.append([33, uid['shuttle0'], 140, 250, 0, ZONE, -20, -10, 120, 20, 0, 2, 400])
    r.append([33, uid['shuttle1'], 300, 200, 1, ZONE, -100, -10, 120, 20, 1, 3, 300])
    r.append([33, uid['shuttle4'], 360, 120, 1, ZONE, -20, -10, 100, 80, 4, 1, 500])
    r.append([33, uid['lift8'], 500, 300, 9, ZONE, -20, -180, 40, 200, 8, 2, 0])
    r.append([33, uid['noZone'], 440, 60, 1, 0, 0, 0, 0, 0, 5, 2, 100])
    # Swinging platforms (50): [.., rope length, speed, accel, amplitude, mode, direction];
    # an enemy stands below the one whose rope can be cut.
    r.append([50, uid['swing0'], 600, 200, 0, 0, -80, 2, 1, 30, 0, 1])
    r.append([50, uid['swing1'], 660, 200, 0, 0, -80, 2, 1, 30, 1, -1])
    r.append([2, uid['enemy'], 600, ground, 0, 0, 0, 0, 0, 0, 0, 0, -1])
    # Climbing columns (42): [.., zone, mode, travel, child uids 0..4]; posts (46) above
    # the top of the mode-1 column, hanging platforms (65) on the others.
    r.append([42, uid['col1'], 720, 160, 0, ZONE, -10, 0, 20, 160, 1, 60,
              uid['post1a'], uid['post1b'], -1, -1, -1])
    r.append([46, uid['post1a'], 740, 140, 3, 0])
    r.append([46, uid['post1b'], 740, 120, 3, 0])
    r.append([42, uid['col2'], 760, 200, 0, ZONE, -10, 0, 20, 120, 2, 40,
              -1, -1, -1, uid['hang2'], -1])
    r.append([65, uid['hang2'], 760, 202, 2, 0, 0, 0, 0, 0, 1])
    r.append([42, uid['col3'], 620, 220, 0, ZONE, -10, 0, 20, 100, 3, 40,
              -1, -1, -1, uid['hang3'], -1])
    r.append([65, uid['hang3'], 620, 222, 2, 0, 0, 0, 0, 0, 0])
    r.append([42, uid['colFaults'], 680, 240, 0, ZONE, -10, 0, 20, 80, 1, 20,
              MISSING, uid['colFaults'], -1, MISSING, uid['colFaults']])
    # Segment bridges (81): [.., mode as animation, 0, end uid, ms per step, hold ms].
    # A chain 1 -> 5 -> 8 on 20-px steps, and bridges with no, a missing and their own end.
    r.append([81, uid['bridgeA'], 200, 100, 1, 0, uid['bridgeB'], 150, 3000])
    r.append([81, uid['bridgeB'], 300, 100, 5, 0, uid['bridgeC'], 150, 3000])
    r.append([81, uid['bridgeC'], 360, 100, 8, 0, -1, 150, 3000])
    r.append([81, uid['bridgeNone'], 60, 80, 0, 0, -1, 100, 1000])
    r.append([81, uid['bridgeMissing'], 80, 80, 2, 0, MISSING, 100, 1000])
    r.append([81, uid['bridgeSelf'], 120, 80, 3, 0, uid['bridgeSelf'], 100, 1000])
    # Shuttle columns (37): [.., mode, upper end, lower end, counter].
    r.append([37, uid['shuttleCol0'], 420, 240, 0, 0, 0, 60, 0, 30])
    r.append([37, uid['shuttleCol1'], 460, 240, 0, 0, 1, 60, 0, 30])
    r.append([37, uid['shuttleColEqual'], 540, 240, 0, 0, 0, 40, 40, 40])
    # Sinking platforms (72): [.., linked uid].
    r.append([72, uid['sink'], 240, ground - 20, 0, 0, uid['enemy']])
    r.append([72, uid['sinkUnlinked'], 280, ground - 20, 0, 0, -1])
    r.append([72, uid['sinkSelf'], 320, ground - 20, 0, 0, uid['sinkSelf']])
    # Light rays (93) over the start, in the first view, painted once (value 6 1):
    # value 4 0 is a pair of narrow ray columns 60 px apart, three rays each;
    # value 4 13 one column of four rays, narrow and wide.
    r.append([93, uid['rays'], 150, 60, 0, 0, 1, 0])
    r.append([93, uid['wideRays'], 40, 100, 13, 0, 1, 0])
    # A breakable wall (79) of two 20-px cells past the bounce pad, and a dispenser
    # (74) that the player's start sets off: its one roller (variant 0, harmful)
    # starts where the dispenser stands (value 14 -2), right of the player, rolls right
    # at 4 px a tick, breaks both cells and rolls on until the sinking platform stops it.
    r.append([79, uid['wall'], 130, ground - 19, 0, 0])
    r.append([74, uid['breaker'], 70, ground, 0, ZONE, -50, -40, 40, 40, 1, 0, 0, 4, -2, 0])
    # A resting roller (73, variant 0) by the right wall: the level loads the rollers'
    # sheet (44) only for the types its records name.
    r.append([73, uid['roller'], 770, ground, 0, 0, 0, 0, 0, 0, 0, 2])
    # The pit under the rider-driven lift.
    cells = {(c, row): 0 for c in (24, 25) for row in (height - 2, height - 1)}
    return {'records': r, 'cells': cells}


RAFT_UID_OFFSET = 50   # level 6's blocks follow level 1's objects in the group's range
# The raft's stop: one solid cell in column 1 (x 20..39, y 80..99). The raft stops for
# good only where its own top meets solid ground; each block looks at its own column
# and the next ones, up to two to the left, so the left block (x 70, column 3) sees
# this cell while a player riding the raft (x 62..118, columns 3..5) has free space
# over its head. A ceiling over the rider instead would hold the raft one tick at a
# time only: it creeps on 2 px a tick and squeezes the rider up through the ceiling.
STOP_CELL = (1, 4)


def _level6(width, height):
    from . import uid_base
    u = uid_base(sys.modules[__name__]) + RAFT_UID_OFFSET
    rest = 270          # the blocks (y 262..278) hover just above the head of a player
                        # on the floor (its 40-px body reaches up to y 279)
    r = [
        # Members: slot 0 (value 1) and the starter in slot 2 (value 2), whose zone
        # (its box grown by 40, less 10 at the bottom) the player enters by a jump.
        [82, u, 70, rest, 22, 0, 1],
        [82, u + 1, 90, rest, 22, 0, 2],
        # A joining marker that fills slot 1 (value 6) when the raft passes its
        # height, and a releasing marker that drops slot 1 again higher up (value 9).
        [82, u + 2, 110, rest - 80, 22, 0, 6],
        [82, u + 3, 110, rest - 160, 22, 0, 9],
    ]
    # The raft's top stops 1 px below the stop cell (y 101, blocks at y 109), past
    # both markers, with the rider's feet at y 100, in view.
    return {'records': r, 'cells': {STOP_CELL: 24}, 'tiles': {STOP_CELL: STOP_CELL[0] % 8}}


LEVELS = {1: _level1, 6: _level6}
SHEET_ANIMS = {}
# The breakable wall shows frame 0 of sheet 45: one column of two cells.
SHEET_BOXES = {45: {0: (20, 40)}}
