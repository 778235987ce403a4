"""Contents of the generated sprite sheets: the font, the title pictures, the interface
sheets read at boot and the generic sheets of the remaining sprite numbers."""

import art
import level_content
from glyphs import glyph10
import png as pngmod
import sheet as S
from sheet import Sheet, Module, Part, AnimFrame, rgb1555

T = S.TRANSPARENT_1555

# The 89 characters of the font, index = glyph number.
FONT_CHARS = (
    " !\"#$%&'*+,_./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ()-"
    "\u00c4\u00d6\u00dc\u00df\u00a1\u00bf\u00c1\u00c0\u00c3\u00c8\u00c9\u00ca"
    "\u00ce\u00cf\u00cd\u00d3\u00d4\u00d5\u00da\u00d9\u00d1\u00c7\u00d2"
    "\u00a9\u011e\u00c2\u00cc\u015e\u0130"
)
assert len(FONT_CHARS) == 89

FONT_GLYPH_W = 6      # advance of every glyph but the space
FONT_SPACE_W = 4      # module 0 width
FONT_HEIGHT = 11      # module 1 height: text height

# (ink, shadow) per font palette; palette 2 is the highlight colour.
FONT_COLOURS = [
    ((255, 255, 255), (40, 40, 56)),
    ((136, 200, 255), (16, 32, 72)),
    ((255, 200, 64), (96, 40, 0)),
    ((120, 240, 120), (0, 64, 0)),
    ((255, 96, 96), (72, 0, 0)),
    ((248, 232, 176), (56, 40, 24)),
]


def font_sheet():
    sh = Sheet()
    sh.encoding = S.ENC_2BPP
    sh.with_anims = False
    sh.palettes = [[[T, rgb1555(*ink), rgb1555(*shadow), rgb1555(128, 128, 128)]
                    for ink, shadow in FONT_COLOURS]]
    for g, ch in enumerate(FONT_CHARS):
        w = FONT_SPACE_W if ch == ' ' else FONT_GLYPH_W
        img = art.canvas(w, FONT_HEIGHT)
        if ch != ' ':
            bm = glyph10(ch)
            for y, row in enumerate(bm):
                for x, p in enumerate(row):
                    if p:
                        if img[y + 1][x + 1] == 0:
                            img[y + 1][x + 1] = 2
                        img[y][x] = 1
        sh.add_module(Module(w, FONT_HEIGHT, img))
    sh.add_frame([Part(g) for g in range(len(FONT_CHARS))])
    return sh


# ---------------------------------------------------------------- title pictures

TITLE_W, TITLE_H = 240, 230


def _title_indices():
    img = art.canvas(TITLE_W, TITLE_H, 0)
    # Sky bands (indices 1..6), a moon, hills, the name.
    for y in range(TITLE_H):
        art.fill_rect(img, 0, y, TITLE_W, 1, 1 + min(5, y * 6 // 150))
    art.disc(img, 180, 50, 24, 7)
    art.disc(img, 190, 44, 20, 1)
    for x in range(TITLE_W):
        top = 150 + ((x * 7) % 23) - ((x * 3) % 17)
        art.fill_rect(img, x, top, 1, TITLE_H - top, 8)
        top2 = 185 + ((x * 5) % 13)
        art.fill_rect(img, x, top2, 1, TITLE_H - top2, 9)
    name = 'DUSKVEIL'
    art.text(img, (TITLE_W - art.text_width(name, 4)) // 2, 70, name, 10, 4, shadow=11)
    sub = 'SAMPLE DATA'
    art.text(img, (TITLE_W - art.text_width(sub, 2)) // 2, 112, sub, 12, 2, shadow=11)
    art.fill_rect(img, 0, 0, TITLE_W, 2, 0)
    return img


def _title_palettes():
    night = [(0, 0, 0, 0), (16, 16, 64, 255), (24, 24, 88, 255), (40, 32, 112, 255),
             (64, 40, 128, 255), (104, 56, 136, 255), (160, 72, 128, 255), (240, 232, 200, 255),
             (32, 24, 48, 255), (16, 12, 24, 255), (255, 208, 96, 255), (8, 8, 8, 255),
             (200, 200, 255, 255), (0, 0, 0, 255), (255, 255, 255, 255), (128, 128, 128, 255)]
    day = [(0, 0, 0, 0), (96, 160, 240, 255), (112, 176, 240, 255), (128, 192, 248, 255),
           (152, 208, 248, 255), (184, 224, 248, 255), (224, 240, 248, 255), (255, 255, 224, 255),
           (64, 128, 64, 255), (32, 88, 40, 255), (200, 32, 32, 255), (40, 16, 16, 255),
           (255, 255, 255, 255), (0, 0, 0, 255), (255, 255, 255, 255), (128, 128, 128, 255)]
    return [night, day]


def title_sheet():
    """Pack "/1" entry 1: one stored palette PNG (single-PNG form) with two palettes;
    frame 0 places the picture with its top-left corner at (-120, -127)."""
    sh = Sheet()
    sh.pixels = False
    sh.with_anims = False
    sh.single_png = S.palette_png(_title_indices(), _title_palettes(), depth=4)
    sh.add_module(Module(TITLE_W, TITLE_H))
    sh.add_frame([Part(0, -120, -127)])
    sh.part_xy16 = True
    return sh


BANNER_W, BANNER_H = 160, 60


def banner_sheet():
    """Pack "/1" entry 2: the world-map title picture, pixel form, 8 bits per pixel."""
    sh = Sheet()
    sh.encoding = S.ENC_8BPP
    sh.with_anims = False
    pal = [T] + [rgb1555(20 + 6 * i, 10 + 3 * i, 60 + 4 * i) for i in range(32)] + [
        rgb1555(255, 208, 96), rgb1555(40, 16, 8), rgb1555(255, 255, 255)]
    sh.palettes = [[pal]]
    img = art.canvas(BANNER_W, BANNER_H, 0)
    for y in range(4, BANNER_H - 4):
        art.fill_rect(img, 4, y, BANNER_W - 8, 1, 1 + (y * 31) // BANNER_H)
    art.border(img, 35, 4, 4, BANNER_W - 8, BANNER_H - 8)
    name = 'DUSKVEIL'
    art.text(img, (BANNER_W - art.text_width(name, 3)) // 2, 12, name, 33, 3, shadow=34)
    art.text(img, (BANNER_W - art.text_width('WORLD MAP')) // 2, 40, 'WORLD MAP', 35)
    sh.add_module(Module(BANNER_W, BANNER_H, img))
    sh.add_frame([Part(0, -BANNER_W // 2, 0)])
    return sh


# ---------------------------------------------------------------- generic sheets

def _box_module(number, w, h, fill=1, edge=2, ink=3):
    img = art.canvas(w, h, fill)
    art.border(img, edge)
    s = str(number)
    art.tiny_number(img, (w - (4 * len(s) - 1)) // 2, (h - 5) // 2, s, ink)
    return img


class SheetPlan:
    """A generic sheet: `frames` numbered boxes (each its own module), `anims` animations
    of `pictures` pictures each (animation a shows frame a % frames, stepping right by one
    pixel per picture), plus special frames and animations given by the caller."""

    def __init__(self, frames, anims, pictures=16, box=(16, 12)):
        self.frames = frames
        self.anims = anims
        self.pictures = pictures
        self.box = box
        self.special_frames = {}     # frame -> (module pixels, part x, part y)
        self.special_anims = {}      # anim -> list of frame numbers (one per picture)
        self.extra_rects = {}        # frame -> rectangles after the body box (x, y, w, h)

    def build(self, sh, palette_count=1):
        for f in range(self.frames):
            if f in self.special_frames:
                img, px, py = self.special_frames[f]
            else:
                w, h = self.box
                img, px, py = _box_module(f, w, h), -(w // 2), -(h // 2)
            m = sh.add_module(Module(len(img[0]), len(img), img))
            sh.add_frame([Part(m, px, py)],
                         rects=[(px, py, len(img[0]), len(img))] + self.extra_rects.get(f, []))
        for a in range(self.anims):
            if a in self.special_anims:
                pics = self.special_anims[a]
                sh.add_anim([AnimFrame(f, 2) for f in pics])
            else:
                sh.add_anim([AnimFrame(a % self.frames, 1 + (k % 3), k % 4, 0)
                             for k in range(self.pictures)])
        return sh


def _theme(r, g, b, palettes=1):
    """4-colour palettes: key, fill, edge, ink; later palettes are shifted hues."""
    out = []
    for p in range(palettes):
        rr, gg, bb = [(r, g, b), (g, b, r), (b, r, g), (255 - r, 255 - g, 255 - b)][p % 4]
        out.append([T, rgb1555(rr, gg, bb), rgb1555(rr // 3, gg // 3, bb // 3),
                    rgb1555(255, 255, 255)])
    return out


def _pad_palette(pal, n):
    return pal + [rgb1555(0, 0, 0)] * (n - len(pal))


def _digit_module(d):
    img = art.canvas(6, 8, 0)
    art.text(img, 0, 0, str(d), 3)
    return img


def _panel(w, h, fill=2, edge=3):
    img = art.canvas(w, h, fill)
    art.border(img, edge)
    return img


def _arrow_img(left, c=3, w=10, h=9):
    img = art.canvas(w, h, 0)
    art.arrow(img, left, c)
    return img


def _word(word, fill=2, edge=1, ink=3, pad=3):
    w = art.text_width(word) + 2 * pad
    img = _panel(w, 7 + 2 * pad, fill, edge)
    art.text(img, pad, pad, word, ink)
    return img


def sheet33():
    """Interface frames: digits, panels, bars, ornaments, arrows, emblem, softkey icons."""
    plan = SheetPlan(frames=80, anims=20)
    sf = plan.special_frames
    for d in range(10):
        sf[2 + d] = (_digit_module(d), 0, 0)
    sf[20] = (_word('DUSKVEIL'), -28, -8)
    sf[21] = (_word('PAUSED'), -22, -8)
    sf[22] = (_panel(4, 8, 3, 1), 0, 0)
    orn = art.canvas(39, 10, 1)
    art.border(orn, 3)
    art.fill_rect(orn, 3, 3, 33, 4, 2)
    sf[23] = (orn, 0, 0)
    orn2 = art.canvas(24, 14, 2)
    art.border(orn2, 3)
    art.disc(orn2, 11, 6, 4, 1)
    sf[24] = (orn2, 0, 0)
    emb = art.canvas(41, 41, 0)
    art.disc(emb, 20, 20, 20, 2)
    art.ring(emb, 20, 20, 20, 3, 2)
    art.disc(emb, 20, 20, 8, 1)
    sf[28] = (emb, -20, -20)
    ico = art.canvas(8, 8, 0)
    art.disc(ico, 3, 3, 3, 3)
    sf[35] = (ico, -4, -4)
    sf[36] = (_arrow_img(True, 3, 8, 7), -4, -4)
    back = _panel(100, 100, 2, 1)
    art.ring(back, 50, 50, 46, 1, 2)
    sf[37] = (back, -50, -50)
    sf[38] = (_panel(100, 100, 1, 3), -50, -50)
    node = art.canvas(7, 7, 0)
    art.disc(node, 3, 3, 3, 1)
    art.disc(node, 3, 3, 1, 3)
    sf[40] = (node, -3, -3)
    slot = art.canvas(16, 16, 0)
    art.ring(slot, 7, 7, 7, 3)
    sf[50] = (slot, -8, -8)
    sf[65] = (_panel(70, 20, 2, 1), 0, 0)
    bar = _panel(120, 30, 2, 3)
    art.fill_rect(bar, 2, 2, 116, 3, 1)
    sf[66] = (bar, 0, 0)
    sf[69] = (_panel(100, 22, 2, 1), 0, 0)
    sf[72] = (_panel(70, 20, 2, 1), 0, 0)
    sf[73] = (_arrow_img(True, 3), -5, -4)
    sf[74] = (_arrow_img(False, 3), -5, -4)
    sf[75] = (_arrow_img(True, 1), -5, -4)
    sf[76] = (_arrow_img(False, 1), -5, -4)
    sf[77] = (_panel(120, 30, 1, 3), 0, 0)
    sa = plan.special_anims
    sa[16] = [73, 75]
    sa[12] = [74, 76]
    sa[14] = [77, 66, 77, 66]
    sa[0] = [28, 28, 28]
    sh = Sheet()
    sh.encoding = S.ENC_4BPP
    sh.module_xy = True
    sh.palettes = [[_pad_palette(_theme(72, 112, 200)[0], 16)]]
    return plan.build(sh)


def sheet16():
    """HUD sheet: many numbered frames (the bottom bar draws frames up to 120), 16-bit part
    offsets, run-length pixels."""
    plan = SheetPlan(frames=121, anims=level_content.sheet_anim_count(16, 45), box=(18, 12))
    sh = Sheet()
    sh.encoding = S.ENC_RLE_RUNS
    sh.part_xy16 = True
    sh.palettes = [_theme(200, 80, 64)]
    return plan.build(sh)


# Effect animations of sheet 17 that play once and end with their animation.
ONE_SHOT_EFFECT_ANIMS = (0, 1, 2, 3, 4, 5, 6, 22, 23, 56)


def sheet17():
    """Effects sheet loaded at boot; three palettes (palette 2 is used by sparkles).
    78 animations (the effect actors use animations up to 77), or what a group of level
    objects needs."""
    plan = SheetPlan(frames=30, anims=level_content.sheet_anim_count(17, 78), box=(14, 14))
    # The sparks, dust and bursts that play once and go last three pictures
    # (6 time units: 12 ticks for an effect actor), as short as an effect is:
    # a run of blows does not crowd the level with them.
    for a in ONE_SHOT_EFFECT_ANIMS:
        plan.special_anims[a] = [a % 30] * 3
    sh = Sheet()
    sh.encoding = S.ENC_RLE_LITERALS
    sh.palettes = [_theme(240, 200, 40, palettes=3)]
    return plan.build(sh)


ICON_SIZES = [(3, 3), (6, 9), (3, 3), (6, 9), (3, 2)]


def sheet31():
    """Icon sheet (its module images are built at boot); frames 0..4 are the inline icons."""
    plan = SheetPlan(frames=12, anims=level_content.sheet_anim_count(31, 10), box=(14, 12))
    for d, (w, h) in enumerate(ICON_SIZES):
        img = art.canvas(w, h, 1 + d % 3)
        plan.special_frames[d] = (img, 0, 0)
    sh = Sheet()
    sh.encoding = S.ENC_PACKED_RUNS
    sh.palettes = [_theme(64, 200, 120)]
    return plan.build(sh)


# The player's body box (sheet 0).
PLAYER_W, PLAYER_H = 20, 40

GENERIC_ENCODINGS = [S.ENC_4BPP, S.ENC_8BPP, S.ENC_RLE_RUNS, S.ENC_RLE_LITERALS,
                     S.ENC_PACKED_RUNS, S.ENC_2BPP, S.ENC_1BPP]


def generic_sprite(n):
    """Sprite n of pack "/2" for numbers the boot does not read: 24 numbered frames and
    24 animations (45 for sheet 9, whose actors use animations up to 44; 52 for the
    player's sheet 0: the finishers, grabs and falls use animations up to 51), a colour of
    its own (four palettes: enemies take the palette of their grade), encodings varying
    with n."""
    anims = {0: 52, 9: 45}.get(n, 24)
    plan = SheetPlan(frames=24, anims=level_content.sheet_anim_count(n, anims),
                     pictures=8, box=(16, 16))
    if n == 0:
        # The player stands on its position: a 20 x 40 body from the feet up, the
        # height the game's attacks aim at (a beam at head height, a chain sweeping
        # above the floor).  Its sword strokes (animations 16 to 20) reach 24 px ahead
        # of the body, from the head to the knees.
        for f in range(24):
            plan.special_frames[f] = (_box_module(f, PLAYER_W, PLAYER_H), -(PLAYER_W // 2), -PLAYER_H)
        for f in range(16, 21):
            plan.extra_rects[f] = [(PLAYER_W // 2, -36, 24, 32)]
    for f, (w, h) in level_content.sheet_frame_boxes(n).items():
        plan.special_frames[f] = (_box_module(f, w, h), -(w // 2), -(h // 2))
    for f, rect in level_content.sheet_attack_boxes(n).items():
        plan.extra_rects[f] = [rect]
    sh = Sheet()
    enc = GENERIC_ENCODINGS[n % len(GENERIC_ENCODINGS)]
    sh.encoding = enc
    hue = ((n * 53) % 200 + 40, (n * 97) % 200 + 40, (n * 151) % 200 + 40)
    pals = _theme(*hue, palettes=level_content.sheet_palette_count(n, 4))
    if enc == S.ENC_1BPP:
        # Two colours only: boxes are drawn in fill/edge remapped to 0/1.
        pals = [[T, p[1]] for p in pals]
        plan.build(sh)
        for m in sh.modules:
            m.pixels = [[1 if v else 0 for v in row] for row in m.pixels]
    else:
        if enc == S.ENC_8BPP:
            pals = [_pad_palette(p, 256) for p in pals]
        plan.build(sh)
    sh.palettes = [pals]
    return sh


def greyscale_sprite(n):
    """A sheet whose palette is grey levels (the loader recolours such sheets and takes the
    blue channel as alpha)."""
    sh = generic_sprite(n)
    g = [T] + [rgb1555(v, v, v) for v in (255, 96, 200)]
    sh.palettes = [[g[:len(sh.palettes[0][0])] + [rgb1555(0, 0, 0)] * max(0, len(sh.palettes[0][0]) - 4)]]
    return sh


def png_per_image_sprite(n):
    """A sheet in the stored-PNG-per-image form: two images, the first with two palettes
    patched into its PLTE/tRNS chunks, the second stored as it is (RGBA)."""
    sh = Sheet()
    sh.pixels = False
    img0 = art.canvas(24, 24, 0)
    art.disc(img0, 12, 12, 10, 1)
    art.tiny_number(img0, 6, 10, str(n), 2)
    pal_a = [(0, 0, 0, 0), (200, 60, 200, 255), (255, 255, 255, 255), (0, 0, 0, 255)]
    pal_b = [(0, 0, 0, 0), (60, 200, 200, 255), (0, 0, 0, 255), (255, 255, 255, 128)]
    p0 = S.palette_png(img0, [pal_a, pal_b], depth=2)
    rows = [[(x * 10, y * 10, 128, 255 if (x + y) % 4 else 0) for x in range(20)] for y in range(20)]
    p1 = (pngmod.write_png(rows, 6, 8), [], 0)
    sh.image_pngs = [p0, p1]
    sh.add_module(Module(24, 24, image=0))
    sh.add_module(Module(20, 20, image=1))
    sh.add_frame([Part(0, -12, -12)])
    sh.add_frame([Part(1, -10, -10)])
    sh.add_frame([Part(0, -24, -12), Part(1, 0, -10)])
    # One animation, repeated as often as the actors drawn with the sheet need.
    for _ in range(level_content.sheet_anim_count(n, 1)):
        sh.add_anim([AnimFrame(0, 2), AnimFrame(1, 2), AnimFrame(2, 2)])
    return sh


def multi_image_sprite(n):
    """Pixel form with module images: modules spread over three images with their own palettes,
    10-bit part indices (more than 256 modules) and nested frames."""
    sh = Sheet()
    sh.encoding = S.ENC_4BPP
    sh.module_xy = True
    sh.palettes = [[_pad_palette(p, 16) for p in _theme(*c, palettes=2)]
                   for c in ((220, 40, 40), (40, 220, 40), (40, 40, 220))]
    for i in range(300):
        img = art.canvas(4, 4, 1 + i % 3)
        sh.add_module(Module(4, 4, img, image=i % 3, x=(i * 4) % 256, y=(i // 64) * 4))
    for f in range(30):
        base = f * 10
        sh.add_frame([Part(base + k, 4 * k - 20, 0) for k in range(10)])
    sh.add_frame([Part(0, 0, 0, nested=True), Part(29, 0, 8, nested=True), Part(299, 0, 16)])
    sh.add_frame([Part(30, 0, 0, flags=1, nested=True)])
    for a in range(8):
        sh.add_anim([AnimFrame((a + k) % 32, 2, k, -k, flags=k & 1) for k in range(6)])
    return sh


# Sprite numbers with a special form in the sample set.
PNG_PER_IMAGE_SPRITES = (5,)
MULTI_IMAGE_SPRITES = (7,)
GREYSCALE_SPRITES = (20, 22, 30, 36, 50)


def sprite(n):
    if n == 16:
        return sheet16()
    if n == 17:
        return sheet17()
    if n == 31:
        return sheet31()
    if n == 33:
        return sheet33()
    if n in PNG_PER_IMAGE_SPRITES:
        return png_per_image_sprite(n)
    if n in MULTI_IMAGE_SPRITES:
        return multi_image_sprite(n)
    if n == 30:
        # Alpha source of sheet 29: the same modules, grey levels.
        sh = greyscale_sprite(29)
        return sh
    if n in GREYSCALE_SPRITES:
        return greyscale_sprite(n)
    return generic_sprite(n)
