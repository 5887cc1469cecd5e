"""Main menu title and animations, credits background, editor pictures, launcher pictures and
the maker's logo intro pictures."""
import math
import random

import cairo

from .core import (hexc, shade, mix, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, rounded_rect, soft_shadow, word_art, ui_text, to_array, from_array, blur, scaled)
from . import gui, scenes, tiles

M = 'gfx/gui/mainMenu/'


def title():
    word = word_art('The Quillmere', 66, hexc('ffe38a'), hexc('f07a1a'), hexc('3a1a04'), shadow=False)
    W, H = word.get_width() + 40, word.get_height() + 24
    s, c = surface(W, H)
    # a garland of holly behind the lower edge of the word
    c.move_to(20, H - 26)
    c.curve_to(W * 0.3, H - 6, W * 0.7, H - 6, W - 20, H - 26)
    c.set_line_width(7)
    src(c, hexc('1e6a36'))
    c.stroke()
    for i in range(11):
        t = (i + 0.5) / 11
        x = 20 + t * (W - 40)
        y = H - 26 + 20 * 4 * t * (1 - t) * 0.75
        gui.holly_sprig(c, x, y, 0.65, t * 3)
    c.set_source_surface(word, 20, 4)
    c.paint()
    # a small gold star over the i-dot region and sparkles
    rng = random.Random(140)
    for _ in range(10):
        x, y = rng.uniform(20, W - 20), rng.uniform(6, H - 30)
        star_path(c, x, y, rng.uniform(3, 6), 1.2, 4, 0)
        src(c, (1, 1, 0.9, rng.uniform(0.6, 0.95)))
        c.fill()
    return soft_shadow(s, 4, 3, 5, 0.55)


def tlo_strip(frames=4):
    """Backdrop behind the menu buttons (drawn at x 48 with alpha 0.65): a frosted panel whose
    border lights twinkle from frame to frame."""
    w, h = 220, 330
    s, c = surface(w * frames, h)
    base = gui.panel(w - 20, h - 20, r=20, holly=True, snow=True, shadow=True)
    for f in range(frames):
        c.save()
        c.translate(f * w, 0)
        c.set_source_surface(base, 0, 0)
        c.paint()
        n = 14
        for i in range(n):
            t = i / n
            # lights along the top and bottom rims
            for y in (18, h - 16):
                x = 26 + t * (w - 52)
                on = (i + f) % 4 == 0 or (i * 3 + f) % 5 == 0
                col = [hexc('ef4f4f'), hexc('f2c14e'), hexc('3fae5a'), hexc('6fc0ff')][i % 4]
                if on:
                    c.arc(x, y, 8, 0, 2 * math.pi)
                    c.set_source(radial(x, y, 8, [(0, alpha(col, 0.8)), (1, alpha(col, 0))]))
                    c.fill()
                c.arc(x, y, 3, 0, 2 * math.pi)
                src(c, col if on else shade(col, -0.5))
                c.fill()
        c.restore()
    return s


def pasek_strip(frames=4):
    """Bottom band behind the profile button (drawn at y 558): a snowy garland with bulbs."""
    w, h = 800, 42
    s, c = surface(w * frames, h)
    for f in range(frames):
        c.save()
        c.translate(f * w, 0)
        c.rectangle(0, 10, w, h - 10)
        c.set_source(linear(0, 10, 0, h, [(0, hexc('b01e2a', 0.92)), (1, hexc('5a0c14', 0.92))]))
        c.fill()
        c.rectangle(0, 8, w, 4)
        src(c, linear(0, 8, 0, 12, [(0, hexc('fff0b0')), (1, hexc('8a6208'))]))
        c.fill()
        c.move_to(0, 10)
        for x in range(0, w + 40, 40):
            c.curve_to(x + 8, 2, x + 32, 2, x + 40, 10)
        c.line_to(w, 0)
        src(c, (0, 0, 0, 0))
        # garland wire with bulbs
        c.new_path()
        c.move_to(0, 12)
        for x in range(0, w, 50):
            c.curve_to(x + 15, 24, x + 35, 24, x + 50, 12)
        c.set_line_width(2)
        src(c, hexc('1e5a2c'))
        c.stroke()
        for i, x in enumerate(range(25, w, 50)):
            col = [hexc('ef4f4f'), hexc('f2c14e'), hexc('3fae5a'), hexc('6fc0ff')][i % 4]
            on = (i + f) % 2 == 0
            y = 22
            if on:
                c.arc(x, y + 4, 10, 0, 2 * math.pi)
                c.set_source(radial(x, y + 4, 10, [(0, alpha(col, 0.7)), (1, alpha(col, 0))]))
                c.fill()
            c.save()
            c.translate(x, y + 4)
            c.scale(3.5, 5.5)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            src(c, col if on else shade(col, -0.45))
            c.fill()
        c.restore()
    return s


def credits_back():
    rng = random.Random(150)
    s, c = surface(scenes.W, scenes.H)
    scenes.sky(c, [(0, hexc('081230')), (0.6, hexc('1a3064')), (1, hexc('2a4a8a'))])
    scenes.stars(c, rng, 200, 250)
    scenes.moon(c, 330, 60, 20)
    scenes.hill(c, 250, 12, hexc('c9d8f0'), rng, 2)
    for i in range(9):
        x = rng.choice([rng.uniform(0, 80), rng.uniform(320, 400)])
        scenes.pine(c, x, 290 + rng.uniform(0, 10), rng.uniform(50, 90), hexc('174a2c'))
    big = scenes.finish(s, soft=1.0, dim_centre=0.25, vignette=0.4)
    c = cairo.Context(big)
    t = word_art('CREDITS', 56, hexc('ffe38a'), hexc('f07a1a'), hexc('3a1a04'))
    c.set_source_surface(t, 400 - t.get_width() / 2, 18)
    c.paint()
    return big


# ---------------------------------------------------------------- editor (virtual screen 1080 x 600)
def editor_pictures():
    bel, c = surface(1080, 40)
    c.rectangle(0, 0, 1080, 40)
    c.set_source(linear(0, 0, 0, 40, [(0, hexc('2a4a8a')), (1, hexc('0d1b3d'))]))
    c.fill()
    c.rectangle(0, 37, 1080, 3)
    src(c, hexc('f2c14e'))
    c.fill()
    right, c = surface(456, 600)
    c.rectangle(0, 0, 456, 600)
    c.set_source(linear(0, 0, 456, 0, [(0, hexc('1a3064')), (1, hexc('0d1b3d'))]))
    c.fill()
    c.rectangle(0, 0, 3, 600)
    src(c, hexc('f2c14e'))
    c.fill()
    rounded_rect(c, 40, 120, 100, 460, 10)
    src(c, (0, 0, 0, 0.25))
    c.fill()
    clicked, c = surface(64, 64)
    rounded_rect(c, 3, 3, 58, 58, 10)
    c.set_line_width(5)
    src(c, hexc('f2c14e'))
    c.stroke()
    rounded_rect(c, 3, 3, 58, 58, 10)
    c.set_line_width(1.5)
    src(c, hexc('fff6d0'))
    c.stroke()
    return bel, right, clicked


# ---------------------------------------------------------------- launcher (1024 x 768)
def launcher_pictures():
    rng = random.Random(160)
    s, c = surface(512, 384)
    c.rectangle(0, 0, 512, 384)
    c.set_source(linear(0, 0, 0, 384, [(0, hexc('081230')), (0.7, hexc('1a3064')), (1, hexc('2a4a8a'))]))
    c.fill()
    c.move_to(0, 384)
    for x in range(0, 530, 16):
        c.line_to(x, 330 - 14 * math.sin(x / 70.0) - 6 * math.sin(x / 23.0))
    c.line_to(512, 384)
    c.close_path()
    src(c, hexc('c9d8f0'))
    c.fill()
    for _ in range(160):
        c.arc(rng.uniform(0, 512), rng.uniform(0, 384), rng.uniform(0.5, 1.2), 0, 2 * math.pi)
        src(c, (1, 1, 1, rng.uniform(0.3, 0.9)))
        c.fill()
    bg = scaled(from_array(blur(to_array(s), 1.2)), 1024, 768, cairo.FILTER_BILINEAR)
    more = word_art('MORE GAMES', 60, hexc('ffe38a'), hexc('f07a1a'), hexc('3a1a04'))
    arrow = lambda ang: _arrow_button(ang)
    return bg, more, arrow(math.pi), arrow(0), gui.single(200, 64, 'green', 'PLAY', fsize=26), \
        gui.single(200, 64, 'red', 'BACK', fsize=26)


def _arrow_button(ang):
    s, c = surface(64, 64)
    c.arc(32, 32, 28, 0, 2 * math.pi)
    c.set_source(lit_radial(32, 32, 28, hexc('d99a1e'), 0.5, -0.5))
    c.fill_preserve()
    c.set_line_width(2.5)
    src(c, hexc('4a3000'))
    c.stroke()
    c.save()
    c.translate(32, 32)
    c.rotate(ang)
    c.move_to(14, 0)
    c.line_to(-8, -13)
    c.line_to(-8, 13)
    c.close_path()
    c.restore()
    src(c, (1, 1, 1, 1))
    c.fill()
    return s


# ---------------------------------------------------------------- maker's logo intro (unreached)
LOGO_LETTERS = 'TOLVARO'


def logo_pictures():
    out = {}
    red, c = surface(580, 170)
    rounded_rect(c, 8, 8, 560, 150, 14)
    src(c, (0, 0, 0, 0.35))
    c.fill()
    rounded_rect(c, 2, 2, 560, 150, 14)
    c.set_source(linear(0, 0, 0, 150, [(0, hexc('e0404a')), (1, hexc('8a1018'))]))
    c.fill()
    out['czerw z cieniem.png'] = red
    luk, c = surface(540, 130)
    c.arc(270, 200, 190, math.pi * 1.12, math.pi * 1.88)
    c.set_line_width(10)
    src(c, hexc('f2c14e'))
    c.stroke()
    out['luk.png'] = luk
    frame, c = surface(540, 130)
    rounded_rect(c, 4, 4, 532, 122, 12)
    c.set_line_width(4)
    src(c, (1, 1, 1, 1))
    c.stroke()
    out['biala ramka.png'] = frame
    slogan, c = surface(540, 40)
    ui_text(c, 'games for cosy winter evenings', 270, 20, 24, (1, 1, 1, 1), bold=True)
    out['Sundrel.png'] = slogan
    for ch in sorted(set(LOGO_LETTERS)):
        out['%s.png' % ch.lower()] = word_art(ch, 84, hexc('ffffff'), hexc('c9d8f0'), hexc('0d1b3d'), shadow=False)
    return out


def build():
    save(title(), M + 'title.png')
    save(gui.panel(300, 200, title=None), M + 'panel.png')
    save(tlo_strip(), M + 'tlo.png')
    save(pasek_strip(), M + 'pasek.png')
    save(credits_back(), 'gfx/gui/credits/back.jpg')
    bel, right, clicked = editor_pictures()
    save(bel, 'gfx/gui/editor/belka.png')
    save(right, 'gfx/gui/editor/right.png')
    save(clicked, 'gfx/gui/editor/clicked.png')
    bg, more, left, rightb, play, back = launcher_pictures()
    save(bg, 'gfx/launcher/background.jpg')
    save(more, 'gfx/launcher/moreGames.png')
    save(left, 'gfx/launcher/left.png')
    save(rightb, 'gfx/launcher/right.png')
    save(play, 'gfx/launcher/play.png')
    save(back, 'gfx/launcher/back.png')
    for name, p in logo_pictures().items():
        save(p, 'gfx/logo/' + name)


JOBS = [build]
