#!/usr/bin/env python3
"""Seed corpora of the fuzz targets, made from the data kit (tools/gendata):
the valid sample data set and every broken variant, cut into the inputs each
target reads (whole JARs, pack files, unpacked packs, single entries, PNG,
MIDI and WAV files, the progress record), plus a few small texts for the text
readers.  Writes OUT/<target>/<name>; the same arguments give the same files.

    python3 fuzz/make_seeds.py OUT
"""

import hashlib
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'gendata'))

import breaks   # noqa: E402
import dataset  # noqa: E402
import jar      # noqa: E402
import pack     # noqa: E402
import save     # noqa: E402


class Corpus:
    def __init__(self, out):
        self.out = out
        self.seen = set()

    def add(self, target, data, label):
        key = (target, hashlib.sha1(data).digest())
        if key in self.seen:  # the same input from another variant
            return
        self.seen.add(key)
        folder = os.path.join(self.out, target)
        os.makedirs(folder, exist_ok=True)
        name = '%s-%s' % (label, hashlib.sha1(data).hexdigest()[:12])
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


def unpack_file(blob):
    length = struct.unpack_from('>i', blob, 0)[0]
    return pack.lzma_unpack(blob[4:4 + length])


def pack_entries(files, name):
    """Entry index -> content (lead byte dropped) of a pack and its sub-files."""
    sub0 = unpack_file(files[name])
    count, subs = struct.unpack_from('<HH', sub0, 0)
    firsts = struct.unpack_from('<%dH' % subs, sub0, 4)
    out = {}
    for k in range(subs):
        data = sub0 if k == 0 else unpack_file(files['%s.%d' % (name, k)])
        base = 4 + 2 * subs if k == 0 else 0
        lo = firsts[k]
        hi = firsts[k + 1] if k + 1 < subs else count
        offsets = struct.unpack_from('<%dI' % (hi - lo + 1), data, base)
        for i in range(hi - lo):
            a, b = offsets[i], offsets[i + 1]
            if b > a:
                out[lo + i] = data[a + 1:b]
    return out


# The levels level_fuzz plays, in the order of its selector byte.
PLAYED_LEVELS = list(range(11)) + [16]

# The screens the level targets play on (fuzz/level_play.h): choice 0 is the
# plain 240-px screen, 1..3 the wider ones, 4..7 the same with in-between
# frames. level_fuzz takes it as its first byte / 12, progress_record_fuzz
# as the top three bits of its length field.
DISPLAY_CHOICES = range(8)


def whole_pack(files, name):
    """A pack's entries as one unpacked sub-file (the form the targets serve)."""
    sub0 = unpack_file(files[name])
    count = struct.unpack_from('<H', sub0, 0)[0]
    entries = pack_entries(files, name)
    return pack.build_unpacked([entries.get(i) for i in range(count)])[0]


def add_data_set(c, files, label):
    """Seeds from one data set (the valid one or a broken variant)."""
    def attempt(fn):
        try:
            fn()
        except Exception:  # a broken variant that cannot be cut up: skip that part
            pass

    for name, blob in files.items():
        if name.endswith('.png'):
            c.add('png_fuzz', blob, '%s-%s' % (label, name))
            continue
        c.add('lzma_fuzz', blob, '%s-%s' % (label, name))
        attempt(lambda: c.add('pack_fuzz', unpack_file(blob), '%s-%s' % (label, name)))
    attempt(lambda: c.add('text_bank_fuzz', unpack_file(files['20']), label))
    for n in ('22', '23'):
        attempt(lambda: c.add('tables_fuzz', unpack_file(files[n]), '%s-%s' % (label, n)))
    for selector, lv in enumerate(PLAYED_LEVELS):
        for choice in DISPLAY_CHOICES:
            attempt(lambda: c.add('level_fuzz', bytes([selector + 12 * choice]) + whole_pack(files, str(3 + lv)),
                                  '%s-level%d-screen%d' % (label, lv, choice)))

    def sheets():
        for n in ('1', '2', '21'):
            for i, e in pack_entries(files, n).items():
                c.add('sprite_sheet_fuzz', e, '%s-%s-%d' % (label, n, i))
    attempt(sheets)

    def sounds():
        for i, e in pack_entries(files, '24').items():
            c.add('wav_fuzz' if e[:4] == b'RIFF' else 'midi_fuzz', e, '%s-%d' % (label, i))
    attempt(sounds)


def add_progress_records(c, files):
    """A record continuing each played level (at a checkpoint, with kills and
    object states), followed by that level's pack."""
    for lv in PLAYED_LEVELS:
        rec = save.progress_record(level=lv, max_unlocked=lv, checkpoint=3, pos=(60, 300), weapon_levels=(1, 0),
                                   track1=(2, 0), health=50, points=99, killed={min(lv, 10): [2, 3]},
                                   object_states=[0, -99, 1, 2] * 8)
        for choice in DISPLAY_CHOICES:
            c.add('progress_record_fuzz', struct.pack('<H', len(rec) | choice << 13) + rec +
                  whole_pack(files, str(3 + lv)), 'level%d-screen%d' % (lv, choice))
    rec = save.sample_record()
    c.add('progress_record_fuzz', struct.pack('<H', len(rec)) + rec, 'sample-no-pack')


# The levels level_snapshot_fuzz plays, in the order of its selector byte.
SNAPSHOT_LEVELS = (4, 6, 9)


def snapshot_blocks(lv):
    """Level blocks (record offsets 772..1126) for level lv: none saved, and
    one naming actors of the generated level (their ids, places, states)."""
    import level_content
    records = level_content.content(lv, 40, 18)[0]
    actors = [(r[1], r[2], r[3]) for r in records[:3]] + [(-1, 0, 0)] * 3
    empty = bytearray(1127 - 772)
    named = bytearray(1127 - 772)

    def put(fmt, at, *v):
        struct.pack_into(fmt, named, at - 772, *v)
    if lv == 4:
        put('<BhhI', 772, 1, actors[0][1], actors[0][2], 0)
    if lv == 6:
        for i in range(3):
            put('<h', 792 + 2 * i, actors[i][0])
            # snapshot: animation, frame, x, y, state, flags, timer
            put('<BBhhiii', 805 + 18 * i, 0, 0, actors[i][1], actors[i][2], 0, 0, 0)
        put('<hhh', 859, -1, 0, 0)
    if lv == 9:
        put('<hhhh', 865, actors[0][0], -1, -1, 0)
        put('<hhh', 873, 0, 0, 0)
        put('<h', 859, -1)
        for i in range(11):  # part state records: x, y, vx, vy, state, flags
            put('<hhiiii', 907 + 20 * i, actors[0][1] + 10 * i, actors[0][2], 0, 0, 0, 0)
    put('<BBB', 802, 0, 0, 0)
    return [('none', bytes(empty)), ('named', bytes(named))]


def add_level_snapshots(c, files):
    """The checkpoint fields and level blocks of a record on levels 4, 6 and
    9, followed by that level's pack, on each screen."""
    for selector, lv in enumerate(SNAPSHOT_LEVELS):
        # checkpoint 3, the player at (60, 300) facing right, not finished,
        # state 0, form 0
        checkpoint = struct.pack('<hhhhhhh', 3, 60, 300, 0, 0, 0, 0)
        for label, block in snapshot_blocks(lv):
            for choice in DISPLAY_CHOICES:
                c.add('level_snapshot_fuzz', bytes([selector + 3 * choice]) + checkpoint + block +
                      whole_pack(files, str(3 + lv)), 'level%d-%s-screen%d' % (lv, label, choice))


def add_release_archives(c):
    """Release archives as the launcher's update installs them: the launcher
    and the game program at their places, libraries, folders, stored and
    deflated entries, a replaced file under another case."""
    import io
    import zipfile

    def archive(items):
        out = io.BytesIO()
        with zipfile.ZipFile(out, 'w') as z:
            for name, data, method in items:
                info = zipfile.ZipInfo(name, date_time=(2026, 1, 2, 3, 4, 6))
                info.compress_type = method
                info.external_attr = (0o40755 << 16) | 0x10 if name.endswith('/') else 0o644 << 16
                z.writestr(info, data)
        return out.getvalue()

    D, S = zipfile.ZIP_DEFLATED, zipfile.ZIP_STORED
    build = [('Duskveil.exe', b'MZ launcher' * 40, D), ('bin/', b'', S), ('bin/dusk_veil.exe', b'MZ game' * 60, D),
             ('bin/runtime.dll', b'MZ library', S)]
    c.add('release_install_fuzz', archive(build), 'build')
    c.add('release_install_fuzz', archive(build + [('game/', b'', S), ('game/readme.txt', b'read me\r\n', S),
                                                   ('LAUNCHER.CFG', b'scale=2\r\n', D)]), 'build-more')
    c.add('release_install_fuzz', archive([('duskveil.exe', b'MZ', S), ('BIN/Dusk_Veil.exe', b'MZ', S),
                                           ('bin\\new.dll', b'MZ', S)]), 'build-case')


def add_texts(c):
    c.add('settings_ini_fuzz', b'; settings\r\n[display]\r\nwidth=480\r\nfps=60\r\nfullscreen=1\r\n'
          b'interpolation=0\r\nvolume=55\r\nmute=yes\r\nwindow_scale=4\r\njar=C:\\Games\\g.jar\r\n'
          b'[keys]\r\njump=Space, Up\r\nattack=X\r\n[gamepad]\r\njump=A\r\ndeadzone=35\r\n', 'sample')
    c.add('launcher_cfg_fuzz', b'# launcher\r\n# settings\r\njar=game/Duskveil.jar\r\nscale=3\r\nfullscreen=0\r\n',
          'sample')
    c.add('launcher_cfg_fuzz', b'jar=\\\\server\\share\\x.jar\nscale=9\nfullscreen=true\n', 'unc')
    c.add('input_script_fuzz', b'# keys\n10 + -5\n12 - -5\n30 ! 7\n40 + 53\n41 - 53\n', 'sample')
    c.add('autoplay_script_fuzz', b'10 + -5\n12 - -5\n40 + 53 41 - 53\n', 'sample')
    c.add('release_json_fuzz', b'[{"tag_name":"v1.2.3","draft":false,"prerelease":false,"assets":['
          b'{"name":"duskveil-1.2.3.zip","browser_download_url":"https://example.test/d/duskveil-1.2.3.zip"},'
          b'{"name":"duskveil-1.2.3.zip.sig","browser_download_url":"https://example.test/d/duskveil-1.2.3.zip.sig"}'
          b']},{"tag_name":"v1.2.2","draft":true,"assets":[]}]', 'sample')


def add_deflate(c, files):
    for name in ('20', '22', 'logo.png'):
        data = files[name]
        raw = zlib.compressobj(9, zlib.DEFLATED, -15)
        stream = raw.compress(data) + raw.flush()
        c.add('inflate_fuzz', bytes([0x40]) + stream, 'raw-' + name)
        c.add('inflate_fuzz', bytes([0x41]) + zlib.compress(data, 6), 'zlib-' + name)
        c.add('inflate_fuzz', bytes([0x42]) + zlib.compress(data, 1), 'keep-' + name)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    c = Corpus(argv[1])
    base = dataset.build('sample', 0)
    base_jar = jar.build_jar(base, dataset.ordered_names(base))
    add_data_set(c, base, 'sample')
    for target in ('jar_fuzz', 'zip_extractor_fuzz'):
        c.add(target, base_jar, 'sample')
    add_progress_records(c, base)
    add_level_snapshots(c, base)
    add_release_archives(c)
    add_deflate(c, base)
    add_texts(c)
    for kind in sorted(breaks.KINDS):
        _, data_fn, jar_fn = breaks.KINDS[kind]
        if data_fn is not None:
            files = dict(base)
            data_fn(files)
            changed = {n: b for n, b in files.items() if base.get(n) != b}
            add_data_set(c, changed if not any(n.startswith(('2', '24')) for n in changed) else files, kind)
        if jar_fn is not None:
            for target in ('jar_fuzz', 'zip_extractor_fuzz'):
                c.add(target, jar_fn(base_jar), kind)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
