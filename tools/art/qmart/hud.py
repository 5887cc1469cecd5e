"""Game screen top bar with its four fields, and small shared icons."""
import math

from .core import (hexc, shade, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, rounded_rect, soft_shadow)

FIELDS = (111, 287, 464, 624)  # x centres of time, score, stars, level number


def icon_clock(c, x, y, r):
    c.arc(x, y, r, 0, 2 * math.pi)
    c.set_source(lit_radial(x, y, r, hexc('f2c14e'), 0.6, -0.5))
    c.fill_preserve()
    c.set_line_width(1.6)
    src(c, hexc('4a3000'))
    c.stroke()
    c.arc(x, y, r * 0.72, 0, 2 * math.pi)
    src(c, hexc('fffaf0'))
    c.fill()
    c.move_to(x, y)
    c.line_to(x, y - r * 0.55)
    c.move_to(x, y)
    c.line_to(x + r * 0.4, y + r * 0.1)
    c.set_line_width(1.6)
    src(c, hexc('2a1a08'))
    c.stroke()


def icon_star(c, x, y, r):
    star_path(c, x, y + r * 0.06, r, r * 0.45)
    c.set_source(lit_radial(x, y, r, hexc('f6c640'), 0.6, -0.5))
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, hexc('5a3c00'))
    c.stroke()


def icon_bauble(c, x, y, r):
    c.arc(x, y + 1, r * 0.85, 0, 2 * math.pi)
    c.set_source(lit_radial(x, y + 1, r * 0.85, hexc('d42a35'), 0.6, -0.5))
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, hexc('4a0910'))
    c.stroke()
    c.rectangle(x - 2.5, y - r * 0.85 - 2, 5, 3)
    src(c, hexc('f2c14e'))
    c.fill()
    gloss(c, x - r * 0.3, y - r * 0.25, r * 0.3, r * 0.18, 0.8)


def icon_tree(c, x, y, r):
    c.move_to(x, y - r)
    for k, (dy, w) in enumerate(((0.0, 0.5), (0.45, 0.72), (0.9, 0.95))):
        pass
    c.move_to(x, y - r)
    c.line_to(x + r * 0.55, y - r * 0.25)
    c.line_to(x + r * 0.3, y - r * 0.25)
    c.line_to(x + r * 0.8, y + r * 0.45)
    c.line_to(x - r * 0.8, y + r * 0.45)
    c.line_to(x - r * 0.3, y - r * 0.25)
    c.line_to(x - r * 0.55, y - r * 0.25)
    c.close_path()
    src(c, linear(x - r, y - r, x + r, y + r, [(0, hexc('5cc873')), (1, hexc('155e2c'))]))
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, hexc('0b3a1a'))
    c.stroke()
    c.rectangle(x - 2, y + r * 0.45, 4, r * 0.4)
    src(c, hexc('6b3e1e'))
    c.fill()
    star_path(c, x, y - r, 3.2, 1.4)
    src(c, hexc('ffe58a'))
    c.fill()


def top_bar():
    W, H = 800, 60
    s, c = surface(W, H)
    body = 48
    # red velvet band
    c.rectangle(0, 0, W, body)
    src(c, linear(0, 0, 0, body, [(0, hexc('e0404a')), (0.5, hexc('b01e2a')), (1, hexc('6a0c14'))]))
    c.fill()
    # gold trim
    c.rectangle(0, body - 4, W, 4)
    src(c, linear(0, body - 4, 0, body, [(0, hexc('fff0b0')), (0.5, hexc('f2c14e')), (1, hexc('8a6208'))]))
    c.fill()
    # snowy icing along the bottom edge
    c.move_to(0, body)
    x = 0
    k = 0
    while x < W:
        w = 26 + (k * 7) % 11
        d = 6 + (k * 5) % 6
        c.curve_to(x + w * 0.2, body + d, x + w * 0.8, body + d, x + w, body)
        x += w
        k += 1
    c.line_to(W, body - 2)
    c.line_to(0, body - 2)
    c.close_path()
    src(c, linear(0, body - 2, 0, body + 12, [(0, hexc('ffffff')), (1, hexc('c9d8f0'))]))
    c.fill_preserve()
    c.set_line_width(1)
    src(c, (0.2, 0.3, 0.5, 0.6))
    c.stroke()
    # fields: dark inset boxes, number centred on the field x
    icons = (icon_clock, icon_bauble, icon_star, icon_tree)
    for fx, icon in zip(FIELDS, icons):
        x0, w = fx - 58, 122
        rounded_rect(c, x0, 8, w, 30, 13)
        src(c, linear(0, 8, 0, 38, [(0, hexc('2a0608')), (1, hexc('5a1018'))]))
        c.fill_preserve()
        c.set_line_width(2)
        src(c, linear(0, 8, 0, 38, [(0, hexc('3a0a0e')), (1, hexc('f2c14e'))]))
        c.stroke()
        rounded_rect(c, x0 + 2, 10, w - 4, 8, 6)
        src(c, (1, 1, 1, 0.06))
        c.fill()
        icon(c, x0 - 2, 23, 13)
    # a little holly at both ends
    for hx in (22,):
        for sgn in (-1, 1):
            c.save()
            c.translate(hx, 22)
            c.rotate(math.pi / 2 + sgn * 0.9)
            c.move_to(0, 0)
            c.curve_to(4, -6, 12, -6, 16, 0)
            c.curve_to(12, 6, 4, 6, 0, 0)
            src(c, hexc('2f9a4a'))
            c.fill_preserve()
            c.set_line_width(1.2)
            src(c, hexc('0b3a1a'))
            c.stroke()
            c.restore()
        for bx, by in ((hx - 3, 21), (hx + 3, 21), (hx, 16)):
            c.arc(bx, by, 3, 0, 2 * math.pi)
            c.set_source(lit_radial(bx, by, 3, hexc('d8202c')))
            c.fill()
    return s


def pixel():
    s, c = surface(1, 1)
    c.set_source_rgba(1, 1, 1, 1)
    c.paint()
    return s


def build():
    save(top_bar(), 'gfx/gui/mainGame/top.png')
    save(pixel(), 'gfx/pixel.png')
