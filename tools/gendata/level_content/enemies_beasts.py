"""The charger and its boss variant (level 8)."""

LEVELS = {}
SHEET_ANIMS = {}
