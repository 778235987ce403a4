"""Floaters, caster, rail charger, hover gunner and portal grabber (level 7, beside the traps)."""

LEVELS = {}
SHEET_ANIMS = {}
