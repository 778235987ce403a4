"""The beast with its swipe and blast, on its rope or walking (level 8, beside the charger)."""

LEVELS = {}
SHEET_ANIMS = {}
