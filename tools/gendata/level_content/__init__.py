"""What the generated levels hold besides the player.

Each module of this package fills some levels with the actors of one group of types.  A
module defines:

  LEVELS       {level: function(width, height) -> dict}; the dict may hold
               'records': object records (lists of values, see level.object_record),
               'cells':   {(column, row): collision code} edits of the collision layer,
               'tiles':   {(column, row): tile} edits of the bottom layer (drawn ground),
               'cinematics': cinematic records (cinematic_records.cinematic) the level's table
                          holds after the two every level has;
  SHEET_ANIMS  {sprite number: animation count} the group's actors need at least
               (optional; the generic sheets have 24 animations);
  SHEET_PALETTES {sprite number: palette count} the group's actors need at least
               (optional; the generic sheets have 4 palettes);
  SHEET_BOXES  {sprite number: {frame: (width, height)}} body boxes of generic-sheet
               frames that must have a given size (optional; the others are 16 x 16).
  SHEET_ATTACKS {sprite number: {frame: (x, y, width, height)}} the attack rectangle
               (rectangle 1) of generic-sheet frames, relative to the actor's position
               as it faces right (optional; the other frames have none, and an actor
               whose contact damage is its attack rectangle hurts only in these frames).

UIDs: module k of GROUPS gives its records UIDs from 100 * (k + 1) on, so groups that share
a level never clash; the player keeps UID 0.
"""

from . import (objects_riding, objects_control, objects_small, enemies_soldiers,
               enemies_traps, enemies_beasts, enemies_bosses, enemies_chain,
               enemies_floaters, enemies_rope_beast, enemies_eye, lined_up_blows)

GROUPS = (objects_riding, objects_control, objects_small, enemies_soldiers,
          enemies_traps, enemies_beasts, enemies_bosses, enemies_chain,
          enemies_floaters, enemies_rope_beast, enemies_eye, lined_up_blows)


def uid_base(module):
    return 100 * (GROUPS.index(module) + 1)


def content(level, width, height):
    """(records, collision edits, bottom-tile edits) of every group for one level."""
    records, cells, tiles = [], {}, {}
    for g in GROUPS:
        fn = getattr(g, 'LEVELS', {}).get(level)
        if fn is None:
            continue
        part = fn(width, height)
        records += part.get('records', [])
        cells.update(part.get('cells', {}))
        tiles.update(part.get('tiles', {}))
    return records, cells, tiles


def cinematics(level, width, height):
    """The cinematic records the groups add to one level's table."""
    out = []
    for g in GROUPS:
        fn = getattr(g, 'LEVELS', {}).get(level)
        if fn is not None:
            out += fn(width, height).get('cinematics', [])
    return out


def sheet_anim_count(sprite, default):
    """The animation count of a generic sheet: the default or what a group needs."""
    n = default
    for g in GROUPS:
        n = max(n, getattr(g, 'SHEET_ANIMS', {}).get(sprite, 0))
    return n


def sheet_palette_count(sprite, default):
    """The palette count of a generic sheet: the default or what a group needs."""
    n = default
    for g in GROUPS:
        n = max(n, getattr(g, 'SHEET_PALETTES', {}).get(sprite, 0))
    return n


def sheet_frame_boxes(sprite):
    """{frame: (width, height)} of the generic sheet's frames some group needs sized."""
    boxes = {}
    for g in GROUPS:
        boxes.update(getattr(g, 'SHEET_BOXES', {}).get(sprite, {}))
    return boxes


def sheet_attack_boxes(sprite):
    """{frame: (x, y, width, height)} attack rectangles of the generic sheet's frames."""
    boxes = {}
    for g in GROUPS:
        boxes.update(getattr(g, 'SHEET_ATTACKS', {}).get(sprite, {}))
    return boxes
