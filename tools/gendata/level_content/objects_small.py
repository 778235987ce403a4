"""Pickups, containers, spawners, breakables, companion, rolling and falling objects, hazards (level 3)."""

import sys

FLOOR = 319          # feet on the floor (rows 16 and 17 are solid)
ZONE = 0x8           # the record carries a zone rectangle in r6..r9

# Variant-code table indexes whose pattern (code >> 1) is 11, 12, 13, 14 and 15.
SQUAD_PATTERN_INDEX = {11: 37, 12: 38, 13: 39, 14: 41, 15: 42}


def _level3(width, height):
    from . import uid_base  # the package imports this module first
    base = uid_base(sys.modules[__name__])
    uid = iter(range(base, base + 100))
    r = []
    # The companion shadows the player (level 0 has none).
    r.append([28, next(uid), 40, FLOOR, 0, 0])
    # A money bag and a treasure (struck open, no message).
    for i, anim in enumerate((6, 9)):
        r.append([35, next(uid), 120 + 14 * i, FLOOR - 30, anim, 0])
    # Chests: health, magic, large coins, second weapon, magic unlock; a
    # five-hit crate.
    for i, contents in enumerate((0, 1, 2, -5, -8)):
        r.append([52, next(uid), 180 + 24 * i, FLOOR, 0, 0, contents])
    r.append([52, next(uid), 310, FLOOR, 4, 0, 3])
    # A pot, a two-hit breakable, a one-shot interactable.
    r.append([58, next(uid), 340, FLOOR, 0, 0])
    r.append([30, next(uid), 360, FLOOR, 3, 0])
    r.append([80, next(uid), 380, FLOOR, 0, 0, 20])
    # At the far end (their first-time messages and pickup sequences hold the
    # player): small health, magic, coins, the health and magic pieces, the
    # altars of the three forms, the second weapon and magic regeneration, with
    # hint and end markers.
    for i, anim in enumerate((0, 2, 4, 5, 1, 3)):
        r.append([35, next(uid), 700 + 14 * i, FLOOR - 30, anim, 0])
    for i, anim in enumerate((3, 1, 5, 6, 7, 8, 4)):
        r.append([48, next(uid), 660 + 6 * i, FLOOR, anim, 0])
    # A nest releasing one soldier.
    r.append([55, next(uid), 520, FLOOR, 4, 0, 1, 2, 0])
    # Squad spawners of patterns 11 to 15, entering from each view edge.
    for i, (pattern, direction) in enumerate(((11, 1), (12, 2), (13, 4), (14, 8), (15, 2))):
        r.append([68, next(uid), 560 + 20 * i, 200, 0, ZONE, -20, -20, 40, 40,
                  SQUAD_PATTERN_INDEX[pattern], direction, 0, 0])
    # Rams thrusting up, right, down and left (reach 10), each with its zone.
    for i, direction in enumerate((0, 1, 2, 3)):
        r.append([95, next(uid), 100 + 40 * i, 250, direction, ZONE, -30, -30, 60, 100, 10])
    # A scroll zone and the crusher that rises with it.
    zone_uid = next(uid)
    r.append([49, zone_uid, 620, 40, 0, ZONE, 0, 0, 100, 280, 0, -1, 0, 1])
    r.append([78, next(uid), 700, 300, 0, ZONE, 0, 0, 60, 20, 0, 0, zone_uid])
    # A piston, a timed collapse, crumbling blocks breaking under the player,
    # for the boss and standing solid.
    r.append([86, next(uid), 440, FLOOR, 79, 0, 40, 1000])
    r.append([56, next(uid), 470, FLOOR, 0, 0])
    for i, anim in enumerate((1, 9, 0)):
        r.append([45, next(uid), 600 + 20 * i, FLOOR, anim, 0])
    # Short animations and a hint icon.
    r.append([51, next(uid), 490, FLOOR, 0, 0])
    r.append([54, next(uid), 500, FLOOR, 0, 0])
    r.append([98, next(uid), 510, FLOOR, 0, 0])
    r.append([21, next(uid), 150, FLOOR, 17, 0])
    # A resting roller (variant 0) and dispensers of variants 0, 1, 2 and 4.
    r.append([73, next(uid), 250, FLOOR, 0, 0, 0, 0, 0, 0, 0, 2])
    for i, variant in enumerate((0, 1, 2, 4)):
        r.append([74, next(uid), 640 + 30 * i, 200, 0, ZONE, -100, -100, 200, 220,
                  2 if variant == 0 else 4, 3000, variant, 2, -1, 0])
    # An obstacle crossing the screen leftward.
    r.append([94, next(uid), 760, 260, 1, 512])
    # Bad configurations, which must do nothing harmful: a crusher without a
    # zone, a ram with no valid direction, a spawner with no valid edge, a chest
    # with unknown contents and a hint icon with its message key switch.
    r.append([78, next(uid), 420, 120, 0, ZONE, 0, 0, 40, 20, 0, 0, -1])
    r.append([95, next(uid), 450, 250, 7, ZONE, -30, -30, 60, 100, 10])
    r.append([68, next(uid), 480, 200, 0, ZONE, -20, -20, 40, 40, SQUAD_PATTERN_INDEX[11], 3, 0, 0])
    r.append([52, next(uid), 540, FLOOR, 0, 0, 99])
    r.append([21, next(uid), 560, FLOOR, 34, 0])
    # The squad spawners and the nest make soldiers and flyers, whose sheets a
    # level loads only for the types its records name: one idle soldier and one
    # idle flyer (no zone, so nothing wakes them) in the top corner.
    r.append([1, next(uid), 770, 60, 0, 1, 0, 0, 0, 0, 4, 0, -1])
    r.append([2, next(uid), 750, 60, 0, 1, 0, 0, 0, 0, 0, 0, -1])
    return {'records': r}


LEVELS = {3: _level3}
# The player takes animation 36 when it receives a piece or a gift (sheet 0);
# the piston's strokes use animations 79 to 81 of the effect sheet (17); the
# burst treasure shows animation 10 of the pickup sheet (31).
SHEET_ANIMS = {0: 37, 17: 82, 31: 11}
