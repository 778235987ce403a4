import lzma
import shutil
import struct
import subprocess
import unittest

import _util  # noqa: F401
import dataset
import pack
import sound
import tables
import texts


class PackLayout(unittest.TestCase):
    def test_hand_computed_two_subfile_pack(self):
        subs = pack.build_unpacked([b'ab', None, b'c'], [0, 2])
        L = pack.LEAD_BYTE
        # sub-file 0: E=3, S=2, F={0,2}, offsets (3 values) from the file start: 8 + 12 = 20
        expect0 = bytes([3, 0, 2, 0, 0, 0, 2, 0,
                         20, 0, 0, 0, 23, 0, 0, 0, 23, 0, 0, 0, L]) + b'ab'
        # sub-file 1: no header; table of 2 values, entry at 8
        expect1 = bytes([8, 0, 0, 0, 10, 0, 0, 0, L]) + b'c'
        self.assertEqual(subs, [expect0, expect1])

    def test_empty_pack(self):
        self.assertEqual(pack.build_unpacked([]), [bytes([0, 0, 1, 0, 0, 0, 10, 0, 0, 0])])

    def test_bad_split_rejected(self):
        with self.assertRaises(ValueError):
            pack.build_unpacked([b'a', b'b'], [1])
        with self.assertRaises(ValueError):
            pack.build_unpacked([b'a', b'b'], [0, 0])


class PacksDecodeWithLzma(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = dataset.build('sample')

    def packs(self):
        return [n for n in self.files if not n.endswith('.png')]

    def test_every_pack_file_decodes_to_its_stated_size(self):
        for name in self.packs():
            blob = self.files[name]
            length = struct.unpack('>i', blob[:4])[0]
            self.assertEqual(length, len(blob) - 4, name)
            body = blob[4:]
            size = struct.unpack_from('<Q', body, 5)[0]
            # liblzma's own .lzma reader, header as written (exact size, end marker after it)
            out = lzma.decompress(body, format=lzma.FORMAT_ALONE)
            self.assertEqual(len(out), size, name)
            self.assertEqual(out, pack.lzma_unpack(body), name)

    def test_xz_tool_agrees(self):
        xz = shutil.which('xz')
        if not xz:
            self.skipTest('xz not installed')
        for name in ('1', '2.1', '22'):
            body = self.files[name][4:]
            out = subprocess.run([xz, '--format=lzma', '-dc'], input=body,
                                 capture_output=True, check=True).stdout
            self.assertEqual(out, pack.lzma_unpack(body), name)

    def test_entries_hold_the_intended_bytes(self):
        self.assertEqual(pack.read_pack(self.files, '22'), [tables.trig_entry()[0]])
        self.assertEqual(pack.read_pack(self.files, '23'), [tables.int_tables_entry()])
        self.assertEqual(pack.read_pack(self.files, '24'), sound.sounds())
        banks = pack.read_pack(self.files, '20')
        self.assertEqual(len(banks), 13)
        self.assertEqual(banks[0], texts.text_bank(texts.bank0_texts()))

    def test_split_packs(self):
        entries, firsts = pack.read_pack_layout(self.files, '2')
        self.assertEqual(firsts, dataset.SPRITE_SPLIT)
        self.assertEqual(len(entries), 52)
        self.assertIn('2.2', self.files)
        entries, firsts = pack.read_pack_layout(self.files, '5')
        self.assertEqual(firsts, dataset.LEVEL5_SPLIT)
        self.assertEqual(len(entries), 17)

    def test_properties_byte(self):
        self.assertEqual(pack.props_byte(3, 0, 2), 93)
        self.assertEqual(self.files['22'][4], pack.props_byte(0, 2, 0))


if __name__ == '__main__':
    unittest.main()
