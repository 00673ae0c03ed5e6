#!/usr/bin/env bash
# Time a whole KESTREL run against matplotlib drawing the same contour plot
# to PostScript, side by side: contour lines of a 1000 x 500 section, then
# ten colour bands with contour lines and a legend (matplotlib: contourf +
# contour + colour bar). Reports wall time and peak resident memory.
#
#   bash bench/compare_matplotlib.sh [BUILD_DIR] [NT] [LX]
#
# NO_GNU_TIME=1 measures from /proc even where /usr/bin/time exists;
# KEEP_PLOTS=DIR keeps the PostScript, listings and outputs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-${KESTREL_BUILD_DIR:-$here/../build}}
nt=${2:-1000}
lx=${3:-500}
kestrel=$(cd "$build" && pwd)/kestrel
py=/usr/bin/python3   # Debian's, which has matplotlib and numpy
[[ -x $kestrel ]] || { echo "no kestrel binary in $build: build it first" >&2; exit 1; }
"$py" -c 'import matplotlib, numpy' 2>/dev/null ||
  { echo "$py lacks matplotlib or numpy: apt-get install python3-matplotlib" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$py" "$here/compare_matplotlib.py" make "$work" "$nt" "$lx"

# run NAME COMMAND...: wall seconds and peak RSS in KiB into $work/NAME.time
run() {
  local name=$1; shift
  if [[ -x /usr/bin/time && -z ${NO_GNU_TIME:-} ]]; then
    /usr/bin/time -f '%e %M %U %S' -o "$work/$name.time" "$@" >"$work/$name.out" 2>&1 \
      || { echo "$name failed:" >&2; tail -20 "$work/$name.out" >&2; return 1; }
  else
    # No GNU time: wall clock from date; peak RSS and CPU ticks read from
    # /proc while it runs (the last reading before it ends).
    local start end peak=0 ticks=0 pid rss t hz
    hz=$(getconf CLK_TCK)
    start=$(date +%s.%N)
    "$@" >"$work/$name.out" 2>&1 & pid=$!
    while kill -0 "$pid" 2>/dev/null; do
      rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
      (( ${rss:-0} > peak )) && peak=$rss
      t=$(awk '{print $14 + $15 + $16 + $17}' "/proc/$pid/stat" 2>/dev/null || echo 0)
      (( ${t:-0} > ticks )) && ticks=$t
      sleep 0.05
    done
    wait "$pid"
    end=$(date +%s.%N)
    echo "$(echo "$end - $start" | bc) $peak $(echo "$ticks / $hz" | bc -l) 0" >"$work/$name.time"
  fi
}

cd "$work"
load=$(cut -d' ' -f1-3 /proc/loadavg)
rm -f gmeta aaasput
run kestrel-lines env NCAROUTPUT=PS "$kestrel" section.rec lines.cards lines.cards.listing
mv gmeta kestrel-lines.ps
run matplotlib-lines "$py" "$here/compare_matplotlib.py" lines "$work"
rm -f aaasput
run kestrel-shaded env NCAROUTPUT=PS "$kestrel" section.rec shaded.cards shaded.cards.listing
mv gmeta kestrel-shaded.ps
run matplotlib-shaded "$py" "$here/compare_matplotlib.py" shaded "$work"

printf '\n%s x %s section (%s records of %s points)\n' "$nt" "$lx" "$nt" "$lx"
printf 'load average before the runs: %s\n' "$load"
printf '%-10s %-12s %10s %10s %14s\n' plot program 'wall s' 'CPU s' 'peak RSS MiB'
for plot in lines shaded; do
  for prog in kestrel matplotlib; do
    read -r secs kib user sys <"$work/$prog-$plot.time"
    printf '%-10s %-12s %10.2f %10.2f %14.1f\n' "$plot" "$prog" "$secs" \
      "$(echo "$user + $sys" | bc -l)" "$(echo "$kib / 1024" | bc -l)"
  done
  read -r ks _ ku kc <"$work/kestrel-$plot.time"
  read -r ms _ mu mc <"$work/matplotlib-$plot.time"
  printf '%-10s KESTREL/matplotlib: wall %.2f, CPU %.2f (goal: at most 0.50)\n' "$plot" \
    "$(echo "$ks / $ms" | bc -l)" "$(echo "($ku + $kc) / ($mu + $mc)" | bc -l)"
done
for f in lines.cards.listing shaded.cards.listing; do
  if grep -q -i -E 'error|overflow|\*\*\*' "$work/$f" 2>/dev/null; then
    echo "--- messages in $f:"; grep -i -E 'error|overflow|\*\*\*' "$work/$f" | head -5
  fi
done
if [[ -n ${KEEP_PLOTS:-} ]]; then
  mkdir -p "$KEEP_PLOTS"; cp "$work"/*.ps "$work"/*.listing "$work"/*.out "$KEEP_PLOTS"/ 2>/dev/null || true
fi
