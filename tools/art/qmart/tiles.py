"""Tile kinds: seven ornaments drawn once as vectors in a 64-unit box and rendered at every size."""
import math

import cairo

from .core import (hexc, shade, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, rounded_rect)

SIZES = (64, 50, 42, 32)
OUTLINE_W = 3.0  # in 64-units: about 2 px at 42 px


def _outline(c, col, w=OUTLINE_W):
    c.set_line_width(w)
    src(c, col)
    c.stroke()


def bauble(c):
    base = hexc('d42a35')
    dark = hexc('4a0910')
    cx, cy, r = 32, 37, 25
    # ball
    c.arc(cx, cy, r, 0, 2 * math.pi)
    src(c, lit_radial(cx, cy, r, base, 0.6, -0.6))
    c.fill_preserve()
    _outline(c, dark)
    # hanging loop and cap
    c.arc(32, 9.5, 4.2, 0, 2 * math.pi)
    c.set_line_width(2.2)
    src(c, dark)
    c.stroke()
    rounded_rect(c, 25, 9.5, 14, 7.5, 2)
    src(c, linear(25, 0, 39, 0, [(0, hexc('fff0b0')), (0.4, hexc('f2c14e')), (1, hexc('8a6208'))]))
    c.fill_preserve()
    _outline(c, hexc('5a3c00'), 1.8)
    # gold band with dots
    c.save()
    c.arc(cx, cy, r - 1.2, 0, 2 * math.pi)
    c.clip()
    c.set_line_width(4.2)
    c.move_to(cx - r, cy + 2)
    c.curve_to(cx - r * 0.5, cy + 8, cx + r * 0.5, cy + 8, cx + r, cy + 2)
    src(c, linear(0, cy - 4, 0, cy + 10, [(0, hexc('ffe58a')), (1, hexc('b8860b'))]))
    c.stroke()
    c.restore()
    for t in (-0.6, -0.2, 0.2, 0.6):
        x = cx + t * r * 1.5
        y = cy + 2 + 6 * (1 - t * t) * 0.95
        c.arc(x, y, 1.5, 0, 2 * math.pi)
        src(c, hexc('fff6d0'))
        c.fill()
    gloss(c, cx - 9, cy - 10, 8, 5, 0.85)
    c.arc(cx - 12.5, cy - 12.5, 2.2, 0, 2 * math.pi)
    src(c, (1, 1, 1, 0.95))
    c.fill()


def star(c):
    cx, cy = 32, 34
    ro, ri = 31, 14
    pts = []
    for i in range(10):
        r = ro if i % 2 == 0 else ri
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    c.close_path()
    path = c.copy_path()
    src(c, hexc('f2c14e'))
    c.fill()
    # facets lit from the top left
    lx, ly = -0.62, -0.78
    for i in range(10):
        a, b = pts[i], pts[(i + 1) % 10]
        mx, my = (a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy
        # facet normal roughly outwards, tilted by the edge side
        nx, ny = mx, my
        ln = math.hypot(nx, ny)
        d = (nx * lx + ny * ly) / ln
        col = shade(hexc('f2c14e'), 0.5 * d) if d > 0 else shade(hexc('f2c14e'), 0.45 * d)
        c.move_to(cx, cy)
        c.line_to(*a)
        c.line_to(*b)
        c.close_path()
        src(c, col)
        c.fill()
    c.append_path(path)
    src(c, radial(cx, cy, 10, [(0, (1, 1, 0.85, 0.75)), (1, (1, 1, 0.8, 0))]))
    c.fill()
    c.append_path(path)
    _outline(c, hexc('6e4a00'))
    gloss(c, cx - 8, cy - 8, 5, 3, 0.6)


def _leaf(c, length, width, spikes=4):
    """Holly leaf along +x from the origin."""
    top, bot = [], []
    for i in range(spikes * 2 + 1):
        t = i / (spikes * 2)
        x = t * length
        w = width * math.sin(math.pi * t) ** 0.8
        w *= 1.0 if i % 2 == 1 else 0.62
        top.append((x, -w))
        bot.append((x, w))
    c.move_to(0, 0)
    for i in range(1, len(top)):
        (x0, y0), (x1, y1) = top[i - 1], top[i]
        c.curve_to(x0 + (x1 - x0) * 0.6, y0 * 0.75 + y1 * 0.1, x1 - (x1 - x0) * 0.15, y1 * 0.95, x1, y1)
    for i in range(len(bot) - 2, -1, -1):
        (x0, y0), (x1, y1) = bot[i + 1], bot[i]
        c.curve_to(x0 + (x1 - x0) * 0.6, y0 * 0.75 + y1 * 0.1, x1 - (x1 - x0) * 0.15, y1 * 0.95, x1, y1)
    c.close_path()


def holly(c):
    dark = hexc('0b3a1a')
    for ang, L, W in ((-2.6, 30, 12.5), (-0.55, 30, 12.5), (1.57, 25, 10.5)):
        c.save()
        c.translate(32, 33)
        c.rotate(ang)
        _leaf(c, L, W)
        path = c.copy_path()
        src(c, linear(0, -W, L * 0.3, W, [(0, hexc('5cc873')), (0.5, hexc('2f9a4a')), (1, hexc('155e2c'))]))
        c.fill()
        c.append_path(path)
        c.set_line_width(OUTLINE_W * 0.85)
        src(c, dark)
        c.stroke()
        c.move_to(2, 0)
        c.curve_to(L * 0.4, -1.2, L * 0.7, -1.0, L - 3, 0)
        c.set_line_width(1.6)
        src(c, hexc('a6e8a0', 0.9))
        c.stroke()
        c.restore()
    for (x, y, r) in ((26.5, 34.5, 7), (37.5, 36, 7), (32, 25.5, 6.6)):
        c.arc(x, y, r, 0, 2 * math.pi)
        src(c, lit_radial(x, y, r, hexc('d8202c'), 0.6, -0.55))
        c.fill_preserve()
        _outline(c, hexc('4a0508'), 2.2)
        c.arc(x - r * 0.35, y - r * 0.38, r * 0.3, 0, 2 * math.pi)
        src(c, (1, 1, 1, 0.9))
        c.fill()


def snowflake(c):
    cx, cy = 32, 32
    arms = c.new_path()
    def flake_path():
        for i in range(6):
            a = -math.pi / 2 + i * math.pi / 3
            ca, sa = math.cos(a), math.sin(a)
            def P(d, o):
                return cx + ca * d - sa * o, cy + sa * d + ca * o
            c.move_to(*P(0, 0))
            c.line_to(*P(26, 0))
            for d, l in ((12, 8), (19.5, 6)):
                c.move_to(*P(d, 0))
                c.line_to(*P(d + l * 0.7, l * 0.72))
                c.move_to(*P(d, 0))
                c.line_to(*P(d + l * 0.7, -l * 0.72))
    flake_path()
    c.set_line_width(8.8)
    src(c, hexc('0a2458'))
    c.stroke()
    flake_path()
    c.set_line_width(5.0)
    src(c, radial(cx, cy, 30, [(0, hexc('dff2ff')), (0.35, hexc('6fc0ff')), (1, hexc('1f63c8'))],
                  fx=cx - 8, fy=cy - 8))
    c.stroke()
    # central hexagon
    c.new_path()
    for i in range(6):
        a = -math.pi / 2 + i * math.pi / 3
        c.line_to(cx + 7.5 * math.cos(a), cy + 7.5 * math.sin(a))
    c.close_path()
    src(c, lit_radial(cx, cy, 7.5, hexc('7cc8ff'), 0.7, -0.4))
    c.fill_preserve()
    _outline(c, hexc('0a2458'), 2.2)
    # glints on the upper-left arms
    for i in (4, 5, 0):
        a = -math.pi / 2 + i * math.pi / 3
        c.move_to(cx + math.cos(a) * 9, cy + math.sin(a) * 9)
        c.line_to(cx + math.cos(a) * 22, cy + math.sin(a) * 22)
    c.set_line_width(1.5)
    src(c, (1, 1, 1, 0.8))
    c.stroke()


def present(c):
    dark = hexc('2a0c40')
    x, y, w, h = 9, 21, 46, 37
    # box
    rounded_rect(c, x, y, w, h, 4)
    src(c, linear(x, y, x + w, y + h, [(0, hexc('b07ad8')), (0.45, hexc('8443b0')), (1, hexc('4c1f6e'))]))
    c.fill_preserve()
    _outline(c, dark)
    # lid
    rounded_rect(c, x - 3, y - 5, w + 6, 11, 3)
    src(c, linear(0, y - 5, 0, y + 6, [(0, hexc('c89ae8')), (1, hexc('7036a0'))]))
    c.fill_preserve()
    _outline(c, dark)
    # ribbon
    rib = linear(0, 0, 64, 64, [(0, hexc('fff6d6')), (0.5, hexc('f6d77a')), (1, hexc('c99a2c'))])
    c.rectangle(28, y - 5, 8, h + 5)
    src(c, rib)
    c.fill_preserve()
    c.set_line_width(1.4)
    src(c, hexc('6e4a00'))
    c.stroke()
    c.rectangle(x, y + 15, w, 7)
    src(c, rib)
    c.fill_preserve()
    src(c, hexc('6e4a00'))
    c.stroke()
    # bow
    for sgn in (-1, 1):
        c.move_to(32, y - 5)
        c.curve_to(32 + sgn * 6, y - 22, 32 + sgn * 19, y - 16, 32 + sgn * 14, y - 6)
        c.curve_to(32 + sgn * 10, y - 2, 32 + sgn * 3, y - 4, 32, y - 5)
        c.close_path()
        src(c, linear(0, y - 20, 0, y, [(0, hexc('fff3c4')), (1, hexc('d8a838'))]))
        c.fill_preserve()
        _outline(c, hexc('6e4a00'), 2.0)
    c.arc(32, y - 5, 3.6, 0, 2 * math.pi)
    src(c, hexc('f2c14e'))
    c.fill_preserve()
    _outline(c, hexc('6e4a00'), 1.8)
    # sheen
    rounded_rect(c, x + 3, y + 8, 8, 6, 2)
    src(c, (1, 1, 1, 0.28))
    c.fill()


def bell(c):
    dark = hexc('5a2400')
    def body():
        c.move_to(32, 8)
        c.curve_to(18, 8, 15, 22, 14, 34)
        c.curve_to(13.5, 41, 10, 45, 6.5, 48)
        c.curve_to(5, 50, 6, 53, 9, 53)
        c.line_to(55, 53)
        c.curve_to(58, 53, 59, 50, 57.5, 48)
        c.curve_to(54, 45, 50.5, 41, 50, 34)
        c.curve_to(49, 22, 46, 8, 32, 8)
        c.close_path()
    # clapper
    c.arc(32, 55, 5.5, 0, 2 * math.pi)
    src(c, lit_radial(32, 55, 5.5, hexc('c9862c'), 0.5, -0.5))
    c.fill_preserve()
    _outline(c, dark, 2.2)
    body()
    src(c, linear(6, 0, 58, 0, [(0, hexc('ffd28a')), (0.3, hexc('ffa640')), (0.7, hexc('e57d12')),
                                 (1, hexc('9a4806'))]))
    c.fill_preserve()
    _outline(c, dark)
    # rim
    rounded_rect(c, 7, 47.5, 50, 6, 3)
    src(c, linear(0, 47, 0, 54, [(0, hexc('ffe2a8')), (1, hexc('c0600a'))]))
    c.fill_preserve()
    _outline(c, dark, 2.0)
    # highlight stripe
    c.move_to(23, 14)
    c.curve_to(19, 22, 19, 32, 18, 42)
    c.set_line_width(3.2)
    src(c, (1, 1, 1, 0.65))
    c.stroke()
    # holly bow on top
    for sgn in (-1, 1):
        c.save()
        c.translate(32, 9)
        c.rotate(-math.pi / 2 - sgn * 1.1)
        c.scale(1, 1)
        _leaf(c, 13, 4.6, 3)
        src(c, hexc('2f9a4a'))
        c.fill_preserve()
        c.set_line_width(1.6)
        src(c, hexc('0b3a1a'))
        c.stroke()
        c.restore()
    c.arc(32, 8, 3.6, 0, 2 * math.pi)
    src(c, lit_radial(32, 8, 3.6, hexc('d8202c'), 0.6, -0.5))
    c.fill_preserve()
    _outline(c, hexc('4a0508'), 1.6)


def candy(c):
    def cane():
        c.move_to(18, 57)
        c.line_to(31, 22)
        c.curve_to(35, 8, 54, 8, 54, 21)
        c.curve_to(54, 26, 51, 29, 48.5, 31)
    # outline + white body
    cane()
    c.set_line_width(19)
    src(c, hexc('4a0508'))
    c.stroke()
    cane()
    c.set_line_width(14)
    src(c, hexc('fbf7f2'))
    c.stroke()
    # red stripes clipped to the body
    c.save()
    cane()
    c.set_line_width(11)
    c.stroke_to_path() if hasattr(c, 'stroke_to_path') else None
    c.restore()
    c.save()
    # build a clip from the stroked body via a temporary surface mask
    ms, mc = surface(64, 64)
    mc.scale(1, 1)
    mc.set_line_cap(cairo.LINE_CAP_ROUND)
    mc.move_to(18, 57)
    mc.line_to(31, 22)
    mc.curve_to(35, 8, 54, 8, 54, 21)
    mc.curve_to(54, 26, 51, 29, 48.5, 31)
    mc.set_line_width(14)
    mc.set_source_rgba(1, 1, 1, 1)
    mc.stroke()
    stripes, sc = surface(64, 64)
    sc.set_source_rgba(*hexc('d01f2c'))
    for k in range(-6, 10):
        x0 = k * 9
        sc.move_to(x0, 64)
        sc.line_to(x0 + 5, 64)
        sc.line_to(x0 + 5 + 64 * 0.9, 0)
        sc.line_to(x0 + 64 * 0.9, 0)
        sc.close_path()
    sc.fill()
    c.restore()
    # paint stripes through the body mask (mask surface is in 64-units)
    c.save()
    c.set_source_surface(stripes, 0, 0)
    c.mask_surface(ms, 0, 0)
    c.restore()
    # shading along the cane
    c.save()
    c.set_source_surface(_cane_shade(), 0, 0)
    c.mask_surface(ms, 0, 0)
    c.restore()
    # highlight
    c.move_to(19.5, 50)
    c.line_to(29, 23)
    c.curve_to(32, 14, 43, 10, 48, 13)
    c.set_line_width(2.6)
    src(c, (1, 1, 1, 0.85))
    c.stroke()


def _cane_shade():
    s, c = surface(64, 64)
    c.rectangle(0, 0, 64, 64)
    src(c, linear(16, 10, 40, 34, [(0, (1, 1, 1, 0.15)), (0.55, (0, 0, 0, 0)), (1, (0.2, 0, 0, 0.35))]))
    c.fill()
    return s


TILES = [
    # id, file stem, draw, spark colour, points slot
    (1, 'bauble', bauble, (230, 40, 50), 11),
    (2, 'star', star, (255, 210, 60), 12),
    (3, 'holly', holly, (60, 200, 90), 14),
    (4, 'snowflake', snowflake, (90, 180, 255), 13),
    (5, 'present', present, (180, 90, 230), 12),
    (6, 'bell', bell, (255, 150, 40), 14),
    (7, 'candy', candy, (255, 120, 140), 11),
]


def render64(fn, size, scale=1.0):
    """The vector source rendered at size px (cairo scales the 64-unit drawing)."""
    s, c = surface(size, size)
    k = size / 64.0
    c.scale(k, k)
    if scale != 1.0:
        c.translate(32, 32)
        c.scale(scale, scale)
        c.translate(-32, -32)
    if fn is candy:
        # candy uses 64-unit masks; draw at 64 and scale down for smooth stripes
        s64, c64 = surface(64 * 4, 64 * 4)
        c64.scale(4, 4)
        fn(c64)
        c.restore() if False else None
        s2, c2 = surface(size, size)
        c2.scale(size / 256.0, size / 256.0)
        if scale != 1.0:
            c2.translate(128, 128)
            c2.scale(scale, scale)
            c2.translate(-128, -128)
        p = cairo.SurfacePattern(s64)
        p.set_filter(cairo.FILTER_BEST)
        c2.set_source(p)
        c2.paint()
        return s2
    fn(c)
    return s


def build():
    for tid, stem, fn, rgb, pts in TILES:
        for sz in SIZES:
            save(render64(fn, sz), 'gfx/tiles/%s_%d.png' % (stem, sz))
