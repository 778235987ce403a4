import unittest

import _util  # noqa: F401
import sheet as S
from sheet import Sheet, Module, Part, AnimFrame


class TinySheetBytes(unittest.TestCase):
    def test_hand_written_bytes(self):
        sh = Sheet()
        sh.encoding = S.ENC_1BPP
        sh.palettes = [[[S.TRANSPARENT_1555, 0xFC1F]]]
        sh.add_module(Module(2, 2, [[0, 1], [1, 0]]))
        sh.add_frame([Part(0, -1, 2, flags=1)], rects=[(0, 0, 2, 2)])
        sh.add_anim([AnimFrame(0, 3, 1, -1)])
        expect = bytes([
            0xDF, 0x03,                     # version 991
            0x01, 0x01, 0x01, 0x01,         # flags 0x01010101
            0x01, 0x00, 0x02, 0x02,         # 1 module, 2 x 2
            0x01, 0x00, 0x00, 0xFF, 0x02, 0x01,   # 1 part: module 0, x -1, y 2, flags 1
            0x01, 0x00, 0x00, 0x00, 0x02, 0x02,   # 1 rect
            0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,   # 1 frame: 1 part, first 0, 1 rect
            0x01, 0x00, 0x00, 0x03, 0x01, 0xFF, 0x00,   # 1 anim frame: frame 0, time 3, dx 1, dy -1
            0x01, 0x00, 0x01, 0x00, 0x00, 0x00,         # 1 anim: 1 frame from 0
            0x15, 0x55,                     # palette format 0x5515
            0x01, 0x02, 0x1F, 0x7C, 0x1F, 0xFC,   # 1 palette of 2 colours
            0x00, 0x02,                     # encoding 0x0200
            0x01, 0x00, 0x60,               # module data: 1 byte, bits 0110....
        ])
        self.assertEqual(sh.to_bytes(), expect)

    def test_single_png_and_xy16(self):
        sh = Sheet()
        sh.pixels = False
        sh.with_anims = False
        sh.part_xy16 = True
        sh.single_png = (b'PNGDATA', [b'\x01' * 12, b'\x02' * 12], 1)
        sh.add_module(Module(1, 1))
        sh.add_frame([Part(0, -2, 300)])
        b = sh.to_bytes()
        self.assertEqual(b[2:6], bytes([0x01, 0x05, 0x00, 0x20]))
        self.assertIn(bytes([0x00, 0xFE, 0xFF, 0x2C, 0x01, 0x00]), b)   # part: x -2, y 300
        self.assertTrue(b.endswith(b'\x07\x00PNGDATA\x02\x01' + b'\x01' * 12 + b'\x02' * 12))

    def test_ten_bit_indices(self):
        p = Part(0x2A5, 0, 0, flags=2, nested=True)
        self.assertEqual(p.flags, 0x80 | 0x10 | 0x02)
        a = AnimFrame(0x1FF, 1)
        self.assertEqual(a.flags & 0xC0, 0x40)


class PixelEncodings(unittest.TestCase):
    def test_hand_encoded_rows(self):
        self.assertEqual(S.encode_pixels([[1, 0, 1, 0, 0, 1, 0, 1]], S.ENC_1BPP), b'\xA5')
        self.assertEqual(S.encode_pixels([[2, 2, 2, 1]], S.ENC_RLE_RUNS), b'\x83\x02\x01')
        self.assertEqual(S.encode_pixels([[2] * 4], S.ENC_PACKED_RUNS, 4), b'\x0E')
        self.assertEqual(S.encode_pixels([[200]], S.ENC_RLE_RUNS), b'\x81\xC8')
        self.assertEqual(S.encode_pixels([[4, 5, 7, 7, 7]], S.ENC_RLE_LITERALS), b'\x82\x04\x05\x03\x07')
        self.assertEqual(S.encode_pixels([[3, 0, 1]], S.ENC_4BPP), b'\x30\x10')

    def test_round_trip_all_encodings(self):
        import random
        r = random.Random(7)
        limits = {S.ENC_1BPP: 2, S.ENC_2BPP: 4, S.ENC_4BPP: 16}
        for enc in S.ENCODINGS.values():
            for nc in (1, 2, 3, 4, 16, 17, 256):
                if nc > limits.get(enc, 256):
                    continue
                for _ in range(10):
                    w, h = r.randint(1, 30), r.randint(1, 12)
                    px = [[r.choice([0, 0, nc - 1, r.randrange(nc)]) for _ in range(w)] for _ in range(h)]
                    d = S.encode_pixels(px, enc, nc)
                    self.assertEqual(S.decode_pixels(d, enc, w * h, nc), [v for row in px for v in row])

    def test_palette_colours(self):
        self.assertEqual(S.argb_of_1555(0xFC1F), 0xFFF800F8)
        self.assertEqual(S.argb_of_1555(0x7FFF), 0x00F8F8F8)
        self.assertEqual(S.argb_of_1555(S.TRANSPARENT_1555), 0x00F800F8)
        self.assertEqual([S.index_bits(n) for n in (1, 2, 4, 16, 256)], [0, 1, 2, 4, 8])


if __name__ == '__main__':
    unittest.main()


class EveryFlagCombination(unittest.TestCase):
    def test_sections_follow_the_flags(self):
        import itertools
        import sheetreader
        bits = [S.FS_MODULES, S.FS_MODULE_XY, S.FS_MODULE_IMAGE, S.FS_FRAMES, S.FS_PART_XY16,
                S.FS_ANIMS, S.FS_PIXELS, S.FS_SINGLE_PNG]
        png_entry = S.palette_png([[0, 1], [1, 0]], [[(0, 0, 0, 0), (255, 0, 0, 255)]], depth=1)
        for combo in itertools.product((0, 1), repeat=len(bits)):
            flags = sum(b for b, on in zip(bits, combo) if on)
            sh = Sheet()
            sh.flags = flags
            sh.encoding = S.ENC_RLE_LITERALS
            sh.palettes = [[[S.TRANSPARENT_1555, 0x801F]], [[S.TRANSPARENT_1555, 0xFC00]]]
            sh.add_module(Module(2, 2, [[0, 1], [1, 1]], image=0, x=3, y=4))
            sh.add_module(Module(2, 1, [[1, 0]], image=1, x=5, y=6))
            sh.add_frame([Part(0, -300, 2), Part(1, 1, 1)], rects=[(0, 0, 2, 2)])
            sh.add_frame([Part(0, 0, 0, nested=True)])
            sh.add_anim([AnimFrame(0, 1), AnimFrame(1, 2, -1, 1, 1)])
            if flags & S.FS_PART_XY16 == 0:
                sh.frames[0].parts[0].x = -100
            sh.single_png = png_entry
            sh.image_pngs = [png_entry, (png_entry[0], [], 0)]
            data = sh.to_bytes()
            r = sheetreader.parse(data)
            self.assertEqual(r['rest'], 0, hex(flags))
            self.assertEqual(len(r['modules']), 2 if flags & S.FS_MODULES else 0, hex(flags))
            self.assertEqual(len(r['frames']), 2 if flags & S.FS_FRAMES else 0, hex(flags))
            self.assertEqual(len(r['anims']), 1 if flags & S.FS_ANIMS else 0, hex(flags))
            if flags & S.FS_FRAMES:
                expect_x = -300 if flags & S.FS_PART_XY16 else -100
                self.assertEqual(r['parts'][0][1], expect_x, hex(flags))
            if flags & S.FS_PIXELS:
                n_img = 0 if not flags & S.FS_MODULES else (2 if flags & S.FS_MODULE_IMAGE else 1)
                self.assertEqual(len(r['palettes']), n_img, hex(flags))
