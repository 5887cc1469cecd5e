"""Level backgrounds, loading screen and other full-screen scenes (800 x 600), painted at half
size, softened and scaled up so the board reads clearly on top."""
import math
import random

import cairo
import numpy as np

from .core import (hexc, shade, mix, alpha, surface, save, radial, linear, src, star_path,
                   rounded_rect, to_array, from_array, blur, scaled, value_noise, word_art, gloss,
                   lit_radial)

W, H = 400, 300  # painting size; output is twice this


# ---------------------------------------------------------------- scenery helpers
def sky(c, stops, h=H):
    c.rectangle(0, 0, W, h)
    c.set_source(linear(0, 0, 0, h, stops))
    c.fill()


def stars(c, rng, n, ymax, a=0.9):
    for _ in range(n):
        x, y = rng.uniform(0, W), rng.uniform(0, ymax)
        r = rng.choice([0.5, 0.6, 0.7, 0.9, 1.2])
        c.arc(x, y, r, 0, 2 * math.pi)
        src(c, (1, 1, 0.95, a * rng.uniform(0.4, 1)))
        c.fill()


def moon(c, x, y, r):
    c.arc(x, y, r * 3, 0, 2 * math.pi)
    c.set_source(radial(x, y, r * 3, [(0, (1, 1, 0.9, 0.35)), (1, (1, 1, 0.9, 0))]))
    c.fill()
    c.arc(x, y, r, 0, 2 * math.pi)
    c.set_source(radial(x - r * 0.3, y - r * 0.3, r * 1.2, [(0, hexc('fffdf0')), (1, hexc('e6dcb8'))]))
    c.fill()


def hill(c, y0, amp, col, rng, bumps=3, snowcap=None):
    c.move_to(0, H)
    pts = [(x, y0 + amp * math.sin(x / W * math.pi * bumps + rng.uniform(0, 6)) * 0.5
            + amp * 0.5 * math.sin(x / W * math.pi * bumps * 2.3 + 1.0)) for x in range(0, W + 10, 10)]
    c.line_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    c.line_to(W, H)
    c.close_path()
    src(c, col)
    c.fill()
    return pts


def pine(c, x, y, h, col, snow=(0.95, 0.97, 1, 1), tiers=4):
    w = h * 0.42
    c.rectangle(x - h * 0.04, y - h * 0.1, h * 0.08, h * 0.12)
    src(c, shade(col, -0.4))
    c.fill()
    for i in range(tiers):
        t0 = i / tiers
        ty = y - h * 0.08 - t0 * h * 0.78
        tw = w * (1 - t0 * 0.7)
        c.move_to(x, ty - h * 0.36)
        c.line_to(x + tw, ty)
        c.line_to(x - tw, ty)
        c.close_path()
        src(c, col)
        c.fill()
        if snow:
            c.move_to(x, ty - h * 0.36)
            c.line_to(x + tw * 0.55, ty - h * 0.36 * 0.45)
            c.curve_to(x + tw * 0.2, ty - h * 0.12, x - tw * 0.2, ty - h * 0.2, x - tw * 0.55, ty - h * 0.36 * 0.45)
            c.close_path()
            src(c, snow)
            c.fill()


def house(c, x, y, w, h, wall, roof, lit=True, chimney=False):
    c.rectangle(x, y - h, w, h)
    src(c, wall)
    c.fill()
    # roof with snow
    c.move_to(x - w * 0.12, y - h)
    c.line_to(x + w / 2, y - h - w * 0.5)
    c.line_to(x + w * 1.12, y - h)
    c.close_path()
    src(c, roof)
    c.fill()
    c.move_to(x - w * 0.14, y - h + 1)
    c.line_to(x + w / 2, y - h - w * 0.5 - 2)
    c.line_to(x + w * 1.14, y - h + 1)
    c.line_to(x + w * 1.0, y - h + 3)
    c.line_to(x + w / 2, y - h - w * 0.38)
    c.line_to(x, y - h + 3)
    c.close_path()
    src(c, (0.95, 0.97, 1, 1))
    c.fill()
    if chimney:
        c.rectangle(x + w * 0.68, y - h - w * 0.42, w * 0.14, w * 0.3)
        src(c, shade(wall, -0.2))
        c.fill()
    if lit:
        for wx in (x + w * 0.18, x + w * 0.6):
            c.rectangle(wx - 4, y - h * 0.72 - 4, w * 0.22 + 8, h * 0.3 + 8)
            c.set_source(radial(wx + w * 0.11, y - h * 0.57, w * 0.4, [(0, (1, 0.8, 0.4, 0.5)), (1, (1, 0.8, 0.4, 0))]))
            c.fill()
            c.rectangle(wx, y - h * 0.72, w * 0.22, h * 0.3)
            src(c, hexc('ffd27a'))
            c.fill()


def snow_ground(c, y, rng):
    c.move_to(0, H)
    c.line_to(0, y)
    for x in range(0, W + 20, 20):
        c.line_to(x, y + rng.uniform(-4, 4))
    c.line_to(W, H)
    c.close_path()
    c.set_source(linear(0, y, 0, H, [(0, hexc('e6eefc')), (1, hexc('a9bfe4'))]))
    c.fill()


def finish(s, soft=1.6, dim_centre=0.18, vignette=0.35):
    """Soften, darken the board area a little, vignette, scale to 800 x 600."""
    arr = to_array(s)
    arr = blur(arr, soft)
    h, w = arr.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    cx, cy = w / 2, h * 0.57
    d = np.sqrt(((xs - cx) / (w * 0.5)) ** 2 + ((ys - cy) / (h * 0.5)) ** 2)
    centre = np.clip(1 - d, 0, 1) ** 1.5 * dim_centre
    vig = np.clip(d - 0.7, 0, 1) * vignette
    k = (1 - centre - vig)[..., None]
    arr[:, :, :3] *= k
    big = scaled(from_array(arr), 800, 600, cairo.FILTER_BILINEAR)
    return big


# ---------------------------------------------------------------- the five level backgrounds
def village():
    rng = random.Random(101)
    s, c = surface(W, H)
    sky(c, [(0, hexc('0d1b3d')), (0.6, hexc('22407a')), (1, hexc('5a6fa8'))])
    stars(c, rng, 120, 170)
    moon(c, 330, 50, 18)
    hill(c, 190, 14, hexc('3c5288'), rng, 2)
    for i in range(14):
        pine(c, rng.uniform(0, W), 200 + rng.uniform(-6, 6), rng.uniform(28, 44), hexc('1c3a4a'), (0.75, 0.82, 0.95, 1))
    hill(c, 225, 10, hexc('8fa6d6'), rng, 3)
    for i, x in enumerate(range(-10, W, 62)):
        hh = rng.uniform(26, 36)
        ww = rng.uniform(34, 46)
        house(c, x + rng.uniform(0, 12), 250 + rng.uniform(-4, 4), ww, hh,
              rng.choice([hexc('8a4a2a'), hexc('6b3e1e'), hexc('9a3030'), hexc('4a5a7a')]), hexc('3a2a3a'),
              chimney=i % 2 == 0)
    snow_ground(c, 252, rng)
    for i in range(8):
        pine(c, rng.choice([rng.uniform(0, 60), rng.uniform(340, 400)]), 300, rng.uniform(50, 80), hexc('174a2c'))
    return finish(s)


def lake():
    rng = random.Random(102)
    s, c = surface(W, H)
    sky(c, [(0, hexc('2a3a78')), (0.55, hexc('b07aa8')), (1, hexc('f2b89a'))], 170)
    stars(c, rng, 40, 90, 0.6)
    # mountains
    for k, (col, base, amp) in enumerate(((hexc('7a7ab0'), 150, 60), (hexc('5a6298'), 165, 40))):
        pts = [(0, 175)]
        x = 0
        while x < W + 40:
            pts.append((x, base - rng.uniform(0.3, 1) * amp))
            x += rng.uniform(30, 60)
            pts.append((x, base + rng.uniform(-5, 10)))
            x += rng.uniform(20, 40)
        pts.append((W, 175))
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()
        src(c, col)
        c.fill()
        # snow caps on the peaks
        for i in range(1, len(pts) - 2, 2):
            (px, py), (lx, ly), (rx, ry) = pts[i], pts[i - 1], pts[i + 1]
            f = 0.28
            c.move_to(px, py)
            c.line_to(px + (rx - px) * f, py + (ry - py) * f)
            c.line_to(px + (rx - px) * f * 0.5, py + (ry - py) * f * 0.8)
            c.line_to(px, py + (max(ly, ry) - py) * f * 0.7)
            c.line_to(px + (lx - px) * f * 0.5, py + (ly - py) * f * 0.8)
            c.line_to(px + (lx - px) * f, py + (ly - py) * f)
            c.close_path()
            src(c, alpha(mix(hexc('f4f8ff'), col, 0.15 + 0.2 * k), 1))
            c.fill()
    # frozen lake with sky reflection
    c.rectangle(0, 170, W, 130)
    c.set_source(linear(0, 170, 0, 300, [(0, hexc('d8c0d8')), (0.3, hexc('8aa8d8')), (1, hexc('3a5a98'))]))
    c.fill()
    for i in range(26):
        y = rng.uniform(178, 296)
        x = rng.uniform(-50, W)
        c.move_to(x, y)
        c.line_to(x + rng.uniform(40, 140), y + rng.uniform(-3, 3))
        c.set_line_width(rng.uniform(0.6, 1.6))
        src(c, (1, 1, 1, rng.uniform(0.15, 0.4)))
        c.stroke()
    # snowy banks and pines
    for cx, cy, rx, ry in ((-20, 300, 150, 90), (430, 300, 140, 110), (200, 318, 260, 40)):
        c.save()
        c.translate(cx, cy)
        c.scale(rx, ry)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source(linear(0, cy - ry, 0, cy, [(0, hexc('f2f6ff')), (1, hexc('b8c8e8'))]))
        c.fill()
    for i in range(9):
        side = i % 2
        x = side * W + (1 - 2 * side) * rng.uniform(0, 80)
        pine(c, x, 230 + rng.uniform(0, 70), rng.uniform(40, 75), hexc('1e4a3a'))
    return finish(s)


def forest():
    rng = random.Random(103)
    s, c = surface(W, H)
    sky(c, [(0, hexc('2a2a6a')), (0.5, hexc('a05a8a')), (0.8, hexc('f29a5a')), (1, hexc('ffc07a'))], 200)
    c.arc(200, 165, 110, 0, 2 * math.pi)
    c.set_source(radial(200, 165, 110, [(0, (1, 0.92, 0.65, 0.85)), (0.25, (1, 0.8, 0.5, 0.45)), (1, (1, 0.6, 0.4, 0))]))
    c.fill()
    c.arc(200, 165, 22, 0, 2 * math.pi)
    src(c, (1, 0.95, 0.8, 0.95))
    c.fill()
    layers = [(hexc('8a5a8a'), 175, 22, 34), (hexc('5e3e6e'), 195, 30, 48), (hexc('3a2a52'), 222, 40, 62)]
    for col, base, hmin, hmax in layers:
        c.rectangle(0, base, W, H - base)
        src(c, col)
        c.fill()
        x = -20
        while x < W + 20:
            pine(c, x, base + 4, rng.uniform(hmin, hmax), col, alpha(mix(col, hexc('f0d8e8'), 0.35), 1), 4)
            x += rng.uniform(16, 34)
    snow_ground(c, 262, rng)
    c.rectangle(0, 250, W, 50)
    c.set_source(linear(0, 250, 0, 300, [(0, (0.5, 0.3, 0.5, 0.0)), (1, (0.3, 0.2, 0.4, 0.35))]))
    c.fill()
    return finish(s)


def workshop():
    rng = random.Random(104)
    s, c = surface(W, H)
    # wooden plank wall
    for i in range(0, W, 24):
        c.rectangle(i, 0, 24, H)
        src(c, shade(hexc('7a4a26'), rng.uniform(-0.15, 0.1)))
        c.fill()
        c.move_to(i + 0.5, 0)
        c.line_to(i + 0.5, H)
        c.set_line_width(1)
        src(c, (0.2, 0.1, 0.05, 0.6))
        c.stroke()
    # window with snowy night
    c.rectangle(150, 30, 100, 80)
    c.set_source(linear(0, 30, 0, 110, [(0, hexc('0d1b3d')), (1, hexc('3a5a9a'))]))
    c.fill()
    stars(c, rng, 0, 0)
    for _ in range(30):
        c.arc(rng.uniform(152, 248), rng.uniform(32, 108), rng.uniform(0.6, 1.4), 0, 2 * math.pi)
        src(c, (1, 1, 1, 0.8))
        c.fill()
    c.rectangle(150, 30, 100, 80)
    c.move_to(200, 30)
    c.line_to(200, 110)
    c.move_to(150, 70)
    c.line_to(250, 70)
    c.set_line_width(6)
    src(c, hexc('4a2a12'))
    c.stroke()
    # shelves with toys
    for sy in (140, 215):
        c.rectangle(0, sy, W, 8)
        src(c, hexc('4a2a12'))
        c.fill()
        x = 8
        while x < W - 20:
            kind = rng.randint(0, 3)
            col = rng.choice([hexc('c8242f'), hexc('1e7a3c'), hexc('2f6fd0'), hexc('f2c14e'), hexc('7b3fa0')])
            if kind == 0:
                sz = rng.uniform(14, 22)
                c.rectangle(x, sy - sz, sz, sz)
                src(c, col)
                c.fill()
                c.rectangle(x + sz * 0.2, sy - sz * 0.8, sz * 0.6, sz * 0.6)
                src(c, shade(col, 0.3))
                c.fill()
                x += sz + 6
            elif kind == 1:
                r = rng.uniform(7, 11)
                c.arc(x + r, sy - r, r, 0, 2 * math.pi)
                c.set_source(lit_radial(x + r, sy - r, r, col))
                c.fill()
                x += 2 * r + 6
            elif kind == 2:  # toy soldier / nutcracker silhouette
                c.rectangle(x, sy - 30, 10, 30)
                src(c, col)
                c.fill()
                c.rectangle(x - 1, sy - 38, 12, 9)
                src(c, hexc('1a1a2a'))
                c.fill()
                c.arc(x + 5, sy - 26, 4, 0, 2 * math.pi)
                src(c, hexc('f0c8a0'))
                c.fill()
                x += 18
            else:  # spinning top
                c.move_to(x + 12, sy)
                c.line_to(x, sy - 14)
                c.curve_to(x + 4, sy - 22, x + 20, sy - 22, x + 24, sy - 14)
                c.close_path()
                src(c, col)
                c.fill()
                c.rectangle(x + 2, sy - 16, 20, 3)
                src(c, shade(col, 0.45))
                c.fill()
                c.rectangle(x + 11, sy - 26, 2, 6)
                src(c, hexc('4a2a12'))
                c.fill()
                x += 30
    # workbench
    c.rectangle(0, 250, W, 50)
    src(c, hexc('5a3216'))
    c.fill()
    c.rectangle(0, 250, W, 6)
    src(c, hexc('8a5a2e'))
    c.fill()
    # warm lamp glows
    for x, y in ((60, 40), (340, 40)):
        c.arc(x, y, 120, 0, 2 * math.pi)
        c.set_source(radial(x, y, 120, [(0, (1, 0.8, 0.4, 0.45)), (1, (1, 0.7, 0.3, 0))]))
        c.fill()
        c.arc(x, y, 7, 0, 2 * math.pi)
        src(c, hexc('fff0b0'))
        c.fill()
    # garland across the top
    c.move_to(0, 12)
    c.curve_to(100, 40, 300, 40, W, 12)
    c.set_line_width(5)
    src(c, hexc('1e5a2c'))
    c.stroke()
    for i in range(12):
        t = (i + 0.5) / 12
        x = t * W
        y = 12 + 28 * 4 * t * (1 - t) * 0.75 + 4
        c.arc(x, y, 3, 0, 2 * math.pi)
        src(c, [hexc('ef4f4f'), hexc('f2c14e'), hexc('6fc0ff')][i % 3])
        c.fill()
    return finish(s, soft=1.8)


def aurora():
    rng = random.Random(105)
    s, c = surface(W, H)
    sky(c, [(0, hexc('050a1e')), (0.6, hexc('0d1b3d')), (1, hexc('1a3a5a'))])
    stars(c, rng, 160, 200)
    # aurora curtains as many faint vertical strokes along waves
    for band, (col, y0, amp, ph) in enumerate(((hexc('40ffb0'), 70, 25, 0.0), (hexc('50d0ff'), 100, 20, 2.0),
                                               (hexc('b070ff'), 55, 15, 4.0))):
        for x in range(0, W, 2):
            y = y0 + amp * math.sin(x / 60.0 + ph) + 10 * math.sin(x / 23.0 + ph * 2)
            L = 40 + 30 * (0.5 + 0.5 * math.sin(x / 37.0 + ph))
            c.move_to(x, y)
            c.line_to(x, y + L)
            c.set_source(linear(0, y, 0, y + L, [(0, alpha(col, 0)), (0.25, alpha(col, 0.22)), (1, alpha(col, 0))]))
            c.set_line_width(2.5)
            c.stroke()
    hill(c, 215, 18, hexc('b8c8e8'), rng, 2)
    hill(c, 245, 12, hexc('dde6f8'), rng, 3)
    for i in range(12):
        x = rng.uniform(0, W)
        pine(c, x, 235 + rng.uniform(0, 60), rng.uniform(35, 70), hexc('0e2a2a'), (0.7, 0.9, 0.9, 1))
    return finish(s)


BACKGROUNDS = [
    (1, 'gfx/backgrounds/village.jpg', village),
    (2, 'gfx/backgrounds/lake.jpg', lake),
    (3, 'gfx/backgrounds/forest.jpg', forest),
    (4, 'gfx/backgrounds/workshop.jpg', workshop),
    (5, 'gfx/backgrounds/aurora.jpg', aurora),
]


# ---------------------------------------------------------------- loading screen
def loading_back():
    rng = random.Random(110)
    s, c = surface(W, H)
    sky(c, [(0, hexc('0d1b3d')), (0.7, hexc('22407a')), (1, hexc('3a5a9a'))])
    stars(c, rng, 140, 220)
    moon(c, 60, 50, 16)
    hill(c, 240, 14, hexc('b8c8e8'), rng, 2)
    snow_ground(c, 262, rng)
    for i in range(10):
        x = rng.choice([rng.uniform(0, 90), rng.uniform(310, 400)])
        pine(c, x, 275 + rng.uniform(0, 25), rng.uniform(40, 80), hexc('174a2c'))
    big = finish(s, soft=1.2, dim_centre=0.0, vignette=0.3)
    c = cairo.Context(big)
    title = word_art('The Quillmere', 86, hexc('ffe38a'), hexc('f07a1a'), hexc('3a1a04'))
    c.set_source_surface(title, 400 - title.get_width() / 2, 210 - title.get_height() / 2)
    c.paint()
    sub = word_art('a Christmas puzzle', 30, hexc('ffffff'), hexc('bcd8ff'), hexc('0d1b3d'))
    c.set_source_surface(sub, 400 - sub.get_width() / 2, 290 - sub.get_height() / 2)
    c.paint()
    return big


def dot(lit):
    s, c = surface(22, 22)
    if lit:
        c.arc(11, 11, 11, 0, 2 * math.pi)
        c.set_source(radial(11, 11, 11, [(0, (1, 0.9, 0.5, 0.7)), (1, (1, 0.8, 0.3, 0))]))
        c.fill()
        c.arc(11, 11, 7, 0, 2 * math.pi)
        c.set_source(lit_radial(11, 11, 7, hexc('f2c14e'), 0.7, -0.5))
    else:
        c.arc(11, 11, 7, 0, 2 * math.pi)
        c.set_source(lit_radial(11, 11, 7, hexc('8a94a8'), 0.5, -0.5))
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, hexc('3a2a10') if lit else hexc('2a3040'))
    c.stroke()
    gloss(c, 8.5, 8.5, 2.4, 1.5, 0.8)
    return s


def build_backgrounds(which):
    idx, path, fn = BACKGROUNDS[which]
    save(fn(), path)


def build_loading():
    save(loading_back(), 'gfx/gui/loading/back.jpg')
    save(dot(False), 'gfx/gui/loading/false.png')
    save(dot(True), 'gfx/gui/loading/true.png')
    save(word_art('LOADING...', 40, hexc('ffffff'), hexc('bcd8ff'), hexc('0d1b3d')), 'gfx/gui/loading/loading.png')
