#!/usr/bin/env bash
# Converting a 1000 x 500 section from netCDF (kestrel-rec from-netcdf) must
# take less time than kestrel takes to draw it. Writes the file with ncgen,
# times each whole run (best of three) and exits 1 when the conversion is
# the slower.
#   bash bench/ingest_run.sh            (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${KESTREL_BUILD_DIR:-build}" && pwd)
cards=$(pwd)/examples/cards/lines.cards
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

awk 'BEGIN {
  nx = 1000; ny = 500
  printf "netcdf section {\ndimensions:\n  x = %d ;\n  y = %d ;\n", nx, ny
  print "variables:\n  double x(x) ;\n  double y(y) ;\n  float F(x, y) ;\ndata:"
  printf " x = 0"; for (i = 1; i < nx; i++) printf ", %d", i; print " ;"
  printf " y = 0"; for (j = 1; j < ny; j++) printf ", %d", 10 * j; print " ;"
  printf " F ="
  for (i = 0; i < nx; i++)
    for (j = 0; j < ny; j++)
      printf "%s %.4f", (i || j) ? "," : "", 40 * sin(i / 80.0) * cos(j / 50.0)
  print " ;\n}"
}' > section.cdl
ncgen -4 -o section.nc section.cdl

best() {  # the best of three wall times of a command, in seconds
  local best=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    best=$(awk -v a="$best" -v t0="$t0" -v t1="$t1" \
      'BEGIN { t = t1 - t0; print (a == "" || t < a) ? t : a }')
  done
  echo "$best"
}

convert=$(best "$build/kestrel-rec" from-netcdf --card2 card2 section.nc F section.rec)
draw=$(best env NCAROUTPUT=PS "$build/kestrel" section.rec "$cards" listing)
echo "convert 1000 x 500 from netCDF: ${convert} s"
echo "draw it with kestrel:           ${draw} s"
awk -v c="$convert" -v d="$draw" 'BEGIN { exit !(c < d) }' \
  && echo "ok: converting is faster than drawing" \
  || { echo "FAIL: converting is slower than drawing"; exit 1; }
