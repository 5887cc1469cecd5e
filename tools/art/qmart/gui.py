"""GUI pictures: the window theme, buttons (four looks: normal, hover, pressed, inactive),
dialog panels, options bulbs, tutorial panel, arrow and OK button, win panel."""
import math
import random

import cairo

from .core import (hexc, shade, mix, alpha, surface, save, radial, linear, lit_radial, src, gloss,
                   star_path, rounded_rect, sub, soft_shadow, ui_text, word_art, to_array, from_array)
from . import hud

NAVY = hexc('12244f')
NAVY_D = hexc('0a1430')
GOLD = hexc('f2c14e')
GOLD_D = hexc('8a6208')

STYLES = {
    'red': (hexc('e0404a'), hexc('9a1420'), hexc('4a0508')),
    'green': (hexc('4cc060'), hexc('1e7a3c'), hexc('073016')),
    'blue': (hexc('5a8ae0'), hexc('22407a'), hexc('0a1430')),
    'gold': (hexc('ffe08a'), hexc('d99a1e'), hexc('4a3000')),
}


# ---------------------------------------------------------------- holly sprig decoration
def holly_sprig(c, x, y, k=1.0, rot=0.0):
    c.save()
    c.translate(x, y)
    c.rotate(rot)
    c.scale(k, k)
    for ang in (-2.4, -0.7):
        c.save()
        c.rotate(ang)
        c.move_to(0, 0)
        c.curve_to(4, -7, 13, -7, 18, 0)
        c.curve_to(13, 7, 4, 7, 0, 0)
        c.set_source(linear(0, -6, 0, 6, [(0, hexc('5cc873')), (1, hexc('155e2c'))]))
        c.fill_preserve()
        c.set_line_width(1.4)
        src(c, hexc('0b3a1a'))
        c.stroke()
        c.restore()
    for bx, by in ((-3, 1), (3, 2), (0, -3)):
        c.arc(bx, by, 3.4, 0, 2 * math.pi)
        c.set_source(lit_radial(bx, by, 3.4, hexc('d8202c')))
        c.fill_preserve()
        c.set_line_width(1)
        src(c, hexc('4a0508'))
        c.stroke()
    c.restore()


# ---------------------------------------------------------------- panels and the window theme
def panel_path(c, x, y, w, h, r):
    rounded_rect(c, x, y, w, h, r)


def panel(w, h, r=18, holly=True, snow=True, title=None, shadow=True, glass=0.97):
    """Dialog panel: deep blue glass with a gold frame, snow along the top, holly in a corner."""
    pad = 10 if shadow else 0
    s, c = surface(w + 2 * pad, h + 2 * pad)
    c.translate(pad, pad)
    panel_path(c, 3, 3, w - 6, h - 6, r)
    c.set_source(linear(0, 0, 0, h, [(0, hexc('2a4a8a', glass)), (0.5, hexc('16306a', glass)), (1, hexc('0d1b3d', glass))]))
    c.fill()
    # faint stars in the glass
    rng = random.Random(w * 31 + h)
    for _ in range(int(w * h / 900)):
        c.arc(rng.uniform(12, w - 12), rng.uniform(12, h - 12), rng.uniform(0.5, 1.2), 0, 2 * math.pi)
        src(c, (1, 1, 1, rng.uniform(0.05, 0.25)))
        c.fill()
    # gold frame
    panel_path(c, 3, 3, w - 6, h - 6, r)
    c.set_line_width(5)
    src(c, linear(0, 0, w, h, [(0, hexc('fff0b0')), (0.4, GOLD), (1, GOLD_D)]))
    c.stroke()
    panel_path(c, 0.75, 0.75, w - 1.5, h - 1.5, r + 2)
    c.set_line_width(1.5)
    src(c, hexc('3a2400'))
    c.stroke()
    panel_path(c, 7, 7, w - 14, h - 14, r - 4)
    c.set_line_width(1.2)
    src(c, (0.05, 0.08, 0.2, 0.8))
    c.stroke()
    if snow:
        c.save()
        c.move_to(r, 4)
        x = r
        k = 0
        while x < w - r:
            ww = 30 + (k * 13) % 21
            d = 5 + (k * 7) % 6
            nx = min(w - r, x + ww)
            c.curve_to(x + (nx - x) * 0.2, 4 + d, x + (nx - x) * 0.8, 4 + d, nx, 4)
            x = nx
            k += 1
        c.line_to(w - r, 1)
        c.curve_to(w - r * 0.4, -1, r * 0.4 - 0 + r * 0, -1, r, 1)
        c.close_path()
        c.set_source(linear(0, 0, 0, 12, [(0, hexc('ffffff')), (1, hexc('c9d8f0'))]))
        c.fill_preserve()
        c.set_line_width(1)
        src(c, (0.3, 0.4, 0.6, 0.7))
        c.stroke()
        c.restore()
    if holly:
        holly_sprig(c, 14, 14, 1.2, 0.3)
    if title:
        t = word_art(title, 30, hexc('ffe38a'), hexc('f07a1a'), hexc('3a1a04'))
        c.set_source_surface(t, (w - t.get_width()) / 2, 14)
        c.paint()
    c.translate(-pad, -pad)
    if shadow:
        s = soft_shadow(s, r=5, dx=3, dy=5, a=0.5)
    return s


THEME_CORNER = 32
THEME_EDGE = 8


def theme_pieces():
    """Nine pieces cut from one panel: square corners of 32 px, edges and centre that stretch."""
    C, E = THEME_CORNER, THEME_EDGE
    size = 2 * C + E
    s, c = surface(size, size)
    r = 16
    rounded_rect(c, 3, 3, size - 6, size - 6, r)
    # Opaque: the pop-up that uses it sits over other dialogs, whose text must not show through.
    src(c, hexc('16306a'))
    c.fill()
    rounded_rect(c, 3, 3, size - 6, size - 6, r)
    c.set_line_width(5)
    src(c, linear(0, 0, 0, size, [(0, hexc('fff0b0')), (0.5, GOLD), (1, GOLD_D)]))
    c.stroke()
    rounded_rect(c, 0.75, 0.75, size - 1.5, size - 1.5, r + 2)
    c.set_line_width(1.5)
    src(c, hexc('3a2400'))
    c.stroke()
    rounded_rect(c, 7, 7, size - 14, size - 14, r - 4)
    c.set_line_width(1.2)
    src(c, (0.05, 0.08, 0.2, 0.8))
    c.stroke()
    pieces = {
        'leftUp': sub(s, 0, 0, C, C), 'up': sub(s, C, 0, E, C), 'rightUp': sub(s, C + E, 0, C, C),
        'right': sub(s, C + E, C, C, E), 'rightDown': sub(s, C + E, C + E, C, C), 'down': sub(s, C, C + E, E, C),
        'leftDown': sub(s, 0, C + E, C, C), 'left': sub(s, 0, C, C, E), 'middle': sub(s, C, C, E, E),
    }
    # a holly sprig on the top-left corner only
    cs, cc = surface(C, C)
    cc.set_source_surface(pieces['leftUp'], 0, 0)
    cc.paint()
    holly_sprig(cc, 10, 10, 0.9, 0.3)
    pieces['leftUp'] = cs
    return pieces


# ---------------------------------------------------------------- buttons
def _button_face(c, w, h, style, state, label, icon=None, fsize=None):
    top, base, dark = STYLES[style]
    if state == 3:  # inactive: greyed
        top, base, dark = hexc('a0a4b0'), hexc('6a6e7a'), hexc('2a2c34')
    if state == 1:
        top, base = shade(top, 0.18), shade(base, 0.22)
    if state == 2:
        top, base = shade(top, -0.15), shade(base, -0.2)
    r = min(h / 2 - 2, 16)
    dy = 1.5 if state == 2 else 0
    m = 5  # margin for the glow
    # drop shadow
    if state != 2:
        rounded_rect(c, m + 1, m + 3, w - 2 * m, h - 2 * m, r)
        src(c, (0, 0, 0, 0.35))
        c.fill()
    if state == 1:
        rounded_rect(c, m - 3, m - 3 + dy, w - 2 * m + 6, h - 2 * m + 6, r + 3)
        src(c, (1, 0.9, 0.5, 0.35))
        c.fill()
    x0, y0, bw, bh = m, m + dy, w - 2 * m, h - 2 * m - 1
    rounded_rect(c, x0, y0, bw, bh, r)
    c.set_source(linear(0, y0, 0, y0 + bh, [(0, top), (0.5, base), (1, shade(base, -0.35))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, dark)
    c.stroke()
    # gold rim (not on the inactive look)
    rounded_rect(c, x0 + 2.5, y0 + 2.5, bw - 5, bh - 5, r - 2)
    c.set_line_width(1.5)
    src(c, alpha(GOLD, 0.9) if state != 3 else (1, 1, 1, 0.25))
    c.stroke()
    # glossy top half
    rounded_rect(c, x0 + 4, y0 + 3, bw - 8, bh * 0.42, r - 3)
    c.set_source(linear(0, y0 + 3, 0, y0 + 3 + bh * 0.42, [(0, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0.05))]))
    c.fill()
    cx, cy = w / 2, y0 + bh / 2
    if label:
        fs = fsize or min(bh * 0.5, 22)
        col = (1, 1, 1, 1) if state != 3 else (0.85, 0.85, 0.88, 1)
        ui_text(c, label, cx, cy + 0.5, fs, col, outline=alpha(dark, 0.9), ow=1.6)
    if icon:
        icon(c, cx, cy, min(bw, bh) * 0.3, state)


def fstep(w, h, style='red', label=None, icon=None, fsize=None):
    """Four cells side by side: normal, hover, pressed, inactive."""
    s, c = surface(w * 4, h)
    for st in range(4):
        c.save()
        c.translate(st * w, 0)
        _button_face(c, w, h, style, st, label, icon, fsize)
        c.restore()
    return s


def single(w, h, style='red', label=None, icon=None, state=0, fsize=None):
    s, c = surface(w, h)
    _button_face(c, w, h, style, state, label, icon, fsize)
    return s


def _tri(c, cx, cy, r, ang):
    c.move_to(cx + math.cos(ang) * r, cy + math.sin(ang) * r)
    c.line_to(cx + math.cos(ang + 2.2) * r, cy + math.sin(ang + 2.2) * r)
    c.line_to(cx + math.cos(ang - 2.2) * r, cy + math.sin(ang - 2.2) * r)
    c.close_path()


def icon_up(c, cx, cy, r, st):
    _tri(c, cx, cy + r * 0.15, r * 1.1, -math.pi / 2)
    src(c, (1, 1, 1, 1) if st != 3 else (0.85, 0.85, 0.88, 1))
    c.fill_preserve()
    c.set_line_width(1.6)
    src(c, (0, 0, 0, 0.6))
    c.stroke()


def icon_down(c, cx, cy, r, st):
    _tri(c, cx, cy - r * 0.15, r * 1.1, math.pi / 2)
    src(c, (1, 1, 1, 1) if st != 3 else (0.85, 0.85, 0.88, 1))
    c.fill_preserve()
    c.set_line_width(1.6)
    src(c, (0, 0, 0, 0.6))
    c.stroke()


def icon_plus(c, cx, cy, r, st):
    c.rectangle(cx - r, cy - r * 0.3, 2 * r, r * 0.6)
    c.rectangle(cx - r * 0.3, cy - r, r * 0.6, 2 * r)
    src(c, (1, 1, 1, 1))
    c.fill()


def icon_minus(c, cx, cy, r, st):
    c.rectangle(cx - r, cy - r * 0.3, 2 * r, r * 0.6)
    src(c, (1, 1, 1, 1))
    c.fill()


def icon_eye(c, cx, cy, r, st):
    c.save()
    c.translate(cx, cy)
    c.move_to(-r * 1.3, 0)
    c.curve_to(-r * 0.6, -r * 0.95, r * 0.6, -r * 0.95, r * 1.3, 0)
    c.curve_to(r * 0.6, r * 0.95, -r * 0.6, r * 0.95, -r * 1.3, 0)
    c.close_path()
    src(c, (1, 1, 1, 1))
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, (0, 0, 0, 0.6))
    c.stroke()
    c.arc(0, 0, r * 0.5, 0, 2 * math.pi)
    c.set_source(lit_radial(0, 0, r * 0.5, hexc('3a7ad0')))
    c.fill()
    c.arc(0, 0, r * 0.22, 0, 2 * math.pi)
    src(c, hexc('0a1430'))
    c.fill()
    c.arc(-r * 0.15, -r * 0.18, r * 0.1, 0, 2 * math.pi)
    src(c, (1, 1, 1, 1))
    c.fill()
    c.restore()


# ---------------------------------------------------------------- small pieces
def bulb(lit):
    s, c = surface(16, 26)
    # socket
    rounded_rect(c, 5, 1, 6, 6, 1.5)
    c.set_source(linear(5, 0, 11, 0, [(0, hexc('e6ecf4')), (1, hexc('5a6474'))]))
    c.fill()
    if lit:
        c.arc(8, 15, 8, 0, 2 * math.pi)
        c.set_source(radial(8, 15, 8, [(0, (1, 0.95, 0.6, 0.9)), (1, (1, 0.8, 0.3, 0))]))
        c.fill()
    c.move_to(8, 6)
    c.curve_to(13, 8, 13.5, 16, 8, 23)
    c.curve_to(2.5, 16, 3, 8, 8, 6)
    c.close_path()
    base = hexc('ffcc40') if lit else hexc('5a5060')
    c.set_source(lit_radial(8, 14, 7, base, 0.7 if lit else 0.3, -0.4))
    c.fill_preserve()
    c.set_line_width(1.2)
    src(c, hexc('5a3000') if lit else hexc('1a1820'))
    c.stroke()
    gloss(c, 6.5, 11.5, 1.6, 2.8, 0.85 if lit else 0.4, 0.3)
    return s


def tut_arrow():
    s, c = surface(44, 60)
    c.move_to(22, 3)
    c.line_to(40, 26)
    c.line_to(29, 26)
    c.line_to(29, 56)
    c.line_to(15, 56)
    c.line_to(15, 26)
    c.line_to(4, 26)
    c.close_path()
    path = c.copy_path()
    c.set_line_width(4)
    src(c, hexc('3a0505'))
    c.stroke()
    c.append_path(path)
    c.set_source(linear(0, 3, 0, 56, [(0, hexc('ff8a8a')), (0.5, hexc('e0303a')), (1, hexc('8a1018'))]))
    c.fill()
    c.append_path(path)
    c.clip()
    c.move_to(22, 7)
    c.line_to(9, 23)
    c.line_to(18, 23)
    c.line_to(18, 52)
    c.set_line_width(2.2)
    src(c, (1, 1, 1, 0.6))
    c.stroke()
    return soft_shadow(s, 2, 1, 2, 0.4)


def entry_field(w, h):
    s, c = surface(w, h)
    rounded_rect(c, 1.5, 1.5, w - 3, h - 3, 8)
    c.set_source(linear(0, 0, 0, h, [(0, hexc('06102a')), (1, hexc('1a2e5a'))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, linear(0, 0, 0, h, [(0, hexc('000814')), (1, GOLD)]))
    c.stroke()
    return s


def list_box(w, h, rows, row_h=None, pad=0):
    """A sunken list of `rows` rows; with row_h, rows of that height below a top padding."""
    s, c = surface(w, h)
    rounded_rect(c, 1.5, 1.5, w - 3, h - 3, 8)
    c.set_source(linear(0, 0, 0, h, [(0, hexc('06102a', 0.9)), (1, hexc('1a2e5a', 0.9))]))
    c.fill_preserve()
    c.set_line_width(2)
    src(c, linear(0, 0, 0, h, [(0, hexc('000814')), (1, GOLD)]))
    c.stroke()
    for r in range(1, rows):
        y = pad + r * row_h if row_h else r * h / rows
        c.move_to(10, y)
        c.line_to(w - 10, y)
        c.set_line_width(1)
        src(c, (1, 1, 1, 0.12))
        c.stroke()
    return s


# ---------------------------------------------------------------- the jobs
BIG = (220, 58)
MID = (160, 50)
SQ = (50, 50)


def bar_pieces():
    """Menu bar (two ends and a 1-unit middle, 30 high) and the nine pieces of its drop-down box."""
    H = 30
    out = {}
    full, c = surface(40, H)
    rounded_rect(c, 1, 1, 38, H - 2, 8)
    c.set_source(linear(0, 0, 0, H, [(0, hexc('e0404a')), (0.5, hexc('b01e2a')), (1, hexc('6a0c14'))]))
    c.fill_preserve()
    c.set_line_width(1.5)
    src(c, hexc('f2c14e'))
    c.stroke()
    out['bar_left'] = sub(full, 0, 0, 12, H)
    out['bar_middle'] = sub(full, 20, 0, 1, H)
    out['bar_right'] = sub(full, 28, 0, 12, H)
    box = theme_pieces()
    for key, name in (('LU', 'leftUp'), ('U', 'up'), ('RU', 'rightUp'), ('R', 'right'), ('RD', 'rightDown'),
                      ('D', 'down'), ('LD', 'leftDown'), ('L', 'left'), ('Middle', 'middle')):
        out['box_' + key] = box[name]
    return out


def build_theme():
    for name, p in theme_pieces().items():
        save(p, 'gfx/gui/window/%s.png' % name)
    for name, p in bar_pieces().items():
        save(p, 'gfx/gui/window/%s.png' % name)


def build_buttons():
    B = 'gfx/gui/'
    big = lambda label, style='red': fstep(*BIG, style=style, label=label)
    mid = lambda label, style='red': fstep(*MID, style=style, label=label)
    sq = lambda icon, style='blue': fstep(*SQ, style=style, icon=icon)
    # main menu
    for f, t in (('btn_play', 'PLAY'), ('btn_options', 'OPTIONS'), ('btn_credits', 'CREDITS'), ('btn_exit', 'EXIT')):
        save(fstep(200, 56, 'green' if f == 'btn_play' else 'red', t), B + 'mainMenu/%s.png' % f)
    save(fstep(150, 44, 'gold', 'RATE'), B + 'mainMenu/rate.png')
    # in-game menu and lose screen
    for f, t in (('btn_resume', 'RESUME'), ('btn_restart', 'RESTART'), ('btn_options', 'OPTIONS'),
                 ('btn_mainmenu', 'MAIN MENU')):
        save(big(t, 'green' if f == 'btn_resume' else 'red'), B + 'inGameMenu/%s.png' % f)
    save(big('TRY AGAIN', 'green'), B + 'loseScreen/btn_restart.png')
    save(big('MAIN MENU'), B + 'loseScreen/btn_mainmenu.png')
    # dialogs
    save(mid('YES', 'green'), B + 'pickmode/btn_yes.png')
    save(mid('NO'), B + 'pickmode/btn_no.png')
    # The pop-up also carries plain messages (yes alone), so its buttons read OK and CANCEL.
    save(mid('OK', 'green'), B + 'popUp/btn_yes.png')
    save(mid('CANCEL'), B + 'popUp/btn_no.png')
    save(mid('OK', 'green'), B + 'enterText/btn_ok.png')
    save(mid('CANCEL'), B + 'enterText/btn_cancel.png')
    save(mid('DELETE', 'red'), B + 'deleteProfile/btn_ok.png')
    save(mid('CANCEL', 'blue'), B + 'deleteProfile/btn_cancel.png')
    for f, t, st in (('btn_new', 'NEW', 'green'), ('btn_rename', 'RENAME', 'blue'), ('btn_delete', 'DELETE', 'red'),
                     ('btn_ok', 'OK', 'green'), ('btn_cancel', 'CANCEL', 'red')):
        save(mid(t, st), B + 'profileManager/%s.png' % f)
    save(sq(icon_up), B + 'profileManager/btn_up.png')
    save(sq(icon_down), B + 'profileManager/btn_down.png')
    save(mid('OK', 'green'), B + 'options/btn_ok.png')
    save(fstep(*BIG, style='blue', label='FULL SCREEN: ON', fsize=17), B + 'options/btn_on.png')
    save(fstep(*BIG, style='blue', label='FULL SCREEN: OFF', fsize=17), B + 'options/btn_off.png')
    save(fstep(36, 36, 'blue', icon=icon_plus), B + 'options/btn_plus.png')
    save(fstep(36, 36, 'blue', icon=icon_minus), B + 'options/btn_minus.png')
    for f, t, st in (('btn_resume', 'CONTINUE', 'green'), ('btn_new', 'NEW GAME', 'blue'), ('btn_exit', 'EXIT', 'red')):
        save(mid(t, st), B + 'resume/%s.png' % f)
    # game screen
    save(fstep(100, 40, 'gold', 'MENU', fsize=16), B + 'mainGame/menu.png')
    # tree screen
    save(fstep(132, 60, 'green', 'PLAY', fsize=26), B + 'treeScreen/play.png')  # centred at x 730: ends inside the screen
    save(sq(icon_up, 'gold'), B + 'treeScreen/prev.png')
    save(sq(icon_down, 'gold'), B + 'treeScreen/next.png')
    save(fstep(56, 44, 'blue', icon=icon_eye), B + 'treeScreen/eye.png')
    # tutorial OK (single picture, simple button)
    save(single(90, 40, 'green', 'OK', fsize=18), B + 'tutorial/ok.png')


def build_panels():
    B = 'gfx/gui/'
    # Centred at (400, 375): its top clears the level-complete banner and its foot the screen's edge.
    save(panel(560, 356, title=None), B + 'winScreen/panel.png')
    save(panel(420, 330, title='OUT OF TIME'), B + 'loseScreen/panel.png')
    save(panel(400, 380, title='PAUSED'), B + 'inGameMenu/panel.png')
    save(panel(190, 190, snow=False), B + 'tutorial/panel.png')  # 210 x 210: beside a board or the tree
    save(panel(440, 340, title='OPTIONS'), B + 'options/panel.png')
    save(panel(460, 260, title='YOUR NAME'), B + 'enterText/panel.png')
    save(entry_field(300, 40), B + 'enterText/field.png')
    save(panel(460, 240, title='GAME MODE'), B + 'pickmode/panel.png')
    save(panel(460, 240, title='DELETE PLAYER'), B + 'deleteProfile/panel.png')
    save(panel(480, 400, title='PLAYERS'), B + 'profileManager/panel.png')
    # The manager's name rows are 24 high from y 200: the box starts 4 above them.
    save(list_box(280, 104, 4, row_h=24, pad=4), B + 'profileManager/list.png')
    # Shown over the title, which must not shine through.
    save(panel(460, 300, title='WELCOME BACK', glass=1.0), B + 'resume/panel.png')
    # ...and the screen behind is veiled, so what shows round the window reads as under it
    veil, c = surface(800, 600)
    c.rectangle(0, 0, 800, 600)
    src(c, hexc('081230', 0.62))
    c.fill()
    save(veil, B + 'resume/veil.png')
    save(panel(460, 260), B + 'popUp/panel.png')
    save(bulb(False), B + 'options/bulb_off.png')
    save(bulb(True), B + 'options/bulb_on.png')
    save(tut_arrow(), B + 'tutorial/arrow.png')


JOBS = [build_theme, build_buttons, build_panels]
