"""Chasing wisp, piston trap, crushers, beam turrets, floaters, caster, rail charger, hover gunner, portal grabber (level 7)."""

LEVELS = {}
SHEET_ANIMS = {}
