"""Chasing wisp, piston trap, falling crushers and beam turrets (level 7)."""

LEVELS = {}
SHEET_ANIMS = {}
