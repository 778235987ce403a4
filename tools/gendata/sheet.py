"""Sprite sheets ("frame sheets"): the binary form read by the sheet loader, the pixel
encodings and the 1-5-5-5 palette form.

Everything is little-endian.  Layout, in order:
  u16 version (991), u32 format flags
  [FS_MODULES]  u16 count, per module: [u8 image if 0x4] [u8 x, u8 y if 0x2] u8 w, u8 h
  [FS_FRAMES]   u16 parts, parts (4 or 6 bytes), u16 rects, 4-byte rects,
                u16 frames, frame records (u8 parts, u8 unused, s16 first part, s8 rects)
  [FS_ANIMS]    u16 anim frames, 5-byte records, u16 anims, 4-byte records
  [FS_PIXELS]   u16 palette format, per image (u8 P, u8 n, P*n colours), u16 encoding,
                per module u16 length + data
  [single PNG]  u16 L, PNG, u8 palettes, u8 colours, palettes * (4n + 8) bytes
  [PNG/image]   u8 N, per image: u16 L, PNG, u8 P, [u8 n, P * (4n + 8) bytes]
"""

import struct

from binio import u8, s8, u16le, s16le, u32le
import png as pngmod

VERSION = 991

FS_MODULES = 0x00000001
FS_MODULE_XY = 0x00000002
FS_MODULE_IMAGE = 0x00000004
FS_FRAMES = 0x00000100
FS_PART_XY16 = 0x00000400
FS_ANIMS = 0x00010000
FS_PIXELS = 0x01000000
FS_SINGLE_PNG = 0x20000000

PAL_1555 = 0x5515

ENC_1BPP = 0x0200
ENC_2BPP = 0x0400
ENC_4BPP = 0x1600
ENC_8BPP = 0x5602
ENC_RLE_RUNS = 0x27F1
ENC_RLE_LITERALS = 0x56F2
ENC_PACKED_RUNS = 0x64F0

ENCODINGS = {
    'ENC_1BPP': ENC_1BPP, 'ENC_2BPP': ENC_2BPP, 'ENC_4BPP': ENC_4BPP, 'ENC_8BPP': ENC_8BPP,
    'ENC_RLE_RUNS': ENC_RLE_RUNS, 'ENC_RLE_LITERALS': ENC_RLE_LITERALS,
    'ENC_PACKED_RUNS': ENC_PACKED_RUNS,
}

PART_NESTED = 0x10
TRANSPARENT_1555 = 0x7C1F  # magenta with the opaque bit clear: the colour key


def rgb1555(r, g, b, opaque=True):
    return ((0x8000 if opaque else 0) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))


def argb_of_1555(c):
    """ARGB value a 1-5-5-5 colour decodes to (low three bits of each channel zero)."""
    a = 0xFF if c & 0x8000 else 0
    r = ((c >> 10) & 31) << 3
    g = ((c >> 5) & 31) << 3
    b = (c & 31) << 3
    return (a << 24) | (r << 16) | (g << 8) | b


def index_bits(ncolours):
    """Bits of the packed-run index: binary digits of n - 1 (0 for one colour)."""
    return (ncolours - 1).bit_length()


# ---------------------------------------------------------------- pixel encoders

def _flat(pixels):
    return [v for row in pixels for v in row]


def _pack_bits(vals, bits):
    out = bytearray()
    per = 8 // bits
    for i in range(0, len(vals), per):
        group = vals[i:i + per] + [0] * (per - len(vals[i:i + per]))
        b = 0
        for v in group:
            if v >> bits:
                raise ValueError('index %d does not fit %d bits' % (v, bits))
            b = (b << bits) | v
        out.append(b)
    return bytes(out)


def _runs(vals):
    runs = []
    for v in vals:
        if runs and runs[-1][0] == v:
            runs[-1][1] += 1
        else:
            runs.append([v, 1])
    return runs


def encode_pixels(pixels, encoding, ncolours=256):
    """Module data for rows of palette indices in the given encoding."""
    vals = _flat(pixels)
    if encoding == ENC_1BPP:
        return _pack_bits(vals, 1)
    if encoding == ENC_2BPP:
        return _pack_bits(vals, 2)
    if encoding == ENC_4BPP:
        return _pack_bits(vals, 4)
    if encoding == ENC_8BPP:
        if any(v > 255 for v in vals):
            raise ValueError('index above 255')
        return bytes(vals)
    if encoding == ENC_RLE_RUNS:
        # b >= 128: run of b - 128 pixels of the next byte's index; b < 128: one pixel.
        out = bytearray()
        for v, n in _runs(vals):
            while n > 0:
                if n == 1 and v < 128:
                    out.append(v)
                    n = 0
                else:
                    k = min(n, 127)
                    out += bytes([128 + k, v])
                    n -= k
        return bytes(out)
    if encoding == ENC_RLE_LITERALS:
        # b >= 128: b - 128 literal indices follow; b < 128: run of b pixels of the next index.
        out = bytearray()
        lit = []

        def flush():
            while lit:
                chunk = lit[:127]
                del lit[:127]
                out.append(128 + len(chunk))
                out.extend(chunk)
        for v, n in _runs(vals):
            if n >= 3:
                flush()
                while n > 0:
                    k = min(n, 127)
                    out += bytes([k, v])
                    n -= k
            else:
                lit.extend([v] * n)
        flush()
        return bytes(out)
    if encoding == ENC_PACKED_RUNS:
        bits = index_bits(ncolours)
        maxrun = (255 >> bits) + 1
        out = bytearray()
        for v, n in _runs(vals):
            if v >> bits:
                raise ValueError('index %d does not fit %d bits' % (v, bits))
            while n > 0:
                k = min(n, maxrun)
                out.append(v | ((k - 1) << bits))
                n -= k
        return bytes(out)
    raise ValueError('unknown encoding %#x' % encoding)


def decode_pixels(data, encoding, count, ncolours=256):
    """Reference decoder (kit self-checks): first `count` indices of module data."""
    out = []
    i = 0
    if encoding in (ENC_1BPP, ENC_2BPP, ENC_4BPP):
        bits = {ENC_1BPP: 1, ENC_2BPP: 2, ENC_4BPP: 4}[encoding]
        while len(out) < count:
            b = data[i]
            i += 1
            for sh in range(8 - bits, -1, -bits):
                out.append((b >> sh) & ((1 << bits) - 1))
    elif encoding == ENC_8BPP:
        out = list(data[:count])
    elif encoding == ENC_RLE_RUNS:
        while len(out) < count:
            b = data[i]
            if b >= 128:
                out += [data[i + 1]] * (b - 128)
                i += 2
            else:
                out.append(b)
                i += 1
    elif encoding == ENC_RLE_LITERALS:
        while len(out) < count:
            b = data[i]
            if b >= 128:
                out += list(data[i + 1:i + 1 + b - 128])
                i += 1 + b - 128
            else:
                out += [data[i + 1]] * b
                i += 2
    elif encoding == ENC_PACKED_RUNS:
        bits = index_bits(ncolours)
        while len(out) < count:
            b = data[i]
            i += 1
            out += [b & ((1 << bits) - 1)] * ((b >> bits) + 1)
    return out[:count]


# ---------------------------------------------------------------- sheet model

class Module:
    def __init__(self, w, h, pixels=None, image=0, x=0, y=0, data=None):
        self.w, self.h = w, h
        self.pixels = pixels      # rows of palette indices (pixel form)
        self.image = image        # image index (flag 0x4)
        self.x, self.y = x, y     # position in its source image (flag 0x2)
        self.data = data          # raw module data overriding the encoder


class Part:
    def __init__(self, index, x=0, y=0, flags=0, nested=False):
        self.index, self.x, self.y = index, x, y
        self.flags = (flags & 0x0F) | (PART_NESTED if nested else 0)
        self.flags |= ((index >> 8) & 3) << 6


class Frame:
    def __init__(self, parts, rects=()):
        self.parts = list(parts)
        self.rects = list(rects)   # (x, y, w, h)


class AnimFrame:
    def __init__(self, frame, time=1, dx=0, dy=0, flags=0):
        self.frame, self.time, self.dx, self.dy = frame, time, dx, dy
        self.flags = (flags & 0x0F) | (((frame >> 8) & 3) << 6)


class Sheet:
    """One sheet.  `flags` is computed from what is present unless given."""

    def __init__(self):
        self.version = VERSION
        self.flags = None
        self.module_xy = False
        self.part_xy16 = False
        self.modules = []
        self.frames = []
        self.anims = []            # list of lists of AnimFrame
        self.palette_format = PAL_1555
        self.palettes = []         # per image: list of palettes (each a list of 1555 colours)
        self.encoding = ENC_4BPP
        self.pixels = True         # FS_PIXELS section
        self.single_png = None     # (png bytes, [palette chunk bytes...], ncolours)
        self.image_pngs = None     # per image: (png bytes, [palette chunk bytes...], ncolours)
        self.with_modules = True
        self.with_frames = True
        self.with_anims = True

    # convenience -------------------------------------------------------
    def add_module(self, m):
        self.modules.append(m)
        return len(self.modules) - 1

    def add_frame(self, parts, rects=()):
        self.frames.append(Frame(parts, rects))
        return len(self.frames) - 1

    def add_anim(self, aframes):
        self.anims.append(list(aframes))
        return len(self.anims) - 1

    def image_count(self, flags=None):
        """One more than the largest module image index (as a signed byte), at least 1;
        0 without a modules section."""
        flags = self.format_flags() if flags is None else flags
        if not flags & FS_MODULES:
            return 0
        if not flags & FS_MODULE_IMAGE:
            return 1
        best = 1
        for m in self.modules:
            idx = m.image if m.image < 128 else m.image - 256
            best = max(best, idx + 1)
        return best

    def uses_module_image(self):
        return any(m.image for m in self.modules) or self.image_pngs is not None

    def format_flags(self):
        if self.flags is not None:
            return self.flags
        f = 0
        if self.with_modules:
            f |= FS_MODULES
            if self.module_xy:
                f |= FS_MODULE_XY
            if self.uses_module_image():
                f |= FS_MODULE_IMAGE
        if self.with_frames:
            f |= FS_FRAMES
            if self.part_xy16:
                f |= FS_PART_XY16
        if self.with_anims:
            f |= FS_ANIMS
        if self.pixels:
            f |= FS_PIXELS
        if self.single_png is not None:
            f |= FS_SINGLE_PNG
        return f

    # serialisation -----------------------------------------------------
    def to_bytes(self):
        flags = self.format_flags()
        out = bytearray(u16le(self.version) + u32le(flags))
        if flags & FS_MODULES:
            out += u16le(len(self.modules))
            for m in self.modules:
                if flags & FS_MODULE_IMAGE:
                    out += u8(m.image)
                if flags & FS_MODULE_XY:
                    out += u8(m.x) + u8(m.y)
                out += u8(m.w) + u8(m.h)
        if flags & FS_FRAMES:
            parts = []
            rects = []
            records = []
            for fr in self.frames:
                records.append((len(fr.parts), len(parts), len(fr.rects)))
                parts += fr.parts
                rects += fr.rects
            out += u16le(len(parts))
            for p in parts:
                out += u8(p.index & 0xFF)
                if flags & FS_PART_XY16:
                    out += s16le(p.x) + s16le(p.y)
                else:
                    out += s8(p.x) + s8(p.y)
                out += u8(p.flags)
            out += u16le(len(rects))
            for (x, y, w, h) in rects:
                out += s8(x) + s8(y) + u8(w) + u8(h)
            out += u16le(len(records))
            for (np_, first, nr) in records:
                out += u8(np_) + u8(0) + s16le(first) + s8(nr)
        if flags & FS_ANIMS:
            recs = [af for a in self.anims for af in a]
            out += u16le(len(recs))
            for af in recs:
                out += u8(af.frame & 0xFF) + u8(af.time) + s8(af.dx) + s8(af.dy) + u8(af.flags)
            out += u16le(len(self.anims))
            first = 0
            for a in self.anims:
                out += u8(len(a)) + u8(0) + s16le(first)
                first += len(a)
        if flags & FS_PIXELS:
            out += u16le(self.palette_format)
            nimg = self.image_count(flags)
            for i in range(nimg):
                pals = self.palettes[i]
                n = len(pals[0])
                out += u8(len(pals)) + u8(n & 0xFF)
                if self.palette_format == PAL_1555:
                    for pal in pals:
                        if len(pal) != n:
                            raise ValueError('palettes of one image differ in size')
                        for c in pal:
                            out += u16le(c)
            out += u16le(self.encoding)
            if flags & FS_MODULES and self.modules:
                for m in self.modules:
                    data = m.data
                    if data is None:
                        ncol = len(self.palettes[m.image if flags & FS_MODULE_IMAGE else 0][0])
                        data = encode_pixels(m.pixels, self.encoding, ncol) if m.w and m.h else b''
                    out += u16le(len(data)) + data
        if flags & 0x20000004 == 0x20000000:
            png_bytes, chunks, ncol = self.single_png
            out += u16le(len(png_bytes)) + png_bytes
            out += u8(len(chunks)) + u8(ncol & 0xFF)
            for c in chunks:
                out += c
        if flags & 0x01000004 == 0x4:
            out += u8(len(self.image_pngs))
            for (png_bytes, chunks, ncol) in self.image_pngs:
                out += u16le(len(png_bytes)) + png_bytes + u8(len(chunks))
                if chunks:
                    out += u8(ncol & 0xFF)
                    for c in chunks:
                        out += c
        return bytes(out)


def palette_png(index_rows, palettes_rgba, depth=8):
    """A colour-type-3 PNG whose PLTE follows IHDR and tRNS follows PLTE, plus the per-palette
    4n + 8 byte patches (first palette is also the one stored in the file).

    palettes_rgba: list of palettes, each a list of (r, g, b, a); all the same length n.
    Returns (png bytes, [patch bytes per palette], n).
    """
    n = len(palettes_rgba[0])
    first = palettes_rgba[0]
    data = pngmod.write_png(index_rows, 3, depth,
                            palette=[c[:3] for c in first], trns=bytes(c[3] for c in first))
    chunks = [pngmod.palette_chunk_bytes([c[:3] for c in p], [c[3] for c in p])
              for p in palettes_rgba]
    return data, chunks, n
