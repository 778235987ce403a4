"""Platforms, riders and lifts, floating blocks, columns, bridges, shuttles, sinking platforms (level 1)."""

LEVELS = {}
SHEET_ANIMS = {}
