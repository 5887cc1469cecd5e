"""Shared drawing helpers: surfaces, colours, gradients, blur, text and file output."""
import math
import os
import subprocess

import cairo
import numpy as np

OUT = None  # resource folder being written, set by generate.py


def set_out(path):
    global OUT
    OUT = path


# ---------------------------------------------------------------- colours
def hexc(h, a=1.0):
    h = h.lstrip('#')
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def shade(c, f):
    """f > 0 lightens toward white, f < 0 darkens toward black."""
    if f >= 0:
        return tuple([c[i] + (1 - c[i]) * f for i in range(3)] + [c[3]])
    return tuple([c[i] * (1 + f) for i in range(3)] + [c[3]])


def alpha(c, a):
    return (c[0], c[1], c[2], a)


PAL = {
    'night0': hexc('0d1b3d'), 'night1': hexc('22407a'),
    'snow': hexc('f4f8ff'), 'snowshade': hexc('c9d8f0'),
    'holly': hexc('1e7a3c'), 'hollyl': hexc('3fae5a'),
    'red': hexc('c8242f'), 'redl': hexc('ef4f4f'),
    'gold': hexc('f2c14e'), 'goldd': hexc('b8860b'),
    'orange': hexc('f29132'), 'plum': hexc('7b3fa0'), 'wood': hexc('6b3e1e'),
}


# ---------------------------------------------------------------- surfaces
def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


def to_array(s):
    """Premultiplied float array HxWx4 in R,G,B,A order."""
    s.flush()
    w, h, st = s.get_width(), s.get_height(), s.get_stride()
    buf = np.frombuffer(s.get_data(), dtype=np.uint8).reshape(h, st)[:, :w * 4].reshape(h, w, 4)
    arr = buf[:, :, [2, 1, 0, 3]].astype(np.float32) / 255.0
    return arr


def from_array(arr):
    """Premultiplied float array -> new cairo surface."""
    arr = np.clip(arr, 0.0, 1.0)
    h, w = arr.shape[:2]
    a = arr[:, :, 3:4]
    rgb = np.minimum(arr[:, :, :3], a)
    out = np.concatenate([rgb, a], axis=2)
    b = (out[:, :, [2, 1, 0, 3]] * 255.0 + 0.5).astype(np.uint8)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    st = s.get_stride()
    data = np.frombuffer(s.get_data(), dtype=np.uint8).reshape(h, st)
    data[:, :w * 4] = b.reshape(h, w * 4)
    s.mark_dirty()
    return s


def straight_to_array(rgb, a):
    """Build a premultiplied array from straight colour (HxWx3) and alpha (HxW)."""
    a = np.clip(a, 0, 1)[:, :, None]
    return np.concatenate([np.clip(rgb, 0, 1) * a, a], axis=2).astype(np.float32)


def box_blur(arr, r):
    if r < 1:
        return arr
    r = int(r)
    out = arr
    for axis in (0, 1):
        n = out.shape[axis]
        pad = [(0, 0)] * out.ndim
        pad[axis] = (r + 1, r)
        p = np.pad(out, pad, mode='edge')
        cs = np.cumsum(p, axis=axis, dtype=np.float64)
        hi = np.take(cs, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
        lo = np.take(cs, np.arange(0, n), axis=axis)
        out = ((hi - lo) / (2 * r + 1)).astype(np.float32)
    return out


def blur(arr, r, passes=3):
    """Approximate gaussian blur (premultiplied arrays, edges clamped)."""
    for _ in range(passes):
        arr = box_blur(arr, max(1, int(r / math.sqrt(passes))))
    return arr


def blur_surface(s, r):
    return from_array(blur(to_array(s), r))


def soft_shadow(s, r=3, dx=2, dy=3, a=0.45):
    """Picture with a soft dark shadow under it (same size; content must leave room)."""
    arr = to_array(s)
    sh = np.zeros_like(arr)
    sh[:, :, 3] = arr[:, :, 3]
    sh = np.roll(np.roll(sh, dy, axis=0), dx, axis=1)
    sh = blur(sh, r) * a
    out = arr + sh * (1 - arr[:, :, 3:4])
    return from_array(out)


def scaled(s, w, h, filt=cairo.FILTER_BEST):
    d, c = surface(w, h)
    c.scale(w / s.get_width(), h / s.get_height())
    p = cairo.SurfacePattern(s)
    p.set_filter(filt)
    p.set_extend(cairo.EXTEND_PAD)
    c.set_source(p)
    c.paint()
    return d


def sub(s, x, y, w, h):
    d, c = surface(w, h)
    c.set_source_surface(s, -x, -y)
    c.paint()
    return d


# ---------------------------------------------------------------- output
written = []


def save(s, rel):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if rel.lower().endswith(('.jpg', '.jpeg')):
        save_jpeg(s, path)
    else:
        s.write_to_png(path)
    written.append(rel)
    return rel


def save_jpeg(s, path, quality=90):
    arr = to_array(s)
    a = arr[:, :, 3:4]
    rgb = arr[:, :, :3] + (1 - a) * 0.0  # flatten on black
    h, w = rgb.shape[:2]
    ppm = b'P6\n%d %d\n255\n' % (w, h) + (np.clip(rgb, 0, 1) * 255 + 0.5).astype(np.uint8).tobytes()
    with open(path, 'wb') as f:
        subprocess.run(['pnmtojpeg', '-quality=%d' % quality, '-optimize'], input=ppm, stdout=f,
                       stderr=subprocess.DEVNULL, check=True)


# ---------------------------------------------------------------- paths and fills
def rounded_rect(c, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def star_path(c, cx, cy, ro, ri, n=5, rot=-math.pi / 2):
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = rot + i * math.pi / n
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            c.move_to(x, y)
        else:
            c.line_to(x, y)
    c.close_path()


def radial(cx, cy, r, stops, fx=None, fy=None, fr=0.0):
    """Radial gradient; focus (fx, fy) gives the top-left highlight."""
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    g = cairo.RadialGradient(fx, fy, fr, cx, cy, r)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col)
    return g


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col)
    return g


def lit_radial(cx, cy, r, base, hi=0.55, lo=-0.55):
    """Sphere-like fill lit from the top left."""
    return radial(cx, cy, r * 1.05, [(0, shade(base, hi)), (0.45, base), (1, shade(base, lo))],
                  fx=cx - r * 0.38, fy=cy - r * 0.42, fr=r * 0.05)


def fill_stroke(c, fill, stroke, width):
    c.set_source(fill) if not isinstance(fill, tuple) else c.set_source_rgba(*fill)
    c.fill_preserve()
    c.set_line_width(width)
    c.set_source(stroke) if not isinstance(stroke, tuple) else c.set_source_rgba(*stroke)
    c.stroke()


def src(c, col):
    if isinstance(col, tuple):
        c.set_source_rgba(*col)
    else:
        c.set_source(col)


def gloss(c, cx, cy, rx, ry, a=0.7, rot=-0.6):
    """Soft white specular spot."""
    c.save()
    c.translate(cx, cy)
    c.rotate(rot)
    c.scale(rx, ry)
    g = radial(0, 0, 1, [(0, (1, 1, 1, a)), (0.6, (1, 1, 1, a * 0.35)), (1, (1, 1, 1, 0))])
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.set_source(g)
    c.fill()
    c.restore()


# ---------------------------------------------------------------- text
WORD_FONT = 'Comfortaa'
UI_FONT = 'Open Sans'


def text_extents(c, txt, size, face=WORD_FONT, bold=True):
    c.select_font_face(face, cairo.FONT_SLANT_NORMAL,
                       cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(size)
    return c.text_extents(txt)


def text_path_centered(c, txt, cx, cy, size, face=WORD_FONT, bold=True, tracking=0.0):
    """Adds the outline of txt centred on (cx, cy) to the path; returns its width."""
    c.select_font_face(face, cairo.FONT_SLANT_NORMAL,
                       cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(size)
    exts = [c.text_extents(ch) for ch in txt]
    total = sum(e.x_advance for e in exts) + tracking * (len(txt) - 1)
    fe = c.font_extents()
    e_all = c.text_extents(txt)
    x = cx - total / 2
    y = cy - (e_all.y_bearing + e_all.height / 2)
    for ch, e in zip(txt, exts):
        c.move_to(x, y)
        c.text_path(ch)
        x += e.x_advance + tracking
    return total


def word_art(txt, size, fill_top, fill_bot, outline, pad=None, tracking=None, face=WORD_FONT,
             outline_w=None, shadow=True, max_w=None, fat=None):
    """Bold display word: rounded, thickened glyphs with a gradient fill, a dark outline, a light
    upper half and a soft shadow, so it still reads at a third of its size."""
    tmp, tc = surface(4, 4)
    def measure(sz, tr):
        e = text_extents(tc, txt, sz, face)
        return e, e.x_advance + tr * (len(txt) - 1)
    tracking = size * 0.09 if tracking is None else tracking
    e, width = measure(size, tracking)
    if max_w and width + size * 0.6 > max_w:
        k = (max_w - size * 0.6) / width
        size, tracking = size * k, tracking * k
        e, width = measure(size, tracking)
    fat = size * 0.055 if fat is None else fat
    ow = outline_w if outline_w else max(2.0, size * 0.075)
    pad = pad if pad is not None else int(fat + ow + size * 0.14 + 2)
    W = int(math.ceil(width + 2 * pad))
    H = int(math.ceil(e.height + 2 * pad))
    s, c = surface(W, H)
    cy = H / 2
    text_path_centered(c, txt, W / 2, cy, size, face, tracking=tracking)
    path = c.copy_path()
    c.new_path()
    style_text_path(s, path, cy - e.height / 2 - fat, cy + e.height / 2 + fat, fill_top, fill_bot,
                     outline, fat, ow)
    if shadow:
        s = soft_shadow(s, r=max(2, size * 0.06), dx=int(size * 0.04) + 1, dy=int(size * 0.06) + 1, a=0.55)
    return s


def style_text_path(s, path, top, bot, fill_top, fill_bot, outline, fat, ow):
    """Paints text outlines onto s in the word-art style: thickened by fat, a dark outline of ow,
    a fill shading from fill_top to fill_bot between the heights top and bot, a light upper half."""
    W, H = s.get_width(), s.get_height()
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.append_path(path)
    c.set_line_width(2 * (fat + ow))
    src(c, outline)
    c.stroke_preserve()
    c.fill()
    f, fc = surface(W, H)
    fc.set_line_join(cairo.LINE_JOIN_ROUND)
    fc.append_path(path)
    grad = linear(0, top, 0, bot, [(0, shade(fill_top, 0.45)), (0.5, fill_top), (1, fill_bot)])
    fc.set_line_width(2 * fat)
    fc.set_source(grad)
    fc.stroke_preserve()
    fc.fill()
    fc.set_operator(cairo.OPERATOR_ATOP)
    mid = top + (bot - top) * 0.45
    fc.rectangle(0, 0, W, mid)
    fc.set_source(linear(0, top, 0, mid, [(0, (1, 1, 1, 0.6)), (1, (1, 1, 1, 0.12))]))
    fc.fill()
    fc.rectangle(0, bot - (bot - top) * 0.18, W, H)
    fc.set_source(linear(0, bot - (bot - top) * 0.18, 0, bot, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 0.25))]))
    fc.fill()
    c.set_source_surface(f, 0, 0)
    c.paint()


def ui_text(c, txt, x, y, size, col, align='c', face=UI_FONT, bold=True, outline=None, ow=2.0):
    c.select_font_face(face, cairo.FONT_SLANT_NORMAL,
                       cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(size)
    e = c.text_extents(txt)
    if align == 'c':
        tx = x - e.x_advance / 2
    elif align == 'r':
        tx = x - e.x_advance
    else:
        tx = x
    ty = y - (e.y_bearing + e.height / 2)
    c.move_to(tx, ty)
    c.text_path(txt)
    if outline:
        c.set_line_width(ow * 2)
        src(c, outline)
        c.stroke_preserve()
    src(c, col)
    c.fill()


# ---------------------------------------------------------------- noise
def value_noise(w, h, cell, rng, octaves=3):
    """Smooth value noise in 0..1 (deterministic with rng)."""
    out = np.zeros((h, w), np.float32)
    amp, tot = 1.0, 0.0
    for o in range(octaves):
        cw = max(2, int(cell / (2 ** o)))
        gw, gh = w // cw + 3, h // cw + 3
        grid = np.array([[rng.random() for _ in range(gw)] for _ in range(gh)], np.float32)
        ys = np.arange(h) / cw
        xs = np.arange(w) / cw
        y0 = ys.astype(int)
        x0 = xs.astype(int)
        fy = (ys - y0)[:, None]
        fx = (xs - x0)[None, :]
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        a = grid[y0][:, x0]
        b = grid[y0][:, x0 + 1]
        cc = grid[y0 + 1][:, x0]
        d = grid[y0 + 1][:, x0 + 1]
        out += amp * (a * (1 - fx) * (1 - fy) + b * fx * (1 - fy) + cc * (1 - fx) * fy + d * fx * fy)
        tot += amp
        amp *= 0.5
    return out / tot
