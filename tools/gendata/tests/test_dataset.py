import os
import shutil
import subprocess
import tempfile
import unittest
import zlib

import _util
import dataset
import pack
import sheet as S
import sheetreader
import texts


class BootData(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = dataset.build('sample')
        cls.p1 = pack.read_pack(cls.files, '1')
        cls.p2 = pack.read_pack(cls.files, '2')
        cls.p21 = pack.read_pack(cls.files, '21')

    def check_sheet(self, data, where):
        s = sheetreader.parse(data)
        self.assertEqual(s['version'], S.VERSION, where)
        self.assertEqual(s['rest'], 0, where)
        nm = len(s['modules'])
        for idx, _, _, fl in s['parts']:
            limit = len(s['frames']) if fl & S.PART_NESTED else nm
            self.assertLess(idx, limit, where)
        for np_, first in s['frames']:
            self.assertLessEqual(first + np_, len(s['parts']), where)
        for f, _ in s['aframes']:
            self.assertLess(f, len(s['frames']), where)
        for n, first in s['anims']:
            self.assertGreater(n, 0, where)
            self.assertLessEqual(first + n, len(s['aframes']), where)
        if s['flags'] & S.FS_PIXELS and nm:
            for m, (img, w, h) in enumerate(s['modules']):
                self.assertLessEqual(w * h, 12288, (where, m))
                ncol = s['palettes'][img][1]
                px = S.decode_pixels(s['module_data'][m], s['encoding'], w * h, ncol)
                self.assertEqual(len(px), w * h, (where, m))
                self.assertTrue(all(v < ncol for v in px), (where, m))
        return s

    def test_every_sheet_is_consistent(self):
        for i, d in enumerate(self.p1):
            self.check_sheet(d, '/1 entry %d' % i)
        for i, d in enumerate(self.p2):
            self.check_sheet(d, '/2 entry %d' % i)
        for i, d in enumerate(self.p21):
            if d is not None:
                self.check_sheet(d, '/21 entry %d' % i)

    def test_font(self):
        s = self.check_sheet(self.p1[0], 'font')
        self.assertEqual(len(s['frames']), 1)
        self.assertEqual(s['frames'][0][0], 89)
        self.assertGreaterEqual(s['palettes'][0][0], 6)
        self.assertEqual(s['encoding'], S.ENC_2BPP)   # the fade effects act on this encoding

    def test_title_png_palettes_decode(self):
        s = self.check_sheet(self.p1[1], 'title')
        pngb = s['png']
        n = s['png_colours']
        self.assertEqual(pngb[37:41], b'PLTE')
        self.assertEqual(pngb[3 * n + 49:3 * n + 53], b'tRNS')
        exe = _util.imagemagick()
        tmp = tempfile.mkdtemp(prefix='gendata-title-')
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
        for k, chunk in enumerate(s['png_palettes']):
            patched = sheetreader.patched_png(pngb, chunk, n)
            plte = patched[37:41 + 3 * n]
            self.assertEqual(zlib.crc32(plte) & 0xFFFFFFFF,
                             int.from_bytes(patched[41 + 3 * n:45 + 3 * n], 'big'))
            if exe:
                path = os.path.join(tmp, 't%d.png' % k)
                with open(path, 'wb') as f:
                    f.write(patched)
                out = subprocess.run([exe, path, 'info:-'], capture_output=True, check=True).stdout
                self.assertIn(b'240x230', out)

    def test_interface_sheets_cover_what_the_screens_paint(self):
        # (sheet, minimum frames, {animation: minimum pictures})
        needs = {
            33: (77, {0: 3, 1: 5, 2: 8, 4: 2, 6: 3, 8: 4, 9: 4, 12: 2, 14: 4, 16: 2}),
            16: (118, {13: 2, 35: 3, 36: 3, 41: 2}),
            17: (1, {7: 1, 16: 1, 17: 1, 26: 7}),
            31: (5, {0: 5, 1: 1, 2: 16, 3: 1, 4: 6, 9: 1}),
        }
        for n, (frames, anims) in needs.items():
            s = self.check_sheet(self.p2[n], 'sprite %d' % n)
            self.assertGreaterEqual(len(s['frames']), frames, n)
            for a, pics in anims.items():
                self.assertGreaterEqual(s['anims'][a][0], pics, (n, a))
        self.assertGreaterEqual(sheetreader.parse(self.p2[17])['palettes'][0][0], 3)

    def test_one_shot_effects_are_short(self):
        # Sparks, dust and bursts (sheet 17) play once in at most 8 time units
        # (16 ticks, 0.8 s, for actors other than the player); a blow landing
        # every few ticks leaves a handful of them.
        s = sheetreader.parse(self.p2[17])
        for a in (0, 1, 2, 3, 4, 5, 6, 22, 23, 56):
            n, first = s['anims'][a]
            units = sum(t for _, t in s['aframes'][first:first + n])
            self.assertLessEqual(units, 8, a)
            self.assertGreaterEqual(units, 2, a)

    def test_boot_profile_has_what_boot_reads(self):
        boot = dataset.build('boot')
        self.assertEqual(set(dataset.REQUIRED) - set(boot), set())
        p2 = pack.read_pack(boot, '2')
        self.assertEqual([i for i, e in enumerate(p2) if e is not None], [16, 17, 31, 33])
        banks = pack.read_pack(boot, '20')
        self.assertEqual(banks[0], texts.text_bank(texts.bank0_texts()))
        self.assertEqual(len(pack.read_pack(boot, '24')), 18)
        self.assertEqual(pack.read_pack(boot, '3'), [])


if __name__ == '__main__':
    unittest.main()
