#!/usr/bin/env python3
"""KESTREL beside matplotlib over field kinds and section sizes.

  /usr/bin/python3 bench/compare_matplotlib_table.py BUILD_DIR [options]

For every kind (smooth, dense: 30 x 20 waves, noisy: smooth with +-5 %
noise, manywave: 100 x 60 waves), size (500 x 250, 1000 x 500, 2000 x 1000)
and plot (lines, shaded) the two programs draw the same section to
PostScript, in pairs (KESTREL then matplotlib); the table gives the median
CPU time (user + system: on a shared machine the wall clock counts the other
programs' work too) and peak resident memory of each over the pairs, their
ratio, and for each kind and plot the growth of CPU time with NT * LX fitted
as time ~ (NT * LX)^k over the sizes. A run past --timeout seconds is cut
and shown as ">T".

Options: --pairs N (3), --timeout S (300), --kinds a,b --sizes 500x250,...
"""
import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PY = "/usr/bin/python3"  # Debian's, with numpy and matplotlib
HELPER = os.path.join(HERE, "compare_matplotlib.py")
sys.path.insert(0, HERE)
import compare_matplotlib as sections  # noqa: E402  (the fields and decks)

# A high-resolution section of many short waves: about 5 points a wave
# along each axis at 500 x 250.
sections.WAVES.setdefault("manywave", (100, 60, 150))


def timed(cmd, cwd, timeout, env=None):
    """(CPU seconds, peak KiB) of one run under GNU time; None when cut."""
    try:
        r = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", "time.txt"] + cmd,
                           cwd=cwd, env=env, timeout=timeout,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except subprocess.TimeoutExpired:
        return None
    if r.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed in {cwd}: {r.stderr.decode()[-500:]}")
    user, system, kib = open(os.path.join(cwd, "time.txt")).read().split()[-3:]
    return float(user) + float(system), int(kib)


def one_case(kestrel, d, plot, pairs, timeout):
    env = dict(os.environ, NCAROUTPUT="PS")
    runs = {"kestrel": [], "matplotlib": []}
    for _ in range(pairs):
        for f in ("gmeta", "aaasput"):
            if os.path.exists(os.path.join(d, f)):
                os.remove(os.path.join(d, f))
        runs["kestrel"].append(timed([kestrel, "section.rec", f"{plot}.cards",
                                      f"{plot}.listing"], d, timeout, env))
        runs["matplotlib"].append(timed([PY, HELPER, plot, d], d, timeout))
    out = {}
    for prog, rs in runs.items():
        done = [r for r in rs if r is not None]
        out[prog] = None if len(done) < len(rs) else (
            statistics.median(r[0] for r in done),
            statistics.median(r[1] for r in done) / 1024.0)
    return out


def slope(points):
    """Least-squares slope of log time against log NT*LX."""
    if len(points) < 2:
        return None
    xs = [math.log(n) for n, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = statistics.mean(xs), statistics.mean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--pairs", type=int, default=3)
    ap.add_argument("--timeout", type=float, default=300)
    ap.add_argument("--kinds", default="smooth,dense,noisy,manywave")
    ap.add_argument("--sizes", default="500x250,1000x500,2000x1000")
    a = ap.parse_args()
    kestrel = os.path.join(os.path.abspath(a.build), "kestrel")
    sizes = [tuple(int(v) for v in s.split("x")) for s in a.sizes.split(",")]
    print(f"load average before: {open('/proc/loadavg').read().split()[:3]}")
    print(f"{'kind':8} {'size':10} {'plot':7} {'KESTREL s':>10} {'MiB':>7} "
          f"{'mpl s':>8} {'MiB':>7} {'time ratio':>10} {'mem ratio':>9}   (CPU s)")
    growth = {}
    with tempfile.TemporaryDirectory() as work:
        for kind in a.kinds.split(","):
            for nt, lx in sizes:
                d = os.path.join(work, f"{kind}-{nt}x{lx}")
                os.makedirs(d)
                sections.make(d, nt, lx, kind)
                for plot in ("lines", "shaded"):
                    r = one_case(kestrel, d, plot, a.pairs, a.timeout)
                    k, m = r["kestrel"], r["matplotlib"]
                    cut = f">{a.timeout:.0f}"
                    cells = [f"{k[0]:10.2f} {k[1]:7.1f}" if k else f"{cut:>10} {'':>7}",
                             f"{m[0]:8.2f} {m[1]:7.1f}" if m else f"{cut:>8} {'':>7}"]
                    ratio = (f"{k[0] / m[0]:10.2f} {k[1] / m[1]:9.2f}" if k and m
                             else f"{'':>10} {'':>9}")
                    print(f"{kind:8} {f'{nt}x{lx}':10} {plot:7} {cells[0]} {cells[1]} {ratio}",
                          flush=True)
                    for prog, v in (("kestrel", k), ("matplotlib", m)):
                        if v:
                            growth.setdefault((kind, plot, prog), []).append((nt * lx, v[0]))
    print("\ngrowth of CPU time with NT*LX, time ~ (NT*LX)^k:")
    for (kind, plot, prog), pts in sorted(growth.items()):
        k = slope(pts)
        if k is not None:
            print(f"  {kind:8} {plot:7} {prog:10} k = {k:.2f} over {len(pts)} sizes")


if __name__ == "__main__":
    main()
