#!/usr/bin/env python3
"""Renders generated sheets into PNG contact sheets for a quick look (kit tool; uses the
sheet objects, not a reader of the binary form)."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import png        # noqa: E402
import sheet as S  # noqa: E402
import sprites    # noqa: E402
import texts      # noqa: E402


def _rgba(c):
    v = S.argb_of_1555(c)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, (v >> 24) & 255)


def render_frames(sh, frames, palette=0, cell=(40, 40), cols=10, bg=(30, 30, 40, 255)):
    rows_n = (len(frames) + cols - 1) // cols
    W, H = cell[0] * cols, cell[1] * rows_n
    img = [[bg for _ in range(W)] for _ in range(H)]
    for k, f in enumerate(frames):
        ox = (k % cols) * cell[0] + cell[0] // 2
        oy = (k // cols) * cell[1] + cell[1] // 2
        draw_frame(sh, img, f, ox, oy, palette)
    return img


def draw_frame(sh, img, f, ox, oy, palette):
    for p in sh.frames[f].parts:
        if p.flags & S.PART_NESTED:
            draw_frame(sh, img, p.index, ox + p.x, oy + p.y, palette)
            continue
        m = sh.modules[p.index]
        if m.pixels is None:
            continue
        pal = sh.palettes[m.image][palette % len(sh.palettes[m.image])]
        for y, row in enumerate(m.pixels):
            for x, v in enumerate(row):
                c = _rgba(pal[v])
                if c[3] == 0:
                    continue
                X, Y = ox + p.x + x, oy + p.y + y
                if 0 <= Y < len(img) and 0 <= X < len(img[0]):
                    img[Y][X] = c


def render_text(lines, palette_of_line=None, width=240):
    sh = sprites.font_sheet()
    H = 16 * len(lines) + 4
    img = [[(20, 20, 30, 255)] * width for _ in range(H)]
    for i, line in enumerate(lines):
        x = 2
        pal = palette_of_line(i) if palette_of_line else i % 6
        for ch in line.upper():
            g = sprites.FONT_CHARS.find(ch)
            if g < 0:
                x += sprites.FONT_SPACE_W
                continue
            mod = sh.frames[0].parts[g].index
            m = sh.modules[mod]
            p = sh.palettes[0][pal]
            for y, row in enumerate(m.pixels):
                for xx, v in enumerate(row):
                    c = _rgba(p[v])
                    if c[3] and 0 <= x + xx < width:
                        img[2 + 16 * i + y][x + xx] = c
            x += m.w
    return img


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--out', required=True, help='folder for the PNG files')
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)

    def save(name, img):
        with open(os.path.join(a.out, name), 'wb') as f:
            f.write(png.write_png(img, 6, 8, filters=0, level=6))
    t = texts.bank0_texts()
    save('font.png', render_text([t[1], t[22], t[26], t[106], t[114], sprites.FONT_CHARS[:40],
                                  sprites.FONT_CHARS[40:]]))
    for n in (16, 17, 31, 33, 5, 7, 12):
        sh = sprites.sprite(n)
        if sh.pixels:
            save('sheet%d.png' % n, render_frames(sh, list(range(len(sh.frames))),
                                                  cell=(44, 44) if n != 33 else (130, 110)))
    title = sprites.title_sheet().single_png[0]
    with open(os.path.join(a.out, 'title.png'), 'wb') as f:
        f.write(title)
    save('banner.png', render_frames(sprites.banner_sheet(), [0], cell=(170, 70), cols=1))


if __name__ == '__main__':
    main()
