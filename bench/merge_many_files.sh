#!/usr/bin/env bash
# Time of `kestrel-pages merge` over many accumulated files, as merge.sh of
# examples/slurm/ runs it after a job array: one run of the wave section's
# line deck per output kind (PostScript, metafile, PDF), its accumulated
# file linked into COUNT run folders, merged in one call. Prints seconds,
# seconds per file and megabytes per second for each kind and count; time
# linear in the bytes merged keeps the last two flat.
#
#   bash bench/merge_many_files.sh [BUILD_DIR] [COUNT...]   (default 100 1000 4000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-${KESTREL_BUILD_DIR:-$here/../build}}" && pwd)
shift || true
counts=("$@")
((${#counts[@]})) || counts=(100 1000 4000)
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-merge-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/kestrel-rec" pack --kind GRID --name WAVE "$here/../examples/data/wave.txt" data.rec >/dev/null

printf '%-10s %6s %10s %9s %9s %12s %8s\n' kind files MB seconds "CPU s" "ms per file" "MB/s"
for kind in PS "" PDF; do
  mkdir -p "one-$kind"
  (cd "one-$kind" && NCAROUTPUT=$kind "$build/kestrel" ../data.rec \
     "$here/../examples/cards/lines.cards" listing)
  file=one-$kind/aaasput
  [[ $kind == PDF ]] && file+=.pdf
  for n in "${counts[@]}"; do
    rm -rf runs
    # One folder per run, as plots.sh makes them, made by one process.
    python3 - "$file" "$n" <<'PY'
import os, sys
src, n = sys.argv[1], int(sys.argv[2])
for i in range(1, n + 1):
    d = "runs/%06d" % i
    os.makedirs(d)
    os.link(src, os.path.join(d, os.path.basename(src)))
PY
    files=(runs/*/"$(basename "$file")")
    # Wall time, and the processor time of the merge (user + system).
    t=$( { /usr/bin/time -f '%e %U %S' "$build/kestrel-pages" merge all "${files[@]}"; } 2>&1 | tail -1)
    awk -v k="${kind:-metafile}" -v n="$n" -v b="$(stat -c %s "$file")" -v t="$t" \
      'BEGIN { split(t, x, " "); mb = n * b / 1e6
               printf "%-10s %6d %10.1f %9.2f %9.2f %12.2f %8.1f\n", k, n, mb, x[1], x[2] + x[3], 1000 * x[1] / n, mb / x[1] }'
    rm -f all
  done
done
