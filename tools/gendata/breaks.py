"""Broken variants of the data set, for the readers' failure tests.

Each kind changes one thing.  Data kinds change the resource files (and so both the
folder and the JAR); archive kinds change only the JAR bytes.
"""

import struct
import zlib

import dataset
import level
import pack
import png as pngmod
import save
import sheet as S
import sound
import sprites
import texts


def _rebuild(files, name, change):
    entries, firsts = pack.read_pack_layout(files, name)
    change(entries)
    for k in [n for n in files if n == name or n.startswith(name + '.')]:
        del files[k]
    files.update(pack.build_pack(name, entries, firsts if len(firsts) > 1 else None,
                                 dataset.PACK_PROPS.get(name, pack.DEFAULT_PROPS)))


def _set_entry(name, index, value):
    def apply(files):
        def change(entries):
            entries[index] = value(entries[index]) if callable(value) else value
        _rebuild(files, name, change)
    return apply


def _absent_entry(name, index):
    """Entry `index` of pack `name` absent (the entry list grows when it is shorter)."""
    def apply(files):
        def change(entries):
            while len(entries) <= index:
                entries.append(None)
            entries[index] = None
        _rebuild(files, name, change)
    return apply


def _patch_file(name, fn):
    def apply(files):
        files[name] = fn(bytearray(files[name]))
    return apply


def _truncate_pack(b):
    return bytes(b[:len(b) // 2])


def _negative_length(b):
    b[0:4] = struct.pack('>i', -1)
    return bytes(b)


def _bad_lzma_size(b):
    # unpacked size field (bytes 5..12 of the LZMA header, after the 4-byte length)
    b[4 + 5:4 + 9] = b'\xff\xff\xff\xff'
    return bytes(b)


def _short_lzma(b):
    b[0:4] = struct.pack('>i', 10)
    return bytes(b[:14])


def _truncated_stream(b):
    length = struct.unpack('>i', bytes(b[:4]))[0]
    keep = max(13 + 1, length // 2)
    return struct.pack('>i', keep) + bytes(b[4:4 + keep])


def _sheet_version(data):
    d = bytearray(data)
    d[0:2] = struct.pack('<H', 990)
    return bytes(d)


def _truncated_sheet(data):
    # Cut inside the frames section: keep the header, modules and a few part records.
    s = sprites.sheet33()
    flags = s.format_flags()
    n = len(s.modules)
    per = 2 + (2 if flags & 0x2 else 0) + (1 if flags & 0x4 else 0)
    cut = 6 + 2 + n * per + 2 + 4 * 5
    return bytes(data[:cut])


def _decode_bomb_sheet(_):
    """A sheet of about 2.8 KB in the stored-PNG-per-image form: one 4096x4096 one-bit palette
    PNG (all index 0, so its image data compresses to a few KB) and 40 palettes of two colours.
    Each palette decodes the whole image again: 40 x 16.8 million pixels."""
    side = 4096
    ihdr = struct.pack('>IIBBBBB', side, side, 1, 3, 0, 0, 0)
    raw = (b'\x00' + bytes(side // 8)) * side      # filter type 0, then 512 bytes per row
    png = (pngmod.SIGNATURE + pngmod.chunk('IHDR', ihdr) +
           pngmod.chunk('PLTE', bytes([0, 0, 0, 255, 255, 255])) + pngmod.chunk('tRNS', bytes([0, 255])) +
           pngmod.chunk('IDAT', zlib.compress(raw, 9)) + pngmod.chunk('IEND', b''))
    palettes = [pngmod.palette_chunk_bytes([(k, 0, 0), (255, 255, k)], [0, 255]) for k in range(40)]
    sh = S.Sheet()
    sh.pixels = False
    sh.image_pngs = [(png, palettes, 2)]
    sh.add_module(S.Module(16, 16, image=0))
    sh.add_frame([S.Part(0, -8, -8)])
    sh.add_anim([S.AnimFrame(0, 1)])
    return sh.to_bytes()


def _png_chunk_length(b):
    # IDAT length far beyond the file: the chunk walk stops and no image data is found.
    i = b.find(b'IDAT') - 4
    b[i:i + 4] = struct.pack('>I', 0x7FFFFF00)
    return bytes(b)


def _png_crc(b):
    i = b.find(b'IDAT') - 4
    n = struct.unpack('>I', bytes(b[i:i + 4]))[0]
    crc_at = i + 8 + n
    b[crc_at] ^= 0xFF
    return bytes(b)


def _png_interlaced(b):
    b[8 + 8 + 12] = 1          # IHDR interlace byte (CRC left stale on purpose)
    return bytes(b)


def _last_track(data):
    i = data.rfind(b'MTrk')
    return i, struct.unpack_from('>I', data, i + 4)[0]


def _midi_truncated(data):
    # The last track stops inside a note message; its length field matches the cut data.
    i, n = _last_track(data)
    d = bytearray(data[:len(data) - 5])
    struct.pack_into('>I', d, i + 4, n - 5)
    return bytes(d)


def _midi_track_length(data):
    i, n = _last_track(data)
    d = bytearray(data)
    struct.pack_into('>I', d, i + 4, n + 100)
    return bytes(d)


def _midi_no_status(data):
    # First track: the first event's status byte replaced by a data byte.
    i = data.find(b'MTrk') + 8
    d = bytearray(data)
    d[i + 1] = 0x40
    return bytes(d)


def _wav_no_data(data):
    i = data.find(b'data')
    d = bytearray(data[:i])
    struct.pack_into('<I', d, 4, len(d) - 8)
    return bytes(d)


def _remove(name):
    def apply(files):
        del files[name]
    return apply


def _zip_central_dir(jar):
    off, _ = __import__('jar').central_directory_offset(jar)
    j = bytearray(jar)
    j[off:off + 4] = b'PK\x09\x09'
    return bytes(j)


def _zip_no_eocd(jar):
    j = bytearray(jar)
    i = j.rfind(b'PK\x05\x06')
    j[i:i + 4] = b'PK\x00\x00'
    return bytes(j)


def _find_central(jar, name):
    off, _ = __import__('jar').central_directory_offset(jar)
    e = off
    nm = name.encode()
    while jar[e:e + 4] == b'PK\x01\x02':
        nlen, xlen, clen = struct.unpack_from('<HHH', jar, e + 28)
        if jar[e + 46:e + 46 + nlen] == nm:
            return e
        e += 46 + nlen + xlen + clen
    raise KeyError(name)


def _zip_entry_size(jar):
    # A stored entry whose compressed size claims more than the archive holds.
    e = _find_central(jar, 'logo.png')
    j = bytearray(jar)
    struct.pack_into('<I', j, e + 20, len(jar))
    return bytes(j)


def _zip_bad_deflate(jar):
    e = _find_central(jar, '24')
    method, = struct.unpack_from('<H', jar, e + 10)
    assert method == 8
    csize, = struct.unpack_from('<I', jar, e + 20)
    loc, = struct.unpack_from('<I', jar, e + 42)
    nlen, xlen = struct.unpack_from('<HH', jar, loc + 26)
    data = loc + 30 + nlen + xlen
    j = bytearray(jar)
    for k in range(data, data + min(csize, 16)):
        j[k] = 0xFF
    return bytes(j)


# ---------------------------------------------------------------- level data
# Level 1 is the level the damaged-data tests play: its own pack "/4" holds its
# object list (entry 0) and map layers (entries 2..10); its back layer is
# entries 14..16 of level 0's pack "/3".

LEVEL1_PACK = '4'
BACK_LAYER_PACK = '3'


def _level_entries(entries):
    """A level pack's entry list grown to the 17 entries of a played level (the boot profile
    writes level packs without entries)."""
    while len(entries) < 17:
        entries.append(None)
    return entries


def _back_layer(columns, rows):
    """Entries 14..16 of "/3" replaced by a back layer of columns x rows tiles."""
    def apply(files):
        tiles = [(x * 3 + y * 5) % 25 for y in range(rows) for x in range(columns)]

        def change(entries):
            _level_entries(entries)[14:17] = list(level.map_layer(columns, rows, tiles))
        _rebuild(files, BACK_LAYER_PACK, change)
    return apply


def _map_size(columns, rows):
    """Level 1's three map layers (collision, bottom, upper) cut to their first columns x rows tiles."""
    def apply(files):
        def change(entries):
            _level_entries(entries)
            for first in (2, 5, 8):
                width, height = struct.unpack('<HH', entries[first + 1] or bytes(4))
                w, h = min(columns, width), min(rows, height)
                tiles = b''.join(entries[first][y * width:y * width + w] for y in range(h))
                codes = [(entries[first + 2][i // 4] >> (6 - 2 * (i % 4))) & 3
                         for y in range(h) for i in range(y * width, y * width + w)]
                entries[first:first + 3] = [tiles, struct.pack('<HH', w, h), level.pack_transforms(codes)]
        _rebuild(files, LEVEL1_PACK, change)
    return apply


def _narrow_level(columns, back_columns, back_rows):
    """Level 1 cut to its first `columns` map columns with the player alone in it (the other
    actors stand beyond), and the back layer of its tileset pack back_columns x back_rows tiles."""
    cut = _map_size(columns, 18)
    back = _back_layer(back_columns, back_rows)

    def apply(files):
        cut(files)
        back(files)

        def player_only(entries):
            _level_entries(entries)[0] = level.object_list([level.player_record(40, 16 * 20 - 1)])
        _rebuild(files, LEVEL1_PACK, player_only)
    return apply


def _records(data):
    """An object list as lists of values (s8 count, then s16 little-endian values)."""
    out, p = [], 0
    while p < len(data):
        n = struct.unpack_from('<b', data, p)[0]
        out.append(list(struct.unpack_from('<%dh' % n, data, p + 1)))
        p += 1 + 2 * n
    return out


def _with_records(first=(), last=()):
    """Level 1's object list with records put before and after its own."""
    def apply(files):
        def change(entries):
            _level_entries(entries)
            entries[0] = level.object_list(list(first) + _records(entries[0] or b'') + list(last))
        _rebuild(files, LEVEL1_PACK, change)
    return apply


# A type-51 object (sheet 28) whose initialisation takes the record's
# animation as it is: a plain thing to stand in the level.
STILL_TYPE, STILL_SHEET = 51, 28


def _anim_count(sheet):
    return len(sprites.sprite(sheet).anims)


def _past_count_record():
    # Put first, before the player's record.
    return [STILL_TYPE, 900, 120, 319, _anim_count(STILL_SHEET), 0]


# A type-33 platform (sheet 24) is updated up to four screens from the view but
# painted only near it: 300 px right of the player's start it is updated and,
# on a 240-wide screen, out of view.
OUT_OF_VIEW_RECORD = [33, 901, 340, 250, -1, 0, 0, 0, 0, 0, 0, 2, 400]

# Decorations around the player's start: more than the paint list holds.
CROWD = [[STILL_TYPE, 1000 + i, 20 + (i * 7) % 200, 319 - (i % 4) * 10, 0, 0] for i in range(160)]


def _level1_entries(change_entries):
    """Level 1's pack "/4" with its entry list changed in place by `change_entries`."""
    def apply(files):
        def change(entries):
            change_entries(_level_entries(entries))
        _rebuild(files, LEVEL1_PACK, change)
    return apply


def _set_level1_entries(values):
    """Entries of "/4" replaced: {index: bytes or None (absent)}."""
    def change(entries):
        for index, value in values.items():
            entries[index] = value(entries[index] or b'') if callable(value) else value
    return _level1_entries(change)


def _map_width(width):
    """The upper layer's size entry (9) of level 1 declaring `width` columns, its rows kept."""
    return _set_level1_entries({9: lambda size: struct.pack('<HH', width, struct.unpack('<HH', size or bytes(4))[1])})


def _offset_table(value):
    """Every offset of the offset table of level 1's pack "/4" (one sub-file) set to `value`: every
    entry absent, and the size that follows an entry read at `value`."""
    def apply(files):
        sub0 = bytearray(pack.build_unpacked(pack.read_pack(files, LEVEL1_PACK))[0])
        e, s = struct.unpack_from('<HH', sub0, 0)
        assert s == 1
        start = 4 + 2 * s
        sub0[start:start + 4 * (e + 1)] = struct.pack('<I', value) * (e + 1)
        files[LEVEL1_PACK] = pack.pack_file(bytes(sub0), dataset.PACK_PROPS.get(LEVEL1_PACK, pack.DEFAULT_PROPS))
    return apply


def _back_layer_cut(keep):
    """The back layer's tiles (entry 14 of "/3", the tileset pack of level 1) cut to `keep` bytes."""
    def apply(files):
        def change(entries):
            _level_entries(entries)
            entries[14] = (entries[14] or b'')[:keep]
        _rebuild(files, BACK_LAYER_PACK, change)
    return apply


# A cinematic whose commands name what does not exist: animation 200 for the
# player (command 22 of a track on UID 0) and an actor on sheet 60 (a kind-3
# track); a trigger (type 20, animation 8) over the player's start plays it
# as play begins.
BAD_CINEMATIC_ID = 77


def _bad_cinematic():
    player = level.track(2, [level.keyframe(1, [level.command(22, bytes([200]))]), level.keyframe(4, [])], ref=0)
    ghost = level.track(3, [level.keyframe(0, [level.command(31, struct.pack('<hh', 60, 300))]),
                            level.keyframe(4, [])], ref=60)
    return level.cinematic(BAD_CINEMATIC_ID, [player, ghost])


def _with_bad_cinematic():
    trigger = [20, 950, 40, 319, 8, 0x8, -20, -80, 40, 80, BAD_CINEMATIC_ID, 0]

    def change(entries):
        table = entries[1] or level.cinematic_table([])
        entries[1] = bytes([table[0] + 1]) + table[1:] + _bad_cinematic()
        entries[0] = level.object_list(_records(entries[0] or b'') + [trigger])
    return _level1_entries(change)


# Level 4 (a level of kind 3, which draws its far layer as a band) takes its
# far layer from entries 11..13 of its tileset pack "/5".
LEVEL4_TILESET_PACK = '5'


def _level4_far_layer(columns, rows):
    def apply(files):
        def change(entries):
            _level_entries(entries)[11:14] = list(level.map_layer(columns, rows, []))
        _rebuild(files, LEVEL4_TILESET_PACK, change)
    return apply


# Sounds the device reads past or by another format than the reader's, and
# back-layer tiles the tileset lacks, and an archive entry whose bytes do not
# match its record.
def _wav_data_last_3_bytes(_):
    """An 8-bit WAV whose data chunk is the last and holds 3 bytes, ending the file."""
    return sound.wav([128, 160, 128], 8000, 8)


def _wav_short_first_fmt(data):
    """A 14-byte "fmt " chunk placed before the WAV's own 16-byte one."""
    i = data.find(b'fmt ')
    d = bytearray(data[:i] + b'fmt ' + struct.pack('<I', 14) + bytes(14) + data[i:])
    struct.pack_into('<I', d, 4, len(d) - 8)
    return bytes(d)


def _back_layer_row_of(tile, row):
    """Row `row` of level 1's back layer (entry 14 of "/3", 20 tiles a row) all `tile`."""
    def apply(files):
        def change(entries):
            _level_entries(entries)
            t = bytearray(entries[14] or b'')
            t[row * 20:(row + 1) * 20] = bytes([tile]) * 20
            entries[14] = bytes(t)
        _rebuild(files, BACK_LAYER_PACK, change)
    return apply


def _zip_flipped_byte(jar):
    """One byte in the middle of the stored entry "logo.png" flipped (its CRC-32 no longer matches)."""
    e = _find_central(jar, 'logo.png')
    csize, = struct.unpack_from('<I', jar, e + 20)
    loc, = struct.unpack_from('<I', jar, e + 42)
    nlen, xlen = struct.unpack_from('<HH', jar, loc + 26)
    j = bytearray(jar)
    j[loc + 30 + nlen + xlen + csize // 2] ^= 0x01
    return bytes(j)


# kind -> (description, data change or None, archive change or None)
KINDS = {
    'truncated-pack': ('pack "/1" cut to half its length (shorter than its stored length)',
                       _patch_file('1', _truncate_pack), None),
    'negative-pack-length': ('pack "/22" with a stored length of -1',
                             _patch_file('22', _negative_length), None),
    'bad-lzma-size': ('pack "/20" whose LZMA header gives an unpacked size of -1',
                      _patch_file('20', _bad_lzma_size), None),
    'short-lzma': ('pack "/22" whose LZMA data is 10 bytes, shorter than the 13-byte header',
                   _patch_file('22', _short_lzma), None),
    'truncated-lzma-stream': ('pack "/23" whose LZMA stream stops halfway (length field matches)',
                              _patch_file('23', _truncated_stream), None),
    'missing-subfile': ('sub-file "2.2" of the sprite pack removed',
                        _remove('2.2'), None),
    'missing-resource': ('"new.png" removed', _remove('new.png'), None),
    'absent-sprite': ('sprite 33 (interface sheet) absent from pack "/2"',
                      _set_entry('2', 33, None), None),
    'absent-layer-sheet': ('entry 3 of "/21" (the bottom-layer sheet of levels 0, 1 and 11) absent',
                           _absent_entry('21', 3), None),
    'sheet-version': ('the font sheet with version 990 instead of 991',
                      _set_entry('1', 0, _sheet_version), None),
    'truncated-sheet': ('sprite 33 cut inside its frames section',
                        _set_entry('2', 33, _truncated_sheet), None),
    'sheet-decode-bomb': ('sprite 5 replaced by a 2.8 KB PNG-per-image sheet whose 40 palettes each '
                          'decode one 4096x4096 image', _set_entry('2', 5, _decode_bomb_sheet), None),
    'png-chunk-length': ('"logo.png" whose IDAT chunk length runs past the file',
                         _patch_file('logo.png', _png_chunk_length), None),
    'png-bad-crc': ('"logo.png" with a wrong IDAT CRC (decoders that skip CRCs still read it)',
                    _patch_file('logo.png', _png_crc), None),
    'png-interlaced': ('"new.png" marked interlaced', _patch_file('new.png', _png_interlaced), None),
    'text-few-strings': ('text bank 0 that declares 120 texts but holds 25',
                         _set_entry('20', 0, lambda _: texts.text_bank(texts.bank0_texts()[:25], 120)), None),
    'text-short-bank': ('text bank 0 with only 20 texts', _set_entry('20', 0, lambda _: texts.text_bank(texts.bank0_texts()[:20])), None),
    'midi-truncated': ('sound 0 (title music) cut inside its last track',
                       _set_entry('24', 0, _midi_truncated), None),
    'midi-track-length': ('sound 2 whose last track length runs past the file',
                          _set_entry('24', 2, _midi_track_length), None),
    'midi-no-status': ('sound 1 whose first track starts with a data byte',
                       _set_entry('24', 1, _midi_no_status), None),
    'wav-no-data': ('sound 4 (WAV) without its data chunk', _set_entry('24', 4, _wav_no_data), None),
    'wav-data-last-3-bytes': ('sound 4 (WAV) whose data chunk ends the file with 3 bytes',
                              _set_entry('24', 4, _wav_data_last_3_bytes), None),
    'wav-short-first-fmt': ('sound 6 (WAV) with a 14-byte "fmt " chunk before its own',
                            _set_entry('24', 6, _wav_short_first_fmt), None),
    'back-layer-tile-outside': ('row 8 of the back layer of levels 0, 1, 5 and 6 (entry 14 of "/3") all tile 254, '
                                'which the 25-tile tileset lacks', _back_layer_row_of(254, 8), None),
    'zip-flipped-byte': ('JAR whose stored entry "logo.png" has one byte flipped', None, _zip_flipped_byte),
    'zip-central-dir': ('JAR whose first central directory header has a wrong signature',
                        None, _zip_central_dir),
    'zip-no-eocd': ('JAR without an end-of-central-directory record', None, _zip_no_eocd),
    'zip-entry-size': ('JAR whose "logo.png" entry claims more bytes than the archive holds',
                       None, _zip_entry_size),
    'zip-bad-deflate': ('JAR whose deflated entry "24" is corrupt', None, _zip_bad_deflate),
    'back-layer-tall': ('the back layer of levels 0, 1, 5 and 6 (entries 14-16 of "/3") 2 tiles wide and 3849 '
                        'high: scaled up to a wide screen it would be millions of pixels high',
                        _back_layer(2, 3849), None),
    'back-layer-wide-short': ('the back layer of levels 0, 1, 5 and 6 (entries 14-16 of "/3") 100 tiles wide '
                              'and 2 high: scaled up to the screen it would be 32000 x 640 px',
                              _back_layer(100, 2), None),
    'map-17-rows': ('the map of level 1 ("/4" entries 2-10) 17 rows high (the back layer\'s vertical scroll '
                    'divides by the rows less 17)', _map_size(40, 17), None),
    'map-empty': ('the map of level 1 ("/4" entries 2-10) 0 x 0 tiles', _map_size(0, 0), None),
    'collision-map-half': ('level 1\'s collision map ("/4" entry 2) cut to half its cells',
                           _set_level1_entries({2: lambda cells: cells[:len(cells) // 2]}), None),
    'collision-map-empty': ('level 1\'s collision map ("/4" entry 2) present but empty',
                            _set_level1_entries({2: b''}), None),
    'flips-one-byte': ('level 1\'s bottom-layer transforms ("/4" entry 7) one byte long',
                       _set_level1_entries({7: lambda flips: flips[:1]}), None),
    'bottom-layer-short': ('level 1\'s bottom-layer tiles ("/4" entry 5) one row short of the map',
                           _set_level1_entries({5: lambda tiles: tiles[:-40]}), None),
    'upper-layer-absent': ('level 1\'s upper layer ("/4" entries 8-10) absent',
                           _set_level1_entries({8: None, 9: None, 10: None}), None),
    'upper-layer-65535-wide': ('level 1\'s upper layer ("/4" entry 9) declared 65535 columns wide',
                               _map_width(65535), None),
    'pack-offsets-0x80': ('every offset of level 1\'s pack "/4" 0x80, inside its object list: every entry '
                          'absent', _offset_table(0x80), None),
    'back-layer-short': ('the back layer of levels 0, 1, 5 and 6 (entry 14 of "/3") cut to half its tiles',
                         _back_layer_cut(170), None),
    'far-layer-0-wide': ('the far layer of levels 2, 3 and 4 (entries 11-13 of "/5") 0 tiles wide and 5 high; '
                         'level 4 draws it as a band', _level4_far_layer(0, 5), None),
    'cinematic-bad-arguments': ('level 1 playing, as play begins, a cinematic that gives the player animation 200 '
                                '(command 22) and has a track on sheet 60', _with_bad_cinematic(), None),
    'record-anim-minus-1': ('level 1\'s object list with a platform whose animation is -1, 300 px right of '
                            'the player\'s start', _with_records(last=[OUT_OF_VIEW_RECORD]), None),
    'record-anim-past-count': ('level 1\'s object list starting with an object whose animation is its '
                               'sheet\'s animation count', _with_records(first=[_past_count_record()]), None),
    'crowded-level': ('level 1 with 160 decorations around the player\'s start, all in view at once (not '
                      'damaged: the paint list has a place for every actor)', _with_records(last=CROWD),
                      None),
    'narrow-level-tall-back': ('level 1 6 columns wide (120 px, narrower than a wide screen; "/4" entries 2-10), '
                               'the player alone in it, and the back layer of levels 0, 1, 5 and 6 (entries 14-16 '
                               'of "/3") 3 x 17 tiles: scaled up to width 747 its backdrop is 1121 x 6350 px (not '
                               'damaged)', _narrow_level(6, 3, 17), None),
}



def _midi_track_too_long(data):
    # Every track starts with nine empty text events 0x0FFFFFFF ticks apart (the longest delta
    # time): their ticks pass 0x7FFFFFFF before their first message, all of them, so that a reader
    # whose ticks wrap would find every message before the song's start and a length below 0.
    long_start = b''.join(sound.vlq(0x0FFFFFFF) + sound.meta(0x01, b'') for _ in range(9))
    header_length = struct.unpack_from('>I', data, 4)[0]
    out = bytearray(data[:8 + header_length])
    at = 8 + header_length
    while at + 8 <= len(data):
        tag, n = data[at:at + 4], struct.unpack_from('>I', data, at + 4)[0]
        body = data[at + 8:at + 8 + n]
        if tag == b'MTrk':
            body = long_start + body
        out += tag + struct.pack('>I', len(body)) + body
        at += 8 + n
    return bytes(out + data[at:])


KINDS.update({
    'midi-track-too-long': ('sound 0 (title music) whose tracks\' ticks pass 0x7FFFFFFF before their first message',
                            _set_entry('24', 0, _midi_track_too_long), None),
})


# Valid songs at the edges of the format (not damaged: the game must parse and play them), each
# in place of the title music (sound 0) and level 1's music (sound 1), so that it plays from the
# title to the end of play.  kind -> (what the song is, its bytes).
SONG_KINDS = {
    'midi-ticks-near-max': ('its tracks\' last messages at ticks 0x7FFFFFFD to 0x7FFFFFFF (just under 2^31), '
                            'after a melody', sound.song_ticks_near_max),
    'midi-largest-tempo': ('the largest tempo (0xFFFFFF us a quarter) at one tick a quarter, running to tick '
                           '0x7FFFFFFF: about 1142 years', sound.song_largest_tempo),
    'midi-meta-only': ('one track of meta events only (every kind, a 200-byte text): 1.5 s, no message',
                       sound.song_meta_only),
    'midi-length-0': ('one track of its End of Track event alone: length 0, no message', sound.song_length_0),
    'midi-notes-at-tick-0': ('a program change and eight notes, every message at tick 0, where the track ends: '
                             'length 0', sound.song_notes_at_tick_0),
}


def _songs_0_and_1(song):
    def apply(files):
        def change(entries):
            entries[0] = entries[1] = song()
        _rebuild(files, '24', change)
    return apply


KINDS.update({kind: ('sounds 0 (title music) and 1 (level 1\'s music) replaced by a valid song: ' + what,
                     _songs_0_and_1(song), None)
              for kind, (what, song) in SONG_KINDS.items()})

# ---------------------------------------------------------------- save record
# Progress records with values the game never writes (written by --save with
# --break KIND; the game data stays whole): global fields that Continue must
# refuse, and checkpoint blocks the level must not take as they are.

def _sample_patched(fmt, offset, value):
    """The sample record with one field changed."""
    def make():
        rec = bytearray(save.sample_record())
        struct.pack_into(fmt, rec, offset, value)
        return bytes(rec)
    return make


# Level 6 keeps snapshots of up to three tracked actors; the data kit's level 6
# holds a type-61 object (UID 1105, sheet of 24 animations) at (180, 319).
TRACKED_UID = 1105


def _level6_snapshot(animation, frame):
    """A checkpoint on level 6 whose first tracked actor's snapshot shows `animation`, `frame`."""
    def make():
        rec = bytearray(save.progress_record(level=6, max_unlocked=6, checkpoint=1, pos=(40, 319)))
        struct.pack_into('<3h', rec, 792, TRACKED_UID, -1, -1)
        struct.pack_into('<BBhhiii', rec, 805, animation & 0xFF, frame & 0xFF, 180, 319, 0, 0, 0)
        struct.pack_into('<h', rec, 859, -1)
        return bytes(rec)
    return make


def _player_listed_as_killed():
    """The sample record (a checkpoint on level 2) whose level-2 kills list the player's UID."""
    def make():
        return save.progress_record(level=2, max_unlocked=3, checkpoint=5, pos=(120, 260), max_health=80,
                                    health=70, killed={2: [level.player_record(0, 0)[1]]})
    return make


def _player_state(state):
    """A checkpoint on level 2 with the player in `state`."""
    def make():
        return save.progress_record(level=2, max_unlocked=2, checkpoint=1, pos=(40, 319), player_state=state)
    return make


# kind -> (description, record maker)
SAVE_KINDS = {
    'save-weapon-5': ('the sample record with current weapon 5', _sample_patched('<h', 30, 5)),
    'save-points-negative': ('the sample record with -5 points', _sample_patched('<i', 76, -5)),
    'save-upgrade-negative': ('the sample record with the first weapon\'s upgrade track 1 at -5',
                              _sample_patched('<h', 36, -5)),
    'save-upgrade-above-cap': ('the sample record with the first weapon\'s level 4 (its cap is 3)',
                               _sample_patched('<h', 32, 4)),
    'save-level-50': ('the sample record with level 50', _sample_patched('<b', 14, 50)),
    'save-level-11': ('the sample record with level 11 (a world-map area)', _sample_patched('<b', 14, 11)),
    'save-max-health-0': ('the sample record with a maximum health of 0', _sample_patched('<h', 64, 0)),
    'save-player-killed': ('a checkpoint on level 2 whose kills of level 2 list the player\'s UID',
                           _player_listed_as_killed()),
    'save-player-state-3': ('a checkpoint on level 2 with the player in state 3 (steering a lead part)',
                            _player_state(3)),
    'save-snapshot-animation-100': ('a checkpoint on level 6 whose tracked actor\'s snapshot shows animation 100',
                                    _level6_snapshot(100, 0)),
    'save-snapshot-frame-255': ('a checkpoint on level 6 whose tracked actor\'s snapshot shows frame 255',
                                _level6_snapshot(9, 255)),
}


# Save files that end early: the game never writes fewer bytes than its record.
# Below 80 bytes (the global progress ends at byte 79) the file is refused for
# its length when the game starts.
def _sample_cut(length):
    """The sample record's first `length` bytes."""
    def make():
        return save.sample_record()[:length]
    return make


SAVE_KINDS.update({
    'save-short-16': ('the sample record cut to 16 bytes (no checkpoint field)', _sample_cut(16)),
    'save-short-50': ('the sample record cut to 50 bytes (within the global progress)', _sample_cut(50)),
    'save-health-81': ('the sample record with a current health of 81, above its maximum of 80',
                       _sample_patched('<h', 66, 81)),
})


def save_record(kind):
    """The progress record --save writes: the damaged one of a save kind, else the sample."""
    return SAVE_KINDS[kind][1]() if kind in SAVE_KINDS else save.sample_record()


def apply_data(kind, files):
    fn = KINDS[kind][1] if kind in KINDS else None
    if fn is not None:
        fn(files)
    return files


def apply_jar(kind, jar_bytes):
    fn = KINDS[kind][2] if kind in KINDS else None
    return fn(jar_bytes) if fn is not None else jar_bytes
