"""Main menu title and animations, credits background, editor pictures, launcher pictures and
the maker's logo intro pictures."""
import math
import random

import cairo

from .core import (hexc, shade, mix, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, rounded_rect, soft_shadow, word_art, ui_text, to_array, from_array, blur, scaled,
                   style_text_path, WORD_FONT)
from . import gui, scenes, tiles

M = 'gfx/gui/mainMenu/'


# The title is drawn centred at (400, 60), above the tree whose top star hangs at (458, 100) and
# reaches from about x 422 to 494 and from y 36 down. The words stand to the left of it, over the
# menu column, the garland goes on to its right, and nothing of the picture covers the star's
# column, so the player's star (and whatever hangs near the top) shows. The stars that sparkle
# from the title's lower edge fall past the tip of the tree.
TITLE_W, TITLE_H = 760, 120
TITLE_CENTRE = (400, 60)
STAR_COLUMN = (412, 506)   # screen x range kept clear


def title():
    W, H = TITLE_W, TITLE_H
    left = TITLE_CENTRE[0] - W // 2           # screen x of the picture's left edge
    room = STAR_COLUMN[0] - left - 6           # width the words may take
    s, c = surface(W, H)
    big = word_art('Quillmere', 60, hexc('ffe38a'), hexc('f07a1a'), hexc('3a1a04'), shadow=False,
                   max_w=room)
    small = word_art('The', 30, hexc('fff2c0'), hexc('f2a13a'), hexc('3a1a04'), shadow=False)
    bx = (room - big.get_width()) / 2
    by = H - big.get_height() - 14
    # a holly garland sagging under the big word
    gy = H - 22

    def swag(x0, x1, n):
        c.move_to(x0, gy - 6)
        c.curve_to(x0 + (x1 - x0) * 0.3, gy + 8, x0 + (x1 - x0) * 0.7, gy + 8, x1, gy - 6)
        c.set_line_width(6)
        src(c, hexc('1e6a36'))
        c.stroke()
        for i in range(n):
            t = (i + 0.5) / n
            gui.holly_sprig(c, x0 + t * (x1 - x0), gy - 6 + 14 * 4 * t * (1 - t) * 0.75, 0.6, t * 3)

    swag(bx + 14, bx + big.get_width() - 14, 8)
    # the garland goes on beyond the tree's top, so the title spans the scene
    swag(STAR_COLUMN[1] - left + 10, W - 14, 6)
    c.set_source_surface(big, bx, by)
    c.paint()
    c.set_source_surface(small, bx + 6, max(0, by - small.get_height() + 16))
    c.paint()
    rng = random.Random(140)
    for _ in range(8):
        x, y = rng.uniform(bx + 10, bx + big.get_width() - 10), rng.uniform(6, H - 30)
        star_path(c, x, y, rng.uniform(3, 6), 1.2, 4, 0)
        src(c, (1, 1, 0.9, rng.uniform(0.6, 0.95)))
        c.fill()
    out = soft_shadow(s, 4, 3, 5, 0.55)
    # keep the star's column clear of shadow and sparkles alike
    cc = cairo.Context(out)
    cc.set_operator(cairo.OPERATOR_CLEAR)
    cc.rectangle(STAR_COLUMN[0] - left, 0, STAR_COLUMN[1] - STAR_COLUMN[0], H)
    cc.fill()
    return out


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
    more = word_art('MORE GAMES', 34, hexc('ffe38a'), hexc('f07a1a'), hexc('3a1a04'))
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


# The shipped launcher package: icons of the maker's other (made-up) games, and a banner.
# name, caption, background top/bottom, tile motif
LAUNCHER_GAMES = [
    ('icon_frostfall.png', 'Frostfall', '3a6fd8', '0d1b3d', tiles.snowflake),
    ('icon_gingerbread.png', 'Gingerbread', 'c8742f', '5a2a0c', tiles.star),
    ('icon_quillmere.png', 'Quillmere', '1e7a3c', '0c3018', tiles.bauble),
    ('icon_hollymine.png', 'Holly Mine', '3fae5a', '103a1c', tiles.holly),
    ('icon_sleighrace.png', 'Sleigh Race', 'c8242f', '4a0a10', tiles.bell),
    ('icon_candleinn.png', 'Candle Inn', 'f29132', '6a3008', tiles.candy),
    ('icon_parcelpost.png', 'Parcel Post', '7b3fa0', '2a0c40', tiles.present),
    ('icon_lanternbay.png', 'Lantern Bay', '22407a', '081230', tiles.star),
]


def launcher_icon(caption, top, bottom, motif, seed):
    rng = random.Random(seed)
    s, c = surface(100, 128)
    rounded_rect(c, 5, 6, 90, 90, 16)
    src(c, (0, 0, 0, 0.4))
    c.fill()
    rounded_rect(c, 3, 3, 90, 90, 16)
    c.set_source(linear(0, 3, 0, 93, [(0, hexc(top)), (1, hexc(bottom))]))
    c.fill_preserve()
    c.set_line_width(3)
    src(c, hexc('f2c14e'))
    c.stroke()
    for _ in range(14):
        c.arc(rng.uniform(12, 84), rng.uniform(10, 84), rng.uniform(0.6, 1.6), 0, 2 * math.pi)
        src(c, (1, 1, 1, rng.uniform(0.3, 0.8)))
        c.fill()
    art = tiles.render64(motif, 70)
    c.set_source_surface(art, 13, 13)
    c.paint()
    gloss(c, 34, 22, 26, 10, a=0.35)
    ui_text(c, caption, 50, 113, 15, hexc('fff6d0'), outline=hexc('1a0c04'), ow=3.0)
    return s


def launcher_banner():
    s, c = surface(720, 120)
    rounded_rect(c, 6, 8, 708, 106, 20)
    src(c, (0, 0, 0, 0.4))
    c.fill()
    rounded_rect(c, 3, 4, 708, 106, 20)
    c.set_source(linear(0, 4, 0, 110, [(0, hexc('c8242f')), (1, hexc('5a0a12'))]))
    c.fill_preserve()
    c.set_line_width(4)
    src(c, hexc('f2c14e'))
    c.stroke()
    for i, fn in enumerate((tiles.present, tiles.star)):
        art = tiles.render64(fn, 84)
        c.set_source_surface(art, 22 if i == 0 else 614, 15)
        c.paint()
    word = word_art('Gingerbread Row', 40, hexc('ffe38a'), hexc('f07a1a'), hexc('3a1a04'), shadow=False)
    c.set_source_surface(word, 360 - word.get_width() / 2, 12)
    c.paint()
    ui_text(c, 'bake, stack and deliver - a new winter puzzle', 360, 88, 18, hexc('fff6d0'),
            outline=hexc('2a0408'), ow=3.0)
    return s


def build_launcher_package():
    for i, (name, caption, top, bottom, motif) in enumerate(LAUNCHER_GAMES):
        save(launcher_icon(caption, top, bottom, motif, 300 + i), 'gfx/launcher/package/' + name)
    save(launcher_banner(), 'gfx/launcher/package/banner_gingerbread.png')


# ---------------------------------------------------------------- maker's logo intro (unreached)
# The intro places every picture at fixed points (virtual screen units): the panel at (120, 170),
# frame and arc at (131, 170), the slogan at (131, 280), and the blue (126, 145, 242) bar in the
# band y 170-270, sweeping over x 131-660 and resting on x 400-660. So the panel is 560 wide to sit
# in the middle of the 800-unit screen, with the band 8 units inside its body all round. The
# letters rest side by side at y 200 as one word centred on the screen, each picture as wide as
# its letter and the gap to the next, all of one height with the letters on one baseline.
LOGO_LETTERS = 'TOLVARO'
LOGO_X, LOGO_Y = 120, 170
LOGO_W, LOGO_H = 560, 156          # the panel's body; its shadow falls below it
LOGO_BAND = (131, 170, 538, 100)   # the frame and arc pictures
LOGO_BAND_TOP = 8                  # the band shows from 8 units below the panel's top
LOGO_BAND_R = 9                    # corner radius of the band
LOGO_BAR_RIGHT = 660               # the bar's right end; it rests from x 400
LOGO_BAR_BLUE = (126 / 255.0, 145 / 255.0, 242 / 255.0)
LOGO_LETTER_SIZE = 54
LOGO_GAP = 5                       # between the letters' outlines
LOGO_KERN = {'TO': -3, 'LV': -3, 'VA': -5}   # pairs whose shapes leave air between them


def _panel_red():
    """The panel's shading from its top to its foot, in the rows of the panel, frame and arc
    pictures (all three stand at the panel's top)."""
    return linear(0, 0, 0, LOGO_H, [(0, hexc('e0404a')), (1, hexc('8a1018'))])


def _band_path(c):
    _, _, bw, bh = LOGO_BAND
    rounded_rect(c, 0, LOGO_BAND_TOP, bw, bh - LOGO_BAND_TOP, LOGO_BAND_R)


def _letter_pictures():
    """The letters of the name in one style on one baseline, each cropped to its ink and given the
    gap to its neighbour; a letter that comes twice carries no gap, so its neighbours take it."""
    size = LOGO_LETTER_SIZE
    fat, ow = size * 0.055, max(2.0, size * 0.075)
    _, tc = surface(4, 4)
    tc.select_font_face(WORD_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    tc.set_font_size(size)
    ext = {ch: tc.text_extents(ch) for ch in sorted(set(LOGO_LETTERS))}
    cap = max(-e.y_bearing for e in ext.values())
    pad = int(math.ceil(fat + ow + 2))
    base = pad + cap                        # baseline in the glyph pictures
    H = int(math.ceil(base + max(e.height + e.y_bearing for e in ext.values()) + pad))
    ink = {}
    for ch, e in ext.items():
        W = int(math.ceil(e.width + 2 * pad))
        g, c = surface(W, H)
        c.select_font_face(WORD_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        c.set_font_size(size)
        c.move_to(pad - e.x_bearing, base)
        c.text_path(ch)
        path = c.copy_path()
        c.new_path()
        style_text_path(g, path, base - cap - fat, base + fat, hexc('ffffff'), hexc('c9d8f0'),
                        hexc('0d1b3d'), fat, ow)
        ink[ch] = g
    # one height for all: the rows any letter inks
    rows = [to_array(g)[:, :, 3].max(axis=1) > 0.02 for g in ink.values()]
    used = [y for y in range(H) if any(r[y] for r in rows)]
    y0, y1 = used[0], used[-1] + 1
    cols = {}
    for ch, g in ink.items():
        xs = (to_array(g)[:, :, 3].max(axis=0) > 0.02).nonzero()[0]
        cols[ch] = (int(xs.min()), int(xs.max()) + 1)
    # One gap between the outlines, less where the shapes leave air between them.
    gaps = [LOGO_GAP + LOGO_KERN.get(a + b, 0) for a, b in zip(LOGO_LETTERS, LOGO_LETTERS[1:])]
    left, right = {ch: 0 for ch in ink}, {ch: 0 for ch in ink}
    for (a, b), gap in zip(zip(LOGO_LETTERS, LOGO_LETTERS[1:]), gaps):
        if LOGO_LETTERS.count(a) == 1:
            right[a] = gap
        else:
            left[b] = gap
    out = {}
    for ch, g in ink.items():
        x0, x1 = cols[ch]
        d, c = surface(left[ch] + (x1 - x0) + right[ch], y1 - y0)
        c.set_source_surface(g, left[ch] - x0, -y0)
        c.paint()
        out[ch] = d
    return out


def logo_pictures():
    out = {}
    bx, by, bw, bh = LOGO_BAND
    inset = bx - LOGO_X - LOGO_BAND_TOP             # the body's side edges inside the picture

    red, c = surface(LOGO_W, LOGO_H + 8)
    rounded_rect(c, inset + 1, 4, LOGO_W - 2 * inset - 2, LOGO_H, 11)
    src(c, (0, 0, 0, 0.5))
    c.fill()
    red = from_array(blur(to_array(red), 3))
    c = cairo.Context(red)
    rounded_rect(c, inset, 0, LOGO_W - 2 * inset, LOGO_H, 10)
    c.set_source(_panel_red())
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, hexc('6a0a12', 0.8))
    c.stroke()
    # A fine light line along the top and shade along the foot give the panel its thickness.
    rounded_rect(c, inset + 1.5, 1.5, LOGO_W - 2 * inset - 3, LOGO_H - 3, 9)
    c.set_source(linear(0, 0, 0, LOGO_H, [(0, (1, 0.8, 0.8, 0.5)), (0.12, (1, 1, 1, 0)),
                                          (0.9, (0, 0, 0, 0)), (1, (0, 0, 0, 0.25))]))
    c.set_line_width(1.2)
    c.stroke()
    out['czerw z cieniem.png'] = red

    # The arc, and a soft passage from the red half of the band to the blue one, so that the bar's
    # edge at the middle does not cut the word in two.
    luk, c = surface(bw, bh)
    c.save()
    _band_path(c)
    c.clip()
    mid, half = 400 - bx, 90
    c.rectangle(mid - half, 0, 2 * half, bh)
    c.set_source(_panel_red())
    c.fill()
    ramp = linear(mid - half, 0, mid + half, 0,
                  [(k / 8.0, LOGO_BAR_BLUE + ((3 - 2 * k / 8.0) * (k / 8.0) ** 2,)) for k in range(9)])
    c.rectangle(mid - half, 0, 2 * half, bh)
    c.set_source(ramp)
    c.fill()
    c.restore()
    c.save()
    c.rectangle(0, LOGO_BAND_TOP, bw, bh)
    c.clip()
    c.arc(bw / 2.0, bh * 4.4, bh * 4.2, math.pi * 1.375, math.pi * 1.625)
    c.set_line_width(6)
    src(c, hexc('f2c14e'))
    c.stroke()
    c.arc(bw / 2.0, bh * 4.4, bh * 4.2 - 8, math.pi * 1.385, math.pi * 1.615)
    c.set_line_width(2.2)
    src(c, hexc('fff2c0', 0.8))
    c.stroke()
    c.restore()
    # a gold sparkle at each end of the word
    for sx in (mid - 222, mid + 222):
        c.save()
        c.translate(sx, 226 - by)
        star_path(c, 0, 0, 12, 3.0, n=4)
        c.set_line_width(2.5)
        src(c, hexc('5a2a04'))
        c.stroke_preserve()
        c.set_source(radial(0, -2, 12, [(0, hexc('fffbe0')), (1, hexc('f2b431'))]))
        c.fill()
        c.restore()
    out['luk.png'] = luk

    # The frame: the white line round the band, and the panel's red over the band's top rows and
    # corners, where the bar would show outside it.
    frame, c = surface(bw, bh)
    # The band's end past the bar's right end is blue here, so that it fades in with the bar and
    # the resting bar fills the band to its end.
    c.save()
    _band_path(c)
    c.clip()
    c.rectangle(LOGO_BAR_RIGHT - bx, 0, bw, bh)
    src(c, LOGO_BAR_BLUE + (1.0,))
    c.fill()
    c.restore()
    c.rectangle(0, 0, bw, bh)
    _band_path(c)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    c.set_source(_panel_red())
    c.fill()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    rounded_rect(c, 1.75, LOGO_BAND_TOP + 1.75, bw - 3.5, bh - LOGO_BAND_TOP - 3.5, LOGO_BAND_R - 1.75)
    c.set_line_width(3.5)
    src(c, (1, 1, 1, 1))
    c.stroke()
    out['biala ramka.png'] = frame

    slogan, c = surface(bw, 40)
    ui_text(c, 'games for cosy winter evenings', bw / 2.0, 20, 22, (1, 0.96, 0.88, 1), bold=True,
            outline=hexc('5a0a10'), ow=1.5)
    out['Sundrel.png'] = slogan

    for ch, d in _letter_pictures().items():
        out['%s.png' % ch.lower()] = d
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


JOBS = [build, build_launcher_package]
