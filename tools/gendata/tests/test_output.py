import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile

import _util
import breaks
import dataset
import save


class Output(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='gendata-test-')
        for run in ('a', 'b'):
            _util.run_gendata('--out', os.path.join(cls.tmp, run),
                              '--jar', os.path.join(cls.tmp, run + '.jar'),
                              '--save', os.path.join(cls.tmp, run + '.sav'))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def read(self, *parts):
        with open(os.path.join(self.tmp, *parts), 'rb') as f:
            return f.read()

    def test_byte_identical_across_runs(self):
        a = sorted(os.listdir(os.path.join(self.tmp, 'a')))
        b = sorted(os.listdir(os.path.join(self.tmp, 'b')))
        self.assertEqual(a, b)
        for name in a:
            self.assertEqual(self.read('a', name), self.read('b', name), name)
        self.assertEqual(self.read('a.jar'), self.read('b.jar'))
        self.assertEqual(self.read('a.sav'), self.read('b.sav'))

    def test_folder_holds_every_required_resource(self):
        names = set(os.listdir(os.path.join(self.tmp, 'a')))
        for n in dataset.REQUIRED:
            self.assertIn(n, names)

    def test_jar_lists_every_required_name_with_the_folder_bytes(self):
        path = os.path.join(self.tmp, 'a.jar')
        with zipfile.ZipFile(path) as z:
            self.assertIsNone(z.testzip())
            names = z.namelist()
            for n in dataset.REQUIRED:
                self.assertIn(n, names)
                self.assertEqual(z.read(n), self.read('a', n), n)
            methods = {i.compress_type for i in z.infolist()}
            self.assertEqual(methods, {zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED})
            self.assertIn('META-INF/', names)
            self.assertTrue(all(i.date_time == (2001, 1, 1, 0, 0, 0) for i in z.infolist()))
        unzip = shutil.which('unzip')
        if unzip:
            listing = subprocess.run([unzip, '-l', path], capture_output=True, check=True).stdout.decode()
            listed = {line.split()[-1] for line in listing.splitlines()[3:-2]}
            self.assertTrue(set(dataset.REQUIRED) <= listed)
            subprocess.run([unzip, '-tq', path], capture_output=True, check=True)

    def test_every_break_kind_changes_the_output(self):
        import jar
        base = dataset.build('boot')
        base_jar = jar.build_jar(base, dataset.ordered_names(base))
        for kind in sorted(breaks.KINDS):
            files = breaks.apply_data(kind, dict(base))
            data = breaks.apply_jar(kind, jar.build_jar(files, dataset.ordered_names(files)))
            self.assertTrue(files != base or data != base_jar, kind)

    def test_every_save_kind_changes_the_record_only(self):
        sample = save.sample_record()
        for kind in sorted(breaks.SAVE_KINDS):
            rec = breaks.save_record(kind)
            if kind.startswith('save-short-'):
                # A file cut short: the sample's first bytes.
                self.assertLess(len(rec), len(sample), kind)
                self.assertEqual(rec, sample[:len(rec)], kind)
            else:
                self.assertEqual(len(rec), len(sample), kind)
                self.assertNotEqual(rec, sample, kind)
            self.assertEqual(breaks.apply_data(kind, {'1': b'x'}), {'1': b'x'}, kind)
        self.assertEqual(breaks.save_record(None), sample)
        # Current weapon 5 at offset 30; snapshot 0 of level 6: animation 100 at 805, tracked UID at 792.
        self.assertEqual(struct.unpack_from('<h', breaks.save_record('save-weapon-5'), 30)[0], 5)
        snap = breaks.save_record('save-snapshot-animation-100')
        self.assertEqual((snap[14], snap[805], struct.unpack_from('<h', snap, 792)[0]), (6, 100, breaks.TRACKED_UID))

    def test_break_through_the_command_line(self):
        import gendata
        d = os.path.join(self.tmp, 'brk')
        self.assertEqual(gendata.main(['--profile', 'boot', '--out', d, '--break', 'text-few-strings']), 0)
        self.assertIn('20', os.listdir(d))

    def test_zip_breaks_are_seen_by_zipfile(self):
        d = os.path.join(self.tmp, 'zcd')
        _util.run_gendata('--out', d, '--jar', d + '.jar', '--break', 'zip-central-dir')
        with self.assertRaises(zipfile.BadZipFile):
            with zipfile.ZipFile(d + '.jar') as z:
                z.namelist()
        _util.run_gendata('--out', d, '--jar', d + '.jar', '--break', 'zip-bad-deflate')
        with zipfile.ZipFile(d + '.jar') as z:
            with self.assertRaises(Exception):
                z.read('24')

    def test_decode_bomb_sheet_is_small_but_decodes_huge(self):
        import pack
        import struct
        import zlib
        files = breaks.apply_data('sheet-decode-bomb', dataset.build('boot'))
        sheet = pack.read_pack_layout(files, '2')[0][5]
        self.assertLess(len(sheet), 3000)
        png = sheet[sheet.find(b'\x89PNG'):]
        self.assertEqual(png[12:16], b'IHDR')
        width, height, depth, colour_type = struct.unpack_from('>IIBB', png, 16)
        self.assertEqual((width, height, depth, colour_type), (4096, 4096, 1, 3))
        self.assertEqual((png[37:41], png[55:59]), (b'PLTE', b'tRNS'))
        idat = png.find(b'IDAT')
        length, = struct.unpack_from('>I', png, idat - 4)
        self.assertEqual(len(zlib.decompress(png[idat + 4:idat + 4 + length])), 4096 * 513)
        # palette count and colour count follow the stored PNG (up to its IEND chunk and CRC)
        end = sheet.find(b'IEND') + 8
        self.assertEqual((sheet[end], sheet[end + 1]), (40, 2))
        self.assertEqual(len(sheet) - end - 2, 40 * (4 * 2 + 8))

    def test_missing_resource_break_removes_it_from_both(self):
        d = os.path.join(self.tmp, 'miss')
        _util.run_gendata('--out', d, '--jar', d + '.jar', '--break', 'missing-resource')
        self.assertNotIn('new.png', os.listdir(d))
        with zipfile.ZipFile(d + '.jar') as z:
            self.assertNotIn('new.png', z.namelist())


if __name__ == '__main__':
    unittest.main()
