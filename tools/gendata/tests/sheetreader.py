"""A separate reader of the sheet binary form, used by the tests to check the generated
sheets for consistency (section order, counts, module data lengths, index ranges)."""

import struct

import sheet as S


class Reader:
    def __init__(self, data):
        self.d = data
        self.p = 0

    def u8(self):
        v = self.d[self.p]
        self.p += 1
        return v

    def s8(self):
        v = struct.unpack_from('<b', self.d, self.p)[0]
        self.p += 1
        return v

    def u16(self):
        v = struct.unpack_from('<H', self.d, self.p)[0]
        self.p += 2
        return v

    def s16(self):
        v = struct.unpack_from('<h', self.d, self.p)[0]
        self.p += 2
        return v

    def take(self, n):
        v = self.d[self.p:self.p + n]
        if len(v) != n:
            raise IndexError('short read')
        self.p += n
        return v


def parse(data):
    r = Reader(data)
    out = {'version': r.u16()}
    flags = struct.unpack_from('<I', data, 2)[0]
    r.p = 6
    out['flags'] = flags
    mods = []
    images = 0
    if flags & S.FS_MODULES:
        n = r.u16()
        for _ in range(n):
            img = r.u8() if flags & S.FS_MODULE_IMAGE else 0
            if flags & S.FS_MODULE_XY:
                r.u8(), r.u8()
            w, h = r.u8(), r.u8()
            mods.append((img, w, h))
        images = max([1] + [(i if i < 128 else i - 256) + 1 for i, _, _ in mods])
    out['modules'] = mods
    parts, frames, anims, aframes = [], [], [], []
    if flags & S.FS_FRAMES:
        for _ in range(r.u16()):
            idx = r.u8()
            x, y = (r.s16(), r.s16()) if flags & S.FS_PART_XY16 else (r.s8(), r.s8())
            fl = r.u8()
            parts.append((idx | ((fl & 0xC0) << 2), x, y, fl))
        nrect = r.u16()
        r.take(4 * nrect)
        for _ in range(r.u16()):
            np_ = r.u8()
            r.u8()
            first = r.s16()
            r.s8()
            frames.append((np_, first))
    if flags & S.FS_ANIMS:
        for _ in range(r.u16()):
            f, t, dx, dy, fl = r.u8(), r.u8(), r.s8(), r.s8(), r.u8()
            aframes.append((f | ((fl & 0xC0) << 2), t))
        for _ in range(r.u16()):
            n = r.u8()
            r.u8()
            anims.append((n, r.s16()))
    out.update(parts=parts, frames=frames, anims=anims, aframes=aframes)
    pal = []
    if flags & S.FS_PIXELS:
        fmt = r.u16()
        for _ in range(images if flags & S.FS_MODULES else 0):
            P, n = r.u8(), r.u8() or 256
            pal.append((P, n))
            if fmt == S.PAL_1555:
                r.take(2 * P * n)
        out['encoding'] = r.u16()
        data_ = []
        if mods:
            for _ in mods:
                data_.append(r.take(r.u16()))
        out['module_data'] = data_
    out['palettes'] = pal
    if flags & 0x20000004 == 0x20000000:
        L = r.u16()
        out['png'] = r.take(L)
        P, n = r.u8(), r.u8() or 256
        out['png_palettes'] = [r.take(4 * n + 8) for _ in range(P)]
        out['png_colours'] = n
    if flags & 0x01000004 == 0x4:
        imgs = []
        for _ in range(r.u8()):
            pngb = r.take(r.u16())
            P = r.u8()
            chunks = []
            n = 0
            if P:
                n = r.u8() or 256
                chunks = [r.take(4 * n + 8) for _ in range(P)]
            imgs.append((pngb, chunks, n))
        out['image_pngs'] = imgs
    out['rest'] = len(data) - r.p
    return out


def patched_png(pngb, chunk, n):
    b = bytearray(pngb)
    b[41:41 + 3 * n + 4] = chunk[:3 * n + 4]
    b[3 * n + 53:3 * n + 53 + n + 4] = chunk[3 * n + 4:]
    return bytes(b)
