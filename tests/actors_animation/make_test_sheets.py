"""Writes the sprite sheets of the actor animation and painting tests with
the data kit's sheet model, and the ARGB colours every module decodes to in
each palette (from the model's palette indices and 1-5-5-5 palettes).

    python3 make_test_sheets.py SOURCE_DIR OUT_DIR

actor.bin  (the actor's own sheet)
  modules  m0 4x3 indices 1..11 (bottom-right pixel transparent), m1 2x2 12..15
  frames   f0: m0 at (-2, -3), body rect (-2, -3, 4, 3), attack rect (2, -3, 5, 2)
           f1: m1 at (0, 0), no rectangles
           f2: m0 at (0, 0) and m1 at (4, 1), body rect (0, 0, 6, 3)
  anims    a0: f0 time 2, f1 time 3, f2 time 4
           a1: f1 time 0
           a2: f2 time 1, f0 time 2 moved by (3, -1)
           a3: f0 time 1
  two palettes of 16 colours
actor_packed.bin  the same sheet in the packed-runs encoding (the one whose
  pixels take the red tint of a blinking player), same colours
glyphs.bin (stands for the table sheets 20, 33, 34, 40, 44, 46, 50)
  modules  g0..g13 2x2, solid index k + 1
  frames   k = g(k) at (0, 0)           (frame k is glyph k)
  anims    a0: frame 0;  a1: frames 1, 2, 3;  a2: frames 4, 5;  a3: frame 6;
           a4: frames 7, 8 (times 1)
           a5..a26: seven frames, frame j of animation a is (a + j) % 14
  frames 14..39 show module k % 14
  three palettes of 16 colours
Each .txt line: module palette argb... (row-major pixels).
"""
import os
import sys

sys.path.insert(0, os.path.join(sys.argv[1], 'tools', 'gendata'))
import sheet as S  # noqa: E402


def palette(seed):
    out = [S.TRANSPARENT_1555]
    for i in range(1, 16):
        out.append(S.rgb1555((i * 16 + seed) & 0xF8, (200 - i * 8 + seed) & 0xF8, (i * 40 + seed * 3) & 0xF8))
    return out


def actor_sheet():
    sh = S.Sheet()
    sh.encoding = S.ENC_4BPP
    sh.add_module(S.Module(4, 3, [[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 0]]))
    sh.add_module(S.Module(2, 2, [[12, 13], [14, 15]]))
    sh.add_frame([S.Part(0, -2, -3)], [(-2, -3, 4, 3), (2, -3, 5, 2)])
    sh.add_frame([S.Part(1, 0, 0)])
    sh.add_frame([S.Part(0, 0, 0), S.Part(1, 4, 1)], [(0, 0, 6, 3)])
    sh.add_anim([S.AnimFrame(0, 2), S.AnimFrame(1, 3), S.AnimFrame(2, 4)])
    sh.add_anim([S.AnimFrame(1, 0)])
    sh.add_anim([S.AnimFrame(2, 1), S.AnimFrame(0, 2, 3, -1)])
    sh.add_anim([S.AnimFrame(0, 1)])
    sh.palettes = [[palette(0), palette(64)]]
    return sh


def packed_actor_sheet():
    sh = actor_sheet()
    sh.encoding = S.ENC_PACKED_RUNS
    return sh


def glyph_sheet():
    sh = S.Sheet()
    sh.encoding = S.ENC_4BPP
    for k in range(14):
        sh.add_module(S.Module(2, 2, [[k + 1, k + 1], [k + 1, k + 1]]))
        sh.add_frame([S.Part(k, 0, 0)])
    sh.add_anim([S.AnimFrame(0, 1)])
    sh.add_anim([S.AnimFrame(1, 1), S.AnimFrame(2, 1), S.AnimFrame(3, 1)])
    sh.add_anim([S.AnimFrame(4, 1), S.AnimFrame(5, 1)])
    sh.add_anim([S.AnimFrame(6, 1)])
    sh.add_anim([S.AnimFrame(7, 1), S.AnimFrame(8, 1)])
    # Frames 14..39 repeat the glyphs (frame k shows module k % 14);
    # animations 5..26 have seven frames: frame j of animation a is
    # frame (a + j) % 14.
    for k in range(14, 40):
        sh.add_frame([S.Part(k % 14, 0, 0)])
    for a in range(5, 27):
        sh.add_anim([S.AnimFrame((a + j) % 14, 1) for j in range(7)])
    sh.palettes = [[palette(8), palette(16), palette(24)]]
    return sh


def dump(name, sh, out):
    with open(os.path.join(out, name + '.bin'), 'wb') as f:
        f.write(sh.to_bytes())
    with open(os.path.join(out, name + '.txt'), 'w') as f:
        for m, mod in enumerate(sh.modules):
            idx = [i for row in mod.pixels for i in row]
            for p, pal in enumerate(sh.palettes[0]):
                f.write('%d %d %s\n' % (m, p, ' '.join('%x' % S.argb_of_1555(pal[i]) for i in idx)))


def main():
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    dump('actor', actor_sheet(), out)
    dump('actor_packed', packed_actor_sheet(), out)
    dump('glyphs', glyph_sheet(), out)


main()
