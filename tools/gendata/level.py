"""Level data: map layers (three entries: tiles, size, transforms), object lists and
cinematic tables, and the level packs "/3".."/19" built from them.

Played levels 0..10 and 16 use the full layout (map 40 x 18 cells, far and back layers 20 x 17) (level pack entries 0..10, tileset pack
entries 11..16; the packs that serve as both hold all 17).  Areas 11..15 (packs "/14".."/18")
use the backdrop layout: bottom 0..2, upper 3..5, far 6..8, back 9..11.
"""

import struct

from binio import u16le, s16le, s8, u8
from cinematic_records import (CINE_ARG_SIZES, command_size, command, keyframe, track,  # noqa: F401
                               cinematic, cinematic_table)
import level_content

EMPTY_TILE = 255
SOLID = 24


# ---------------------------------------------------------------- map layers

def pack_transforms(codes):
    """2-bit codes, four cells per byte, the first cell of each group in the top two bits."""
    out = bytearray((len(codes) + 3) // 4)
    for i, c in enumerate(codes):
        out[i // 4] |= (c & 3) << (6 - 2 * (i % 4))
    return bytes(out)


def map_layer(width, height, tiles, transforms=None):
    """(tiles entry, size entry, transforms entry) of one layer."""
    if len(tiles) != width * height:
        raise ValueError('tile count does not match the size')
    transforms = [0] * (width * height) if transforms is None else transforms
    return bytes(tiles), u16le(width) + u16le(height), pack_transforms(transforms)


def demo_layer(width, height, kind, seed):
    """Simple recognisable layers: 'collision' (floor and walls), 'bottom' (ground tiles),
    'upper' (sparse decoration), 'far' and 'back' (repeating patterns)."""
    tiles = []
    codes = []
    for y in range(height):
        for x in range(width):
            if kind == 'collision':
                t = SOLID if (y >= height - 2 or x == 0 or x == width - 1) else EMPTY_TILE
            elif kind == 'bottom':
                t = (x + seed) % 8 if y >= height - 2 else EMPTY_TILE
            elif kind == 'upper':
                t = 8 + (x % 4) if (y == height - 3 and (x + seed) % 5 == 0) else EMPTY_TILE
            elif kind == 'far':
                t = (x + y + seed) % 12
            else:
                t = (x * 3 + y * 5 + seed) % 25
            tiles.append(t)
            codes.append((x + y) % 4 if kind in ('far', 'back') else 0)
    return map_layer(width, height, tiles, codes)


# ---------------------------------------------------------------- object lists

def object_record(values):
    """s8 count, then the values as s16 little-endian."""
    if len(values) > 127:
        raise ValueError('record too long')
    return s8(len(values)) + b''.join(s16le(v if v < 0x8000 else v - 0x10000) for v in values)


def object_list(records):
    return b''.join(object_record(r) for r in records)


def player_record(x, y, facing_left=False):
    # type 0, uid, x, y, animation, flags
    return [0, 0, x, y, 0, 1 if facing_left else 0]


# ---------------------------------------------------------------- cinematics

def demo_cinematics(extra=()):
    """Two cinematics, then the `extra` ones (cinematic records). Id 1: a camera track
    with two keyframes holding no-argument commands, and an actor track of the player
    with none. Id 2: a camera pan from (0, 0) on frame 0 to (100, 30) on frame 10 (one
    tenth of the way per frame), with a vertical shake of 6 on frame 10."""
    cam = track(1, [keyframe(0, [command(103)]), keyframe(10, [command(109), command(110)])])
    act = track(2, [], ref=0)
    pan = track(1, [keyframe(0, [command(11, s16le(0) + s16le(0))]),
                    keyframe(10, [command(11, s16le(100) + s16le(30)), command(104, s16le(6))])])
    return cinematic_table([cinematic(1, [cam, act]), cinematic(2, [pan])] + list(extra))


# ---------------------------------------------------------------- level packs

LEVEL_PACKS = {i: str(3 + i) for i in range(17)}          # level -> pack name
BACKDROP_AREAS = (11, 12, 13, 14, 15)


def _edit_layer(layer, width, edits):
    tiles = bytearray(layer[0])
    for (x, y), t in edits.items():
        tiles[y * width + x] = t
    return (bytes(tiles),) + tuple(layer[1:])


def full_level_entries(level, seed=0, width=40, height=18):
    """17 entries: object list, cinematics, collision, bottom, upper, far, back.  Besides
    the player, the level holds what the groups of `level_content` put in it."""
    records, cells, tiles = level_content.content(level, width, height)
    objects = object_list([player_record(40, (height - 2) * 20 - 1)] + records)
    entries = [objects, demo_cinematics(level_content.cinematics(level, width, height))]
    for kind in ('collision', 'bottom', 'upper'):
        layer = demo_layer(width, height, kind, level + seed)
        if kind == 'collision':
            layer = _edit_layer(layer, width, cells)
        elif kind == 'bottom':
            layer = _edit_layer(layer, width, tiles)
        entries += list(layer)
    # The far and back layers are placed by their size relative to the map
    # (less 16 and 17 rows): 17 rows keep them over the whole view.
    for kind in ('far', 'back'):
        entries += list(demo_layer(width // 2, 17, kind, level + seed))
    return entries


def backdrop_entries(area, width=40, height=12):
    entries = []
    for kind in ('bottom', 'upper', 'far', 'back'):
        entries += list(demo_layer(width, height, kind, area))
    return entries


def empty_entries():
    return []
