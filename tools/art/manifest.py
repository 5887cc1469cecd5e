#!/usr/bin/env python3
"""Writes the list of everything the art build produces, with sizes and transparency, which the
resource test checks the built folder against: manifest.py RESOURCES_DIR OUT.txt
(Run it after changing the art: bash tools/art/build.sh . /tmp/res /tmp/b && manifest.py /tmp/res
tests/resources_art/pictures.txt)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import numpy as np  # noqa: E402

from contact_sheet import load  # noqa: E402
from qmart import core  # noqa: E402


def main(res, out):
    lines = []
    for root, _, names in os.walk(res):
        for n in names:
            rel = os.path.relpath(os.path.join(root, n), res)
            low = n.lower()
            if low.endswith(('.png', '.jpg', '.jpeg')):
                s = load(os.path.join(res, rel))
                a = core.to_array(s)[:, :, 3]
                w, h = s.get_width(), s.get_height()
                if a.min() > 0.999:
                    kind = 'opaque'
                elif a[0, 0] == 0 and a[h - 1, w - 1] == 0:
                    kind = 'clear'
                else:
                    kind = 'any'
                lines.append('%s|%d|%d|%s' % (rel, w, h, kind))
            elif low.endswith('.ttf'):
                lines.append('%s|0|0|font' % rel)
    lines.sort()
    with open(out, 'w') as f:
        f.write('# Built by tools/art (path|width|height|alpha): written by tools/art/manifest.py\n')
        f.write('\n'.join(lines) + '\n')
    print('manifest: %d entries' % len(lines))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
