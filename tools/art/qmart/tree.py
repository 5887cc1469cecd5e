"""Tree screen: the tree in five pieces by night and by day, the two garden backgrounds with the
house whose chimney smokes at (256, 204), sun layers, Santa's sleigh, shop panel parts, tabs,
product slot, PLAY backdrop, trash can and the cannot-place signs."""
import math
import random

import cairo
import numpy as np

from .core import (hexc, shade, mix, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, rounded_rect, sub, soft_shadow, to_array, from_array, blur, scaled,
                   straight_to_array, word_art, ui_text)
from . import scenes, gui, hud

T = 'gfx/gui/treeScreen/'

# ---------------------------------------------------------------- the tree
TIP = (458, 94)
# tiers from the top (piece 0, in front) to the bottom (piece 3): top y, bottom y, half width
# Floor decorations stand at y 490 to 580, those up to y 520 behind the tree, at 0.64 of their
# size at the back: the lowest branches end above y 440 so that no decoration is hidden by them.
TIERS = [(94, 192, 84), (142, 268, 126), (207, 347, 166), (281, 428, 206)]
# The trunk stands in the garden backgrounds (under every layer, so a decoration behind the tree
# is drawn over it): its foot at y 486, just behind the floor band. Piece 4 is the top of the
# trunk, under the branches.
TRUNK = (438, 400, 478, 486)  # x0, y0, x1, y1
TRUNK_PIECE_BOTTOM = 416
OVERLAP = 12  # how far a lower tier reaches up under the one above it


def tier_path(c, k, grow=0.0):
    top, bot, hw = TIERS[k]
    x = TIP[0]
    rng = random.Random(40 + k)
    top -= grow
    hw += grow
    bot += grow
    n = 5 + k * 2  # scallops along the bottom edge
    c.move_to(x, top)
    # right side, slightly ragged
    steps = 6
    for i in range(1, steps + 1):
        t = i / steps
        px = x + hw * t + (rng.uniform(-3, 3) if i < steps else 0)
        py = top + (bot - 10 - top) * t
        c.line_to(px + (4 if i % 2 else -2), py)
    # scalloped bottom edge, right to left
    for i in range(n):
        x0 = x + hw - 2 * hw * i / n
        x1 = x + hw - 2 * hw * (i + 1) / n
        d = 10 + rng.uniform(0, 5)
        c.curve_to(x0 - (x0 - x1) * 0.15, bot + d, x1 + (x0 - x1) * 0.15, bot + d, x1, bot - 10)
    for i in range(steps - 1, 0, -1):
        t = i / steps
        px = x - hw * t + rng.uniform(-3, 3)
        py = top + (bot - 10 - top) * t
        c.line_to(px - (4 if i % 2 else -2), py)
    c.close_path()


def _needles(c, k, rng, day):
    top, bot, hw = TIERS[k]
    x = TIP[0]
    cols = [hexc('2f8a48'), hexc('1e6a36'), hexc('3fae5a'), hexc('175a2c'), hexc('4cbc66')]
    for _ in range(int(hw * (bot - top) * 0.08)):
        py = rng.uniform(top, bot + 14)
        t = (py - top) / (bot - top)
        px = x + rng.uniform(-1, 1) * hw * min(1.0, t + 0.1)
        ang = math.pi / 2 + (0.9 if px > x else -0.9) * rng.uniform(0.3, 1.0)
        L = rng.uniform(4, 9)
        c.move_to(px, py)
        c.line_to(px + math.cos(ang) * L, py + math.sin(ang) * L)
        # light from the top left: lighter needles left and high
        lit = 0.5 - (px - x) / (2 * hw) * 0.6 - t * 0.3 + rng.uniform(-0.2, 0.2)
        col = cols[rng.randrange(len(cols))]
        col = shade(col, 0.25 * lit) if lit > 0 else shade(col, 0.5 * lit)
        c.set_line_width(rng.uniform(1.0, 1.8))
        src(c, col)
        c.stroke()


def _tufts(c, k, rng):
    """Rows of drooping branch tufts, back rows first, lit from the top left."""
    top, bot, hw = TIERS[k]
    x0 = TIP[0]
    rows = int((bot - top) / 13)
    for r in range(rows + 1):
        t = r / max(1, rows)
        y = top + 8 + (bot - top - 4) * t
        half = hw * min(1.0, (y - top) / (bot - top) + 0.08)
        n = max(1, int(2 * half / 22))
        for i in range(n + 1):
            x = x0 - half + 2 * half * (i + rng.uniform(-0.3, 0.3) + (0.5 if r % 2 else 0)) / max(1, n)
            w = rng.uniform(13, 18)
            h = rng.uniform(8, 12)
            side = (x - x0) / max(1.0, hw)
            lit = 0.35 - side * 0.35 - t * 0.25
            base = hexc('27783c')
            top_col = shade(base, 0.12 + lit * 0.35) if lit > -0.34 else shade(base, lit * 0.6)
            bot_col = shade(base, -0.55 + lit * 0.15)
            c.move_to(x - w, y - h * 0.3)
            c.curve_to(x - w * 0.6, y - h * 1.2, x + w * 0.6, y - h * 1.2, x + w, y - h * 0.3)
            c.curve_to(x + w * 0.7, y + h * 0.6, x + w * 0.25, y + h, x, y + h * 0.9)
            c.curve_to(x - w * 0.25, y + h, x - w * 0.7, y + h * 0.6, x - w, y - h * 0.3)
            c.close_path()
            c.set_source(linear(0, y - h, 0, y + h, [(0, top_col), (1, bot_col)]))
            c.fill_preserve()
            c.set_line_width(1.0)
            src(c, alpha(hexc('0a2a14'), 0.55))
            c.stroke()


def _tier_picture(k):
    s, c = surface(800, 600)
    rng = random.Random(60 + k)
    top, bot, hw = TIERS[k]
    tier_path(c, k)
    path = c.copy_path()
    c.set_source(linear(TIP[0] - hw, top, TIP[0] + hw, bot, [(0, hexc('3a9a52')), (0.5, hexc('1f6e38')),
                                                            (1, hexc('0e4020'))]))
    c.fill()
    c.save()
    c.append_path(path)
    c.clip()
    _tufts(c, k, rng)
    _needles(c, k, rng, True)
    # darker toward the bottom edge and the right side
    c.rectangle(0, 0, 800, 600)
    c.set_source(linear(0, top, 0, bot + 14, [(0, (0, 0, 0, 0)), (0.7, (0, 0.05, 0, 0.1)), (1, (0, 0.05, 0, 0.35))]))
    c.fill()
    # shadow cast by the tier above
    if k > 0:
        c.save()
        c.translate(3, 7)
        tier_path(c, k - 1)
        c.restore()
        c.set_source_rgba(0, 0.06, 0.02, 0.55)
        c.fill()
    # snow on the branch tips
    for i in range(int(hw / 9)):
        px = TIP[0] + rng.uniform(-hw * 0.95, hw * 0.95)
        t = abs(px - TIP[0]) / hw
        py = top + (bot - top) * (0.35 + 0.6 * t) + rng.uniform(-12, 6)
        c.save()
        c.translate(px, py)
        c.scale(rng.uniform(6, 11), rng.uniform(2.2, 3.5))
        c.arc(0, 0, 1, math.pi, 2 * math.pi)
        c.restore()
        c.set_source(linear(0, py - 4, 0, py, [(0, hexc('ffffff')), (1, hexc('c9d8f0'))]))
        c.fill()
    c.restore()
    c.append_path(path)
    c.set_line_width(2)
    src(c, hexc('0a2a14', 0.9))
    c.stroke()
    return s


def _trunk_picture(y1=None):
    s, c = surface(800, 600)
    x0, y0, x1, foot = TRUNK
    y1 = foot if y1 is None else y1
    c.move_to(x0, y0)
    c.line_to(x1, y0)
    c.line_to(x1 + 4, y1)
    c.line_to(x0 - 4, y1)
    c.close_path()
    c.set_source(linear(x0, 0, x1, 0, [(0, hexc('9a6a3e')), (0.4, hexc('6b3e1e')), (1, hexc('3a200c'))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, hexc('2a1608'))
    c.stroke()
    rng = random.Random(77)
    for _ in range(14):
        x = rng.uniform(x0 + 4, x1 - 4)
        c.move_to(x, rng.uniform(y0, y1 - 20))
        c.rel_line_to(rng.uniform(-1, 1), rng.uniform(8, 20))
        c.set_line_width(1)
        src(c, (0.15, 0.08, 0.02, 0.6))
        c.stroke()
    if y1 < foot:
        return s
    # snow round the foot
    c.save()
    c.translate((x0 + x1) / 2, y1 - 2)
    c.scale(40, 8)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source(radial((x0 + x1) / 2, y1 - 4, 40, [(0, hexc('ffffff')), (1, hexc('c9d8f0'))]))
    c.fill()
    return s


def _cut_hidden(pics):
    """Remove from each tier what the tiers above hide, keeping a band of OVERLAP px under
    their edges, so a point on a tier that shows belongs to that tier's layer."""
    out = [pics[0]]
    for k in range(1, 4):
        s, c = surface(800, 600)
        c.set_source_surface(pics[k], 0, 0)
        c.paint()
        c.set_operator(cairo.OPERATOR_DEST_OUT)
        for j in range(k):
            m, mc = surface(800, 600)
            tier_path(mc, j)
            mp = mc.copy_path()
            mc.set_source_rgba(1, 1, 1, 1)
            mc.fill()
            mc.append_path(mp)
            mc.set_operator(cairo.OPERATOR_CLEAR)
            mc.set_line_width(2 * OVERLAP)
            mc.stroke()
            c.set_source_surface(m, 0, 0)
            c.paint()
        out.append(s)
    return out


def _night(arr):
    out = arr.copy()
    # moonlight: darker, cooler, the snow stays pale blue
    lum = (arr[:, :, 0] + arr[:, :, 1] + arr[:, :, 2]) / 3
    out[:, :, 0] = arr[:, :, 0] * 0.42 + lum * 0.08
    out[:, :, 1] = arr[:, :, 1] * 0.55 + lum * 0.06
    out[:, :, 2] = arr[:, :, 2] * 0.62 + lum * 0.22
    return out


def _crop_even(s):
    arr = to_array(s)
    ys, xs = np.nonzero(arr[:, :, 3] > 0.004)
    x0, x1, y0, y1 = xs.min() - 2, xs.max() + 3, ys.min() - 2, ys.max() + 3
    if (x1 - x0) % 2:
        x1 += 1
    if (y1 - y0) % 2:
        y1 += 1
    return int(x0), int(y0), int(x1 - x0), int(y1 - y0)


PIECE_POS = {}  # piece index -> centre (x, y), filled by build_tree for art-paths.md


def build_tree():
    tiers = [_tier_picture(k) for k in range(4)]
    pieces = _cut_hidden(tiers) + [_trunk_picture(TRUNK_PIECE_BOTTOM)]
    for i, p in enumerate(pieces):
        x, y, w, h = _crop_even(p)
        day = sub(p, x, y, w, h)
        night = from_array(_night(to_array(day)))
        PIECE_POS[i] = (x + w // 2, y + h // 2)
        save(day, T + 'choinka%d_d.png' % (i + 1))
        save(night, T + 'choinka%d.png' % (i + 1))


# ---------------------------------------------------------------- garden backgrounds
CHIMNEY = (256, 204)


def _house(c, night):
    wall = hexc('9a4a32') if not night else hexc('5a2e2a')
    roof = hexc('5a2a2a') if not night else hexc('2e1a22')
    # body
    c.rectangle(132, 296, 206, 180)
    c.set_source(linear(132, 0, 338, 0, [(0, shade(wall, 0.15)), (1, shade(wall, -0.25))]))
    c.fill()
    for y in range(304, 476, 14):  # planks
        c.move_to(132, y)
        c.line_to(338, y)
    c.set_line_width(1)
    src(c, (0, 0, 0, 0.18))
    c.stroke()
    # chimney: its top centre is the smoke point
    cx, cy = CHIMNEY
    c.rectangle(cx - 14, cy + 4, 28, 50)
    c.set_source(linear(cx - 14, 0, cx + 14, 0, [(0, hexc('8a5040')), (1, hexc('4a2a22'))]))
    c.fill()
    c.rectangle(cx - 17, cy - 2, 34, 9)
    src(c, hexc('3a2220'))
    c.fill()
    c.save()
    c.translate(cx, cy - 2)
    c.scale(18, 4)
    c.arc(0, 0, 1, math.pi, 2 * math.pi)
    c.restore()
    src(c, hexc('f4f8ff'))
    c.fill()
    # roof
    c.move_to(112, 300)
    c.line_to(220, 214)
    c.line_to(358, 300)
    c.close_path()
    src(c, roof)
    c.fill()
    c.move_to(106, 302)
    c.line_to(220, 208)
    c.line_to(364, 302)
    c.line_to(350, 306)
    c.line_to(220, 224)
    c.line_to(120, 306)
    c.close_path()
    c.set_source(linear(0, 208, 0, 306, [(0, hexc('ffffff')), (1, hexc('c9d8f0'))]))
    c.fill()
    # door and windows
    c.rectangle(176, 392, 40, 84)
    src(c, hexc('4a2a12'))
    c.fill()
    c.arc(196, 416, 12, 0, 2 * math.pi)
    c.set_line_width(5)
    src(c, hexc('1e7a3c'))
    c.stroke()
    c.arc(196, 404, 3, 0, 2 * math.pi)
    src(c, hexc('c8242f'))
    c.fill()
    for wx, wy in ((240, 330), (290, 330), (250, 400)):
        if night:
            c.arc(wx + 16, wy + 18, 46, 0, 2 * math.pi)
            c.set_source(radial(wx + 16, wy + 18, 46, [(0, (1, 0.8, 0.4, 0.45)), (1, (1, 0.8, 0.4, 0))]))
            c.fill()
        c.rectangle(wx, wy, 32, 36)
        src(c, hexc('ffd27a') if night else hexc('bfe0ff'))
        c.fill()
        c.rectangle(wx, wy, 32, 36)
        c.move_to(wx + 16, wy)
        c.line_to(wx + 16, wy + 36)
        c.move_to(wx, wy + 18)
        c.line_to(wx + 32, wy + 18)
        c.set_line_width(3)
        src(c, hexc('f4f8ff'))
        c.stroke()
        c.rectangle(wx - 3, wy + 34, 38, 5)
        src(c, hexc('ffffff'))
        c.fill()
    # string of lights under the eaves
    for i in range(13):
        t = i / 12
        x = 124 + t * 226
        y = 304 + 8 * math.sin(t * math.pi * 3) ** 2
        col = [hexc('ef4f4f'), hexc('f2c14e'), hexc('3fae5a'), hexc('6fc0ff')][i % 4]
        if night:
            c.arc(x, y, 9, 0, 2 * math.pi)
            c.set_source(radial(x, y, 9, [(0, alpha(col, 0.6)), (1, alpha(col, 0))]))
            c.fill()
        c.arc(x, y, 3, 0, 2 * math.pi)
        src(c, col if night else shade(col, -0.1))
        c.fill()


def garden(night):
    rng = random.Random(120 + night)
    s, c = surface(800, 600)
    if night:
        c.rectangle(0, 0, 800, 600)
        c.set_source(linear(0, 0, 0, 470, [(0, hexc('081230')), (0.6, hexc('1a3064')), (1, hexc('3a5290'))]))
        c.fill()
        for _ in range(260):
            x, y = rng.uniform(0, 800), rng.uniform(0, 420)
            c.arc(x, y, rng.choice([0.6, 0.8, 1.0, 1.4]), 0, 2 * math.pi)
            src(c, (1, 1, 0.95, rng.uniform(0.4, 1)))
            c.fill()
        scenes.moon(c, 640, 80, 30)
    else:
        c.rectangle(0, 0, 800, 600)
        c.set_source(linear(0, 0, 0, 470, [(0, hexc('4a8ad8')), (0.7, hexc('9ac8f0')), (1, hexc('d8ecff'))]))
        c.fill()
        for cx, cy, k in ((620, 90, 1.0), (160, 120, 0.8), (720, 200, 0.6), (90, 60, 0.5)):
            for j in range(6):
                x = cx + rng.uniform(-50, 50) * k
                y = cy + rng.uniform(-10, 10) * k
                r = rng.uniform(20, 34) * k
                c.arc(x, y, r, 0, 2 * math.pi)
                c.set_source(radial(x, y - r * 0.3, r, [(0, (1, 1, 1, 0.95)), (1, (0.9, 0.95, 1, 0.85))]))
                c.fill()
    # far hills and forest
    hill_col = hexc('8aa0d0') if night else hexc('e0ecfa')
    c.move_to(0, 470)
    for x in range(0, 820, 20):
        c.line_to(x, 400 - 30 * math.sin(x / 160.0) - 12 * math.sin(x / 53.0))
    c.line_to(800, 470)
    c.close_path()
    src(c, hill_col)
    c.fill()
    for i in range(30):
        x = rng.uniform(330, 800) if i % 3 else rng.uniform(0, 120)
        scenes_pine(c, x, 440 + rng.uniform(-10, 10), rng.uniform(40, 70),
                    hexc('1a3a3a') if night else hexc('2a6a4a'), night)
    _house(c, night)
    # snowy garden
    c.move_to(0, 600)
    c.line_to(0, 462)
    c.curve_to(200, 450, 500, 480, 800, 458)
    c.line_to(800, 600)
    c.close_path()
    c.set_source(linear(0, 450, 0, 600, [(0, hexc('f4f8ff') if not night else hexc('b8c8ec')),
                                         (1, hexc('c9d8f0') if not night else hexc('7088c0'))]))
    c.fill()
    # footpath and fence
    for x in range(0, 120, 22):
        c.rectangle(x + 6, 430, 6, 44)
        src(c, hexc('6b3e1e') if not night else hexc('3a2418'))
        c.fill()
        c.rectangle(x + 4, 427, 10, 4)
        src(c, hexc('ffffff'))
        c.fill()
    c.rectangle(0, 442, 120, 5)
    src(c, hexc('6b3e1e') if not night else hexc('3a2418'))
    c.fill()
    # snowman on the right
    sx = 700
    for (dy, r) in ((540, 34), (486, 25), (446, 17)):
        c.arc(sx, dy, r, 0, 2 * math.pi)
        c.set_source(lit_radial(sx, dy, r, hexc('f4f8ff') if not night else hexc('b8c8ec'), 0.2, -0.25))
        c.fill()
    c.rectangle(sx - 14, 420, 28, 14)
    c.rectangle(sx - 20, 432, 40, 4)
    src(c, hexc('1a1a22'))
    c.fill()
    c.move_to(sx, 447)
    c.line_to(sx + 16, 450)
    c.line_to(sx, 452)
    src(c, hexc('f29132'))
    c.fill()
    for ex in (-6, 6):
        c.arc(sx + ex, 441, 2, 0, 2 * math.pi)
        src(c, hexc('1a1a22'))
        c.fill()
    c.rectangle(sx - 22, 460, 44, 7)
    src(c, hexc('c8242f'))
    c.fill()
    arr = to_array(s)
    arr = blur(arr, 1.2)
    # the tree's trunk, as sharp as the tree pieces drawn over it
    trunk = to_array(_trunk_picture())
    if night:
        trunk = _night(trunk)
    arr = trunk + arr * (1 - trunk[:, :, 3:4])
    return from_array(arr)


def scenes_pine(c, x, y, h, col, night):
    scenes.pine(c, x, y, h, col, (0.8, 0.86, 0.98, 1) if night else (1, 1, 1, 1))


# ---------------------------------------------------------------- sun, Santa, signs, trash
def sun_layers():
    s0, c = surface(96, 96)
    c.arc(48, 48, 46, 0, 2 * math.pi)
    c.set_source(radial(48, 48, 46, [(0, (1, 1, 0.85, 1)), (0.6, (1, 0.92, 0.5, 1)), (0.85, (1, 0.8, 0.3, 0.9)),
                                     (1, (1, 0.7, 0.2, 0))]))
    c.fill()
    gloss(c, 36, 36, 14, 9, 0.5)
    s1, c = surface(220, 220)
    for i in range(12):
        a = i * math.pi / 6
        c.move_to(110, 110)
        c.line_to(110 + math.cos(a - 0.09) * 108, 110 + math.sin(a - 0.09) * 108)
        c.line_to(110 + math.cos(a + 0.09) * 108, 110 + math.sin(a + 0.09) * 108)
        c.close_path()
    c.set_source(radial(110, 110, 108, [(0, (1, 0.95, 0.6, 0.8)), (0.4, (1, 0.9, 0.5, 0.45)), (1, (1, 0.85, 0.4, 0))]))
    c.fill()
    s2, c = surface(280, 280)
    c.arc(140, 140, 140, 0, 2 * math.pi)
    c.set_source(radial(140, 140, 140, [(0, (1, 1, 0.8, 0.55)), (0.35, (1, 0.95, 0.6, 0.25)), (1, (1, 0.9, 0.5, 0))]))
    c.fill()
    for i in range(18):
        a = i * math.pi / 9 + 0.17
        c.move_to(140, 140)
        c.line_to(140 + math.cos(a - 0.04) * 138, 140 + math.sin(a - 0.04) * 138)
        c.line_to(140 + math.cos(a + 0.04) * 138, 140 + math.sin(a + 0.04) * 138)
        c.close_path()
    c.set_source(radial(140, 140, 138, [(0, (1, 1, 0.9, 0.5)), (1, (1, 0.9, 0.6, 0))]))
    c.fill()
    return s0, s1, s2


def santa():
    W, H = 200, 80
    s, c = surface(W, H)
    # reindeer (two, in front = to the right)
    for k, rx in enumerate((150, 118)):
        ry = 32 + k * 3
        body = hexc('8a5a30') if k == 0 else hexc('7a4a26')
        c.save()
        c.translate(rx, ry)
        c.save()
        c.scale(15, 7)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        src(c, body)
        c.fill()
        for lx, la in ((-9, 0.5), (-5, -0.4), (8, 0.6), (11, -0.3)):
            c.move_to(lx, 4)
            c.line_to(lx + 8 * math.sin(la), 15)
        c.set_line_width(2.4)
        src(c, shade(body, -0.3))
        c.stroke()
        c.move_to(12, -3)
        c.line_to(18, -12)
        c.set_line_width(5)
        src(c, body)
        c.stroke()
        c.arc(21, -14, 5, 0, 2 * math.pi)
        src(c, body)
        c.fill()
        c.arc(26, -13, 2.2 if k == 0 else 1.6, 0, 2 * math.pi)
        src(c, hexc('ff3030') if k == 0 else hexc('2a1a10'))
        c.fill()
        for sgn in (-1, 1):
            c.move_to(19, -18)
            c.curve_to(16 + sgn * 2, -26, 12 + sgn * 5, -26, 10 + sgn * 6, -30)
        c.set_line_width(1.6)
        src(c, hexc('d8c8a0'))
        c.stroke()
        c.restore()
    # reins
    c.move_to(84, 38)
    c.curve_to(100, 32, 120, 38, 150, 30)
    c.set_line_width(1.2)
    src(c, hexc('c8a040'))
    c.stroke()
    # sleigh
    c.move_to(14, 40)
    c.curve_to(16, 62, 30, 64, 70, 62)
    c.curve_to(84, 62, 90, 54, 92, 40)
    c.line_to(60, 44)
    c.line_to(40, 32)
    c.close_path()
    c.set_source(linear(0, 32, 0, 64, [(0, hexc('ef4f4f')), (1, hexc('8a1018'))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, hexc('3a0505'))
    c.stroke()
    c.move_to(10, 70)
    c.curve_to(40, 74, 80, 74, 96, 66)
    c.curve_to(100, 63, 98, 60, 95, 61)
    c.set_line_width(2.6)
    src(c, hexc('f2c14e'))
    c.stroke()
    # Santa
    c.arc(44, 28, 12, 0, 2 * math.pi)
    src(c, hexc('d01f2c'))
    c.fill()
    c.arc(50, 18, 6, 0, 2 * math.pi)
    src(c, hexc('f0c8a0'))
    c.fill()
    c.arc(51, 23, 6, 0, math.pi)
    src(c, hexc('ffffff'))
    c.fill()
    c.move_to(44, 14)
    c.curve_to(48, 2, 56, 6, 58, 12)
    c.line_to(44, 14)
    src(c, hexc('d01f2c'))
    c.fill()
    c.arc(58, 12, 2.5, 0, 2 * math.pi)
    src(c, hexc('ffffff'))
    c.fill()
    # sack
    c.arc(24, 30, 11, 0, 2 * math.pi)
    src(c, hexc('8a6a40'))
    c.fill()
    # trail of sparkles behind
    for i in range(6):
        x, y = 12 - i * 1.8, 46 + i * 5
        c.arc(x, y, 3.2 - i * 0.4, 0, 2 * math.pi)
        c.set_source(radial(x, y, 3.2 - i * 0.4, [(0, (1, 1, 0.9, 0.95 - i * 0.12)), (1, (1, 0.9, 0.5, 0))]))
        c.fill()
    return soft_shadow(s, 1.5, 0, 1, 0.35)


def sign(kind):
    s, c = surface(48, 48)
    c.arc(24, 24, 20, 0, 2 * math.pi)
    src(c, (1, 1, 1, 0.75))
    c.fill()
    if kind == 0:
        c.arc(24, 27, 9, 0, 2 * math.pi)
        c.set_source(lit_radial(24, 27, 9, hexc('3a4458'), 0.5, -0.4))
        c.fill()
        c.rectangle(21, 15, 6, 4)
        src(c, hexc('5a6474'))
        c.fill()
    else:
        rounded_rect(c, 14, 18, 20, 16, 2)
        src(c, hexc('3a4458'))
        c.fill()
        c.rectangle(22, 18, 4, 16)
        src(c, hexc('8a94a8'))
        c.fill()
    c.arc(24, 24, 20, 0, 2 * math.pi)
    c.set_line_width(6)
    src(c, hexc('e0303a'))
    c.stroke()
    c.move_to(24 - 14, 24 - 14)
    c.line_to(24 + 14, 24 + 14)
    c.stroke()
    c.arc(24, 24, 23, 0, 2 * math.pi)
    c.set_line_width(1.5)
    src(c, hexc('3a0505'))
    c.stroke()
    return s


def trash():
    s, c = surface(76, 88)
    # bucket
    c.move_to(12, 24)
    c.line_to(64, 24)
    c.line_to(58, 84)
    c.line_to(18, 84)
    c.close_path()
    c.set_source(linear(12, 0, 64, 0, [(0, hexc('c4ccd8')), (0.35, hexc('e6ecf4')), (1, hexc('5a6474'))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, hexc('2a3040'))
    c.stroke()
    for x in (26, 38, 50):
        c.move_to(x, 30)
        c.line_to(x - (x - 38) * 0.12, 78)
    c.set_line_width(2)
    src(c, (0.2, 0.25, 0.35, 0.5))
    c.stroke()
    # red ribbon round it
    c.rectangle(14, 46, 48, 8)
    src(c, hexc('c8242f'))
    c.fill()
    # lid with snow
    rounded_rect(c, 6, 14, 64, 11, 4)
    c.set_source(linear(0, 14, 0, 25, [(0, hexc('e6ecf4')), (1, hexc('6a7384'))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, hexc('2a3040'))
    c.stroke()
    rounded_rect(c, 30, 6, 16, 9, 3)
    c.set_line_width(3)
    src(c, hexc('2a3040'))
    c.stroke()
    c.move_to(6, 15)
    c.curve_to(20, 6, 56, 6, 70, 15)
    c.line_to(6, 15)
    src(c, hexc('ffffff'))
    c.fill()
    gui.holly_sprig(c, 44, 50, 0.8, 0)
    # Drawn centred at (750, 560): at 76 high the can stands wholly above the screen's edge.
    return scaled(soft_shadow(s, 2, 2, 2, 0.4), 66, 76)


# ---------------------------------------------------------------- shop panel
PANEL_W, PANEL_H = 172, 500
SLOT_H = 58


def _wood(c, x, y, w, h, rng):
    c.rectangle(x, y, w, h)
    c.set_source(linear(x, 0, x + w, 0, [(0, hexc('8a5a30')), (0.5, hexc('6b3e1e')), (1, hexc('4a2a12'))]))
    c.fill()
    for _ in range(int(w * h / 300)):
        yy = rng.uniform(y, y + h)
        c.move_to(x, yy)
        c.curve_to(x + w * 0.3, yy + rng.uniform(-3, 3), x + w * 0.7, yy + rng.uniform(-3, 3), x + w, yy)
        c.set_line_width(rng.uniform(0.5, 1.2))
        src(c, (0.2, 0.1, 0.03, rng.uniform(0.15, 0.35)))
        c.stroke()


def shop_main():
    rng = random.Random(130)
    s, c = surface(PANEL_W, PANEL_H)
    _wood(c, 0, 0, PANEL_W, PANEL_H, rng)
    # balance plate at the top, centred on x 86
    rounded_rect(c, 26, 4, 120, 34, 12)
    c.set_source(linear(0, 4, 0, 38, [(0, hexc('1a0608')), (1, hexc('4a1018'))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, hexc('f2c14e'))
    c.stroke()
    hud.icon_star(c, 30, 21, 13)
    # product column: six slots centred on (51, 126 + 64 i)
    rounded_rect(c, 4, 90, 94, 6 * SLOT_H + 14, 10)
    src(c, (0.1, 0.05, 0.02, 0.45))
    c.fill()
    def box(x, y, w, h, r, top, bottom, lw, a):
        rounded_rect(c, x, y, w, h, r)
        c.set_source(linear(0, y, 0, y + h, [(0, hexc(top)), (1, hexc(bottom))]))
        c.fill_preserve()
        c.set_line_width(lw)
        src(c, alpha(hexc('f2c14e'), a))
        c.stroke()

    for i in range(6):
        cy = 126 + i * SLOT_H
        box(10, cy - 27, 82, 54, 9, '22407a', '0d1b3d', 1.6, 0.8)
        # the price tag at the slot's right (the game draws the price on it, the picture beside it)
        box(67, cy - 23, 22, 46, 6, '5a1018', '2a0608', 1.2, 0.7)
        hud.icon_star(c, 78, cy - 17, 5)
    # tab rail on the right
    rounded_rect(c, 104, 86, 62, 5 * 68 + 10, 10)
    src(c, (0.1, 0.05, 0.02, 0.35))
    c.fill()
    # gold edge at the right and bottom
    c.rectangle(PANEL_W - 3, 0, 3, PANEL_H)
    src(c, hexc('b8860b'))
    c.fill()
    return s


def shop_right():
    s, c = surface(26, PANEL_H)
    c.move_to(0, 0)
    c.line_to(8, 0)
    c.curve_to(22, 40, 22, PANEL_H - 40, 8, PANEL_H)
    c.line_to(0, PANEL_H)
    c.close_path()
    c.set_source(linear(0, 0, 22, 0, [(0, hexc('f2c14e')), (1, hexc('8a6208'))]))
    c.fill()
    for i in range(7):
        gui.holly_sprig(c, 8, 40 + i * 66, 0.7, 0.4)
    return s


def shop_eye():
    rng = random.Random(131)
    s, c = surface(96, 72)
    c.move_to(0, 0)
    c.line_to(96, 0)
    c.line_to(96, 40)
    c.curve_to(96, 62, 80, 72, 60, 72)
    c.line_to(0, 72)
    c.close_path()
    c.save()
    c.clip()
    _wood(c, 0, 0, 96, 72, rng)
    c.restore()
    c.move_to(96, 0)
    c.line_to(96, 40)
    c.curve_to(96, 62, 80, 72, 60, 72)
    c.line_to(0, 72)
    c.set_line_width(3)
    src(c, hexc('b8860b'))
    c.stroke()
    return s


def play_backdrop():
    s, c = surface(200, 100)
    c.move_to(200, 0)
    c.line_to(40, 0)
    c.curve_to(10, 0, 0, 20, 0, 50)
    c.line_to(0, 100)
    c.line_to(200, 100)
    c.close_path()
    path = c.copy_path()
    c.save()
    c.clip()
    _wood(c, 0, 0, 200, 100, random.Random(132))
    c.restore()
    c.append_path(path)
    c.set_line_width(3)
    src(c, hexc('b8860b'))
    c.stroke()
    gui.holly_sprig(c, 22, 22, 1.0, 0.2)
    return s


def item_slot():
    s, c = surface(84, SLOT_H)
    rounded_rect(c, 2, 2, 80, SLOT_H - 4, 9)
    c.set_source(linear(0, 2, 0, SLOT_H - 2, [(0, hexc('22407a')), (1, hexc('0d1b3d'))]))
    c.fill_preserve()
    c.set_line_width(1.6)
    src(c, hexc('f2c14e'))
    c.stroke()
    return s


TAB_W, TAB_H = 58, 62


def _tab_icon(c, kind, cx, cy, k):
    if kind == 'bulbs':
        c.arc(cx, cy + 2, 13 * k, 0, 2 * math.pi)
        c.set_source(lit_radial(cx, cy + 2, 13 * k, hexc('d42a35')))
        c.fill()
        c.rectangle(cx - 4, cy - 14 * k, 8, 5)
        src(c, hexc('f2c14e'))
        c.fill()
        gloss(c, cx - 4, cy - 3, 4, 2.5, 0.8)
    elif kind == 'star':
        star_path(c, cx, cy + 1, 16 * k, 7 * k)
        c.set_source(lit_radial(cx, cy, 16 * k, hexc('f6c640')))
        c.fill_preserve()
        c.set_line_width(1.4)
        src(c, hexc('5a3c00'))
        c.stroke()
    elif kind == 'lights':
        c.move_to(cx - 18, cy - 8)
        c.curve_to(cx - 6, cy + 2, cx + 6, cy + 2, cx + 18, cy - 8)
        c.set_line_width(1.6)
        src(c, hexc('1e5a2c'))
        c.stroke()
        for i, col in enumerate((hexc('ef4f4f'), hexc('f2c14e'), hexc('6fc0ff'))):
            x = cx - 12 + i * 12
            y = cy - 2 + (3 if i == 1 else 0)
            c.arc(x, y + 7, 9, 0, 2 * math.pi)
            c.set_source(radial(x, y + 7, 9, [(0, alpha(col, 0.6)), (1, alpha(col, 0))]))
            c.fill()
            c.save()
            c.translate(x, y + 7)
            c.scale(4, 6.5)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            src(c, col)
            c.fill()
    elif kind == 'chains':
        c.move_to(cx - 20, cy - 6)
        c.curve_to(cx - 8, cy + 12, cx + 8, cy + 12, cx + 20, cy - 6)
        c.set_line_width(7)
        src(c, hexc('c8242f'))
        c.stroke()
        c.move_to(cx - 20, cy - 6)
        c.curve_to(cx - 8, cy + 12, cx + 8, cy + 12, cx + 20, cy - 6)
        c.set_line_width(3)
        c.set_dash([3, 3])
        src(c, hexc('f2c14e'))
        c.stroke()
        c.set_dash([])
    else:  # presents
        rounded_rect(c, cx - 14, cy - 8, 28, 22, 3)
        src(c, linear(cx - 14, cy - 8, cx + 14, cy + 14, [(0, hexc('5cc873')), (1, hexc('1e7a3c'))]))
        c.fill()
        c.rectangle(cx - 3, cy - 8, 6, 22)
        c.rectangle(cx - 14, cy - 1, 28, 5)
        src(c, hexc('f2c14e'))
        c.fill()
        for sgn in (-1, 1):
            c.move_to(cx, cy - 8)
            c.curve_to(cx + sgn * 4, cy - 18, cx + sgn * 12, cy - 14, cx + sgn * 8, cy - 8)
            c.close_path()
            src(c, hexc('f2c14e'))
            c.fill()


def tab(kind, active):
    w, h = (TAB_W + 6, TAB_H + 4) if active else (TAB_W, TAB_H)
    s, c = surface(w, h)
    rounded_rect(c, 2, 2, w - 4, h - 4, 10)
    if active:
        c.set_source(linear(0, 0, 0, h, [(0, hexc('ffe08a')), (1, hexc('d99a1e'))]))
    else:
        c.set_source(linear(0, 0, 0, h, [(0, hexc('3a5a9a')), (1, hexc('16306a'))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, hexc('4a3000') if active else hexc('0a1430'))
    c.stroke()
    rounded_rect(c, 5, 4, w - 10, h * 0.4, 8)
    src(c, (1, 1, 1, 0.25 if active else 0.12))
    c.fill()
    _tab_icon(c, kind, w / 2, h / 2, 1.0 if active else 0.9)
    if not active:
        rounded_rect(c, 2, 2, w - 4, h - 4, 10)
        src(c, (0.05, 0.08, 0.2, 0.25))
        c.fill()
    return s


TABS = ('bulbs', 'star', 'lights', 'chains', 'prezent')


def build_scene():
    save(garden(True), T + 'back.jpeg')
    save(garden(False), T + 'back-day.jpg')


def build_bits():
    for i, p in enumerate(sun_layers()):
        save(p, T + 'sun%d.png' % i)
    save(santa(), 'gfx/effects/santa.png')
    save(sign(0), 'gfx/sign1.png')
    save(sign(1), 'gfx/sign2.png')
    save(trash(), 'gfx/gui/treescreen/kosz.png')
    save(shop_main(), T + 'shop-interface-main-part.png')
    save(shop_right(), T + 'shop-interface-right-part.png')
    save(shop_eye(), T + 'shop-interface-eye-part.png')
    save(play_backdrop(), T + 'play-button-bez-play.png')
    save(item_slot(), T + 'item.png')
    for kind in TABS:
        save(tab(kind, False), T + 'tabs-inactive-%s.png' % kind)
        save(tab(kind, True), T + 'tab-%s.png' % kind)


JOBS = [build_tree, build_scene, build_bits]
