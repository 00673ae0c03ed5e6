#!/usr/bin/env bash
# kestrel-pages split reads its file once: its time grows with the file's
# size, not with its pages times its size. Times split (best of three) on
# PostScript files of 2,000, 4,000 and 8,000 small pages, and on 80 real
# pages (a lines plot drawn by kestrel, joined 80 times with kestrel-pages
# merge); exits 1 when 8,000 pages take a second or more. The processor
# time (user and system) is shown beside the wall time: on a busy machine
# the wall time measures the queue for a processor.
#   bash bench/split_run.sh            (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${KESTREL_BUILD_DIR:-build}" && pwd)
examples=$(pwd)/examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

small_pages() {  # a PostScript document of $1 one-line pages
  awk -v n="$1" 'BEGIN {
    print "%!PS-Adobe-2.0\n%%Pages: (atend)\n%%EndComments\n%%EndProlog"
    for (k = 1; k <= n; k++) printf "%%%%Page: %d %d\n0 0 moveto (%d) show showpage\n", k, k, k
    printf "%%%%Trailer\n%%%%Pages: %d\n%%%%EOF\n", n
  }'
}

best() {  # the best of three runs of a command: wall and processor seconds
  local best="" line
  for _ in 1 2 3; do
    rm -rf pieces && mkdir pieces
    line=$({ /usr/bin/time -f '%e %U %S' "$@" >/dev/null; } 2>&1 | tail -n 1)
    best=$(awk -v a="$best" -v l="$line" 'BEGIN {
      split(l, t, " "); w = t[1]; c = t[2] + t[3]
      if (a != "") { split(a, b, " "); if (b[1] <= w) { print a; exit } }
      print w, c }')
  done
  echo "$best"
}

"$build/kestrel-rec" pack --kind GRID --name WAVE "$examples/data/wave.txt" wave.rec
mkdir run
(cd run && NCAROUTPUT=PS "$build/kestrel" ../wave.rec "$examples/cards/lines.cards" listing >/dev/null)
"$build/kestrel-pages" merge real.ps $(for _ in $(seq 80); do echo run/aaasput; done)

printf '%-14s %6s %8s %8s %10s\n' file pages MB wall processor
status=0
for pages in 2000 4000 8000 real; do
  if [ "$pages" = real ]; then file=real.ps; else file=$pages.ps; small_pages "$pages" > "$file"; fi
  read -r wall cpu < <(best "$build/kestrel-pages" split "$file" pieces/p)
  printf '%-14s %6d %8.1f %8.3f %10.3f\n' "$file" "$("$build/kestrel-pages" count "$file")" \
    "$(awk -v b="$(stat -c %s "$file")" 'BEGIN { print b / 1e6 }')" "$wall" "$cpu"
  if [ "$pages" = 8000 ] && awk -v t="$wall" 'BEGIN { exit !(t >= 1) }'; then status=1; fi
done
exit $status
