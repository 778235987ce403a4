"""Writes the kit's sprite sheets and, for every module of the pixel forms,
the ARGB colours it must decode to in each palette of its image (from the
kit's sheet model: the module's palette indices and 1-5-5-5 palettes).

    python3 dump_sheets.py SOURCE_DIR OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(sys.argv[1], 'tools', 'gendata'))
import sheet as S  # noqa: E402
import sprites  # noqa: E402


def argb(c):
    a = 0xFF if c & 0x8000 else 0
    return (a << 24) | (((c >> 10) & 31) << 19) | (((c >> 5) & 31) << 11) | ((c & 31) << 3)


def flat(pixels):
    out = []
    for row in pixels:
        if isinstance(row, (list, tuple, bytes, bytearray)):
            out.extend(row)
        else:
            out.append(row)
    return out


def dump(name, sh, out):
    with open(os.path.join(out, name + '.bin'), 'wb') as f:
        f.write(sh.to_bytes())
    flags = sh.format_flags()
    with open(os.path.join(out, name + '.txt'), 'w') as f:
        if not flags & S.FS_PIXELS:
            return
        for m, mod in enumerate(sh.modules):
            if mod.pixels is None or mod.data is not None or mod.w == 0 or mod.h == 0:
                continue
            img = mod.image if flags & S.FS_MODULE_IMAGE else 0
            idx = flat(mod.pixels)[:mod.w * mod.h]
            for p, pal in enumerate(sh.palettes[img]):
                f.write('%d %d %s\n' % (m, p, ' '.join('%x' % argb(pal[i]) for i in idx)))


def main():
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    names = []
    for n in range(52):
        dump('sheet%d' % n, sprites.sprite(n), out)
        names.append('sheet%d' % n)
    for name, fn in (('font', sprites.font_sheet), ('title', sprites.title_sheet), ('banner', sprites.banner_sheet)):
        dump(name, fn(), out)
        names.append(name)
    with open(os.path.join(out, 'names.txt'), 'w') as f:
        f.write('\n'.join(names) + '\n')


main()
