"""The beam eye and its boss variant, cell blocks (level 6)."""

LEVELS = {}
SHEET_ANIMS = {}
