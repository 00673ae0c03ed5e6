#!/usr/bin/env python3
"""Helpers of compare_matplotlib_table.py and compare_dashes.sh.

  compare_matplotlib.py make DIR NT LX [KIND]
                                         the section as a labelled record
                                         file, its card decks and a .npy copy;
                                         KIND smooth (default), dense or noisy
  compare_matplotlib.py lines DIR        matplotlib: contour lines + labels
  compare_matplotlib.py shaded DIR       matplotlib: contourf + contour +
                                         colour bar

Both drawings go to PostScript, as KESTREL's do with NCAROUTPUT=PS.
"""
import struct
import sys

import numpy as np

LEVELS_LINES = (-900.0, 900.0, 100.0)          # FLO, FHI, FINC
SHADING_LIMITS = [-800, -600, -400, -200, 0, 200, 400, 600, 800]  # 10 bands
SHADING_CODES = [100 + 3 * k for k in range(10)]  # hues 0, 30, ..., 270


# Waves across the section: (records, points, diagonal) for each kind.
WAVES = {"smooth": (3, 2, 5), "dense": (30, 20, 50), "noisy": (3, 2, 5)}


def field(nt, lx, kind="smooth"):
    """A section with highs and lows, values within about +-1000: smooth,
    dense (ten times the waves) or noisy (smooth with +-5 % uniform noise)."""
    wj, wi, wd = WAVES[kind]
    j = np.arange(nt, dtype=np.float64)[:, None]  # record (horizontal)
    i = np.arange(lx, dtype=np.float64)[None, :]  # point (vertical)
    f = (600.0 * np.sin(2 * np.pi * j / nt * wj) * np.cos(2 * np.pi * i / lx * wi)
         + 300.0 * np.cos(2 * np.pi * (j / nt + i / lx) * wd))
    if kind == "noisy":
        f += np.random.default_rng(12345).uniform(-45.0, 45.0, f.shape)
    return f


def framed(body):
    n = struct.pack(">I", len(body))
    return n + body + n


def label(step, lx):
    # KIND, STEP, NAME, LEVEL, LX, LY, KHEM, NPACK as 64-bit big-endian words.
    return (b"GRID    " + struct.pack(">q", step) + b"SECT    "
            + struct.pack(">qqqqq", 1, lx, 1, 0, 1))


def write_records(path, f):
    with open(path, "wb") as out:
        for step, row in enumerate(f):
            out.write(framed(label(step, row.size)))
            out.write(framed(row.astype(">f8").tobytes()))


def card1(flo, fhi, finc, aspect, kplot, iann=0, ihl=0, scale=1.0):
    return (f"{'CARD1':<10}{scale:10.3f}{flo:10.3f}{fhi:10.3f}{finc:10.3f}"
            f"{aspect:10.3f} {0:2d}{0:2d}{0:5d}{0:5d}{kplot:1d}{iann:2d}{ihl:2d}")


def card2(nt, lx):
    return f"{'RECORD':<20}{1.0:10.1f}{float(nt):10.1f}{'POINT':<20}{1.0:10.1f}{float(lx):10.1f}"


def shading_cards():
    codes, limits = SHADING_CODES, SHADING_LIMITS
    cards = [f"{'':10}1{len(codes):4d}" + "".join(f"{c:5d}" for c in codes[:7]),
             f"{'':15}" + "".join(f"{c:5d}" for c in codes[7:14])]
    cards.append(f"{'':10}" + "".join(f"{v:10.1f}" for v in limits[:7]))
    cards.append(f"{'':10}" + "".join(f"{v:10.1f}" for v in limits[7:14]))
    return cards


def make(d, nt, lx, kind="smooth"):
    f = field(nt, lx, kind)
    write_records(f"{d}/section.rec", f)
    np.save(f"{d}/section.npy", f.astype(np.float32))
    flo, fhi, finc = LEVELS_LINES
    with open(f"{d}/lines.cards", "w") as out:
        out.write("\n".join([card1(flo, fhi, finc, 0.5, 0), card2(nt, lx),
                             f"LINE CONTOURS OF A {nt} BY {lx} SECTION"]) + "\n")
    with open(f"{d}/shaded.cards", "w") as out:
        out.write("\n".join([card1(flo, fhi, finc, 0.5, 2), card2(nt, lx),
                             f"TEN COLOUR BANDS OF A {nt} BY {lx} SECTION"]
                            + shading_cards()) + "\n")


def figure(d):
    import matplotlib
    matplotlib.use("ps")
    import matplotlib.pyplot as plt
    f = np.load(f"{d}/section.npy")
    nt, lx = f.shape
    x = np.arange(1, nt + 1)
    y = np.arange(1, lx + 1)
    fig, ax = plt.subplots(figsize=(8, 8))
    return plt, fig, ax, x, y, f.T


def lines(d):
    plt, fig, ax, x, y, z = figure(d)
    flo, fhi, finc = LEVELS_LINES
    levels = np.arange(flo, fhi + finc / 2, finc)
    cs = ax.contour(x, y, z, levels=levels, colors="k", linewidths=0.5)
    ax.clabel(cs, cs.levels[1::2], fontsize=6)
    ax.set_title(f"LINE CONTOURS OF A {z.shape[1]} BY {z.shape[0]} SECTION")
    fig.savefig(f"{d}/matplotlib-lines.ps")


def shaded(d):
    plt, fig, ax, x, y, z = figure(d)
    bounds = [-1e4] + SHADING_LIMITS + [1e4]
    cf = ax.contourf(x, y, z, levels=bounds, cmap="hsv")
    cs = ax.contour(x, y, z, levels=SHADING_LIMITS, colors="k", linewidths=0.5)
    ax.clabel(cs, fontsize=6)
    fig.colorbar(cf, ax=ax, orientation="horizontal")
    ax.set_title(f"TEN COLOUR BANDS OF A {z.shape[1]} BY {z.shape[0]} SECTION")
    fig.savefig(f"{d}/matplotlib-shaded.ps")


if __name__ == "__main__":
    cmd, d = sys.argv[1], sys.argv[2]
    if cmd == "make":
        make(d, int(sys.argv[3]), int(sys.argv[4]),
             sys.argv[5] if len(sys.argv) > 5 else "smooth")
    elif cmd == "lines":
        lines(d)
    elif cmd == "shaded":
        shaded(d)
    else:
        sys.exit(f"unknown command {cmd}")
