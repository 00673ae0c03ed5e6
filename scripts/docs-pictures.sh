#!/usr/bin/env bash
# The pictures of docs/ that the program draws, redrawn with the build in
# build/ (or $KESTREL_BUILD_DIR): the example decks of the README
# (line-plot.png, shaded-plot.png, upright-legend.png), the gallery
# (gallery-NAME.png, each beside matplotlib's gallery-NAME-matplotlib.png that
# bench/gallery_matplotlib.py draws) and the chart of every fill code
# (fill-codes.png).
#
#   scripts/docs-pictures.sh          redraw them into docs/ (after a change
#                                     to what the program draws)
#   scripts/docs-pictures.sh --check  draw them into a temporary folder and
#                                     fail, naming each, where one differs
#                                     from the picture in docs/
#
# --check compares the pixels, not the PNG bytes, so a different PNG encoder
# does not count, while any pixel the program now draws otherwise does. It
# exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
check=false
case ${1:-} in
  "") ;;
  --check) check=true ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
root=$(pwd)

for tool in gs python3 med; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# The comparison decodes the pictures with Debian's PIL and numpy
# (python3-matplotlib brings both), which another python3 first on PATH may
# lack.
py=
for p in /usr/bin/python3 python3; do
  if "$p" -c 'import PIL, numpy' 2>/dev/null; then py=$p; break; fi
done
if $check && [[ -z $py ]]; then
  echo "SKIP: no python3 with PIL and numpy"
  exit 77
fi
[[ -d /usr/share/ncarg/data/cdf ]] ||
  { echo "SKIP: libncarg-data is not installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-docs.XXXXXX")
trap 'rm -rf "$work"' EXIT
bash scripts/examples.sh --draw "$work/examples" >"$work/examples.log" 2>&1 ||
  { cat "$work/examples.log"; exit 1; }
bash scripts/fill-chart.sh "$work/pictures/fill-codes.png" >/dev/null

# The picture of docs/ each drawing becomes.
cp "$work/examples/lines.png" "$work/pictures/line-plot.png"
cp "$work/examples/colour-shaded.png" "$work/pictures/shaded-plot.png"
cp "$work/examples/upright-legend.png" "$work/pictures/upright-legend.png"
cp "$work/examples"/gallery-*.png "$work/pictures/"

if ! $check; then
  cp "$work/pictures"/*.png docs/
  for f in "$work/pictures"/*.png; do echo "docs/$(basename "$f")"; done
  exit 0
fi

"$py" - "$work/pictures" "$root/docs" <<'PY'
import pathlib, sys
import numpy
from PIL import Image

new_dir, docs = map(pathlib.Path, sys.argv[1:])
stale = []
for new in sorted(new_dir.glob('*.png')):
    old = docs / new.name
    if not old.exists():
        stale.append(f'{old.name}: not in docs/')
        continue
    if old.read_bytes() == new.read_bytes():
        continue
    a = numpy.asarray(Image.open(old).convert('RGBA'))
    b = numpy.asarray(Image.open(new).convert('RGBA'))
    if a.shape != b.shape:
        stale.append(f'{old.name}: {a.shape[1]}x{a.shape[0]} in docs/, '
                     f'{b.shape[1]}x{b.shape[0]} drawn now')
    elif (a != b).any():
        n = int((a != b).any(axis=2).sum())
        stale.append(f'{old.name}: {n} of {a.shape[0] * a.shape[1]} pixels differ')
# Every gallery picture of docs/ is drawn by a conversion of the gallery and
# has matplotlib's drawing of the same numbers beside it
# (bench/gallery_matplotlib.py).
for old in sorted(docs.glob('gallery-*.png')):
    if old.name.endswith('-matplotlib.png'):
        if not (new_dir / old.name.replace('-matplotlib.png', '.png')).exists():
            stale.append(f'{old.name}: beside no gallery picture drawn now')
    elif not (new_dir / old.name).exists():
        stale.append(f'{old.name}: no longer drawn by examples/gallery/conversions')
    elif not (docs / old.name.replace('.png', '-matplotlib.png')).exists():
        stale.append(f'{old.name}: no matplotlib drawing beside it '
                     '(bench/gallery_matplotlib.py)')
for line in stale:
    print('stale: docs/' + line)
if stale:
    print('run scripts/docs-pictures.sh to redraw them, and look at them before committing')
    sys.exit(1)
print(f'{len(list(new_dir.glob("*.png")))} pictures of docs/ are as the program draws them')
PY
