"""The particle picture table: light sparks, word pictures, points, smoke, stars, marks, plate
fragments and snow flakes."""
import math
import random

from .core import (hexc, shade, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, word_art, sub, soft_shadow)
from . import board

GOLD_TOP = hexc('ffd95a')
GOLD_BOT = hexc('f07a1a')
BROWN = hexc('3a1a04')

WORDS = [
    # file, text, size, top colour, bottom colour, outline
    ('eng_go.png', 'GO!', 110, GOLD_TOP, GOLD_BOT, BROWN),
    ('eng_ready.png', 'READY', 84, hexc('ffffff'), hexc('8fc4ff'), hexc('0d1b3d')),
    ('eng_excellent.png', 'EXCELLENT!', 64, GOLD_TOP, GOLD_BOT, BROWN),
    ('eng_terrific.png', 'TERRIFIC!', 64, hexc('a8ff9a'), hexc('1e9a3c'), hexc('05300f')),
    ('eng_spectacular.png', 'SPECTACULAR!', 58, hexc('ffb0e8'), hexc('c030a0'), hexc('3a0530')),
    ('eng_great.png', 'GREAT!', 72, hexc('ffe0a0'), hexc('e8402a'), hexc('3a0505')),
    ('eng_noMatch.png', 'NO MORE MOVES', 56, hexc('ffffff'), hexc('9fd0ff'), hexc('0d1b3d')),
    ('eng_times_up.png', "TIME'S UP!", 72, hexc('ffe0a0'), hexc('e8402a'), hexc('3a0505')),
]

POINTS = [('plus_10.png', '+10', hexc('fff2a0'), hexc('f2a12e')),
          ('plus_5.png', '+5', hexc('ffffff'), hexc('a8d8ff')),
          ('plus_1.png', '+1', hexc('ffffff'), hexc('c8c8d8')),
          ('plus_3.png', '+3', hexc('d8ffc8'), hexc('50c060'))]


def spark_star(size=48):
    """White four-point light spark (tinted and added by the game)."""
    s, c = surface(size, size)
    h = size / 2
    c.arc(h, h, h, 0, 2 * math.pi)
    c.set_source(radial(h, h, h, [(0, (1, 1, 1, 0.9)), (0.2, (1, 1, 1, 0.35)), (1, (1, 1, 1, 0))]))
    c.fill()
    for ang, L, w in ((0, h, 2.6), (math.pi / 2, h, 2.6), (math.pi / 4, h * 0.55, 1.6),
                      (3 * math.pi / 4, h * 0.55, 1.6)):
        c.save()
        c.translate(h, h)
        c.rotate(ang)
        c.move_to(-L, 0)
        c.curve_to(-L * 0.3, -w * 0.4, -w, -w, 0, -w)
        c.curve_to(w, -w, L * 0.3, -w * 0.4, L, 0)
        c.curve_to(L * 0.3, w * 0.4, w, w, 0, w)
        c.curve_to(-w, w, -L * 0.3, w * 0.4, -L, 0)
        c.close_path()
        c.set_source(radial(0, 0, L, [(0, (1, 1, 1, 1)), (0.6, (1, 1, 1, 0.6)), (1, (1, 1, 1, 0))]))
        c.fill()
        c.restore()
    return s


def spark_star2(size=32):
    s, c = surface(size, size)
    h = size / 2
    c.arc(h, h, h * 0.6, 0, 2 * math.pi)
    c.set_source(radial(h, h, h * 0.6, [(0, (1, 1, 1, 0.8)), (1, (1, 1, 1, 0))]))
    c.fill()
    star_path(c, h, h, h * 0.95, h * 0.22, 4, -math.pi / 2)
    c.set_source(radial(h, h, h, [(0, (1, 1, 1, 1)), (0.5, (1, 1, 1, 0.7)), (1, (1, 1, 1, 0.05))]))
    c.fill()
    return s


def spark_ball(size=28):
    s, c = surface(size, size)
    h = size / 2
    c.arc(h, h, h, 0, 2 * math.pi)
    c.set_source(radial(h, h, h, [(0, (1, 1, 1, 1)), (0.3, (1, 1, 1, 0.75)), (0.65, (1, 1, 1, 0.2)),
                                  (1, (1, 1, 1, 0))]))
    c.fill()
    return s


def smoke(size=72):
    s, c = surface(size, size)
    rng = random.Random(18)
    h = size / 2
    for _ in range(9):
        x = h + rng.uniform(-12, 12)
        y = h + rng.uniform(-10, 10)
        r = rng.uniform(12, 19)
        c.arc(x, y, r, 0, 2 * math.pi)
        c.set_source(radial(x, y, r, [(0, (1, 1, 1, 0.5)), (0.6, (0.95, 0.95, 0.95, 0.25)),
                                      (1, (0.9, 0.9, 0.9, 0))]))
        c.fill()
    return s


def star_cash(size=36):
    s, c = surface(size, size)
    h = size / 2
    c.arc(h, h, h, 0, 2 * math.pi)
    c.set_source(radial(h, h, h, [(0, (1, 0.95, 0.6, 0.6)), (1, (1, 0.8, 0.3, 0))]))
    c.fill()
    star_path(c, h, h + 0.8, h * 0.78, h * 0.36)
    c.set_source(lit_radial(h, h, h * 0.7, hexc('f6c640'), 0.6, -0.5))
    c.fill_preserve()
    c.set_line_width(1.8)
    src(c, hexc('6e4a00'))
    c.stroke()
    gloss(c, h - 4, h - 4, 3.5, 2.2, 0.8)
    return s


def vanish_mark(size=48):
    s, c = surface(size, size)
    h = size / 2
    c.arc(h, h, h, 0, 2 * math.pi)
    c.set_source(radial(h, h, h, [(0, (1, 0.8, 1, 0.7)), (0.5, (0.8, 0.4, 1, 0.3)), (1, (0.6, 0.2, 1, 0))]))
    c.fill()
    c.save()
    c.translate(h, h)
    for k in range(4):
        c.save()
        c.rotate(k * math.pi / 2)
        c.move_to(0, 0)
        for i in range(1, 26):
            a = i * 0.13
            r = i * 0.72
            c.line_to(math.cos(a) * r, math.sin(a) * r)
        c.set_line_width(3.2)
        src(c, (1, 0.9, 1, 0.95))
        c.stroke()
        c.restore()
    c.restore()
    return s


def chain_link():
    s, c = surface(16, 24)
    c.save()
    c.translate(8, 12)
    c.scale(5.2, 9)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    path = c.copy_path()
    c.set_line_width(5.2)
    src(c, hexc('1a1f2a'))
    c.stroke()
    c.append_path(path)
    c.set_line_width(3)
    src(c, linear(2, 2, 14, 22, [(0, hexc('ffffff')), (0.4, hexc('c4ccd8')), (1, hexc('5a6474'))]))
    c.stroke()
    return s


def snowflake(size, arms=True, seed=0):
    s, c = surface(size, size)
    h = size / 2
    c.arc(h, h, h, 0, 2 * math.pi)
    c.set_source(radial(h, h, h, [(0, (1, 1, 1, 1)), (0.25, (1, 1, 1, 0.85)), (0.55, (1, 1, 1, 0.25)),
                                  (1, (1, 1, 1, 0))]))
    c.fill()
    if arms:
        c.save()
        c.translate(h, h)
        for i in range(6):
            c.move_to(0, 0)
            c.line_to(0, -h * 0.95)
            c.move_to(0, -h * 0.5)
            c.line_to(h * 0.22, -h * 0.72)
            c.move_to(0, -h * 0.5)
            c.line_to(-h * 0.22, -h * 0.72)
            c.rotate(math.pi / 3)
        c.set_line_width(max(1.2, size / 22))
        src(c, (1, 1, 1, 0.95))
        c.stroke()
        c.restore()
    return s


def fragments(plate_fn, stem):
    plate = board.render_cell(plate_fn, 42)
    k = 1
    for r in range(3):
        for cc in range(3):
            piece = sub(plate, cc * 14, r * 14, 14, 14)
            # darken the broken edges a little so each shard reads on its own
            _, pc = None, None
            s, c = surface(16, 16)
            c.set_source_surface(piece, 1, 1)
            c.paint()
            c.rectangle(1.5, 1.5, 13, 13)
            c.set_line_width(1)
            src(c, (0, 0, 0, 0.35))
            c.stroke()
            save(s, 'gfx/particles/%s_%d.png' % (stem, k))
            k += 1


def level_complete():
    top = word_art('LEVEL', 62, GOLD_TOP, GOLD_BOT, BROWN)
    bot = word_art('COMPLETE!', 62, GOLD_TOP, GOLD_BOT, BROWN)
    W = max(top.get_width(), bot.get_width()) + 40
    H = top.get_height() + bot.get_height() - 10
    s, c = surface(W, H)
    # ribbon behind the words
    c.move_to(10, H * 0.35)
    c.line_to(W - 10, H * 0.35)
    c.line_to(W - 30, H * 0.62)
    c.line_to(W - 10, H * 0.9)
    c.line_to(10, H * 0.9)
    c.line_to(30, H * 0.62)
    c.close_path()
    src(c, linear(0, H * 0.35, 0, H * 0.9, [(0, hexc('e8404a')), (1, hexc('8a1018'))]))
    c.fill_preserve()
    c.set_line_width(3)
    src(c, hexc('3a0505'))
    c.stroke()
    c.set_source_surface(top, (W - top.get_width()) / 2, 0)
    c.paint()
    c.set_source_surface(bot, (W - bot.get_width()) / 2, top.get_height() - 14)
    c.paint()
    return s


def build():
    for fname, txt, size, ct, cb, ol in WORDS:
        save(word_art(txt, size, ct, cb, ol, max_w=560), 'gfx/particles/' + fname)
    for fname, txt, ct, cb in POINTS:
        save(word_art(txt, 38, ct, cb, hexc('1a0e04'), outline_w=2.6, fat=2.2), 'gfx/particles/' + fname)
    save(spark_star(), 'gfx/particles/star.png')
    save(spark_star2(), 'gfx/particles/star2.png')
    save(spark_ball(), 'gfx/particles/ball.png')
    save(smoke(), 'gfx/particles/dym.png')
    save(star_cash(), 'gfx/particles/star_cash.png')
    save(vanish_mark(), 'gfx/particles/usun.png')
    save(chain_link(), 'gfx/particles/oczko.png')
    fragments(board.back_purple, 'plate_purple')
    fragments(board.back_gold, 'plate_gold')
    save(snowflake(24, False), 'gfx/particles/snow0.png')
    save(snowflake(40, True), 'gfx/particles/snow1.png')
    save(snowflake(32, True), 'gfx/particles/snow2.png')
    save(level_complete(), 'gfx/particles/eng_level_complited.png')
