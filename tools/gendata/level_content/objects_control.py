"""Group controller, save point, trigger zones, camera regions, switches, lamps, doors (level 2);
a second save point midway through level 5;
the auto-scroll starter (level 4) and a scroll zone that limits the view (level 9), each in
the section beyond a wall right of the level's boss arena; the end of the game: a trigger
at the right edge of level 10 (reached once the chain fight has moved to arena B) starts
the white flash (cinematic command 119) that leads to level 16, whose trigger at the
player's start shows the closing card (command 121).

Level 2 also serves as the level of bad configurations of these types: links of -1 and
to UIDs the level does not hold, a controller that names itself, a cinematic the level
does not hold and a text bank past the bank table.  Nothing within reach of x = 300
(where the checkpoint tests of the level restore put the player) acts on the player.
"""

import sys

from cinematic_records import cinematic, command, keyframe, track

FLOOR = 319          # feet on the floor (rows 16 and 17 are solid)
ZONE = 0x8           # the record carries a zone rectangle in r6..r9
NONE = -1            # no link


def _zone(x1, y1, w, h):
    """r6..r9 of a zone rectangle relative to the record's position."""
    return [x1, y1, w, h]


def _level2(width, height):
    from . import uid_base  # the package imports this module first
    base = uid_base(sys.modules[__name__])
    uid = iter(range(base, base + 100))
    r = []
    # A save point the player touches where it starts (x 20..80).
    save_uid = next(uid)
    r.append([23, save_uid, 50, FLOOR, 0, ZONE] + _zone(-30, -60, 60, 60))
    # A camera region over the whole level.
    r.append([22, next(uid), 0, 0, 0, ZONE] + _zone(0, 0, width * 20, height * 20) + [0, 0])
    # A trigger zone that starts cinematic 2 (x 180..220).
    r.append([20, next(uid), 200, FLOOR, 8, ZONE] + _zone(-20, -80, 40, 80) + [2, 0])
    # A timed weapon switch (3000 ms) and the door it opens upward.
    switch_uid = next(uid)
    r.append([89, switch_uid, 440, FLOOR, 25, 0, 0, 3000, NONE])
    r.append([31, next(uid), 520, FLOOR, 4, 0, 4, switch_uid, NONE])
    # A presence flag and a wind zone blowing right, calm for 1000 ms.
    r.append([41, next(uid), 600, FLOOR, 0, ZONE] + _zone(-20, -60, 40, 60))
    r.append([91, next(uid), 640, FLOOR, 59, ZONE] + _zone(-40, -100, 80, 100) + [1000])
    # A seal that turns every second, a message trigger of bank 0 and a hint.
    r.append([88, next(uid), 680, FLOOR, 35, 0])
    r.append([20, next(uid), 720, FLOOR, 0, ZONE] + _zone(-10, -60, 20, 60) + [0, 5])
    r.append([96, next(uid), 740, FLOOR, 0, 0])
    # Seven lamps (the remembered-lamp table holds six).
    for i in range(7):
        r.append([38, next(uid), 560 + 12 * i, FLOOR - 80, 1, 0, 0, NONE])

    # ---- bad configurations, near the start so that they run ----
    # Condition 4 with no watches holds at once: a missing cinematic (77) ...
    r.append([40, next(uid), 90, FLOOR, 0, ZONE] + _zone(-10, -20, 20, 20) +
             [4, 0, 8, NONE, NONE, NONE, 77, 0, NONE])
    # ... a controller that removes itself as its own target ...
    self_uid = next(uid)
    r.append([40, self_uid, 90, FLOOR, 0, ZONE] + _zone(-10, -20, 20, 20) +
             [4, 0, 5, NONE, NONE, NONE, self_uid, NONE, NONE])
    # ... and a background cinematic the level does not hold, while the camera
    # region is the focus.
    r.append([40, next(uid), 90, FLOOR, 0, ZONE] + _zone(-10, -20, 20, 20) +
             [0, 1, 1, NONE, NONE, NONE, 77, 0, NONE])
    # Watches of a UID the level does not hold (condition 3 never holds).
    r.append([40, next(uid), 90, FLOOR, 0, ZONE] + _zone(-10, -20, 20, 20) +
             [3, 0, 5, 999, 998, NONE, 999, NONE, NONE])
    # A speaker dialog of bank 0x21 | 15 = 47, past the 13 banks, at the start.
    r.append([20, next(uid), 50, FLOOR, 0, ZONE] + _zone(-30, -60, 60, 60) + [0x21, 3])
    # Camera hand-overs and a release naming nothing or a missing UID.
    r.append([20, next(uid), 60, FLOOR, 13, ZONE] + _zone(-10, -20, 20, 20) + [NONE, 999])
    r.append([20, next(uid), 60, FLOOR, 14, ZONE] + _zone(-10, -20, 20, 20) + [999, NONE])
    r.append([20, next(uid), 60, FLOOR, 15, ZONE] + _zone(-10, -20, 20, 20) + [999, 0])
    # A passage without an exit, at the start.
    r.append([59, next(uid), 60, FLOOR, 0, ZONE] + _zone(-10, -40, 20, 40) + [NONE, 2])
    # A rope weight linked to nothing, a door without openers, a switch
    # watching a missing UID, a scroll zone linked to a missing UID.
    r.append([53, next(uid), 150, 200, 0, 0, -100, NONE])
    r.append([31, next(uid), 700, FLOOR, 4, 0, 4, NONE, NONE])
    r.append([89, next(uid), 160, FLOOR, 25, 0, 1, 2000, 999])
    r.append([49, next(uid), 760, 200, 0, ZONE] + _zone(-20, -100, 40, 100) + [4, 999, 2, 3])

    # A transformation point where the player starts (value 6 -1: active): it
    # offers the form ring to a player who owns a form.
    r.append([71, next(uid), 40, FLOOR, 0, 0, NONE])
    # The player takes the sheet of the chosen form's type, and a level loads
    # a type's sheet only when its records name the type: one idle actor of each
    # form's type (70, 14, 15; no zone, so nothing wakes them) in the top corner,
    # out of the player's reach.
    for i, form_type in enumerate((70, 14, 15)):
        r.append([form_type, next(uid), 770 - 20 * i, 60, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0])
    return {'records': r}


# Levels 4 and 9 (kind 3) open on a boss's arena, whose camera region (enemies_bosses)
# holds the view while it is the focus.  At the arena's right end, a wall two cells high
# that a walking player does not pass and a jump clears, and beyond it a section with a
# camera region of its own, to the right end of the level, which takes the view over from
# the arena's.


def section_start(wall_column):
    """The x where the section beyond the wall in `wall_column` starts."""
    return (wall_column + 1) * 20


def _section_beyond_a_wall(uid, wall_column, width, height, region_x=None):
    """(records, cells, tiles) of the wall in `wall_column` and the camera region beyond
    it, from `region_x` (default section_start(wall_column))."""
    x = section_start(wall_column) if region_x is None else region_x
    region = [22, uid, x, 0, 0, ZONE] + _zone(0, 0, width * 20 - x, height * 20) + [0, 0]
    wall = [(wall_column, row) for row in (height - 4, height - 3)]
    return [region], {cell: 24 for cell in wall}, {cell: cell[0] % 8 for cell in wall}


AUTO_SCROLL_UID_OFFSET = 50   # level 4's objects follow level 2's in the group's range
AUTO_SCROLL_WALL_COLUMN = 12  # x 240..260, at the arena's right edge
AUTO_SCROLL_X = 320


def _level4(width, height):
    """Beyond the wall, from x 260: a scroll zone over the whole section that scrolls the
    view right at 2 px a tick (mode 4, edge 2, no linked actor), and the auto-scroll
    starter pair (69) at x 320.  The view has 300 px to scroll before the level ends.
    The arena's camera region ends where the wall begins, so the section's region begins
    there too, over the wall: a player standing on top of the wall is in a region that
    shows it (in neither, the view stayed on the arena with the player out of it)."""
    from . import uid_base
    u = uid_base(sys.modules[__name__]) + AUTO_SCROLL_UID_OFFSET
    records, cells, tiles = _section_beyond_a_wall(u + 3, AUTO_SCROLL_WALL_COLUMN, width, height,
                                                   region_x=AUTO_SCROLL_WALL_COLUMN * 20)
    x = section_start(AUTO_SCROLL_WALL_COLUMN)
    records += [
        [69, u, AUTO_SCROLL_X, FLOOR, 1, 0],
        [69, u + 1, AUTO_SCROLL_X, FLOOR, 0, 0],
        [49, u + 2, x, 0, 0, ZONE] + _zone(0, 0, width * 20 - x, height * 20) + [4, NONE, 2, 2],
    ]
    return {'records': records, 'cells': cells, 'tiles': tiles}


EDGE_CLAMP_UID_OFFSET = 60    # level 9's objects follow level 4's
EDGE_CLAMP_WALL_COLUMN = 26   # x 520..540, well right of the first screen: the arena's
                              # camera region reaches to the wall's far side


def _level9(width, height):
    """Beyond the wall, from x 540: a scroll zone that limits the view on the right to its
    own right edge (mode 2, edge 2), to the inner face of the right wall: a player who
    walks right against the wall sees the view stop with the wall at its right edge, 20 px
    short of where the section's camera region would let it go."""
    from . import uid_base
    u = uid_base(sys.modules[__name__]) + EDGE_CLAMP_UID_OFFSET
    records, cells, tiles = _section_beyond_a_wall(u + 1, EDGE_CLAMP_WALL_COLUMN, width, height)
    x = section_start(EDGE_CLAMP_WALL_COLUMN)
    right = (width - 1) * 20
    records.append([49, u, x, 0, 0, ZONE] + _zone(0, 0, right - x, height * 20) + [2, NONE, 2, 0])
    return {'records': records, 'cells': cells, 'tiles': tiles}


ENDING_UID_OFFSET = 70       # the ending's triggers follow level 9's objects
LEVEL_END_CINEMATIC = 10     # level 10: the white flash that ends the last level
CLOSING_CINEMATIC = 16       # level 16: the closing card, then About


def _ending_cinematic(cid, opcode):
    """A still camera for two seconds whose first frame starts a modal event: 119 the
    white flash (after 20 frames the level ends and level 16 loads), 121 the closing
    card (after 100 frames the About screen)."""
    still = track(1, [keyframe(0, [command(opcode)]), keyframe(40, [])])
    return cinematic(cid, [still])


def _level10(width, height):
    """The way out of the last level, open once the chain fight has moved on to arena B
    (the right half, closed to the left by a wall): a trigger zone against the wall at
    the right edge of the map (x 756..760) starts the cinematic of the white flash."""
    from . import uid_base
    u = uid_base(sys.modules[__name__]) + ENDING_UID_OFFSET
    x = (width - 2) * 20 - 2
    trigger = [20, u, x, FLOOR, 8, ZONE] + _zone(-2, -80, 4, 80) + [LEVEL_END_CINEMATIC, 0]
    return {'records': [trigger], 'cinematics': [_ending_cinematic(LEVEL_END_CINEMATIC, 119)]}


def _level16(width, height):
    """The closing level: a trigger zone over the player's start starts the cinematic of
    the closing card on the first tick of play."""
    from . import uid_base
    u = uid_base(sys.modules[__name__]) + ENDING_UID_OFFSET + 1
    trigger = [20, u, 40, FLOOR, 8, ZONE] + _zone(-30, -80, 60, 80) + [CLOSING_CINEMATIC, 0]
    return {'records': [trigger], 'cinematics': [_ending_cinematic(CLOSING_CINEMATIC, 121)]}


MIDWAY_SAVE_UID_OFFSET = 80  # level 5's save point follows the ending's triggers
MIDWAY_SAVE_X = 440           # between the soldiers of the first screens and the bomb throwers


def _level5(width, height):
    """A save point midway (x 420..460), away from the player's start, so that a restart at
    the level's checkpoint and one at its start put the player in different places."""
    from . import uid_base
    u = uid_base(sys.modules[__name__]) + MIDWAY_SAVE_UID_OFFSET
    return {'records': [[23, u, MIDWAY_SAVE_X, FLOOR, 0, ZONE] + _zone(-20, -60, 40, 60)]}


LEVELS = {2: _level2, 4: _level4, 5: _level5, 9: _level9, 10: _level10, 16: _level16}
# Sheet 24 (switches, lamps, doors, weights) uses animations up to 30, sheet 46
# (seals) up to 47, sheet 17 holds the wind zone's animations 59..62.
# The sheets of the forms' types (43, 12, 40) hold animation 34: the player still shows
# it (the form ring's) when its box is first rebuilt on the chosen form's sheet.
SHEET_ANIMS = {24: 31, 46: 48, 17: 63, 43: 35, 12: 35, 40: 35}
