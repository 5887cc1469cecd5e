#!/usr/bin/env python3
"""Writes the launcher update's test archives: make_archives.py OUT_DIR OUTSIDE_DIR [good]
good.zip (a valid package, version 5) and hostile ones; OUTSIDE_DIR is where the absolute-path
entry points. With "good" only the good archives are written."""
import os
import struct
import sys
import zipfile
import zlib

out, outside = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)


def png(w, h, rgb):
    raw = b''.join(b'\x00' + bytes(rgb) * w for _ in range(h))

    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def dat(version=5, icons=(('alpha', 'a.png'), ('beta', 'b.png')), header=True):
    lines = (['<HEADER>'] if header else []) + ['HEADERVARS|4', 'ICONVARS|3', 'BANERVARS|4',
                                                'VERSION|%d' % version]
    for app, gfx in icons:
        lines += ['<ICON>', 'APPID|' + app, 'URL|https://games.example/' + app, 'GFX|' + gfx]
    return ('\n'.join(lines) + '\n').encode()


PICS = {'a.png': png(100, 100, (200, 40, 40)), 'b.png': png(100, 100, (40, 160, 60))}


def write(name, entries, mode=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(os.path.join(out, name), 'w', mode) as z:
        for name_or_info, data in entries:
            z.writestr(name_or_info, data)


def good_entries(d=None):
    return [('launcher.dat', d or dat())] + sorted(PICS.items())


def info(name, data, mode=None):
    i = zipfile.ZipInfo(name)
    i.compress_type = zipfile.ZIP_DEFLATED
    if mode is not None:
        i.create_system = 3
        i.external_attr = mode << 16
    return i, data


write('good.zip', good_entries())
write('good7.zip', good_entries(dat(7, (('gamma', 'a.png'),))))
if sys.argv[3:] == ['good']:
    sys.exit(0)
write('dotdot.zip', good_entries() + [info('../escaped.txt', b'out')])
write('absolute.zip', good_entries() + [info(os.path.join(outside, 'escaped.txt'), b'out')])
write('symlink.zip', good_entries() + [info('link', b'../../..', 0o120777), info('link/escaped.txt', b'out')])
# 100 MiB of zeros in about 100 KiB.
with zipfile.ZipFile(os.path.join(out, 'bomb.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    for n, d in good_entries():
        z.writestr(n, d)
    with z.open('zeros.png', 'w', force_zip64=True) as f:
        block = b'\0' * (1 << 20)
        for _ in range(100):
            f.write(block)
with zipfile.ZipFile(os.path.join(out, 'many.zip'), 'w', zipfile.ZIP_STORED) as z:
    for n, d in good_entries():
        z.writestr(n, d)
    for i in range(100000):
        z.writestr('f%06d' % i, b'')
write('damaged.zip', good_entries())
with open(os.path.join(out, 'damaged.zip'), 'r+b') as f:
    data = bytearray(f.read())
    cd = data.find(b'PK\x01\x02')
    data[cd + 28:cd + 30] = b'\xff\xff'  # a name length running past the end
    data[cd + 42:cd + 46] = b'\xff\xff\xff\x7f'  # and a local header offset far outside
    f.seek(0)
    f.write(data)
write('loadererror.zip', good_entries(dat(header=False)))
write('gfx_parent.zip', good_entries(dat(icons=(('alpha', '../package/a.png'),))))
write('gfx_absolute.zip', good_entries(dat(icons=(('alpha', os.path.join(outside, 'a.png')),))))
write('missingpic.zip', [('launcher.dat', dat(icons=(('alpha', 'a.png'), ('beta', 'gone.png'))))] +
      [('a.png', PICS['a.png'])])
write('empty.zip', [])
# A picture whose header claims 60000 x 60000 pixels (its CRC no longer matches either).
huge = png(1, 1, (0, 0, 0))
huge = huge[:16] + struct.pack('>II', 60000, 60000) + huge[24:]
write('hugepic.zip', [('launcher.dat', dat(icons=(('alpha', 'a.png'),))), ('a.png', huge)])
