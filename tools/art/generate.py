#!/usr/bin/env python3
"""Writes every picture of the game into a resource folder: generate.py RESOURCES_OUT
Each job draws one group of pictures; jobs run in parallel and each seeds its own random
numbers, so the output is the same on every run."""
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from qmart import core  # noqa: E402


def jobs():
    from qmart import tiles, board, particles, scenes, hud
    js = [tiles.build, board.build, particles.build, hud.build, scenes.build_loading]
    js += [(scenes.build_backgrounds, i) for i in range(len(scenes.BACKGROUNDS))]
    for mod in ('gui', 'tree', 'ornaments', 'menu'):
        try:
            m = __import__('qmart.' + mod, fromlist=['JOBS'])
        except ImportError:
            continue
        js += m.JOBS
    return js


def run(job):
    if isinstance(job, tuple):
        job[0](*job[1:])
    else:
        job()
    return list(core.written)


def init(out):
    core.set_out(out)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    js = jobs()
    with multiprocessing.Pool(min(len(js), os.cpu_count() or 4), initializer=init, initargs=(out,)) as pool:
        results = pool.map(_run_index, range(len(js)), chunksize=1)
    n = len(set(p for r in results for p in r))
    print('art: %d pictures written' % n)


def _run_index(i):
    core.written.clear()
    return run(jobs()[i])


if __name__ == '__main__':
    main()
