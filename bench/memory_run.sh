#!/usr/bin/env bash
# Peak resident memory of a whole run on a 100 x 100 section.
#
#   bash bench/memory_run.sh BUILD_DIR [KPLOT]
#
# Writes a data file of 100 records of 100 values and a one-plot deck into a
# temporary directory, runs BUILD_DIR/kestrel there under /usr/bin/time -v
# and reports the maximum resident set size. Fails when it is 40 MB or more:
# the section store is one zeroed block taken fresh from the system, so only
# the pages a section uses become resident.
set -euo pipefail

build_dir=${1:?usage: memory_run.sh BUILD_DIR [KPLOT]}
kplot=${2:-0}
kestrel=$(cd "$build_dir" && pwd)/kestrel
limit_kb=$((40 * 1024))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
import math, struct

def frame(body):
    return struct.pack('>I', len(body)) + body + struct.pack('>I', len(body))

def label(step, lx):
    return (b'GRID    ' + struct.pack('>q', step) + b'TEMP    ' +
            struct.pack('>5q', 500, lx, 1, 0, 1))

with open('data', 'wb') as out:
    for j in range(100):
        values = [math.sin(j / 9.0) * math.cos(i / 13.0) * 50 for i in range(100)]
        out.write(frame(label(j + 1, 100)))
        out.write(frame(struct.pack('>100d', *values)))
PY

printf '%-75s%1d%2s%2s\n' 'MEMORY            1.' "$kplot" ' 0' ' 0' > cards
printf '%-20s%10s%10s%-20s%10s%10s\n' 'STEP' '' '' 'POINT' '' '' >> cards
printf '%s\n' 'MEMORY RUN, 100 X 100' >> cards

/usr/bin/time -v "$kestrel" data cards listing > stdout 2> time.txt || {
  status=$?
  cat time.txt >&2
  echo "kestrel ended with status $status" >&2
  exit 1
}
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' time.txt)
echo "peak resident memory: ${peak_kb} kB ($((peak_kb / 1024)) MB), limit ${limit_kb} kB"
[ "$peak_kb" -lt "$limit_kb" ]
