"""Board pictures: cell backs and plates, chains, blink, selection, bonuses, hint arrow, glows,
frame pieces and icicles."""
import math
import random

import cairo
import numpy as np

from .core import (hexc, shade, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, rounded_rect, to_array, from_array, straight_to_array, blur, sub)
from .tiles import SIZES

CELL = 42


# ---------------------------------------------------------------- backs (64-unit vector sources)
def back_plain(c):
    rounded_rect(c, 1.5, 1.5, 61, 61, 7)
    src(c, linear(0, 0, 64, 64, [(0, (0.62, 0.74, 0.95, 0.34)), (1, (0.18, 0.26, 0.52, 0.44))]))
    c.fill_preserve()
    c.set_line_width(1.6)
    src(c, (0.85, 0.92, 1.0, 0.35))
    c.stroke()
    rounded_rect(c, 4, 4, 56, 56, 5)
    c.set_line_width(1.2)
    src(c, (0.05, 0.1, 0.25, 0.25))
    c.stroke()


def back_none(c):
    """Id 0 (outside the board): only shown in the editor palette."""
    rounded_rect(c, 3, 3, 58, 58, 6)
    c.set_line_width(2.5)
    c.set_dash([5, 4])
    src(c, (0.9, 0.3, 0.3, 0.9))
    c.stroke()
    c.set_dash([])
    c.move_to(14, 14)
    c.line_to(50, 50)
    c.move_to(50, 14)
    c.line_to(14, 50)
    c.set_line_width(4)
    src(c, (0.9, 0.3, 0.3, 0.8))
    c.stroke()


def _frost(c, rng, col, n=46):
    for _ in range(n):
        x, y = rng.uniform(6, 58), rng.uniform(6, 58)
        r = rng.uniform(0.6, 1.8)
        c.arc(x, y, r, 0, 2 * math.pi)
        src(c, alpha(col, rng.uniform(0.25, 0.6)))
        c.fill()


def _plate_ring(c, ring, glow):
    """The plate's frame: a bright band round the cell's rim between two dark lines, wide enough
    to show round every tile kind, so a plate reads as a plate whatever lies on it."""
    rounded_rect(c, 4.5, 4.5, 55, 55, 6)
    c.set_line_width(6)
    src(c, ring)
    c.stroke()
    rounded_rect(c, 4.5, 4.5, 55, 55, 6)
    c.set_line_width(1.6)
    src(c, glow)
    c.stroke()
    for d in (1.5, 7.5):
        rounded_rect(c, d, d, 64 - 2 * d, 64 - 2 * d, 8 if d < 2 else 4)
        c.set_line_width(1.4 if d > 2 else 2.6)
        src(c, (0.08, 0.02, 0.12, 0.9))
        c.stroke()
    # corner studs
    for x, y in ((4.5, 4.5), (59.5, 4.5), (59.5, 59.5), (4.5, 59.5)):
        c.move_to(x, y - 4.2)
        c.line_to(x + 4.2, y)
        c.line_to(x, y + 4.2)
        c.line_to(x - 4.2, y)
        c.close_path()
        src(c, (1, 1, 1, 1))
        c.fill_preserve()
        c.set_line_width(1.0)
        src(c, (0.08, 0.02, 0.12, 0.9))
        c.stroke()


def back_purple(c):
    rng = random.Random(22)
    base = hexc('7b3fa0')
    rounded_rect(c, 1.5, 1.5, 61, 61, 8)
    src(c, radial(32, 32, 46, [(0, shade(base, 0.35)), (0.55, base), (1, shade(base, -0.45))],
                  fx=16, fy=14))
    c.fill()
    # frosted inner pane
    rounded_rect(c, 8, 8, 48, 48, 5)
    src(c, linear(8, 8, 56, 56, [(0, (0.95, 0.85, 1.0, 0.42)), (0.5, (0.8, 0.65, 0.95, 0.18)),
                                  (1, (0.3, 0.1, 0.45, 0.25))]))
    c.fill()
    _frost(c, rng, (1, 0.95, 1, 1))
    # frost crystal
    c.save()
    c.translate(32, 32)
    for i in range(6):
        c.move_to(0, 0)
        c.line_to(0, -14)
        c.move_to(0, -8)
        c.line_to(4, -12)
        c.move_to(0, -8)
        c.line_to(-4, -12)
        c.rotate(math.pi / 3)
    c.set_line_width(2.0)
    src(c, (1, 0.95, 1, 0.55))
    c.stroke()
    c.restore()
    # frosted white rim: no tile is white, so it shows round a purple present too
    _plate_ring(c, linear(0, 0, 64, 64, [(0, hexc('ffffff')), (0.5, hexc('f0e2ff')), (1, hexc('c8b0e8'))]),
                (1, 1, 1, 0.9))


def back_gold(c):
    base = hexc('e6b23e')
    rounded_rect(c, 1.5, 1.5, 61, 61, 8)
    src(c, linear(0, 0, 64, 64, [(0, hexc('fff0b0')), (0.35, base), (1, hexc('8a6208'))]))
    c.fill()
    # second layer: raised inner plate
    rounded_rect(c, 8, 8, 48, 48, 5)
    src(c, linear(8, 8, 56, 56, [(0, hexc('ffe58a')), (0.5, hexc('f2c14e')), (1, hexc('b8860b'))]))
    c.fill_preserve()
    c.set_line_width(2.4)
    src(c, linear(8, 8, 56, 56, [(0, hexc('8a6208')), (0.5, hexc('8a6208')), (1, hexc('fff2c0'))]))
    c.stroke()
    # embossed star
    star_path(c, 32, 33.5, 16, 7)
    c.set_line_width(2.4)
    src(c, (0.45, 0.3, 0.0, 0.55))
    c.stroke_preserve()
    src(c, linear(20, 20, 44, 48, [(0, hexc('fff6d0')), (1, hexc('d19a22'))]))
    c.fill()
    star_path(c, 31.2, 32.7, 16, 7)
    c.set_line_width(1.1)
    src(c, (1, 1, 0.9, 0.7))
    c.stroke()
    # rivets
    for x, y in ((12.5, 12.5), (51.5, 12.5), (51.5, 51.5), (12.5, 51.5)):
        c.arc(x, y, 2.4, 0, 2 * math.pi)
        src(c, lit_radial(x, y, 2.4, hexc('f2c14e'), 0.8, -0.6))
        c.fill()
    # a dark bronze rim with a cream line and white studs: it shows round a gold star too
    _plate_ring(c, linear(0, 0, 64, 64, [(0, hexc('6a4a10')), (0.5, hexc('3a2400')), (1, hexc('1e1200'))]),
                hexc('fff6d0'))


def render(fn, size):
    s, c = surface(size, size)
    c.scale(size / 64.0, size / 64.0)
    fn(c)
    return s


def render_cell(fn, size=CELL):
    return render(fn, size)


# ---------------------------------------------------------------- chains
def _link(c, x, y, ang, L=13.0, W=7.0, t=3.0):
    c.save()
    c.translate(x, y)
    c.rotate(ang)
    c.scale(L / 2, W / 2)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    path = c.copy_path()
    c.new_path()
    c.append_path(path)
    c.set_line_width(t + 2.6)
    src(c, hexc('1a1f2a'))
    c.stroke()
    c.append_path(path)
    c.set_line_width(t)
    src(c, linear(x - 6, y - 6, x + 6, y + 6, [(0, hexc('ffffff')), (0.4, hexc('c4ccd8')),
                                                (1, hexc('5a6474'))]))
    c.stroke()
    c.append_path(path)
    c.set_line_width(t * 0.3)
    src(c, (1, 1, 1, 0.7))
    c.stroke()


def _chain(c, x0, y0, x1, y1, n=5):
    ang = math.atan2(y1 - y0, x1 - x0)
    for i in range(n):
        t = (i + 0.5) / n
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        if i % 2 == 0:
            _link(c, x, y, ang, 19, 11.5, 4.4)
        else:
            _link(c, x, y, ang, 19, 4.6, 4.4)


def _cage(c):
    """A dimmed cell in a steel frame with corner rivets: a chained tile reads at a glance, even
    on a busy tile."""
    rounded_rect(c, 3, 3, 58, 58, 9)
    src(c, (0.05, 0.07, 0.12, 0.22))
    c.fill()
    for width, colour in ((7.5, hexc('1a1f2a')), (4.2, None), (1.2, (1, 1, 1, 0.6))):
        rounded_rect(c, 4.5, 4.5, 55, 55, 8)
        c.set_line_width(width)
        src(c, colour if colour else linear(4, 4, 60, 60, [(0, hexc('ffffff')), (0.45, hexc('b8c2d0')),
                                                           (1, hexc('4e5868'))]))
        c.stroke()
    for x, y in ((8, 8), (56, 8), (8, 56), (56, 56)):
        c.arc(x, y, 3.6, 0, 2 * math.pi)
        src(c, hexc('1a1f2a'))
        c.fill()
        c.arc(x - 0.4, y - 0.4, 2.3, 0, 2 * math.pi)
        src(c, radial(x, y, 3, [(0, hexc('ffffff')), (1, hexc('8a94a4'))], x - 1, y - 1))
        c.fill()


def chain1(c):
    _cage(c)
    _chain(c, 6, 6, 58, 58)


def chain2(c):
    _cage(c)
    _chain(c, 6, 58, 58, 6)
    _chain(c, 6, 6, 58, 58)
    # a padlock where they cross
    c.arc(32, 27, 5.5, math.pi, 2 * math.pi)
    c.set_line_width(5)
    src(c, hexc('1a1f2a'))
    c.stroke()
    c.arc(32, 27, 5.5, math.pi, 2 * math.pi)
    c.set_line_width(2.6)
    src(c, hexc('c4ccd8'))
    c.stroke()
    rounded_rect(c, 23.5, 27, 17, 14, 3)
    src(c, linear(23, 27, 40, 41, [(0, hexc('ffe58a')), (1, hexc('9a6e08'))]))
    c.fill_preserve()
    c.set_line_width(2.2)
    src(c, hexc('4a3000'))
    c.stroke()
    c.arc(32, 33, 1.9, 0, 2 * math.pi)
    c.rectangle(31.2, 33, 1.6, 4.5)
    src(c, hexc('3a2400'))
    c.fill()


# ---------------------------------------------------------------- blink strip (9 frames)
def blink_strip():
    n = 9
    s, c = surface(CELL * n, CELL)
    for f in range(n):
        c.save()
        c.translate(f * CELL, 0)
        rounded_rect(c, 1, 1, 40, 40, 5)
        c.clip()
        t = f / 6.0  # frames 0..6 are shown
        if f <= 6:
            pos = -6 + t * 54  # diagonal sweep from top-left to bottom-right
            g = linear(pos - 14, pos - 14, pos + 14, pos + 14,
                       [(0, (1, 1, 1, 0)), (0.5, (1, 1, 1, 0.95 * math.sin(math.pi * (0.15 + 0.85 * t)) + 0.05)),
                        (1, (1, 1, 1, 0))])
            c.rectangle(0, 0, CELL, CELL)
            c.set_source(g)
            c.fill()
            # soft overall flash
            c.rectangle(0, 0, CELL, CELL)
            src(c, (0.8, 0.9, 1, 0.25 * math.sin(math.pi * t)))
            c.fill()
        c.restore()
    return s


# ---------------------------------------------------------------- selection strip (25 frames)
def select_strip():
    n = 25
    s, c = surface(CELL * n, CELL)
    for f in range(n):
        ph = f / 22.0  # frames 0..21 are shown, loop smoothly
        c.save()
        c.translate(f * CELL, 0)
        pulse = 0.5 + 0.5 * math.sin(ph * 2 * math.pi)
        # glowing rounded frame
        for w, a in ((5.5, 0.25), (3.5, 0.5)):
            rounded_rect(c, 2.5, 2.5, 37, 37, 7)
            c.set_line_width(w + pulse * 1.5)
            src(c, (1, 0.85, 0.35, a))
            c.stroke()
        rounded_rect(c, 2.5, 2.5, 37, 37, 7)
        c.set_line_width(2)
        src(c, (1, 0.97, 0.8, 1))
        c.stroke()
        # two bright sparks running round the frame
        per = 4 * 37
        for k in range(2):
            d = ((ph + k * 0.5) % 1.0) * per
            side, off = int(d // 37), d % 37
            x, y = [(2.5 + off, 2.5), (39.5, 2.5 + off), (39.5 - off, 39.5), (2.5, 39.5 - off)][side]
            g = radial(x, y, 7, [(0, (1, 1, 1, 1)), (0.3, (1, 0.95, 0.6, 0.8)), (1, (1, 0.8, 0.3, 0))])
            c.arc(x, y, 7, 0, 2 * math.pi)
            c.set_source(g)
            c.fill()
        # corner stars
        for x, y in ((3, 3), (39, 3), (39, 39), (3, 39)):
            star_path(c, x, y, 4 + pulse, 1.6, 4, 0)
            src(c, (1, 1, 0.9, 0.9))
            c.fill()
        c.restore()
    return s


# ---------------------------------------------------------------- bonus strips
BONUS_FRAMES = 16


def _glow_disc(c, cx, cy, r, col, a):
    g = radial(cx, cy, r, [(0, alpha(col, a)), (0.6, alpha(col, a * 0.45)), (1, alpha(col, 0))])
    c.arc(cx, cy, r, 0, 2 * math.pi)
    c.set_source(g)
    c.fill()


def _orb(c, cx, cy, r, base, outline):
    c.arc(cx, cy, r, 0, 2 * math.pi)
    src(c, lit_radial(cx, cy, r, base, 0.65, -0.6))
    c.fill_preserve()
    c.set_line_width(1.8)
    src(c, outline)
    c.stroke()
    gloss(c, cx - r * 0.38, cy - r * 0.4, r * 0.35, r * 0.22, 0.8)


def bonus_bomb(c, t, band='c8242f', glow=(1, 0.5, 0.15, 1)):
    pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
    _glow_disc(c, 21, 23, 21, glow, 0.35 + 0.3 * pulse)
    _orb(c, 20, 25, 13.5, hexc('2b3550'), hexc('0a0e18'))
    # band
    c.save()
    c.arc(20, 25, 13, 0, 2 * math.pi)
    c.clip()
    c.rectangle(6, 27, 30, 4)
    src(c, hexc(band))
    c.fill()
    c.restore()
    # cap and fuse
    rounded_rect(c, 24.5, 9, 8, 6, 1.5)
    src(c, linear(24, 9, 32, 15, [(0, hexc('e6ecf4')), (1, hexc('6a7384'))]))
    c.fill_preserve()
    c.set_line_width(1.4)
    src(c, hexc('0a0e18'))
    c.stroke()
    c.move_to(29.5, 9.5)
    c.curve_to(31, 4, 35, 6, 34.5, 3.5)
    c.set_line_width(2.2)
    src(c, hexc('8a6a40'))
    c.stroke()
    # spark on the fuse
    sx, sy = 34.5, 4.0
    flick = 0.6 + 0.4 * abs(math.sin(t * 6 * math.pi))
    _glow_disc(c, sx, sy, 7 * flick, (1, 0.8, 0.3, 1), 0.9)
    for k in range(6):
        a = k * math.pi / 3 + t * 2 * math.pi
        c.move_to(sx, sy)
        c.line_to(sx + math.cos(a) * 5.5 * flick, sy + math.sin(a) * 5.5 * flick)
    c.set_line_width(1.2)
    src(c, (1, 1, 0.8, 1))
    c.stroke()
    c.arc(sx, sy, 1.8, 0, 2 * math.pi)
    src(c, (1, 1, 1, 1))
    c.fill()


def _arrow(c, x, y, ang, L, W):
    c.save()
    c.translate(x, y)
    c.rotate(ang)
    c.move_to(L, 0)
    c.line_to(L - W * 1.2, -W)
    c.line_to(L - W * 1.2, -W * 0.42)
    c.line_to(0, -W * 0.42)
    c.line_to(0, W * 0.42)
    c.line_to(L - W * 1.2, W * 0.42)
    c.line_to(L - W * 1.2, W)
    c.close_path()
    c.restore()


def _arrows(c, t, dirs, col):
    pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
    _glow_disc(c, 21, 21, 21, col, 0.4 + 0.3 * pulse)
    _orb(c, 21, 21, 9.5, col, shade(col, -0.7))
    off = 1.0 + 2.5 * (0.5 - 0.5 * math.cos(t * 4 * math.pi))
    for ang in dirs:
        for lay, (w, colr) in enumerate(((2.6, shade(col, -0.75)), (0, None))):
            _arrow(c, 21 + math.cos(ang) * (4 + off), 21 + math.sin(ang) * (4 + off), ang, 11.5, 5.0)
            if colr is not None:
                c.set_line_width(w)
                src(c, colr)
                c.stroke()
            else:
                src(c, linear(0, 0, 42, 42, [(0, (1, 1, 1, 1)), (1, shade(col, 0.4))]))
                c.fill()


def bonus_cross(c, t, col='e0403c'):
    _arrows(c, t, [0, math.pi / 2, math.pi, 3 * math.pi / 2], hexc(col))


def bonus_row(c, t, col='2fa84f'):
    _arrows(c, t, [0, math.pi], hexc(col))


def bonus_column(c, t, col='2f7fe0'):
    _arrows(c, t, [math.pi / 2, 3 * math.pi / 2], hexc(col))


def bonus_vanish(c, t, glow=(0.85, 0.4, 1, 1), arms=None):
    pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
    _glow_disc(c, 21, 21, 21, glow, 0.45 + 0.3 * pulse)
    c.save()
    c.translate(21, 21)
    c.rotate(t * 2 * math.pi)
    for k in range(3):
        c.save()
        c.rotate(k * 2 * math.pi / 3)
        c.move_to(0, 0)
        for i in range(1, 30):
            a = i * 0.12
            r = i * 0.55
            c.line_to(math.cos(a) * r, math.sin(a) * r)
        path = c.copy_path()
        c.set_line_width(5.5)
        src(c, hexc('2a0c40'))
        c.stroke()
        c.append_path(path)
        c.set_line_width(3.2)
        src(c, (arms or [hexc('ff7ad9'), hexc('b07aff'), hexc('7ad8ff')])[k])
        c.stroke()
        c.restore()
    c.restore()
    c.arc(21, 21, 4, 0, 2 * math.pi)
    src(c, radial(21, 21, 4, [(0, (1, 1, 1, 1)), (1, (1, 0.8, 1, 0.6))]))
    c.fill()


BONUSES = [
    # stem, draw, suggested ids
    ('bomb', bonus_bomb),
    ('cross', bonus_cross),
    ('column', bonus_column),
    ('row', bonus_row),
    ('vanish', bonus_vanish),
    # stronger variants for the other ids of each effect: gold marks the extra power
    ('bomb_gold', lambda c, t: bonus_bomb(c, t, 'f2c14e', (1, 0.85, 0.3, 1))),
    ('cross_gold', lambda c, t: bonus_cross(c, t, 'e6b23e')),
    ('column_gold', lambda c, t: bonus_column(c, t, 'e6b23e')),
    ('row_gold', lambda c, t: bonus_row(c, t, 'e6b23e')),
    ('vanish_gold', lambda c, t: bonus_vanish(c, t, (1, 0.8, 0.3, 1),
                                              [hexc('ffe58a'), hexc('f29132'), hexc('fff6d0')])),
]


def bonus_strip(fn, scale=1.0):
    n = BONUS_FRAMES
    s, c = surface(CELL * n, CELL)
    for f in range(n):
        c.save()
        c.translate(f * CELL, 0)
        c.translate(21, 21)
        c.scale(scale, scale)
        c.translate(-21, -21)
        fn(c, f / n)
        c.restore()
    return s


# ---------------------------------------------------------------- hint arrow, glows
def hint_arrow():
    s, c = surface(40, 48)
    c.move_to(20, 3)
    c.line_to(37, 22)
    c.line_to(27, 22)
    c.line_to(27, 44)
    c.line_to(13, 44)
    c.line_to(13, 22)
    c.line_to(3, 22)
    c.close_path()
    path = c.copy_path()
    c.set_line_width(4.5)
    src(c, hexc('4a2a00'))
    c.stroke()
    c.append_path(path)
    src(c, linear(0, 3, 0, 44, [(0, hexc('fff6c8')), (0.4, hexc('f2c14e')), (1, hexc('d97a1a'))]))
    c.fill()
    c.append_path(path)
    c.clip()
    c.move_to(20, 6)
    c.line_to(8, 20)
    c.line_to(16, 20)
    c.line_to(16, 40)
    c.set_line_width(2)
    src(c, (1, 1, 1, 0.6))
    c.stroke()
    return s


def glow(rays, seed, size=128):
    s, c = surface(size, size)
    h = size / 2
    c.arc(h, h, h, 0, 2 * math.pi)
    c.set_source(radial(h, h, h, [(0, (1, 1, 0.95, 0.9)), (0.25, (1, 0.95, 0.75, 0.45)),
                                  (0.6, (1, 0.85, 0.5, 0.12)), (1, (1, 0.8, 0.4, 0))]))
    c.fill()
    rng = random.Random(seed)
    for i in range(rays):
        a = i * 2 * math.pi / rays + rng.uniform(-0.08, 0.08)
        w = rng.uniform(0.05, 0.11)
        L = h * rng.uniform(0.8, 1.0)
        c.move_to(h, h)
        c.line_to(h + math.cos(a - w) * L, h + math.sin(a - w) * L)
        c.line_to(h + math.cos(a + w) * L, h + math.sin(a + w) * L)
        c.close_path()
        c.set_source(radial(h, h, L, [(0, (1, 1, 1, 0.55)), (0.5, (1, 0.95, 0.7, 0.18)), (1, (1, 0.9, 0.6, 0))]))
        c.fill()
    return s


# ---------------------------------------------------------------- frame pieces and icicles
# The frame is one rounded band of snow-white ice round the playable area: 8 px outside the
# boundary of the playable cells and 4 px over them.  Every piece is shaded from the signed
# distance to that boundary, so edges and corners from different cells join without seams.
OUTW, INW = 8, 4
BAND = OUTW + INW


def _band_colour(d, nx, ny):
    """d: signed distance (>0 inside the board); (nx, ny): outward unit normal in screen axes."""
    dc = (INW - OUTW) / 2.0  # tube centre
    R = BAND / 2.0
    u = np.clip((dc - d) / R, -1, 1)  # -1 inner edge .. +1 outer edge
    nz = np.sqrt(np.maximum(0, 1 - u * u))
    # surface normal of the tube
    sx, sy, sz = nx * u, ny * u, nz
    L = np.array([-0.55, -0.65, 0.52])
    L = L / np.linalg.norm(L)
    diff = np.clip(sx * L[0] + sy * L[1] + sz * L[2], 0, 1)
    hx, hy, hz = L[0], L[1], L[2] + 1
    hn = math.sqrt(hx * hx + hy * hy + hz * hz)
    spec = np.clip((sx * hx + sy * hy + sz * hz) / hn, 0, 1) ** 24
    base = np.array([0.80, 0.88, 0.98])
    shadow = np.array([0.36, 0.48, 0.72])
    lit = diff[..., None]
    rgb = shadow + (base - shadow) * lit + spec[..., None] * 0.6
    # darker outline at both edges
    edge = np.clip((np.abs(u) - 0.78) / 0.22, 0, 1)[..., None]
    rgb = rgb * (1 - edge) + np.array([0.08, 0.14, 0.32]) * edge
    a = np.clip(np.minimum(d + OUTW + 0.5, INW - d + 0.5), 0, 1)
    return straight_to_array(rgb, a)


def _piece(w, h, fn, ss=4):
    """Supersampled piece: fn(x, y) -> (d, nx, ny) with x, y relative to the piece origin."""
    ys, xs = np.mgrid[0:h * ss, 0:w * ss].astype(np.float32)
    xs = (xs + 0.5) / ss
    ys = (ys + 0.5) / ss
    d, nx, ny = fn(xs, ys)
    arr = _band_colour(d, nx, ny)
    arr = arr.reshape(h, ss, w, ss, 4).mean(axis=(1, 3))
    return from_array(arr)


def _edge(orient):
    # pieces relative to the boundary line; u = distance into the board
    if orient == 'left':  # board on the right of the line x = OUTW
        return _piece(BAND, CELL, lambda x, y: (x - OUTW, -np.ones_like(x), np.zeros_like(x)))
    if orient == 'right':  # board on the left of x = INW
        return _piece(BAND, CELL, lambda x, y: (INW - x, np.ones_like(x), np.zeros_like(x)))
    if orient == 'top':
        return _piece(CELL, BAND, lambda x, y: (y - OUTW, np.zeros_like(x), -np.ones_like(x)))
    return _piece(CELL, BAND, lambda x, y: (INW - y, np.zeros_like(x), np.ones_like(x)))


def _corner(sx, sy, inner):
    """Corner piece (12 x 12).  (sx, sy): direction from the corner point toward the board cell
    diagonal to the piece's cell, e.g. (1, 1) for the left-up corners, drawn up-left of the cell
    [r, c].  Outer corners: only that quadrant is board.  Inner corners: every quadrant but the
    opposite one (the notch) is board."""
    ox = OUTW if sx > 0 else INW
    oy = OUTW if sy > 0 else INW

    def fn(x, y):
        u = (x - ox) * sx  # > 0 toward the board quadrant
        v = (y - oy) * sy
        if not inner:
            inside = (u >= 0) & (v >= 0)
            d_in = np.minimum(u, v)
            r = np.sqrt(np.minimum(u, 0) ** 2 + np.minimum(v, 0) ** 2)
            d = np.where(inside, d_in, -r)
            # back to screen axes: outward = toward negative u/v
            nx = np.where(inside, np.where(u < v, -sx, 0), -sx * np.where(u < 0, -u, 0) / np.maximum(r, 1e-6))
            ny = np.where(inside, np.where(u < v, 0, -sy), -sy * np.where(v < 0, -v, 0) / np.maximum(r, 1e-6))
            return d, nx, ny
        # inner corner: the unplayable notch is the quadrant u < 0, v < 0
        notch = (u < 0) & (v < 0)
        d_notch = np.maximum(u, v)
        both = (u >= 0) & (v >= 0)
        r = np.sqrt(u * u + v * v)
        d = np.where(notch, d_notch, np.where(both, r, np.where(u >= 0, u, v)))
        nx_n = np.where(u > v, -sx, 0.0)
        ny_n = np.where(u > v, 0.0, -sy)
        nx_b = -sx * u / np.maximum(r, 1e-6)
        ny_b = -sy * v / np.maximum(r, 1e-6)
        nx = np.where(notch, nx_n, np.where(both, nx_b, np.where(u >= 0, -sx, 0.0)))
        ny = np.where(notch, ny_n, np.where(both, ny_b, np.where(u >= 0, 0.0, -sy)))
        return d, nx, ny
    return _piece(BAND, BAND, fn)


# piece offsets from the centre of the unplayable cell it is drawn at (top-left handle)
FRAME = [
    # slot, file, picture maker, (ax, ay)
    (0, 'frame_left', lambda: _edge('left'), (21 - OUTW, -21)),
    (1, 'frame_top', lambda: _edge('top'), (-21, 21 - OUTW)),
    (2, 'frame_right', lambda: _edge('right'), (-21 - INW, -21)),
    (3, 'frame_bottom', lambda: _edge('bottom'), (-21, -21 - INW)),
    (4, 'frame_outer_lu', lambda: _corner(1, 1, False), (21 - OUTW, 21 - OUTW)),
    (5, 'frame_outer_ru', lambda: _corner(-1, 1, False), (-21 - INW, 21 - OUTW)),
    (6, 'frame_outer_rd', lambda: _corner(-1, -1, False), (-21 - INW, -21 - INW)),
    (7, 'frame_outer_ld', lambda: _corner(1, -1, False), (21 - OUTW, -21 - INW)),
    (8, 'frame_inner_lu', lambda: _corner(1, 1, True), (21 - OUTW, 21 - OUTW)),
    (9, 'frame_inner_ru', lambda: _corner(-1, 1, True), (-21 - INW, 21 - OUTW)),
    (10, 'frame_inner_rd', lambda: _corner(-1, -1, True), (-21 - INW, -21 - INW)),
    (11, 'frame_inner_ld', lambda: _corner(1, -1, True), (21 - OUTW, -21 - INW)),
]


def icicle(kind, seed):
    """kind: 'mid', 'left', 'right' (end of a run).  42 x 36, hung from y 0."""
    rng = random.Random(seed)
    W, H = CELL, 36
    s, c = surface(W, H)
    if kind == 'mid':
        xs = [(7, 8, 22), (18, 10, 32), (31, 8, 18)]
    elif kind == 'left':
        xs = [(13, 7, 14), (24, 9, 28), (35, 7, 18)]
    elif kind == 'right':
        xs = [(7, 7, 18), (18, 9, 28), (29, 7, 14)]
    else:  # spare
        xs = [(12, 8, 20), (28, 8, 24)]
    for (x, w, L) in xs:
        x += rng.uniform(-1, 1)
        L += rng.uniform(-2, 2)
        c.move_to(x - w / 2, 0)
        c.curve_to(x - w / 2, L * 0.4, x - 1.2, L * 0.75, x, L)
        c.curve_to(x + 1.2, L * 0.75, x + w / 2, L * 0.4, x + w / 2, 0)
        c.close_path()
        path = c.copy_path()
        src(c, linear(x - w / 2, 0, x + w / 2, 0, [(0, (0.95, 0.98, 1, 0.95)), (0.45, (0.75, 0.87, 1, 0.85)),
                                                    (1, (0.35, 0.5, 0.8, 0.9))]))
        c.fill()
        c.append_path(path)
        c.set_line_width(1.3)
        src(c, (0.1, 0.2, 0.42, 0.85))
        c.stroke()
        c.move_to(x - w / 4, 1)
        c.line_to(x - 0.8, L * 0.7)
        c.set_line_width(1.1)
        src(c, (1, 1, 1, 0.85))
        c.stroke()
    return s


ICICLES = [
    # index, file, kind (0 middle, 2/3 left ends, 5/6 right ends; 1 and 4 are loaded, never drawn)
    (0, 'icicle_0', 'mid', 1), (1, 'icicle_1', 'spare', 2), (2, 'icicle_2', 'left', 3),
    (3, 'icicle_3', 'left', 4), (4, 'icicle_4', 'spare', 5), (5, 'icicle_5', 'right', 6),
    (6, 'icicle_6', 'right', 7),
]
ICICLE_OFFSET = (-21, 21 + OUTW - 5)


def build():
    for stem, fn in (('cell_plain', back_plain), ('cell_none', back_none), ('plate_purple', back_purple),
                     ('plate_gold', back_gold), ('chain1', chain1), ('chain2', chain2)):
        for sz in SIZES:
            save(render(fn, sz), 'gfx/tiles/%s_%d.png' % (stem, sz))
    b = blink_strip()
    for sz in SIZES:
        save(b, 'gfx/tiles/blink_%d.png' % sz)
    for stem, fn in BONUSES:
        for sz in SIZES:
            # every strip uses 42-px cells; the smaller size draws its symbol a little smaller
            save(bonus_strip(fn, 1.0 if sz >= 42 else sz / 42.0), 'gfx/bonus/%s_%d.png' % (stem, sz))
    save(select_strip(), 'gfx/gui/mainGame/select.png')
    save(hint_arrow(), 'gfx/effects/match2.png')
    save(glow(8, 4), 'gfx/effects/volum04.png')
    save(glow(13, 5), 'gfx/effects/volum05.png')
    for slot, stem, mk, off in FRAME:
        save(mk(), 'gfx/board/%s.png' % stem)
    for idx, stem, kind, seed in ICICLES:
        save(icicle(kind, seed), 'gfx/board/%s.png' % stem)
