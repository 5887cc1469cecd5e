#!/usr/bin/env python3
"""One PNG contact sheet of every picture in a resource folder, on a labelled grid, for review:
contact_sheet.py RESOURCES_DIR OUT.png [PATH_FILTER]"""
import os
import subprocess
import sys

import cairo
import numpy as np

CELL_W, CELL_H, LABEL = 160, 130, 26
COLS = 10


def load(path):
    if path.lower().endswith('.png'):
        return cairo.ImageSurface.create_from_png(path)
    ppm = subprocess.run(['jpegtopnm', path], capture_output=True, check=True).stdout
    # header: P6, width, height, maxval, then exactly one blank before the pixels
    pos, fields = 0, []
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    w, h, data = int(fields[1]), int(fields[2]), ppm[pos + 1:]
    rgb = np.frombuffer(data[:w * h * 3], np.uint8).reshape(h, w, 3)
    bgra = np.concatenate([rgb[:, :, ::-1], np.full((h, w, 1), 255, np.uint8)], axis=2)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    st = s.get_stride()
    np.frombuffer(s.get_data(), np.uint8).reshape(h, st)[:, :w * 4] = bgra.reshape(h, w * 4)
    s.mark_dirty()
    return s


def checker(c, x, y, w, h):
    c.save()
    c.rectangle(x, y, w, h)
    c.clip()
    for j in range(0, h, 8):
        for i in range(0, w, 8):
            g = 0.36 if ((i + j) // 8) % 2 else 0.3
            c.rectangle(x + i, y + j, 8, 8)
            c.set_source_rgb(g, g, g + 0.06)
            c.fill()
    c.restore()


def main():
    res, out = sys.argv[1], sys.argv[2]
    filt = sys.argv[3] if len(sys.argv) > 3 else ''
    files = []
    for root, _, names in os.walk(res):
        for n in names:
            if n.lower().endswith(('.png', '.jpg', '.jpeg')):
                rel = os.path.relpath(os.path.join(root, n), res)
                if filt in rel:
                    files.append(rel)
    files.sort()
    rows = (len(files) + COLS - 1) // COLS
    W, H = COLS * CELL_W, rows * (CELL_H + LABEL) + 30
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    c = cairo.Context(s)
    c.set_source_rgb(0.12, 0.12, 0.16)
    c.paint()
    c.select_font_face('DejaVu Sans', cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(14)
    c.set_source_rgb(1, 1, 1)
    c.move_to(8, 20)
    c.show_text('%s: %d pictures' % (res, len(files)))
    for i, rel in enumerate(files):
        x = (i % COLS) * CELL_W
        y = 30 + (i // COLS) * (CELL_H + LABEL)
        checker(c, x + 4, y + 4, CELL_W - 8, CELL_H - 8)
        try:
            p = load(os.path.join(res, rel))
            w, h = p.get_width(), p.get_height()
            k = min((CELL_W - 12) / w, (CELL_H - 12) / h, 3.0)
            c.save()
            c.translate(x + (CELL_W - w * k) / 2, y + (CELL_H - h * k) / 2)
            c.scale(k, k)
            pat = cairo.SurfacePattern(p)
            pat.set_filter(cairo.FILTER_GOOD if k < 1 else cairo.FILTER_NEAREST)
            c.set_source(pat)
            c.paint()
            c.restore()
            info = '%dx%d' % (w, h)
        except Exception as e:  # a picture that does not decode is shown as such
            info = 'BROKEN: %s' % e
        c.set_font_size(9)
        c.set_source_rgb(0.9, 0.9, 0.95)
        c.move_to(x + 4, y + CELL_H + 9)
        c.show_text(os.path.dirname(rel)[-34:])
        c.move_to(x + 4, y + CELL_H + 21)
        c.set_source_rgb(1, 0.9, 0.5)
        c.show_text(('%s %s' % (os.path.basename(rel), info))[-38:])
    s.write_to_png(out)
    print('contact sheet: %s (%d pictures)' % (out, len(files)))


if __name__ == '__main__':
    main()
