#!/usr/bin/env python3
"""Draws a mock board from the built pictures with the game's frame and icicle rules, to check
that pieces join on the 42-px grid: preview_board.py RESOURCES_DIR OUT.png [BACKGROUND]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cairo  # noqa: E402

from qmart import board, tiles  # noqa: E402

LAYOUT = [
    "..........",
    ".####..##.",
    ".#PP####G.",
    ".#GP#..##.",
    ".####.###.",
    "..###.#...",
    ".#######..",
    ".##...###.",
    "..........",
]


def main(res, out, background='gfx/backgrounds/village.jpg'):
    def pic(rel):
        return cairo.ImageSurface.create_from_png(os.path.join(res, rel))
    rows, cols = len(LAYOUT), len(LAYOUT[0])
    W, H = 800, 600
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    c = cairo.Context(s)
    from contact_sheet import load
    c.set_source_surface(load(os.path.join(res, background)), 0, 0)
    c.paint()
    top = 340 - 21 * rows - 21
    left = 400 - 21 * cols
    def centre(r, cc):
        return left + 21 + 42 * cc, top + 21 + 42 * r + 21
    def play(r, cc):
        return 0 <= r < rows and 0 <= cc < cols and LAYOUT[r][cc] != '.'
    def draw(p, x, y, centred=True):
        if centred:
            x -= p.get_width() / 2
            y -= p.get_height() / 2
        c.set_source_surface(p, x, y)
        c.paint()
    backs = {'#': pic('gfx/tiles/cell_plain_42.png'), 'P': pic('gfx/tiles/plate_purple_42.png'),
             'G': pic('gfx/tiles/plate_gold_42.png')}
    frame = {slot: (pic('gfx/board/%s.png' % stem), off) for slot, stem, mk, off in board.FRAME}
    ic = {i: pic('gfx/board/%s.png' % stem) for i, stem, k, sd in board.ICICLES}
    def piece(slot, r, cc):
        if 0 <= r < rows and 0 <= cc < cols:
            p, (ax, ay) = frame[slot]
            x, y = centre(r, cc)
            draw(p, x + ax, y + ay, False)
    for r in range(rows):
        for cc in range(cols):
            if not play(r, cc):
                continue
            x, y = centre(r, cc)
            draw(backs[LAYOUT[r][cc]], x, y)
            if not play(r, cc - 1): piece(0, r, cc - 1)
            if not play(r - 1, cc): piece(1, r - 1, cc)
            if not play(r, cc + 1): piece(2, r, cc + 1)
            if not play(r + 1, cc):
                piece(3, r + 1, cc)
                if 0 < cc < cols - 1:
                    L, R = play(r, cc - 1), play(r, cc + 1)
                    odd = cc % 2 == 1
                    t = {(False, True): 1 if odd else 2, (True, True): 5 if odd else 0,
                         (True, False): 3 if odd else 4}.get((L, R), 0)
                    idx = {1: 2, 2: 3, 3: 5, 4: 6, 5: 0}.get(t)
                    if idx is not None:
                        ax, ay = board.ICICLE_OFFSET
                        draw(ic[idx], x + ax, y + ay, False)
            if not play(r - 1, cc - 1) and not play(r, cc - 1) and not play(r - 1, cc): piece(4, r - 1, cc - 1)
            if not play(r - 1, cc + 1) and not play(r, cc + 1) and not play(r - 1, cc): piece(5, r - 1, cc + 1)
            if not play(r + 1, cc + 1) and not play(r, cc + 1) and not play(r + 1, cc): piece(6, r + 1, cc + 1)
            if not play(r + 1, cc - 1) and not play(r, cc - 1) and not play(r + 1, cc): piece(7, r + 1, cc - 1)
    for r in range(rows):
        for cc in range(cols):
            if not play(r - 1, cc - 1) and play(r, cc - 1) and play(r - 1, cc): piece(8, r - 1, cc - 1)
            if not play(r - 1, cc + 1) and play(r, cc + 1) and play(r - 1, cc): piece(9, r - 1, cc + 1)
            if not play(r + 1, cc + 1) and play(r, cc + 1) and play(r + 1, cc): piece(10, r + 1, cc + 1)
            if not play(r + 1, cc - 1) and play(r, cc - 1) and play(r + 1, cc): piece(11, r + 1, cc - 1)
    k = 0
    for r in range(rows):
        for cc in range(cols):
            if play(r, cc):
                stem = tiles.TILES[(r * 3 + cc * 5 + k) % 7][1]
                p = pic('gfx/tiles/%s_42.png' % stem)
                x, y = centre(r, cc)
                c.save()
                c.set_source_rgba(0, 0, 0, 0.5)
                c.mask_surface(p, x + 3 - 21, y + 2 - 21)
                c.restore()
                draw(p, x, y)
                if (r + cc) % 9 == 4:
                    draw(pic('gfx/tiles/chain1_42.png'), x, y)
                if (r * cc) % 11 == 7:
                    draw(pic('gfx/tiles/chain2_42.png'), x, y)
    top = pic('gfx/gui/mainGame/top.png')
    c.set_source_surface(top, 0, 0)
    c.paint()
    s.write_to_png(out)


if __name__ == '__main__':
    main(*sys.argv[1:])
