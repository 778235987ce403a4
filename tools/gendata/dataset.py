"""Assembles the data set of a profile: resource name -> bytes.

Profiles
  boot    everything boot, sound question, title and main menu read
  levels  boot + what loading a level reads: all sprite sheets, the level text banks, the
          level packs of the played levels 0..10 and 16 (and the world-map backdrops of areas
          11..15) and the "/21" layer sheets
  sample  levels (the set scripts/play.sh runs and the tests read)

Every required resource ("1".."24", "logo.png", "new.png") exists in every profile; packs
whose contents a profile does not need are valid packs with no entries.
"""

import art
import level
import pack
import png
import sound
import sprites
import tables
import texts
import tiles

REQUIRED = [str(i) for i in range(1, 25)] + ['logo.png', 'new.png']

PROFILES = ('boot', 'levels', 'sample')

BOOT_SPRITES = (16, 17, 31, 33)
SPRITE_COUNT = 52
SPRITE_SPLIT = [0, 16, 32]        # pack "/2" sub-files: 0..15, 16..31, 32..51
LEVEL5_SPLIT = [0, 5, 11]         # pack "/5" sub-files: 0..4, 5..10, 11..16

# Alternative LZMA properties (lc, lp, pb) for some packs, to exercise decoders.
PACK_PROPS = {'22': (0, 2, 0), '23': (4, 0, 2), '20': (1, 1, 1), '24': (3, 0, 0)}


def logo_png():
    w, h = 120, 60
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            inside = 4 <= x < w - 4 and 4 <= y < h - 4
            a = 255 if inside else (x + y) * 4 % 256
            row.append((40 + x, 30 + y * 2, 120, a))
        rows.append(row)
    idx = art.canvas(w, h, 0)
    art.text(idx, (w - art.text_width('DUSKVEIL', 2)) // 2, 14, 'DUSKVEIL', 1, 2)
    art.text(idx, (w - art.text_width('SAMPLE')) // 2, 38, 'SAMPLE', 1)
    for y in range(h):
        for x in range(w):
            if idx[y][x]:
                rows[y][x] = (255, 230, 160, 255)
    return png.write_png(rows, 6, 8, idat_chunks=2)


def new_png():
    w, h = 32, 12
    idx = art.canvas(w, h, 0)
    art.fill_rect(idx, 0, 0, w, h, 1)
    art.text(idx, 7, 2, 'NEW', 3)
    pal = [(0, 0, 0), (200, 30, 30), (0, 0, 0), (255, 255, 255)]
    return png.write_png(idx, 3, 2, palette=pal, trns=b'\xff\xff')


def _pack(files, name, entries, firsts=None):
    files.update(pack.build_pack(name, entries, firsts, PACK_PROPS.get(name, pack.DEFAULT_PROPS)))


def build(profile='sample', seed=0):
    """The data set of a profile as {resource name: bytes}.  `seed` only varies the level
    layers' patterns; the default set uses 0."""
    if profile not in PROFILES:
        raise ValueError('unknown profile %r' % profile)
    full = profile in ('levels', 'sample')
    files = {}

    # "/1": font, title sheet, world-map title picture
    _pack(files, '1', [sprites.font_sheet().to_bytes(), sprites.title_sheet().to_bytes(),
                       sprites.banner_sheet().to_bytes()])

    # "/2": the 52 sprite sheets (only the interface sheets in the boot profile)
    sp = []
    for n in range(SPRITE_COUNT):
        if n in BOOT_SPRITES or full:
            sp.append(sprites.sprite(n).to_bytes())
        else:
            sp.append(None)
    _pack(files, '2', sp, SPRITE_SPLIT)

    # "/3".."/19": level packs
    for lv in range(17):
        name = level.LEVEL_PACKS[lv]
        if not full:
            _pack(files, name, level.empty_entries())
        elif lv in level.BACKDROP_AREAS:
            _pack(files, name, level.backdrop_entries(lv + seed))
        else:
            _pack(files, name, level.full_level_entries(lv, seed),
                  LEVEL5_SPLIT if name == '5' else None)

    # "/20": text banks (bank 0 always; level banks 1..12 in the sample)
    banks = [texts.text_bank(texts.bank0_texts())]
    for b in range(1, 13):
        banks.append(texts.text_bank(texts.level_bank_texts(b)) if full else None)
    _pack(files, '20', banks)

    # "/21": tile and layer sheets, entries 1..20
    if full:
        _pack(files, '21', [None] + [tiles.entry(n).to_bytes() for n in range(1, 21)])
    else:
        _pack(files, '21', [])

    # "/22", "/23": shared tables
    _pack(files, '22', [tables.trig_entry()[0]])
    _pack(files, '23', [tables.int_tables_entry()])

    # "/24": the 18 sounds
    _pack(files, '24', sound.sounds())

    files['logo.png'] = logo_png()
    files['new.png'] = new_png()
    return files


def ordered_names(files):
    """Required names first in their list order, then the sub-files, then anything else."""
    rest = sorted(n for n in files if n not in REQUIRED)
    return [n for n in REQUIRED if n in files] + rest
