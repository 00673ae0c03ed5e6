#!/usr/bin/env bash
# Before and after pictures of one line plot: two KESTREL binaries draw the
# same 1000 x 500 section with contour levels -900..900 by 100 (the
# negative ones dashed), Ghostscript renders both, and compare_dashes.py
# counts the pixels that differ outside the negative lines, and the dark
# pixels on the negative lines in each picture (fewer where the dashes
# hold).
#
#   bash bench/compare_dashes.sh BEFORE_KESTREL AFTER_KESTREL [OUT_DIR] [NT] [LX]
#
# OUT_DIR (default ./dash-comparison) receives before.png, after.png and
# difference.png (red: only in before, blue: only in after) to look at.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
before=$(realpath "${1:?usage: compare_dashes.sh BEFORE AFTER [OUT_DIR] [NT] [LX]}")
after=$(realpath "${2:?usage: compare_dashes.sh BEFORE AFTER [OUT_DIR] [NT] [LX]}")
out=$(mkdir -p "${3:-dash-comparison}" && cd "${3:-dash-comparison}" && pwd)
nt=${4:-1000}
lx=${5:-500}
py=/usr/bin/python3   # Debian's, with numpy and matplotlib

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$py" "$here/compare_matplotlib.py" make "$work" "$nt" "$lx"
cd "$work"
# The same deck with the non-negative levels left out (FHI -100): its
# lines mark where the negative lines run.
sed '1s/^\(.\{30\}\).\{10\}/\1  -100.000/' lines.cards > negative.cards

# draw NAME BINARY DECK: the page of one run as NAME.png
draw() {
  rm -f gmeta aaasput
  NCAROUTPUT=PS "$2" section.rec "$3" "$1.listing" >"$1.out" 2>&1 ||
    { echo "$1 failed:" >&2; tail -5 "$1.out" >&2; exit 1; }
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 \
     -sOutputFile="$1.png" gmeta
}
draw before "$before" lines.cards
draw after "$after" lines.cards
draw negative "$before" negative.cards
"$py" "$here/compare_dashes.py" before.png after.png negative.png "$out"
