#!/usr/bin/env python3
"""Helper of compare_dashes.sh: the pixel counts of a before/after pair.

  compare_dashes.py BEFORE.png AFTER.png NEGATIVE.png OUT_DIR

NEGATIVE.png holds the negative lines alone; widened by a few pixels, its
dark pixels are the negative-line zone. Counted: the pixels that differ
outside that zone (the rest of the picture should be the same), and the
dark pixels inside it in each picture (a dashed line has fewer).
"""
import sys

import numpy as np
from matplotlib import image

WIDEN = 3  # pixels each way


def dark(path):
    rgb = image.imread(path)[..., :3]
    return rgb.mean(axis=2) < 0.5


def widened(mask, n):
    out = mask.copy()
    for dy in range(-n, n + 1):
        for dx in range(-n, n + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


def main(before_png, after_png, negative_png, out_dir):
    before, after = dark(before_png), dark(after_png)
    zone = widened(dark(negative_png), WIDEN)
    differ = before != after
    print(f"picture: {before.shape[1]} x {before.shape[0]} pixels")
    print(f"pixels differing outside the negative lines: {int((differ & ~zone).sum())}")
    print(f"pixels differing on the negative lines:      {int((differ & zone).sum())}")
    print(f"dark pixels on the negative lines, before:   {int((before & zone).sum())}")
    print(f"dark pixels on the negative lines, after:    {int((after & zone).sum())}")
    picture = np.ones(before.shape + (3,))
    picture[before & after] = 0.0
    picture[before & ~after] = (1.0, 0.0, 0.0)
    picture[after & ~before] = (0.0, 0.0, 1.0)
    image.imsave(f"{out_dir}/difference.png", picture)
    image.imsave(f"{out_dir}/before.png", np.dstack([~before] * 3).astype(float))
    image.imsave(f"{out_dir}/after.png", np.dstack([~after] * 3).astype(float))


if __name__ == "__main__":
    main(*sys.argv[1:5])
