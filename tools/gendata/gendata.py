#!/usr/bin/env python3
"""Synthetic game data generator.

Writes a small, valid data set (or a broken variant of it) as an extracted data folder
and optionally as a JAR.  Output is byte-identical for the same arguments.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import breaks    # noqa: E402
import dataset   # noqa: E402
import jar       # noqa: E402


RESOURCE_NAME = re.compile(r'^[0-9]+(\.[0-9]+)?$')


def write_folder(path, files):
    os.makedirs(path, exist_ok=True)
    # Remove stale resources of an earlier run (only plain files we could have written).
    for name in os.listdir(path):
        full = os.path.join(path, name)
        if os.path.isfile(full) and name not in files and not name.startswith('.'):
            if name in dataset.REQUIRED or RESOURCE_NAME.match(name):
                os.remove(full)
    for name, data in files.items():
        full = os.path.join(path, name)
        try:
            with open(full, 'rb') as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        tmp = full + '.tmp'
        with open(tmp, 'wb') as f:
            f.write(data)
        os.replace(tmp, full)


def write_file(path, data):
    d = os.path.dirname(os.path.abspath(path))
    os.makedirs(d, exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def main(argv=None):
    kinds = '\n'.join('  %-22s %s' % (k, v[0]) for k, v in {**breaks.KINDS, **breaks.SAVE_KINDS}.items())
    ap = argparse.ArgumentParser(
        description='Generate the synthetic Duskveil data set.',
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog='profiles:\n  boot    what boot, sound question, title and main menu read\n'
               '  levels  boot + sprites, level texts, level packs, "/21" layer sheets\n'
               '  sample  (default) levels\n\n'
               'break kinds:\n' + kinds)
    ap.add_argument('--out', help='write the extracted data folder here')
    ap.add_argument('--jar', help='also write the data set as a JAR file')
    ap.add_argument('--save', help='also write a sample progress record (save file)')
    ap.add_argument('--profile', default='sample', choices=dataset.PROFILES)
    ap.add_argument('--seed', type=int, default=0, help='varies the level layer patterns')
    ap.add_argument('--break', dest='brk', metavar='KIND', choices=sorted({**breaks.KINDS, **breaks.SAVE_KINDS}),
                    help='write a broken variant (see the list below; the save-* kinds damage the --save record)')
    args = ap.parse_args(argv)
    if not args.out and not args.jar and not args.save:
        ap.error('nothing to write: give --out, --jar or --save')

    files = dataset.build(args.profile, args.seed)
    if args.brk:
        breaks.apply_data(args.brk, files)
    if args.out:
        write_folder(args.out, files)
    if args.jar:
        data = jar.build_jar(files, dataset.ordered_names(files))
        if args.brk:
            data = breaks.apply_jar(args.brk, data)
        write_file(args.jar, data)
    if args.save:
        write_file(args.save, breaks.save_record(args.brk))
    return 0


if __name__ == '__main__':
    sys.exit(main())
