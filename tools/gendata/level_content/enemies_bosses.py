"""The boss of type 100 and type 90's block thrower and flying boss (levels 4 and 9, of kind 3)."""

LEVELS = {}
SHEET_ANIMS = {}
