"""Ground soldiers, bomb throwers, the flying enemy and its shot (level 5)."""

LEVELS = {}
SHEET_ANIMS = {}
