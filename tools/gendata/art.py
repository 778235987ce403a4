"""Drawing helpers on small index images (lists of row lists of palette indices)."""

from glyphs import glyph7

TINY_DIGITS = {
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['###', '..#', '###', '#..', '###'], '3': ['###', '..#', '.##', '..#', '###'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '5': ['###', '#..', '###', '..#', '###'],
    '6': ['###', '#..', '###', '#.#', '###'], '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'], '9': ['###', '#.#', '###', '..#', '###'],
}


def canvas(w, h, fill=0):
    return [[fill] * w for _ in range(h)]


def put(img, x, y, c):
    if 0 <= y < len(img) and 0 <= x < len(img[0]):
        img[y][x] = c


def fill_rect(img, x, y, w, h, c):
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            put(img, xx, yy, c)


def border(img, c, x=0, y=0, w=None, h=None):
    w = len(img[0]) - x if w is None else w
    h = len(img) - y if h is None else h
    for xx in range(x, x + w):
        put(img, xx, y, c)
        put(img, xx, y + h - 1, c)
    for yy in range(y, y + h):
        put(img, x, yy, c)
        put(img, x + w - 1, yy, c)


def disc(img, cx, cy, r, c):
    for yy in range(cy - r, cy + r + 1):
        for xx in range(cx - r, cx + r + 1):
            if (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r:
                put(img, xx, yy, c)


def ring(img, cx, cy, r, c, thick=1):
    for yy in range(cy - r, cy + r + 1):
        for xx in range(cx - r, cx + r + 1):
            d = (xx - cx) ** 2 + (yy - cy) ** 2
            if (r - thick) ** 2 < d <= r * r:
                put(img, xx, yy, c)


def tiny_number(img, x, y, text, c):
    """3x5 digits, 4 px apart."""
    for i, ch in enumerate(text):
        rows = TINY_DIGITS.get(ch)
        if rows is None:
            continue
        for yy, row in enumerate(rows):
            for xx, p in enumerate(row):
                if p == '#':
                    put(img, x + 4 * i + xx, y + yy, c)


def text(img, x, y, s, c, scale=1, shadow=None):
    """5x7 glyph text, 6*scale px per character."""
    for i, ch in enumerate(s):
        g = glyph7(ch.upper()) if ch != ' ' else None
        if g is None:
            continue
        for yy, row in enumerate(g):
            for xx, p in enumerate(row):
                if p:
                    for sy in range(scale):
                        for sx in range(scale):
                            px = x + (6 * i + xx) * scale + sx
                            py = y + yy * scale + sy
                            if shadow is not None:
                                put(img, px + 1, py + 1, shadow)
                            put(img, px, py, c)


def text_width(s, scale=1):
    return 6 * scale * len(s) - scale


def arrow(img, left, c):
    """A filled arrow head plus shaft pointing left or right across the whole image."""
    w, h = len(img[0]), len(img)
    mid = h // 2
    for yy in range(h):
        d = abs(yy - mid)
        for xx in range(d, mid + 1):
            put(img, xx if left else w - 1 - xx, yy, c)
    fill_rect(img, 0, mid - 1, w, 3, c)
