#!/usr/bin/env python3
"""Composes the tree screen from the built pictures as the game places them, for review:
preview_tree.py RESOURCES_DIR OUT.png [day]"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cairo  # noqa: E402

from contact_sheet import load  # noqa: E402
from qmart import tree  # noqa: E402


def main(res, out, day):
    P = lambda rel: load(os.path.join(res, rel))
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, 800, 600)
    c = cairo.Context(s)
    def at(p, x, y, centred=False):
        if centred:
            x -= p.get_width() // 2
            y -= p.get_height() // 2
        c.set_source_surface(p, x, y)
        c.paint()
    T = 'gfx/gui/treeScreen/'
    at(P(T + ('back-day.jpg' if day else 'back.jpeg')), 0, 0)
    if day:
        for i in (2, 1, 0):
            at(P(T + 'sun%d.png' % i), 370, 70, True)
    else:
        at(P('gfx/effects/santa.png'), 520, 70, True)
    if not tree.PIECE_POS:
        tree.build_tree.__globals__['save'] = lambda *a: None
        tree.build_tree()
    for i in (4, 3, 2, 1, 0):
        at(P(T + 'choinka%d%s.png' % (i + 1, '_d' if day else '')), *tree.PIECE_POS[i], True)
    at(P('gfx/particles/star_cash.png'), 458, 100, True)
    at(P('gfx/gui/treescreen/kosz.png'), 750, 560, True)
    L = P(T + 'shop-interface-main-part.png')
    at(L, 0, 0)
    at(P(T + 'shop-interface-right-part.png'), L.get_width(), 0)
    at(P(T + 'shop-interface-eye-part.png'), 0, L.get_height())
    pp = P(T + 'play-button-bez-play.png')
    at(pp, 800 - pp.get_width(), 600 - pp.get_height())
    def cell(rel, x, y, n=4):
        p = P(rel)
        w = p.get_width() // n
        c.save()
        c.rectangle(x - w // 2, y - p.get_height() // 2, w, p.get_height())
        c.clip()
        c.set_source_surface(p, x - w // 2, y - p.get_height() // 2)
        c.paint()
        c.restore()
    cell(T + 'play.png', 730, 560)
    cell(T + 'eye.png', 45, 536)
    cell(T + 'next.png', 50, 474)
    cell(T + 'prev.png', 50, 64)
    for k, kind in enumerate(tree.TABS):
        at(P(T + ('tab-%s.png' if k == 0 else 'tabs-inactive-%s.png') % kind), 106 if k else 103, 96 + 68 * k)
    for i, stem in enumerate(('bauble', 'star', 'holly', 'bell', 'present', 'candy')):
        at(P('gfx/tiles/%s_50.png' % stem), 52, 125 + 58 * i, True)
    s.write_to_png(out)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2], len(sys.argv) > 3)
