#!/usr/bin/env bash
# Draw the chart of every fill code: examples/fill-codes/fill-codes.cards
# over a ramp of 28 records (one band per record), 16 pages of 28 codes,
# rendered with Ghostscript and set side by side into one PNG.
#
#   scripts/fill-chart.sh [PNG]   (default examples/out/fill-codes.png)
#
# Run after scripts/build.sh; the run and its pages are kept in a folder
# beside PNG named like it (examples/out/fill-codes/). scripts/docs-pictures.sh
# draws docs/fill-codes.png with it.
set -euo pipefail
png=
if [[ $# == 1 ]]; then
  mkdir -p "$(dirname "$1")"
  png=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
elif [[ $# != 0 ]]; then
  echo "usage: $0 [PNG]" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${KESTREL_BUILD_DIR:-build}" && pwd)
png=${png:-$root/examples/out/fill-codes.png}
[[ $png == *.png ]] || { echo "$0: '$png' does not end in .png" >&2; exit 2; }
dir=${png%.png}
rm -rf "$dir" && mkdir -p "$dir"
"$build/kestrel-rec" pack --name RAMP examples/fill-codes/ramp.txt "$dir/ramp.rec"
(cd "$dir" && NCAROUTPUT=PS "$build/kestrel" ramp.rec "$root/examples/fill-codes/fill-codes.cards" listing.txt)
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r${KESTREL_CHART_DPI:-50} \
   -sOutputFile="$dir/page-%02d.ppm" "$dir/gmeta"
python3 - "$dir" "$png" <<'PY'
# The pages, turned upright and cropped to what is drawn, two columns of
# eight, written as one PNG (no imaging library needed).
import glob, struct, sys, zlib

def read_ppm(path):
    data = open(path, 'rb').read()
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos+1].isspace(): pos += 1
        if data[pos:pos+1] == b'#':  # a comment runs to the line end
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end+1].isspace(): end += 1
        parts.append(data[pos:end]); pos = end
    w, h = int(parts[1]), int(parts[2])
    pix = data[pos+1:]
    return [[pix[(y*w+x)*3:(y*w+x)*3+3] for x in range(w)] for y in range(h)]

def upright(rows):  # the page is landscape drawn on a portrait page
    h, w = len(rows), len(rows[0])
    return [[rows[y][w-1-x] for y in range(h)] for x in range(w)]

def crop(rows, margin=6):
    white = b'\xff\xff\xff'
    ys = [y for y, r in enumerate(rows) if any(p != white for p in r)]
    xs = [x for x in range(len(rows[0])) if any(r[x] != white for r in rows)]
    y0, y1 = max(ys[0]-margin, 0), min(ys[-1]+margin, len(rows)-1)
    x0, x1 = max(xs[0]-margin, 0), min(xs[-1]+margin, len(rows[0])-1)
    return [r[x0:x1+1] for r in rows[y0:y1+1]]

def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b''.join(b'\x00' + b''.join(r) for r in rows)
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)

pages = [crop(upright(read_ppm(p))) for p in sorted(glob.glob(sys.argv[1] + '/page-*.ppm'))]
w = max(len(p[0]) for p in pages); h = max(len(p) for p in pages)
cols = 2; rows_n = (len(pages) + cols - 1) // cols
white = b'\xff\xff\xff'
sheet = [[white] * (w * cols) for _ in range(h * rows_n)]
for i, p in enumerate(pages):
    oy, ox = (i // cols) * h, (i % cols) * w
    for y, r in enumerate(p):
        sheet[oy + y][ox:ox + len(r)] = r
write_png(sys.argv[2], sheet)
print(f"{len(pages)} pages: {sys.argv[2]}")
PY
