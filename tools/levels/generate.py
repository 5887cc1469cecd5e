#!/usr/bin/python3
"""Writes the quest's level files, set files and list of sets, the tutorial script and the
ornament catalogue from the compact descriptions in levels.py, tutorial.py and catalogue.py.

    generate.py [OUT_DATA_DIR]     (default: resources/plain/data of this source tree)
    generate.py --check            (exit 1 when the committed files differ from a fresh run)

The output depends only on the descriptions and calibration.txt: starting tiles come from a
fixed pseudo-random sequence seeded per level, so every run writes the same bytes.

After changing a board, measure the boards again and regenerate (the clocks follow the play):
    ninja -C BUILD resources qm_level_calibrate
    BUILD/tools/levels/qm_level_calibrate BUILD/Quillmere.app/Contents/Resources 15 > tools/levels/calibration.txt
    tools/levels/generate.py
A board missing from calibration.txt gets a clock estimated from its plates and chains.
"""

import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import levels  # noqa: E402
import tutorial  # noqa: E402

BACKS = {".": (1, 0), "o": (2, 0), "O": (3, 0), "x": (1, 1), "X": (1, 2),
         "c": (2, 1), "C": (2, 2), "g": (3, 1), "G": (3, 2)}
LAYERS = {1: 0, 2: 1, 3: 2}
MAX_COLS = 19  # whole board incl. ring: 19 x 42 px fits the 800-px screen
MAX_ROWS = 12  # 12 x 42 px fits between the top bar and the bottom edge


class Rng:
    """xorshift32: small, fixed and the same in every Python version."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def below(self, n):
        return self.next() % n


class Board:
    def __init__(self, desc, number):
        m = desc["map"]
        width = len(m[0])
        for row in m:
            if len(row) != width:
                raise ValueError("level %d: ragged map" % number)
        self.rows = len(m) + 2
        self.cols = width + 2
        self.back = [[0] * self.cols for _ in range(self.rows)]
        self.chain = [[0] * self.cols for _ in range(self.rows)]
        self.tile = [[0] * self.cols for _ in range(self.rows)]
        for r, row in enumerate(m):
            for c, ch in enumerate(row):
                if ch == "#":
                    continue
                b, k = BACKS[ch]
                self.back[r + 1][c + 1] = b
                self.chain[r + 1][c + 1] = k

    def playable(self, r, c):
        return 0 <= r < self.rows and 0 <= c < self.cols and self.back[r][c] != 0

    def cells(self):
        for r in range(self.rows):
            for c in range(self.cols):
                if self.back[r][c]:
                    yield r, c

    def creators(self):
        """The top cell of every column stretch: every cell refills straight from above."""
        return [(r, c) for r, c in self.cells() if not self.playable(r - 1, c)]


def run_through(tile, playable, r, c, dr, dc):
    k = tile[r][c]
    if k == 0 or k > 100:
        return 1
    n = 1
    for sgn in (1, -1):
        rr, cc = r + sgn * dr, c + sgn * dc
        while playable(rr, cc) and tile[rr][cc] == k:
            n += 1
            rr, cc = rr + sgn * dr, cc + sgn * dc
    return n


def has_run(b):
    for r, c in b.cells():
        if run_through(b.tile, b.playable, r, c, 0, 1) >= 3 or run_through(b.tile, b.playable, r, c, 1, 0) >= 3:
            return (r, c)
    return None


def engine_moves(b):
    """The swaps the board's own move search finds: a right or down exchange, the cell [r, c]
    (which receives its neighbour's tile) tested for a run; chained cells never move."""
    found = []
    t = b.tile

    def simple(r, c):
        k = t[r][c]
        if k == 0 or k > 100 or b.chain[r][c]:
            return False
        return run_through(t, b.playable, r, c, 1, 0) >= 3 or run_through(t, b.playable, r, c, 0, 1) >= 3

    for r in range(b.rows):
        for c in range(b.cols):
            for dr, dc, kier in ((0, 1, "PRAWO"), (1, 0, "DOL")):
                r2, c2 = r + dr, c + dc
                if r2 >= b.rows or c2 >= b.cols or b.chain[r2][c2]:
                    continue
                if not (b.playable(r, c) and b.playable(r2, c2) and t[r][c] and t[r2][c2]):
                    continue
                t[r][c], t[r2][c2] = t[r2][c2], t[r][c]
                if simple(r, c):
                    found.append((r, c, r2, c2, kier))
                t[r][c], t[r2][c2] = t[r2][c2], t[r][c]
    return found


def fed_cells(b):
    """Cells that tiles can reach: creators, cells below a fed unchained cell, and cells that
    nothing can fall into straight from above, reached diagonally from a fed unchained cell."""
    creators = set(b.creators())
    fed = set()
    for r in range(b.rows):
        for c in range(b.cols):
            if not b.playable(r, c):
                continue
            up_open = b.playable(r - 1, c) and b.chain[r - 1][c] == 0
            if (r, c) in creators:
                fed.add((r, c))
            elif up_open:
                if (r - 1, c) in fed:
                    fed.add((r, c))
            else:
                for dc in (-1, 1):
                    rr, cc = r - 1, c + dc
                    if b.playable(rr, cc) and b.chain[rr][cc] == 0 and (rr, cc) in fed:
                        fed.add((r, c))
    return fed


def validate(b, desc, number):
    errors = []
    if b.cols > MAX_COLS or b.rows > MAX_ROWS:
        errors.append("board %dx%d too big" % (b.rows, b.cols))
    plates = [(r, c) for r, c in b.cells() if b.back[r][c] > 1]
    if not plates:
        errors.append("no plate")
    for r, c in b.creators():
        if b.chain[r][c]:
            errors.append("chained creator at %d,%d" % (r, c))
    missing = set(b.cells()) - fed_cells(b)
    if missing:
        errors.append("cells tiles never reach: %s" % sorted(missing))
    for r, c in plates:
        line_h = run_through([[1 if b.playable(i, j) else 0 for j in range(b.cols)] for i in range(b.rows)],
                             b.playable, r, c, 0, 1)
        line_v = run_through([[1 if b.playable(i, j) else 0 for j in range(b.cols)] for i in range(b.rows)],
                             b.playable, r, c, 1, 0)
        if line_h < 3 and line_v < 3:
            errors.append("plate at %d,%d has no line of three cells" % (r, c))
    if errors:
        raise ValueError("level %d (%s): %s" % (number, desc["name"], "; ".join(errors)))


def fill(b, desc, number):
    """Random starting tiles without a run of three and with a few moves for the search."""
    kinds = list(range(1, desc["kinds"] + 1))
    fixed = {(r + 1, c + 1): k for r, c, k in desc.get("fixed", [])}
    for r, c, k in desc.get("start", []):
        fixed[(r + 1, c + 1)] = k
    for attempt in range(1, 500):
        rng = Rng(number * 1000 + attempt)
        for r in range(b.rows):
            for c in range(b.cols):
                b.tile[r][c] = fixed.get((r, c), 0) if b.playable(r, c) else 0
        ok = True
        for r, c in b.cells():
            if (r, c) in fixed:
                continue
            choices = []
            for k in kinds:
                b.tile[r][c] = k
                if run_through(b.tile, b.playable, r, c, 0, 1) < 3 and run_through(b.tile, b.playable, r, c, 1, 0) < 3:
                    choices.append(k)
            if not choices:
                ok = False
                break
            b.tile[r][c] = choices[rng.below(len(choices))]
        if not ok or has_run(b):
            continue
        if len(engine_moves(b)) >= 3:
            return
    raise ValueError("level %d: no starting board found" % number)


def work(b):
    """Plate layers, chains (a chain costs more than a layer: it must be matched in place)."""
    w = 0.0
    for r, c in b.cells():
        w += LAYERS[b.back[r][c]] + 1.5 * b.chain[r][c]
    return w


THINK = 2.5       # seconds a player looks at the board before a swap
MIN_TIME = 60
FIRST_TIME = 90   # the first boards also show tutorial panels while the clock runs


def load_calibration():
    """tools/levels/calibration.txt, written by qm_level_calibrate: per level file, over several
    seeds, the moves of the engine's random player (median) and of the plate-aiming player
    (median, 80th percentile, worst) and the aiming player's play time in seconds (median, 80th
    percentile)."""
    cal = {}
    path = os.path.join(HERE, "calibration.txt")
    if not os.path.exists(path):
        return cal
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            url, rnd, moves, moves80, secs, secs80, worst, wins = line.split()
            cal[url] = dict(random=int(rnd), moves=int(moves), moves80=int(moves80), seconds=float(secs),
                            seconds80=float(secs80), worst=int(worst), wins=int(wins))
    return cal


CALIBRATION = load_calibration()


def slack(number, total):
    """The difficulty curve of the clock: generous at the start, tighter toward the end."""
    return 1.8 - 0.5 * (number - 1) / max(1, total - 1)


def time_limit(b, desc, url, number, total):
    cal = CALIBRATION.get(url)
    if cal:
        # Four games in five of a player who aims at the plates end in time, with room to spare.
        seconds = 20 + slack(number, total) * (cal["moves80"] * THINK + cal["seconds80"])
    else:
        # Not measured yet: an estimate from the work on the board.
        cells = sum(1 for _ in b.cells())
        kinds_factor = 1.0 + 0.12 * (desc["kinds"] - 4)
        pace = 9.0 - 3.5 * (number - 1) / max(1, total - 1)
        seconds = 30 + pace * work(b) * kinds_factor + 0.2 * cells
    seconds = max(seconds, FIRST_TIME if number <= 2 else MIN_TIME)
    return int((seconds + 4) // 5 * 5)


def q(s):
    for bad in '"={}\n':
        if bad in s:
            raise ValueError("text may not hold %r: %s" % (bad, s))
    return '"%s"' % s


def level_text(b, desc, number, music, background, url, total):
    t = time_limit(b, desc, url, number, total)
    out = ["Level", "{",
           "\tid = %d" % number,
           "\ttyp = %s" % q("MATCH-3"),
           "\tstarsCollected = 0",
           "\tscoreCollected = 0",
           "\tmusic = %s" % q(music),
           "\tavailableTiles = %s" % q(" ".join(str(k) for k in range(1, desc["kinds"] + 1))),
           "\tavailableBonuses = %s" % q(" ".join(str(k) for k in desc["bonuses"])),
           "\tbackground = %d" % background,
           "\trows = %d" % b.rows,
           "\tcols = %d" % b.cols,
           "\tactTime = %d" % t,
           "\tmaxTime = %d" % t]
    creators = b.creators()
    out.append("\ttileCreators = %d" % len(creators))
    for i, (r, c) in enumerate(creators, 1):
        out.append("\ttileC%d = %d, %d" % (i, r, c))
    for group, grid in (("Field", b.back), ("Tiles", b.tile), ("chaines", b.chain)):
        out.append("\t" + group)
        out.append("\t{")
        for r in range(b.rows):
            out.append("\t\trow%d = %s" % (r + 1, ", ".join(str(v) for v in grid[r])))
        out.append("\t}")
    out.append("}")
    return "\n".join(out) + "\n"


def build_levels():
    """All boards in play order: (set index, level index, file name, board, description)."""
    result = []
    errors = []
    number = 0
    for s, st in enumerate(levels.SETS, 1):
        for n, desc in enumerate(st["levels"], 1):
            number += 1
            try:
                b = Board(desc, number)
                validate(b, desc, number)
                fill(b, desc, number)
            except ValueError as e:
                errors.append(str(e))
                continue
            result.append((s, n, number, "data/levels/set%d_%02d.lvl" % (s, n), b, desc))
    if errors:
        raise ValueError("\n".join(errors))
    return result


def files():
    out = {}
    built = build_levels()
    for s, n, number, path, b, desc in built:
        st = levels.SETS[s - 1]
        out[path] = level_text(b, desc, number, st["music"], st["background"], path, len(built))
    quest = ["zestawy", "{", "\tI = %d" % len(levels.SETS)]
    for s, st in enumerate(levels.SETS, 1):
        quest += ["\tzestaw%d" % s, "\t{", "\t\turl = %s" % q("data/sets/set%d.dat" % s), "\t\tid = %d" % s, "\t}"]
        lines = ["levels", "{", "\ti = %d" % len(st["levels"])]
        for n, desc in enumerate(st["levels"], 1):
            lines += ["\tlvl%d" % n, "\t{", "\t\turl = %s" % q("data/levels/set%d_%02d.lvl" % (s, n)),
                      "\t\tid = %s" % q(desc["name"]), "\t}"]
        lines.append("}")
        out["data/sets/set%d.dat" % s] = "\n".join(lines) + "\n"
    quest.append("}")
    out["data/zestawy-quest.dat"] = "\n".join(quest) + "\n"
    first = built[0][4]
    out["data/tutorial.dat"] = tutorial.text(q, first)
    out.update(catalogue.texts(q))
    return out, built


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if not a.startswith("--")]
    root = os.path.normpath(os.path.join(HERE, "..", ".."))
    data_root = args[0] if args else os.path.join(root, "resources", "plain")
    out, built = files()
    stale = []
    for rel, text in sorted(out.items()):
        path = os.path.join(data_root, rel)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != text.encode("ascii"):
                        stale.append(rel)
            except OSError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.encode("ascii"))
    if check:
        for rel in stale:
            print("out of date: " + rel)
        return 1 if stale else 0
    for s, n, number, path, b, desc in built:
        if path not in CALIBRATION:
            print("not calibrated: " + path)
        plates = sum(1 for r, c in b.cells() if b.back[r][c] > 1)
        chains = sum(b.chain[r][c] for r, c in b.cells())
        print("%-26s %2dx%-2d kinds %d plates %2d layers %2d chains %d work %5.1f time %3d  %s" % (
            path, b.rows, b.cols, desc["kinds"], plates, sum(LAYERS[b.back[r][c]] for r, c in b.cells()),
            chains, work(b), time_limit(b, desc, path, number, len(built)), desc["name"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
