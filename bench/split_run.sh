#!/usr/bin/env bash
# kestrel-pages split reads its file once: its time grows with the file's
# size. Draws one page of each kind with kestrel, joins copies of it into
# files of 2,048, 4,096 and 8,192 pages with kestrel-pages merge, and times
# split on each (best of three); exits 1 when 8,192 PostScript pages take a
# second or more.
#   bash bench/split_run.sh            (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${KESTREL_BUILD_DIR:-build}" && pwd)
examples=$(pwd)/examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$build/kestrel-rec" pack --kind GRID --name WAVE "$examples/data/wave.txt" wave.rec
for kind in PS META PDF; do
  mkdir "$kind"
  if [ "$kind" = META ]; then run=(env -u NCAROUTPUT); else run=(env "NCAROUTPUT=$kind"); fi
  (cd "$kind" && "${run[@]}" "$build/kestrel" ../wave.rec "$examples/cards/lines.cards" \
     listing >/dev/null)
done
cp PS/aaasput one.ps; cp META/aaasput one.ncgm; cp PDF/aaasput.pdf one.pdf

best() {  # the best of three wall times of a command, in seconds
  local best=""
  for _ in 1 2 3; do
    rm -rf pieces && mkdir pieces
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null
    t1=$(date +%s.%N)
    best=$(awk -v a="$best" -v t0="$t0" -v t1="$t1" \
      'BEGIN { t = t1 - t0; print (a == "" || t < a) ? t : a }')
  done
  echo "$best"
}

printf '%-6s %8s %10s\n' kind pages seconds
status=0
for ext in ps ncgm pdf; do
  for pages in 2048 4096 8192; do
    file=$pages.$ext
    # Doubled from one page: the file merged with itself.
    cp one.$ext "$file"
    for ((have = 1; have < pages; have *= 2)); do
      "$build/kestrel-pages" merge "$file" "$file" "$file"
    done
    t=$(best "$build/kestrel-pages" split "$file" pieces/p)
    printf '%-6s %8d %10.3f\n' "$ext" "$("$build/kestrel-pages" count "$file")" "$t"
    if [ "$ext" = ps ] && [ "$pages" = 8192 ] && awk -v t="$t" 'BEGIN { exit !(t >= 1) }'; then
      status=1
    fi
  done
done
exit $status
