"""The ornament catalogue: baubles, hanging ornaments and top stars, lights with their glows,
garland links and floor decorations.  Every picture has a transparent background (the tree
screen tests ornaments pixel by pixel) and its hanging point recorded in CATALOGUE."""
import math
import random

from .core import (hexc, shade, mix, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, rounded_rect, soft_shadow)
from . import gui, tiles

O = 'gfx/ornaments/'
CATALOGUE = []  # (category, file, (w, h), handle (hx, hy), suggested price, note)


def _reg(cat, rel, s, handle, price, note):
    CATALOGUE.append((cat, rel, (s.get_width(), s.get_height()), handle, price, note))
    save(s, rel)


def _hanger(c, x, y):
    c.arc(x, y + 3, 3, 0, 2 * math.pi)
    c.set_line_width(1.4)
    src(c, hexc('c8a040'))
    c.stroke()
    rounded_rect(c, x - 5, y + 5, 10, 6, 1.5)
    c.set_source(linear(x - 5, 0, x + 5, 0, [(0, hexc('fff0b0')), (0.5, hexc('f2c14e')), (1, hexc('8a6208'))]))
    c.fill_preserve()
    c.set_line_width(1)
    src(c, hexc('4a3000'))
    c.stroke()


# ---------------------------------------------------------------- baubles
def bauble(base, pattern, shape='round', seed=0):
    W, H = 44, 54
    s, c = surface(W, H)
    cx, cy, r = 22, 31, 19
    def body():
        if shape == 'round':
            c.arc(cx, cy, r, 0, 2 * math.pi)
        elif shape == 'drop':
            c.move_to(cx, 11)
            c.curve_to(cx + 6, 18, cx + r, 24, cx + r, 34)
            c.curve_to(cx + r, 46, cx - r, 46, cx - r, 34)
            c.curve_to(cx - r, 24, cx - 6, 18, cx, 11)
            c.close_path()
        else:  # onion
            c.move_to(cx, 12)
            c.curve_to(cx + 4, 18, cx + r + 1, 22, cx + r, 32)
            c.curve_to(cx + r - 2, 42, cx + 4, 46, cx, 53)
            c.curve_to(cx - 4, 46, cx - r + 2, 42, cx - r, 32)
            c.curve_to(cx - r - 1, 22, cx - 4, 18, cx, 12)
            c.close_path()
    body()
    c.set_source(lit_radial(cx, cy, r, base, 0.6, -0.6))
    c.fill()
    c.save()
    body()
    c.clip()
    rng = random.Random(seed)
    if pattern == 'stripes':
        for y in (24, 33, 42):
            c.rectangle(0, y, W, 3.5)
        src(c, (1, 1, 1, 0.85))
        c.fill()
    elif pattern == 'dots':
        for _ in range(14):
            c.arc(rng.uniform(5, 39), rng.uniform(14, 50), rng.uniform(1.4, 2.4), 0, 2 * math.pi)
            src(c, (1, 1, 0.9, 0.85))
            c.fill()
    elif pattern == 'band':
        c.rectangle(0, 28, W, 7)
        src(c, linear(0, 28, 0, 35, [(0, hexc('ffe58a')), (1, hexc('b8860b'))]))
        c.fill()
        for x in range(4, 44, 6):
            star_path(c, x, 31.5, 2.2, 1, 4, 0)
            src(c, (1, 1, 1, 0.9))
            c.fill()
    elif pattern == 'flake':
        c.save()
        c.translate(cx, cy)
        for i in range(6):
            c.move_to(0, 0)
            c.line_to(0, -11)
            c.move_to(0, -6)
            c.line_to(3, -9)
            c.move_to(0, -6)
            c.line_to(-3, -9)
            c.rotate(math.pi / 3)
        c.set_line_width(1.8)
        src(c, (1, 1, 1, 0.9))
        c.stroke()
        c.restore()
    elif pattern == 'zigzag':
        c.move_to(0, 31)
        for i in range(12):
            c.line_to(i * 4 + 2, 27 if i % 2 else 35)
        c.set_line_width(2.5)
        src(c, (1, 1, 1, 0.85))
        c.stroke()
    elif pattern == 'glitter':
        for _ in range(40):
            c.arc(rng.uniform(3, 41), rng.uniform(12, 52), rng.uniform(0.5, 1.2), 0, 2 * math.pi)
            src(c, (1, 1, 1, rng.uniform(0.4, 0.9)))
            c.fill()
    elif pattern == 'heart':
        c.move_to(cx, cy + 7)
        c.curve_to(cx - 12, cy - 2, cx - 6, cy - 11, cx, cy - 4)
        c.curve_to(cx + 6, cy - 11, cx + 12, cy - 2, cx, cy + 7)
        src(c, (1, 1, 1, 0.9))
        c.fill()
    c.restore()
    body()
    c.set_line_width(1.8)
    src(c, shade(base, -0.75))
    c.stroke()
    gloss(c, cx - 7, cy - 8, 6, 3.6, 0.85)
    _hanger(c, cx, 1)
    return s


BAUBLES = [
    ('red_stripes', hexc('d42a35'), 'stripes', 'round'), ('blue_flake', hexc('2f6fd0'), 'flake', 'round'),
    ('gold_glitter', hexc('e6b23e'), 'glitter', 'round'), ('green_dots', hexc('2f9a4a'), 'dots', 'round'),
    ('purple_band', hexc('8443b0'), 'band', 'round'), ('silver_zigzag', hexc('aab4c4'), 'zigzag', 'drop'),
    ('pink_heart', hexc('e0508a'), 'heart', 'round'), ('teal_onion', hexc('20a0a0'), 'glitter', 'onion'),
    ('orange_drop', hexc('f29132'), 'stripes', 'drop'), ('red_onion', hexc('c8242f'), 'band', 'onion'),
]


# ---------------------------------------------------------------- hanging ornaments and top stars
def top_star(base, rays=False, seed=0):
    W = H = 72
    s, c = surface(W, H)
    if rays:
        for i in range(16):
            a = i * math.pi / 8
            c.move_to(36, 36)
            c.line_to(36 + math.cos(a - 0.05) * 35, 36 + math.sin(a - 0.05) * 35)
            c.line_to(36 + math.cos(a + 0.05) * 35, 36 + math.sin(a + 0.05) * 35)
            c.close_path()
        c.set_source(radial(36, 36, 35, [(0, (1, 1, 0.8, 0.8)), (1, (1, 0.9, 0.5, 0))]))
        c.fill()
    c.save()
    c.translate(4, 4)
    c.scale(1, 1)
    tiles.star(c)
    c.restore()
    return s


def star_tinted(col):
    W = H = 72
    s, c = surface(W, H)
    pts = []
    star_path(c, 36, 38, 32, 14)
    c.set_source(lit_radial(36, 36, 32, col, 0.6, -0.55))
    c.fill_preserve()
    c.set_line_width(3)
    src(c, shade(col, -0.75))
    c.stroke()
    star_path(c, 36, 38, 20, 9)
    c.set_line_width(1.4)
    src(c, (1, 1, 1, 0.5))
    c.stroke()
    gloss(c, 28, 28, 7, 4, 0.7)
    return s


def tile_ornament(fn, size=44, hook=True):
    """A hanging ornament drawn from a tile's vector source with a hanging thread."""
    s, c = surface(size + 4, size + 12)
    t = tiles.render64(fn, size)
    c.set_source_surface(t, 2, 8)
    c.paint()
    if hook:
        c.move_to(size / 2 + 2, 0.5)
        c.line_to(size / 2 + 2, 12)
        c.set_line_width(1.2)
        src(c, hexc('c8a040'))
        c.stroke()
        c.arc(size / 2 + 2, 2.5, 2, 0, 2 * math.pi)
        c.stroke()
    return s


def gingerbread():
    s, c = surface(40, 54)
    def body():
        c.arc(20, 11, 8, 0, 2 * math.pi)
        c.new_sub_path()
        rounded_rect(c, 12, 17, 16, 20, 6)
        c.new_sub_path()
        for (x0, y0, x1, y1) in ((14, 21, 4, 27), (26, 21, 36, 27), (15, 34, 9, 47), (25, 34, 31, 47)):
            c.move_to(x0, y0)
            c.line_to(x1, y1)
    body()
    c.set_line_width(9)
    src(c, hexc('8a4a1a'))
    c.stroke_preserve()
    c.fill()
    body()
    c.set_line_width(6.5)
    src(c, linear(0, 0, 40, 50, [(0, hexc('d8944a')), (1, hexc('a0581e'))]))
    c.stroke_preserve()
    c.fill()
    # icing
    c.move_to(6, 26)
    c.line_to(10, 24.5)
    c.move_to(34, 26)
    c.line_to(30, 24.5)
    c.move_to(11, 44)
    c.line_to(14, 42)
    c.move_to(29, 44)
    c.line_to(26, 42)
    c.set_line_width(1.6)
    src(c, (1, 1, 1, 1))
    c.stroke()
    for y in (23, 28, 33):
        c.arc(20, y, 1.5, 0, 2 * math.pi)
        src(c, hexc('c8242f'))
        c.fill()
    for x in (17, 23):
        c.arc(x, 10, 1.3, 0, 2 * math.pi)
        src(c, hexc('2a1608'))
        c.fill()
    c.arc(20, 12.5, 3.5, 0.3, math.pi - 0.3)
    c.set_line_width(1.2)
    src(c, (1, 1, 1, 1))
    c.stroke()
    return s


def pinecone():
    s, c = surface(32, 48)
    c.move_to(16, 2)
    c.line_to(16, 8)
    c.set_line_width(1.2)
    src(c, hexc('c8a040'))
    c.stroke()
    for row in range(7):
        y = 10 + row * 5
        w = 6 + 8 * math.sin(math.pi * (row + 1) / 8)
        for k in range(-1, 2):
            x = 16 + k * w * 0.55
            c.save()
            c.translate(x, y)
            c.scale(w * 0.36, 3.6)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            c.set_source(lit_radial(x, y, w * 0.4, hexc('8a5a30'), 0.5, -0.5))
            c.fill_preserve()
            c.set_line_width(0.9)
            src(c, hexc('3a200c'))
            c.stroke()
            c.arc(x, y - 1.8, 1.2, 0, 2 * math.pi)
            src(c, (1, 1, 1, 0.85))
            c.fill()
    return s


def angel():
    s, c = surface(44, 52)
    for sgn in (-1, 1):  # wings
        c.move_to(22, 20)
        c.curve_to(22 + sgn * 22, 8, 22 + sgn * 22, 30, 22 + sgn * 6, 30)
        c.close_path()
        c.set_source(linear(0, 10, 0, 30, [(0, hexc('ffffff')), (1, hexc('c9d8f0'))]))
        c.fill_preserve()
        c.set_line_width(1.2)
        src(c, hexc('5a6a8a'))
        c.stroke()
    c.move_to(22, 16)
    c.line_to(34, 48)
    c.line_to(10, 48)
    c.close_path()
    c.set_source(linear(10, 0, 34, 0, [(0, hexc('fff6d0')), (1, hexc('e6b23e'))]))
    c.fill_preserve()
    c.set_line_width(1.4)
    src(c, hexc('6e4a00'))
    c.stroke()
    c.arc(22, 13, 6, 0, 2 * math.pi)
    src(c, hexc('f6d8b8'))
    c.fill_preserve()
    c.set_line_width(1.2)
    src(c, hexc('6e4a00'))
    c.stroke()
    c.save()
    c.translate(22, 5)
    c.scale(7, 2)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_line_width(1.4)
    src(c, hexc('f2c14e'))
    c.stroke()
    return s


# ---------------------------------------------------------------- lights
LIGHT_COLOURS = [('red', hexc('ff4040')), ('gold', hexc('ffcc30')), ('green', hexc('40e060')),
                 ('blue', hexc('40a0ff')), ('purple', hexc('c060ff')), ('orange', hexc('ff9030')),
                 ('white', hexc('f0f4ff')), ('pink', hexc('ff70c0'))]


def light_bulb(col):
    s, c = surface(18, 30)
    rounded_rect(c, 5.5, 1, 7, 7, 1.5)
    c.set_source(linear(5, 0, 12, 0, [(0, hexc('3a8a4a')), (1, hexc('0e3a1a'))]))
    c.fill()
    c.move_to(9, 7)
    c.curve_to(15, 9, 15.5, 19, 9, 28)
    c.curve_to(2.5, 19, 3, 9, 9, 7)
    c.close_path()
    c.set_source(lit_radial(9, 16, 8, col, 0.65, -0.35))
    c.fill_preserve()
    c.set_line_width(1.2)
    src(c, shade(col, -0.7))
    c.stroke()
    gloss(c, 7, 13, 1.8, 3.2, 0.9, 0.3)
    return s


def light_glow(col):
    s, c = surface(72, 72)
    c.arc(36, 36, 36, 0, 2 * math.pi)
    c.set_source(radial(36, 36, 36, [(0, alpha(shade(col, 0.5), 0.95)), (0.2, alpha(col, 0.6)),
                                     (0.55, alpha(col, 0.18)), (1, alpha(col, 0))]))
    c.fill()
    return s


# ---------------------------------------------------------------- garland links
def link(kind, col):
    s, c = surface(14, 14)
    if kind == 'bead':
        c.arc(7, 7, 5.5, 0, 2 * math.pi)
        c.set_source(lit_radial(7, 7, 5.5, col, 0.7, -0.5))
        c.fill_preserve()
        c.set_line_width(1)
        src(c, shade(col, -0.7))
        c.stroke()
        c.arc(5.2, 5.2, 1.4, 0, 2 * math.pi)
        src(c, (1, 1, 1, 0.9))
        c.fill()
    elif kind == 'tinsel':
        rng = random.Random(int(col[0] * 100))
        for i in range(14):
            a = i * math.pi / 7 + rng.uniform(-0.2, 0.2)
            c.move_to(7, 7)
            c.line_to(7 + math.cos(a) * 5.6, 7 + math.sin(a) * 5.6)
            c.set_line_width(1.3)
            src(c, shade(col, rng.uniform(-0.3, 0.5)))
            c.stroke()
    elif kind == 'popcorn':
        for (x, y, r) in ((6, 6, 3.5), (9, 7, 3), (7, 9, 3.2)):
            c.arc(x, y, r, 0, 2 * math.pi)
            c.set_source(lit_radial(x, y, r, hexc('fff4d8'), 0.4, -0.3))
            c.fill()
        c.arc(7, 7, 5.8, 0, 2 * math.pi)
        c.set_line_width(0.8)
        src(c, (0.5, 0.4, 0.2, 0.5))
        c.stroke()
    elif kind == 'candy':
        c.arc(7, 7, 5.5, 0, 2 * math.pi)
        src(c, hexc('ffffff'))
        c.fill()
        c.save()
        c.arc(7, 7, 5.5, 0, 2 * math.pi)
        c.clip()
        for k in range(-2, 3):
            c.move_to(k * 5, 14)
            c.line_to(k * 5 + 14, 0)
        c.set_line_width(2)
        src(c, col)
        c.stroke()
        c.restore()
        c.arc(7, 7, 5.5, 0, 2 * math.pi)
        c.set_line_width(1)
        src(c, shade(col, -0.6))
        c.stroke()
    else:  # star
        star_path(c, 7, 7.5, 6.5, 2.8)
        c.set_source(lit_radial(7, 7, 6.5, col, 0.6, -0.5))
        c.fill_preserve()
        c.set_line_width(0.9)
        src(c, shade(col, -0.7))
        c.stroke()
    return s


LINKS = [('red_beads', 'bead', hexc('d42a35')), ('gold_beads', 'bead', hexc('e6b23e')),
         ('silver_beads', 'bead', hexc('c4ccd8')), ('gold_tinsel', 'tinsel', hexc('f2c14e')),
         ('green_tinsel', 'tinsel', hexc('3fae5a')), ('popcorn', 'popcorn', hexc('fff4d8')),
         ('candy_beads', 'candy', hexc('d01f2c')), ('star_links', 'star', hexc('f6c640')),
         ('blue_beads', 'bead', hexc('2f6fd0'))]


# ---------------------------------------------------------------- floor decorations
def present(w, h, box, ribbon, seed=0, lid=True):
    s, c = surface(w + 8, h + 20)
    x, y = 4, 16
    c.save()
    c.translate(x + w / 2, y + h + 1)
    c.scale(w * 0.62, 4)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    src(c, (0, 0, 0.1, 0.3))
    c.fill()
    rounded_rect(c, x, y + 4, w, h - 4, 3)
    c.set_source(linear(x, y, x + w, y + h, [(0, shade(box, 0.3)), (0.5, box), (1, shade(box, -0.45))]))
    c.fill_preserve()
    c.set_line_width(1.8)
    src(c, shade(box, -0.75))
    c.stroke()
    if lid:
        rounded_rect(c, x - 2, y, w + 4, 9, 2.5)
        c.set_source(linear(0, y, 0, y + 9, [(0, shade(box, 0.4)), (1, shade(box, -0.2))]))
        c.fill_preserve()
        c.set_line_width(1.6)
        src(c, shade(box, -0.75))
        c.stroke()
    rib = linear(x, y, x + w, y + h, [(0, shade(ribbon, 0.5)), (1, shade(ribbon, -0.3))])
    c.rectangle(x + w / 2 - 3.5, y, 7, h)
    c.set_source(rib)
    c.fill()
    c.rectangle(x, y + h * 0.5, w, 6)
    c.set_source(rib)
    c.fill()
    for sgn in (-1, 1):
        c.move_to(x + w / 2, y)
        c.curve_to(x + w / 2 + sgn * 5, y - 15, x + w / 2 + sgn * 15, y - 11, x + w / 2 + sgn * 10, y - 2)
        c.close_path()
        c.set_source(rib)
        c.fill_preserve()
        c.set_line_width(1.2)
        src(c, shade(ribbon, -0.6))
        c.stroke()
    return s


def snowman_small():
    s, c = surface(50, 70)
    for (y, r) in ((52, 16), (30, 11.5), (13, 8.5)):
        c.arc(25, y, r, 0, 2 * math.pi)
        c.set_source(lit_radial(25, y, r, hexc('f4f8ff'), 0.3, -0.3))
        c.fill_preserve()
        c.set_line_width(1.2)
        src(c, hexc('7088b0'))
        c.stroke()
    c.rectangle(18, 0, 14, 7)
    c.rectangle(15, 6, 20, 2.5)
    src(c, hexc('1a1a22'))
    c.fill()
    c.move_to(25, 13)
    c.line_to(34, 14.5)
    c.line_to(25, 16)
    src(c, hexc('f29132'))
    c.fill()
    for ex in (22, 28):
        c.arc(ex, 10.5, 1.2, 0, 2 * math.pi)
        src(c, hexc('1a1a22'))
        c.fill()
    c.rectangle(14, 19.5, 22, 4.5)
    src(c, hexc('c8242f'))
    c.fill()
    for by in (28, 34, 48):
        c.arc(25, by, 1.5, 0, 2 * math.pi)
        src(c, hexc('1a1a22'))
        c.fill()
    return s


def teddy():
    s, c = surface(54, 62)
    fur = hexc('b0783e')
    def blob(x, y, rx, ry, col=fur):
        c.save()
        c.translate(x, y)
        c.scale(rx, ry)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source(lit_radial(x, y, max(rx, ry), col, 0.4, -0.5))
        c.fill_preserve()
        c.set_line_width(1.3)
        src(c, hexc('4a2a10'))
        c.stroke()
    blob(16, 54, 8, 6)
    blob(38, 54, 8, 6)
    blob(27, 40, 15, 16)
    blob(11, 36, 5, 9)
    blob(43, 36, 5, 9)
    blob(15, 8, 6, 6)
    blob(39, 8, 6, 6)
    blob(27, 18, 14, 12)
    blob(27, 23, 6, 4.5, hexc('e8c090'))
    c.arc(27, 21, 2, 0, 2 * math.pi)
    src(c, hexc('1a1008'))
    c.fill()
    for ex in (21, 33):
        c.arc(ex, 15, 1.8, 0, 2 * math.pi)
        src(c, hexc('1a1008'))
        c.fill()
    c.move_to(20, 29)
    c.line_to(34, 29)
    c.line_to(27, 34)
    c.close_path()
    src(c, hexc('c8242f'))
    c.fill()
    return s


def drum():
    s, c = surface(52, 50)
    c.save()
    c.translate(26, 40)
    c.scale(22, 7)
    c.arc(0, 0, 1, 0, math.pi)
    c.restore()
    c.line_to(4, 16)
    c.line_to(48, 16)
    c.close_path()
    c.set_source(linear(4, 0, 48, 0, [(0, hexc('ef4f4f')), (0.5, hexc('c8242f')), (1, hexc('6a0c14'))]))
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, hexc('3a0505'))
    c.stroke()
    for i in range(5):
        x = 6 + i * 10
        c.move_to(x, 18)
        c.line_to(x + 10, 40)
    c.set_line_width(1.6)
    src(c, hexc('f2c14e'))
    c.stroke()
    c.save()
    c.translate(26, 16)
    c.scale(22, 7)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source(linear(0, 9, 0, 23, [(0, hexc('ffffff')), (1, hexc('c9d8f0'))]))
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, hexc('3a3a4a'))
    c.stroke()
    for sgn in (-1, 1):
        c.move_to(26 + sgn * 4, 12)
        c.line_to(26 + sgn * 16, 1)
        c.set_line_width(2.4)
        src(c, hexc('8a5a30'))
        c.stroke()
    return s


def train():
    s, c = surface(78, 46)
    c.rectangle(10, 14, 30, 22)
    c.set_source(linear(0, 14, 0, 36, [(0, hexc('ef4f4f')), (1, hexc('8a1018'))]))
    c.fill()
    c.rectangle(40, 22, 30, 14)
    c.set_source(linear(0, 22, 0, 36, [(0, hexc('4cc060')), (1, hexc('1e6a36'))]))
    c.fill()
    c.rectangle(56, 10, 8, 12)
    src(c, hexc('2a2a3a'))
    c.fill()
    c.rectangle(7, 10, 36, 5)
    src(c, hexc('2a2a3a'))
    c.fill()
    c.rectangle(16, 18, 10, 9)
    src(c, hexc('ffd27a'))
    c.fill()
    for x in (17, 33, 50, 64):
        c.arc(x, 38, 6, 0, 2 * math.pi)
        c.set_source(lit_radial(x, 38, 6, hexc('f2c14e'), 0.5, -0.5))
        c.fill_preserve()
        c.set_line_width(1.2)
        src(c, hexc('3a2400'))
        c.stroke()
    c.rectangle(8, 12, 64, 28)
    c.set_line_width(0)
    return s


def sack():
    s, c = surface(60, 66)
    c.move_to(18, 16)
    c.curve_to(2, 30, 2, 62, 30, 63)
    c.curve_to(58, 62, 58, 30, 42, 16)
    c.close_path()
    c.set_source(lit_radial(30, 42, 26, hexc('a0703e'), 0.4, -0.5))
    c.fill_preserve()
    c.set_line_width(1.6)
    src(c, hexc('3a200c'))
    c.stroke()
    # toys peeking out
    c.save()
    c.translate(14, 0)
    c.scale(0.5, 0.5)
    tiles.present(c)
    c.restore()
    c.save()
    c.translate(30, 2)
    c.scale(0.42, 0.42)
    tiles.candy(c) if False else tiles.star(c)
    c.restore()
    c.move_to(16, 18)
    c.curve_to(24, 22, 36, 22, 44, 18)
    c.set_line_width(3)
    src(c, hexc('c8242f'))
    c.stroke()
    return s


# ---------------------------------------------------------------- the job
def build():
    for name, base, pat, shape in BAUBLES:
        s = bauble(base, pat, shape, seed=len(name))
        _reg('bombki', O + 'bombki/%s.png' % name, s, (22, 2), 2 + len(CATALOGUE) % 4, 'bauble')
    # ozdobki: three top stars first (opis "GWIAZDA"), then hanging ornaments
    _reg('ozdobki', O + 'ozdobki/topstar_gold.png', top_star(hexc('f2c14e'), rays=True), (36, 62), 8, 'GWIAZDA')
    _reg('ozdobki', O + 'ozdobki/topstar_silver.png', star_tinted(hexc('c4ccd8')), (36, 64), 6, 'GWIAZDA')
    _reg('ozdobki', O + 'ozdobki/topstar_red.png', star_tinted(hexc('d42a35')), (36, 64), 5, 'GWIAZDA')
    for name, fn in (('candycane', tiles.candy), ('bell', tiles.bell), ('snowflake', tiles.snowflake),
                     ('holly', tiles.holly)):
        s = tile_ornament(fn)
        _reg('ozdobki', O + 'ozdobki/%s.png' % name, s, (24, 1), 3, 'ornament')
    _reg('ozdobki', O + 'ozdobki/gingerbread.png', gingerbread(), (20, 4), 4, 'ornament')
    _reg('ozdobki', O + 'ozdobki/pinecone.png', pinecone(), (16, 2), 2, 'ornament')
    _reg('ozdobki', O + 'ozdobki/angel.png', angel(), (22, 4), 5, 'ornament')
    for name, col in LIGHT_COLOURS:
        b = light_bulb(col)
        g = light_glow(col)
        save(g, O + 'lampki/%s_glow.png' % name)
        _reg('lampki', O + 'lampki/%s.png' % name, b, (9, 1), 1 + len(name) % 3,
             'light; light = "%slampki/%s_glow.png", lightHandle = 9, 17' % (O, name))
    for name, kind, col in LINKS:
        _reg('lancuchy', O + 'lancuchy/%s.png' % name, link(kind, col), (7, 7), 3 + len(name) % 4, 'garland link')
    decs = [('present_red', present(40, 34, hexc('c8242f'), hexc('f2c14e'))),
            ('present_green', present(46, 30, hexc('2f9a4a'), hexc('d42a35'))),
            ('present_blue', present(34, 40, hexc('2f6fd0'), hexc('f4f8ff'))),
            ('present_gold', present(52, 28, hexc('e6b23e'), hexc('c8242f'))),
            ('present_purple', present(38, 44, hexc('8443b0'), hexc('f2c14e'))),
            ('snowman', snowman_small()), ('teddy', teddy()), ('drum', drum()), ('train', train()),
            ('sack', sack())]
    for name, s in decs:
        _reg('dekoracje', O + 'dekoracje/%s.png' % name, s, (s.get_width() // 2, s.get_height() - 2),
             4 + len(name) % 5, 'floor decoration')


JOBS = [build]
