"""Charger and its boss variant, beast with swipe and blast (level 8)."""

LEVELS = {}
SHEET_ANIMS = {}
