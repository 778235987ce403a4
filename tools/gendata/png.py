"""PNG writer covering every colour type (0, 2, 3, 4, 6) and bit depth the format allows,
all five row filters, split IDAT chunks and optional PLTE/tRNS chunks.

Pixels are given as rows of samples: for colour types 0 and 3 a row is a list of ints,
for 2, 4 and 6 a row is a list of tuples (one value per channel).
"""

import struct
import zlib

SIGNATURE = b'\x89PNG\r\n\x1a\n'
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
VALID_DEPTHS = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}


def chunk(ctype, data):
    ctype = ctype.encode('ascii') if isinstance(ctype, str) else ctype
    crc = zlib.crc32(ctype + data) & 0xFFFFFFFF
    return struct.pack('>I', len(data)) + ctype + data + struct.pack('>I', crc)


def crc_of(ctype, data):
    return zlib.crc32(ctype.encode('ascii') + data) & 0xFFFFFFFF


def _pack_row(row, colour_type, depth):
    ch = CHANNELS[colour_type]
    if depth >= 8:
        out = bytearray()
        fmt = '>H' if depth == 16 else '>B'
        for px in row:
            vals = (px,) if ch == 1 else px
            for v in vals:
                out += struct.pack(fmt, v)
        return bytes(out)
    # Sub-byte depths: one channel per pixel, most significant bits first.
    if ch != 1:
        raise ValueError('depth %d needs a single-channel colour type' % depth)
    out = bytearray()
    acc = 0
    nbits = 0
    for v in row:
        acc = (acc << depth) | (v & ((1 << depth) - 1))
        nbits += depth
        if nbits == 8:
            out.append(acc)
            acc = 0
            nbits = 0
    if nbits:
        out.append(acc << (8 - nbits))
    return bytes(out)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    if pb <= pc:
        return b
    return c


def filter_row(ftype, raw, prev, bpp):
    out = bytearray([ftype])
    for i, x in enumerate(raw):
        a = raw[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if ftype == 0:
            p = 0
        elif ftype == 1:
            p = a
        elif ftype == 2:
            p = b
        elif ftype == 3:
            p = (a + b) >> 1
        elif ftype == 4:
            p = _paeth(a, b, c)
        else:
            raise ValueError('filter type %d' % ftype)
        out.append((x - p) & 0xFF)
    return bytes(out)


def image_data(rows, colour_type, depth, filters='cycle'):
    """Filtered scanlines (before zlib). filters: 'cycle' (row r uses filter r % 5), an int, or a list."""
    ch = CHANNELS[colour_type]
    bpp = max(1, ch * depth // 8)
    prev = None
    out = bytearray()
    for r, row in enumerate(rows):
        raw = _pack_row(row, colour_type, depth)
        if prev is None:
            prev = bytes(len(raw))
        if filters == 'cycle':
            f = r % 5
        elif isinstance(filters, int):
            f = filters
        else:
            f = filters[r % len(filters)]
        out += filter_row(f, raw, prev, bpp)
        prev = raw
    return bytes(out)


def write_png(rows, colour_type, depth, palette=None, trns=None, filters='cycle',
              idat_chunks=1, extra_chunks=(), level=9):
    """A complete PNG file.

    palette: list of (r, g, b) for PLTE (required for colour type 3, optional otherwise).
    trns: raw tRNS chunk data (bytes) or None.
    PLTE directly follows IHDR, and tRNS directly follows PLTE, as the sprite sheets'
    palette-patching form expects.
    """
    if depth not in VALID_DEPTHS[colour_type]:
        raise ValueError('colour type %d does not allow depth %d' % (colour_type, depth))
    height = len(rows)
    width = len(rows[0])
    ihdr = struct.pack('>IIBBBBB', width, height, depth, colour_type, 0, 0, 0)
    out = bytearray(SIGNATURE)
    out += chunk('IHDR', ihdr)
    if palette is not None:
        out += chunk('PLTE', b''.join(bytes(c) for c in palette))
    if trns is not None:
        out += chunk('tRNS', bytes(trns))
    for ctype, data in extra_chunks:
        out += chunk(ctype, data)
    z = zlib.compress(image_data(rows, colour_type, depth, filters), level)
    n = max(1, idat_chunks)
    step = (len(z) + n - 1) // n or 1
    for i in range(0, max(len(z), 1), step):
        out += chunk('IDAT', z[i:i + step])
    out += chunk('IEND', b'')
    return bytes(out)


def palette_chunk_bytes(palette, alphas):
    """The 4n + 8 bytes that replace a palette PNG's PLTE and tRNS data and CRCs:
    PLTE data (3n) + PLTE CRC (4), then tRNS data (n) + tRNS CRC (4)."""
    plte = b''.join(bytes(c) for c in palette)
    trns = bytes(alphas)
    if len(plte) != 3 * len(trns):
        raise ValueError('palette and alpha lengths differ')
    return (plte + struct.pack('>I', crc_of('PLTE', plte)) +
            trns + struct.pack('>I', crc_of('tRNS', trns)))
