import io
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import wave
from fractions import Fraction

import _util
import breaks
import dataset
import level
import pack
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


def read_smf(data):
    """A Standard MIDI File read from the format: (format, division, tracks), each track a list
    of (absolute tick, kind, payload) with kind 'channel', 'meta' (payload (type, bytes)) or
    'sysex'.  Every delta time and length must be a variable-length number of 1 to 4 bytes and
    every track must end with its End of Track event."""
    def varlen(b, p):
        v = 0
        for k in range(4):
            v = (v << 7) | (b[p + k] & 0x7F)
            if b[p + k] < 0x80:
                return v, p + k + 1
        raise ValueError('variable-length number longer than 4 bytes')

    if data[:4] != b'MThd':
        raise ValueError('no header chunk')
    hlen, fmt, ntrk, division = struct.unpack_from('>IHHH', data, 4)
    at = 8 + hlen
    tracks = []
    while at < len(data):
        tag, n = data[at:at + 4], struct.unpack_from('>I', data, at + 4)[0]
        body = data[at + 8:at + 8 + n]
        if len(body) != n:
            raise ValueError('chunk runs past the file')
        at += 8 + n
        if tag != b'MTrk':
            continue
        events, p, tick, status, ended = [], 0, 0, None, False
        while p < n:
            if ended:
                raise ValueError('events after End of Track')
            delta, p = varlen(body, p)
            tick += delta
            b = body[p]
            if b == 0xFF:
                mtype = body[p + 1]
                ln, p = varlen(body, p + 2)
                events.append((tick, 'meta', (mtype, body[p:p + ln])))
                p += ln
                ended = mtype == 0x2F
                status = None
            elif b in (0xF0, 0xF7):
                ln, p = varlen(body, p + 1)
                events.append((tick, 'sysex', body[p:p + ln]))
                p += ln
                status = None
            else:
                if b >= 0x80:
                    status, p = b, p + 1
                elif status is None:
                    raise ValueError('data byte without a status')
                size = 1 if 0xC0 <= status <= 0xDF else 2
                events.append((tick, 'channel', bytes([status]) + body[p:p + size]))
                p += size
        if not ended:
            raise ValueError('track without End of Track')
        tracks.append(events)
    if len(tracks) != ntrk:
        raise ValueError('%d tracks, %d announced' % (len(tracks), ntrk))
    return fmt, division, tracks


def song_facts(data):
    """(channel messages, last tick, length in microseconds) of a song: its tempo map applied to
    the last track end (500000 us a quarter before any tempo event), exact."""
    _, division, tracks = read_smf(data)
    messages = sum(1 for t in tracks for e in t if e[1] == 'channel')
    last = max(t[-1][0] for t in tracks)
    tempos = sorted((tick, int.from_bytes(p[1], 'big')) for t in tracks for tick, kind, p in t
                    if kind == 'meta' and p[0] == 0x51)
    us, tick, tempo_now = 0, 0, 500000
    for at, value in tempos + [(last, None)]:
        us += Fraction((at - tick) * tempo_now, division)
        tick = at
        tempo_now = value
    return messages, last, us


class HostileSongs(unittest.TestCase):
    # kind -> (format, channel messages, last tick, length in microseconds), from how each song is
    # made: the melody's 8 notes and a program change (17 messages), ticks at 500000 us a quarter
    # and 96 a quarter unless the song sets its own.
    EXPECTED = {
        'midi-ticks-near-max': (1, 22, 0x7FFFFFFF, Fraction(0x7FFFFFFF * 500000, 96)),
        'midi-largest-tempo': (0, 17, 0x7FFFFFFF, 0x7FFFFFFF * 0xFFFFFF),
        'midi-meta-only': (0, 0, 384, 1500000),
        'midi-length-0': (0, 0, 0, 0),
        'midi-notes-at-tick-0': (0, 17, 0, 0),
    }

    def test_every_song_kind_is_a_valid_file_of_its_length(self):
        self.assertEqual(sorted(breaks.SONG_KINDS), sorted(self.EXPECTED))
        for kind, (_, song) in breaks.SONG_KINDS.items():
            fmt, messages, last, us = self.EXPECTED[kind]
            data = song()
            self.assertEqual(read_smf(data)[0], fmt, kind)
            self.assertEqual(song_facts(data), (messages, last, us), kind)

    def test_near_max_ticks_end_each_track_in_turn(self):
        _, _, tracks = read_smf(breaks.SONG_KINDS['midi-ticks-near-max'][1]())
        self.assertEqual([t[-1][0] for t in tracks], [0, 0x7FFFFFFF, 0x7FFFFFFE])
        self.assertEqual([e[0] for e in tracks[2] if e[1] == 'channel'], [0, 384, 0x7FFFFFFD])
        self.assertEqual([e[0] for e in tracks[1] if e[1] == 'channel'][-2:], [0x7FFFFFFE, 0x7FFFFFFF])

    def test_meta_only_song_holds_every_meta_kind(self):
        _, _, (track,) = read_smf(breaks.SONG_KINDS['midi-meta-only'][1]())
        self.assertEqual(sorted({p[0] for _, kind, p in track}),
                         [0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x20, 0x2F, 0x51, 0x58, 0x59, 0x7F])
        self.assertTrue(all(kind == 'meta' for _, kind, _ in track))

    def test_song_kinds_replace_the_title_and_level_1_music(self):
        base = dataset.build('boot')
        for kind, (_, song) in breaks.SONG_KINDS.items():
            entries = pack.read_pack(breaks.apply_data(kind, dict(base)), '24')
            self.assertEqual(entries[0], song(), kind)
            self.assertEqual(entries[1], song(), kind)
            self.assertEqual(entries[2:], pack.read_pack(base, '24')[2:], kind)

    def test_sample_music_reads_as_valid_files(self):
        for i in sound.MUSIC_IDS:
            read_smf(sound.sounds()[i])


class PngAgainstImageMagick(unittest.TestCase):
    def test_every_colour_type_and_depth(self):
        exe = _util.imagemagick()
        if not exe:
            self.skipTest('ImageMagick convert not installed')
        import random
        r = random.Random(3)
        tmp = tempfile.mkdtemp(prefix='gendata-png-')
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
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
