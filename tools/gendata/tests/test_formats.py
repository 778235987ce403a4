import io
import os
import struct
import subprocess
import tempfile
import unittest
import wave

import _util
import level
import png
import save
import sound
import tables
import texts


def read_bank(entry):
    """Reader of a bank as DataInputStream would: skip 6, s16 count, readUTF strings."""
    n = struct.unpack_from('>h', entry, 6)[0]
    p = 8
    out = []
    while p < len(entry):
        ln = struct.unpack_from('>H', entry, p)[0]
        out.append(entry[p + 2:p + 2 + ln].decode('utf-8').upper().strip())
        p += 2 + ln
    return n, out


class TextBanks(unittest.TestCase):
    def test_bank0(self):
        n, got = read_bank(texts.text_bank(texts.bank0_texts()))
        self.assertEqual(n, len(got))
        self.assertGreaterEqual(n, 115)
        for t in (107, 69, 109, 73, 71):
            self.assertIn('#SK', got[t], t)
        # The investment prompt is left only through the right softkey.
        self.assertNotIn('#SK', got[57])
        self.assertIn('RIGHT SOFTKEY', got[57])
        self.assertIn('X.X.X', got[28])
        self.assertEqual(got[1], 'NEW GAME')

    def test_modified_utf8(self):
        self.assertEqual(texts.text_bank(['\u00e9\u0000'])[8:], b'\x00\x04\xc3\xa9\xc0\x80')

    def test_short_count(self):
        n, got = read_bank(texts.text_bank(['A', 'B'], 5))
        self.assertEqual((n, got), (5, ['A', 'B']))


class Tables(unittest.TestCase):
    def test_trig_is_256_cosine(self):
        _, vals = tables.trig_entry()
        self.assertEqual((vals[0], vals[64], vals[128], vals[192]), (256, 0, -256, 0))
        raw = tables.trig_entry()[0]
        self.assertEqual(struct.unpack('<256i', raw)[128], -256)

    def test_int_tables_big_endian(self):
        b = tables.int_tables_entry([[1, -2], []])
        self.assertEqual(b, bytes([0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 255, 255, 255, 254, 0, 0, 0, 0]))


class Levels(unittest.TestCase):
    def test_transform_packing(self):
        self.assertEqual(level.pack_transforms([1, 2, 3, 0, 3]), bytes([0x6C, 0xC0]))

    def test_map_layer_and_records(self):
        tiles, size, tr = level.map_layer(3, 2, [0, 1, 2, 255, 255, 4])
        self.assertEqual(size, b'\x03\x00\x02\x00')
        self.assertEqual(len(tr), 2)
        self.assertEqual(level.object_record([0, 1, 40000]), bytes([3, 0, 0, 1, 0, 0x40, 0x9C]))

    def test_cinematic_layout(self):
        t = level.track(2, [], ref=7)
        self.assertEqual(t, bytes([2, 0, 7, 0, 0, 0]))
        self.assertEqual(level.command_size(105), 2)
        self.assertEqual(level.command_size(0xF0), 1)
        self.assertEqual(level.command_size(36), 9)
        with self.assertRaises(ValueError):
            level.command_size(122)
        table = level.demo_cinematics()
        self.assertEqual(table[0], 2)
        self.assertEqual(table[1:4], bytes([1, 0, 2]))
        pan = level.cinematic(2, [level.track(1, [
            level.keyframe(0, [level.command(11, bytes(4))]),
            level.keyframe(10, [level.command(11, bytes([100, 0, 30, 0])), level.command(104, bytes([6, 0]))])])])
        self.assertEqual(pan, bytes([2, 0, 1, 0, 0,  1, 0, 2, 0,  0, 0, 1, 11, 0, 0, 0, 0,
                                     10, 0, 2, 11, 100, 0, 30, 0, 104, 6, 0]))
        self.assertTrue(table.endswith(pan))


class SaveRecord(unittest.TestCase):
    def test_new_game_record(self):
        rec = save.new_game_record()
        self.assertEqual(len(rec), 1741)
        nz = {i: b for i, b in enumerate(rec) if b}
        self.assertEqual(nz, {36: 1, 64: 60, 66: 60, 70: 60, 72: 60})
        self.assertEqual(save.progress_record(), bytes(rec))

    def test_fields(self):
        rec = save.sample_record()
        self.assertEqual(rec[14], 2)
        self.assertEqual(struct.unpack_from('<h', rec, 16)[0], 5)
        self.assertEqual(struct.unpack_from('<i', rec, 76)[0], 1234)
        self.assertEqual(struct.unpack_from('<hh', rec, 112), (7, 9))
        self.assertEqual(struct.unpack_from('<h', rec, 90)[0], 2)


class Sounds(unittest.TestCase):
    def test_wavs_read_by_wave_module(self):
        s = sound.sounds()
        for i in sound.WAV_IDS:
            with wave.open(io.BytesIO(s[i])) as w:
                self.assertEqual(w.getnchannels(), 1)
                self.assertGreater(w.getnframes(), 100)

    def test_midi_headers(self):
        s = sound.sounds()
        for i, data in enumerate(s):
            if i in sound.WAV_IDS:
                continue
            self.assertEqual(data[:4], b'MThd')
            fmt, ntrk, div = struct.unpack_from('>HHH', data, 8)
            self.assertIn(fmt, (0, 1))
            self.assertEqual(data.count(b'MTrk'), ntrk)
        self.assertEqual(sound.vlq(0x0FFFFFFF), b'\xff\xff\xff\x7f')
        self.assertEqual(sound.vlq(128), b'\x81\x00')


class PngAgainstImageMagick(unittest.TestCase):
    def test_every_colour_type_and_depth(self):
        exe = _util.imagemagick()
        if not exe:
            self.skipTest('ImageMagick convert not installed')
        import random
        r = random.Random(3)
        tmp = tempfile.mkdtemp(prefix='gendata-png-')
        for ct, depths in png.VALID_DEPTHS.items():
            for d in depths:
                w, h = 7, 5
                top = (1 << d) - 1
                ch = png.CHANNELS[ct]
                if ct == 3:
                    pal = [(r.randrange(256), r.randrange(256), r.randrange(256)) for _ in range(1 << d)]
                    rows = [[r.randrange(1 << d) for _ in range(w)] for _ in range(h)]
                    data = png.write_png(rows, ct, d, palette=pal)
                    expect = [pal[v] + (255,) for row in rows for v in row]
                else:
                    if ch == 1:
                        rows = [[r.randrange(top + 1) for _ in range(w)] for _ in range(h)]
                    else:
                        rows = [[tuple(r.randrange(top + 1) for _ in range(ch)) for _ in range(w)] for _ in range(h)]

                    def to8(v):
                        return v * 255 // top if d < 8 else (v >> 8 if d == 16 else v)
                    expect = []
                    for row in rows:
                        for px in row:
                            px = (px,) if ch == 1 else px
                            px = tuple(to8(v) for v in px)
                            if ct == 0:
                                expect.append((px[0],) * 3 + (255,))
                            elif ct == 2:
                                expect.append(px + (255,))
                            elif ct == 4:
                                expect.append((px[0],) * 3 + (px[1],))
                            else:
                                expect.append(px)
                    data = png.write_png(rows, ct, d, idat_chunks=2)
                path = os.path.join(tmp, 'c%d_d%d.png' % (ct, d))
                with open(path, 'wb') as f:
                    f.write(data)
                raw = subprocess.run([exe, path, '-depth', '8', 'rgba:-'], capture_output=True,
                                     check=True).stdout
                got = [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]
                self.assertEqual(len(got), w * h, (ct, d))
                for g, e in zip(got, expect):
                    self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(g, e)), ((ct, d), g, e))


if __name__ == '__main__':
    unittest.main()
