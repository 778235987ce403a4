"""The boss chain and the type-83 boss, ceiling traps (level 10)."""

LEVELS = {}
SHEET_ANIMS = {}
