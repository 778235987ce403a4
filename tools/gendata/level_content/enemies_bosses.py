"""Beam eye and its boss, the type-100 boss, type 90, cell blocks (level 4 and level 9)."""

LEVELS = {}
SHEET_ANIMS = {}
