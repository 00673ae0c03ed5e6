#!/usr/bin/python3
"""The gallery drawn by matplotlib from the same numbers, to set beside
KESTREL's pictures.

    bash scripts/examples.sh --draw OUT
    /usr/bin/python3 bench/gallery_matplotlib.py OUT [KESTREL_REC] [PICTURES]

For each folder OUT/gallery/NAME (the record file data.rec and the deck
deck.cards that kestrel-rec --deck wrote), the records are read back with
`kestrel-rec dump` and drawn as the deck asks: the card 2 ranges (the first
value at the left or bottom end), LOG X / LOG Y in card 1 columns 62-75
(records or values even in the logarithm), the contour levels of card 1 times
its SCALE, and for a shaded deck the bands between its shading levels. The
pictures go to PICTURES/gallery-NAME-matplotlib.png (default docs/).

Points of the special value 1.0E38 (missing) are masked and left blank. The
colours of the bands are matplotlib's, with the same idea as the deck's fill
codes: where the deck's table is diverging (blues and reds), RdBu_r centred
on zero with the same lightness on both sides (a norm symmetric about zero);
where it is sequential (pale yellow to dark), inferno_r, lightest at the
low end (inferno where the deck puts the darkest band at the low end).
Every line is labelled.
"""
import math
import pathlib
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.colors as colors  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker as ticker  # noqa: E402
import numpy as np  # noqa: E402


def records(rec_tool, path):
    """The records of a record file, one row each."""
    text = subprocess.run([rec_tool, "dump", str(path)], check=True,
                          capture_output=True, text=True).stdout
    rows, cur = [], None
    for line in text.splitlines():
        if line.startswith("record"):
            cur = []
            rows.append(cur)
        elif line.strip():
            cur.append(float(line))
    return np.array(rows)


def number(text, default=0.0):
    text = text.strip()
    return float(text) if text else default


def read_deck(path):
    lines = path.read_text().splitlines()
    c1, c2, c3 = (l.ljust(80) for l in lines[:3])
    deck = {
        "scale": number(c1[10:20], 1.0),
        "flo": number(c1[20:30]),
        "fhi": number(c1[30:40]),
        "finc": number(c1[40:50]),
        "aspect": number(c1[50:60], 0.7),
        "words": c1[61:75].replace(" ", "").upper(),
        "kplot": int(c1[75] if c1[75].strip() else 0),
        "xlabel": c2[0:20].strip(), "xmin": number(c2[20:30]), "xmax": number(c2[30:40]),
        "ylabel": c2[40:60].strip(), "ymin": number(c2[60:70]), "ymax": number(c2[70:80]),
        "title": c3.strip(),
        "bands": [],
    }
    if deck["kplot"] in (2, 3):
        rest = [l.ljust(80) for l in lines[3:]]
        n = int(rest[0][11:15])
        codes, i = rest[0][15:50].split(), 1
        while len(codes) < n:
            codes += rest[i][15:50].split()
            i += 1
        levels = []
        while len(levels) < n - 1:
            row = rest[i]
            levels += [float(row[c:c + 10]) for c in range(10, 80, 10) if row[c:c + 10].strip()]
            i += 1
        deck["bands"] = levels[: n - 1]
        deck["codes"] = [int(c) for c in codes[:n]]
    return deck


def round_values(lo, hi):
    """The numbers KESTREL writes on a logarithmic axis."""
    decades = math.log10(hi / lo)
    mant = [1, 2, 3, 5, 7] if decades <= 2.5 else [1, 2, 5] if decades <= 4 else [1]
    out = []
    for k in range(math.floor(math.log10(lo)) - 1, math.ceil(math.log10(hi)) + 2):
        for m in mant:
            v = m * 10.0 ** k
            if lo * (1 - 1e-5) <= v <= hi * (1 + 1e-5):
                out.append(v)
    return out


def coordinate(first, last, n, log):
    if log:
        return np.exp(np.linspace(math.log(first), math.log(last), n))
    return np.linspace(first, last, n)


def axis(ax, which, first, last, log):
    set_lim = ax.set_xlim if which == "x" else ax.set_ylim
    if log:
        (ax.set_xscale if which == "x" else ax.set_yscale)("log")
        a = ax.xaxis if which == "x" else ax.yaxis
        a.set_major_locator(ticker.FixedLocator(round_values(min(first, last), max(first, last))))
        a.set_major_formatter(ticker.FormatStrFormatter("%g"))
        a.set_minor_locator(ticker.NullLocator())
    set_lim(first, last)  # the first value at the left or bottom, as card 2


def draw(rec_tool, folder, out):
    deck = read_deck(folder / "deck.cards")
    field = records(rec_tool, folder / "data.rec")  # records x values
    # Points of the special value 1.0E38 are missing: left blank, as KESTREL does.
    field = np.ma.masked_invalid(np.where(field >= 1e37, np.nan, field * deck["scale"]))
    x = coordinate(deck["xmin"], deck["xmax"], field.shape[0], "X" in deck["words"][3:])
    y = coordinate(deck["ymin"], deck["ymax"], field.shape[1], "Y" in deck["words"][3:])
    fig, ax = plt.subplots(figsize=(8, 8 * deck["aspect"]))
    if deck["bands"]:
        edges = [min(float(field.min()), deck["bands"][0]) - 1] + deck["bands"] + \
                [max(float(field.max()), deck["bands"][-1]) + 1]
        # The deck's sequential table begins or ends with its palest code, 350.
        codes = deck["codes"]
        if 350 in codes:
            cmap, norm = ("inferno" if codes[0] != 350 else "inferno_r"), None
        else:
            m = max(abs(deck["bands"][0]), abs(deck["bands"][-1]))
            cmap, norm = "RdBu_r", colors.Normalize(vmin=-m, vmax=m)
        cf = ax.contourf(x, y, field.T, levels=edges, cmap=cmap, norm=norm)
        fig.colorbar(cf, ax=ax, orientation="horizontal", ticks=deck["bands"], pad=0.15)
    levels = np.arange(deck["flo"], deck["fhi"] + deck["finc"] / 2, deck["finc"])
    cs = ax.contour(x, y, field.T, levels=levels, colors="k", linewidths=0.7)
    ax.clabel(cs, fmt="%g", fontsize=7)
    axis(ax, "x", deck["xmin"], deck["xmax"], "X" in deck["words"][3:])
    axis(ax, "y", deck["ymin"], deck["ymax"], "Y" in deck["words"][3:])
    ax.set_xlabel(deck["xlabel"])
    ax.set_ylabel(deck["ylabel"])
    ax.set_title(deck["title"] + " (matplotlib)", fontsize=10)
    fig.savefig(out, bbox_inches="tight", dpi=90)
    plt.close(fig)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    examples = pathlib.Path(sys.argv[1])
    rec_tool = sys.argv[2] if len(sys.argv) > 2 else "build/kestrel-rec"
    pictures = pathlib.Path(sys.argv[3] if len(sys.argv) > 3 else "docs")
    for folder in sorted((examples / "gallery").iterdir()):
        out = pictures / f"gallery-{folder.name}-matplotlib.png"
        draw(rec_tool, folder, out)
        print(out)


if __name__ == "__main__":
    main()
