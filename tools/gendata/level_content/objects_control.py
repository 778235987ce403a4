"""Group controller, save point, trigger zones, camera regions, switches, lamps, doors (level 2)."""

LEVELS = {}
SHEET_ANIMS = {}
