#!/usr/bin/env bash
# A job of many runs in one folder, as a job script runs KESTREL again and
# again: N runs of one deck (the shipped colour-shaded deck on the wave
# section) into one folder for each output kind, each run timed by itself.
# Prints the processor time (user + system) per run over the first and the
# last 20 runs, their ratio and the size of the accumulated output: a merge
# whose cost follows the run's own pages keeps the ratio near 1.
#
#   bash bench/job_run.sh [BUILD_DIR] [N] [KIND...]
#
# N defaults to 400; KIND is PS, PDF, META (the metafile), PNG, SVG or EPS
# (all of them by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-${KESTREL_BUILD_DIR:-$here/../build}}" && pwd)
runs=${2:-400}
shift 2 || shift $# || true
kinds=("$@")
((${#kinds[@]})) || kinds=(PS PDF META PNG SVG EPS)
deck=$here/../examples/cards/colour-shaded.cards
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-job-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/kestrel-rec" pack --kind GRID --name WAVE "$here/../examples/data/wave.txt" \
  "$work/data.rec" >/dev/null
window=20
((runs >= 2 * window)) || window=$((runs / 2))

printf '%-9s %6s %14s %14s %7s %12s\n' kind runs "first CPU s" "last CPU s" ratio accumulated
for kind in "${kinds[@]}"; do
  dir=$work/$kind
  mkdir -p "$dir"
  times=$dir.times
  : >"$times"
  env=(NCAROUTPUT="$kind")
  [[ $kind == META ]] && env=(-u NCAROUTPUT)
  for ((i = 1; i <= runs; i++)); do
    (cd "$dir" && env "${env[@]}" /usr/bin/time -a -o "$times" -f '%U %S' \
       "$build/kestrel" ../data.rec "$deck" listing >/dev/null 2>&1) ||
      { echo "run $i of $kind failed" >&2; exit 1; }
  done
  case $kind in
    PS | META) size=$(stat -c %s "$dir/aaasput") ;;
    PDF) size=$(stat -c %s "$dir/aaasput.pdf") ;;
    *) size=$(ls "$dir" | grep -c '^aaasput\.[0-9]') ;;
  esac
  awk -v k="$kind" -v n="$runs" -v w="$window" -v size="$size" '
    { t[NR] = $1 + $2 }
    END {
      for (i = 1; i <= w; i++) { a += t[i]; b += t[NR - w + i] }
      a /= w; b /= w
      acc = k ~ /^(PNG|SVG|EPS)$/ ? size " files" : sprintf("%.1f MB", size / 1e6)
      printf "%-9s %6d %14.4f %14.4f %6.2fx %12s\n", k, n, a, b, (a > 0 ? b / a : 0), acc
    }' "$times"
done
