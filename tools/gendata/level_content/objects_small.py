"""Pickups, containers, spawners, breakables, companion, rolling and falling objects, hazards (level 3)."""

LEVELS = {}
SHEET_ANIMS = {}
