"""Sheets of pack "/21": tileset pictures (module 0 cut into 20x20 tiles) and layer sheets
(one 20x20 module per tile)."""

import art
import sheet as S
from sheet import Sheet, Module, Part, rgb1555

T = S.TRANSPARENT_1555
TILESET_ENTRIES = (1, 5, 9)


def _palettes(seed):
    base = [(40 + (seed * 37) % 160, 60 + (seed * 71) % 160, 80 + (seed * 13) % 160)]
    pals = []
    for p in range(2):
        pal = [T]
        for i in range(1, 16):
            r, g, b = base[0]
            k = i * 12
            if p == 1:
                r, g, b = b, r, g
            pal.append(rgb1555(min(255, r + k // 2), min(255, g + k // 3), min(255, b + k // 4)))
        pals.append(pal)
    return pals


def _tile(t, fill):
    img = art.canvas(20, 20, fill)
    art.border(img, 15)
    art.tiny_number(img, 2, 2, str(t), 14)
    art.put(img, 17, 17, 14)      # a corner mark shows mirroring
    return img


def tileset_sheet(entry):
    """Module 0: 100x100 picture holding tiles 0..24 row by row."""
    sh = Sheet()
    sh.encoding = S.ENC_8BPP
    sh.with_anims = False
    sh.palettes = [[p + [rgb1555(0, 0, 0)] * (256 - len(p)) for p in _palettes(entry)]]
    img = art.canvas(100, 100, 0)
    for t in range(25):
        tile = _tile(t, 1 + t % 12)
        for y in range(20):
            for x in range(20):
                img[(t // 5) * 20 + y][(t % 5) * 20 + x] = tile[y][x]
    sh.add_module(Module(100, 100, img))
    sh.add_frame([Part(0)])
    return sh


def layer_sheet(entry, tiles=16):
    sh = Sheet()
    sh.encoding = S.ENC_RLE_LITERALS if entry % 2 else S.ENC_4BPP
    sh.with_anims = False
    sh.palettes = [_palettes(entry)]
    for t in range(tiles):
        img = _tile(t, 1 + (t + entry) % 12)
        if t >= 8:
            # upper-layer decorations: transparent except a post
            img = art.canvas(20, 20, 0)
            art.fill_rect(img, 8, 0, 4, 20, 1 + t % 12)
            art.tiny_number(img, 2, 2, str(t), 14)
        sh.add_module(Module(20, 20, img))
    sh.add_frame([Part(t, 20 * (t % 4), 20 * (t // 4)) for t in range(tiles)])
    return sh


def entry(n):
    return tileset_sheet(n) if n in TILESET_ENTRIES else layer_sheet(n)
