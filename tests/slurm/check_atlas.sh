#!/usr/bin/env bash
# An atlas end to end: the temperature of vinth2p.nc (Debian's
# libncarg-data) as 50 latitude-pressure sections, one per longitude,
# written by one `kestrel-rec from-netcdf --each`, drawn through GNU
# parallel and as a Slurm job array on a private one-node cluster, and
# merged into one PDF of 50 pages. Every deck has the same card 1, card 2
# and shading cards, and a title saying its longitude. One section's data
# file damaged is named by the merge; mended and drawn again alone, it
# completes the PDF.
#
#   check_atlas.sh SOURCE_DIR BUILD_DIR
#
# Needs libncarg-data, qpdf and GNU parallel, and for its Slurm half root,
# slurm-wlm and munge; ends 77 (skipped) without the first three.
set -uo pipefail

if [[ ${1:-} == --on-cluster ]]; then
  on_cluster=1
  shift
fi
self=$(readlink -f "$0")
src=$(cd "$1" && pwd) bin=$(cd "$2" && pwd)
jobs=$src/examples/slurm
export PATH=$bin:$PATH
status=0
fail() { echo "FAIL: $*"; status=1; }

n=50 bad=17   # sections, and the line of the one damaged
list=t.list

pages() { qpdf --show-npages "$1" 2>/dev/null || echo 0; }
undated() {
  LC_ALL=C sed -E 's/\/(CreationDate|ModDate) *\([^)]*\)/\/\1 ()/g' "$1"
}

# The data file of line $bad cut in half, its whole copy kept aside.
damage() { head -c 1000 "$bad_data.whole" >"$bad_data"; }
mend() { cp "$bad_data.whole" "$bad_data"; }

# The report of merge.sh names the damaged section and counts the rest.
names_bad_section() {
  local report=$1 what=$2 line
  for line in \
    "merge.sh: deck $bad ($(printf 'decks/t-%03d.cards' "$bad")) ended with status" \
    "merge.sh: $((n - 1)) of $n decks merged: $((n - 1)) pages in" \
    "lines of $list that failed: $bad;"; do
    grep -qF -- "$line" "$report" || fail "$what: the report lacks '$line'"
  done
}

# Waits for job $1 to end (five minutes at most); prints its state and exit
# code ("COMPLETED 0:0").
wait_for_job() {
  local id=$1 deadline=$((SECONDS + 300))
  while ((SECONDS < deadline)); do
    [[ -z $(squeue -h -j "$id" -o %T 2>/dev/null) ]] && break
    sleep 0.2
  done
  scontrol -o show job "$id" | sed -E 's/.*JobState=([A-Z_]+).* ExitCode=([0-9:]+).*/\1 \2/'
}

# ---- Part run inside the private cluster (SLURM_CONF set) -----------------
if [[ -n ${on_cluster:-} ]]; then
  cd "$3" || exit 1
  bad_data=$(printf 'data/t-%03d.rec' "$bad")
  echo "$SLURM_CONF" >cluster.conf
  damage
  NCAROUTPUT=PDF "$jobs/submit.sh" "$list" - slurm slurm.pdf >submit.out ||
    fail "submit.sh: $(cat submit.out)"
  cat submit.out
  merge_id=$(sed -n 's/.*merge: job \([0-9]*\).*/\1/p' submit.out)
  state=$(wait_for_job "$merge_id")
  [[ $state == "FAILED 1:0" ]] || fail "the merge after a damaged section ended '$state'"
  echo "--- $SECONDS s: Slurm, $n sections drawn and merged"
  report=slurm/logs/merge-$merge_id.out
  cat "$report"
  names_bad_section "$report" "Slurm"
  [[ $(pages slurm.pdf) == $((n - 1)) ]] || fail "Slurm: $(pages slurm.pdf) pages, not $((n - 1))"

  mend
  NCAROUTPUT=PDF "$jobs/submit.sh" "$list" - slurm slurm.pdf "$bad" >submit.out ||
    fail "submit.sh of line $bad: $(cat submit.out)"
  merge_id=$(sed -n 's/.*merge: job \([0-9]*\).*/\1/p' submit.out)
  state=$(wait_for_job "$merge_id")
  [[ $state == "COMPLETED 0:0" ]] || fail "the merge after the mended section ended '$state'"
  grep -qF "merge.sh: all $n decks merged: $n pages in slurm.pdf" "slurm/logs/merge-$merge_id.out" ||
    fail "the second merge's report: $(cat "slurm/logs/merge-$merge_id.out")"
  [[ $(pages slurm.pdf) == "$n" ]] || fail "Slurm: $(pages slurm.pdf) pages, not $n"
  echo "--- $SECONDS s: Slurm, line $bad drawn again and merged: $(pages slurm.pdf) pages"
  exit "$status"
fi

# ---- The test -------------------------------------------------------------
nc=/usr/share/ncarg/data/cdf/vinth2p.nc
for tool in parallel qpdf kestrel kestrel-pages kestrel-rec; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ -r $nc ]] || { echo "SKIP: $nc (libncarg-data) is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-atlas.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work" || exit 1
mkdir data decks

# The longitudes 0 to 137.8125 E, 50 of the file's 128.
kestrel-rec from-netcdf --at-index time=0 --each lon=0:140 --list "$list" --deck decks/t.cards \
  --shaded "$nc" T data/t.rec 2>convert.err || fail "kestrel-rec --each: $(cat convert.err)"
echo "--- $SECONDS s: $n sections written"
[[ $(grep -c '' "$list") == "$n" ]] || fail "$list has $(grep -c '' "$list") lines, not $n"
for ((k = 1; k <= n; k++)); do
  line=$(sed -n "${k}p" "$list")
  want=$(printf 'decks/t-%03d.cards\tdata/t-%03d.rec' "$k" "$k")
  [[ $line == "$want" ]] || fail "line $k of $list is '$line', not '$want'"
done

# One plan for every deck: all but card 3 the same; card 3 says where.
for ((k = 2; k <= n; k++)); do
  deck=$(printf 'decks/t-%03d.cards' "$k")
  cmp -s <(sed 3d decks/t-001.cards) <(sed 3d "$deck") ||
    fail "$deck differs from decks/t-001.cards outside card 3: $(diff <(sed 3d decks/t-001.cards) <(sed 3d "$deck") | head -4)"
done
for k in 1 2 50; do
  lon=$(awk -v k="$k" 'BEGIN { printf "%g", (k - 1) * 2.8125 }')
  title=$(sed -n 3p "$(printf 'decks/t-%03d.cards' "$k")")
  [[ $title == *"AT ${lon}E"* ]] || fail "the title of section $k does not say AT ${lon}E: '$title'"
done
[[ $(awk 'FNR == 3' decks/t-*.cards | sort -u | wc -l) == "$n" ]] || fail "two sections share a title"

# GNU parallel, with line $bad's data file damaged.
bad_data=$(printf 'data/t-%03d.rec' "$bad")
cp "$bad_data" "$bad_data.whole"
damage
seq "$n" | NCAROUTPUT=PDF parallel -j 2 "$jobs/plots.sh" "$list" - par 2>/dev/null
"$jobs/merge.sh" "$list" par par.pdf 2>par.report
merge_status=$?
echo "--- $SECONDS s: GNU parallel, $n sections drawn and merged"
cat par.report
((merge_status == 1)) || fail "merge.sh after a damaged section ended $merge_status, not 1"
names_bad_section par.report "GNU parallel"
[[ $(pages par.pdf) == $((n - 1)) ]] || fail "GNU parallel: $(pages par.pdf) pages, not $((n - 1))"
mend
NCAROUTPUT=PDF "$jobs/plots.sh" "$list" - par "$bad" 2>/dev/null || fail "line $bad drawn again"
"$jobs/merge.sh" "$list" par par.pdf >par.report 2>&1 || fail "the merge again: $(cat par.report)"
grep -qF "merge.sh: all $n decks merged: $n pages in par.pdf" par.report ||
  fail "the second merge's report: $(cat par.report)"
[[ $(pages par.pdf) == "$n" ]] || fail "GNU parallel: $(pages par.pdf) pages, not $n"
qpdf --check par.pdf >/dev/null 2>&1 || fail "qpdf --check fails on par.pdf"
echo "--- $SECONDS s: GNU parallel, line $bad drawn again and merged: $(pages par.pdf) pages"
[[ -n ${KESTREL_ATLAS_KEEP:-} ]] && cp par.pdf "$KESTREL_ATLAS_KEEP"

# The same list as a Slurm job array, on a cluster of the test's own.
bash "$src/tests/slurm/one_node_cluster.sh" run -- bash "$self" --on-cluster "$src" "$bin" "$work"
cluster_status=$?
if ((cluster_status == 77)); then
  echo "the Slurm half skipped: no cluster can be started here"
elif ((cluster_status != 0)); then
  status=1
elif [[ -f slurm.pdf ]]; then
  # The two ways give the same file, creation dates apart.
  cmp -s <(undated par.pdf) <(undated slurm.pdf) ||
    fail "the PDF merged after Slurm differs from that of GNU parallel"
fi
if [[ -s cluster.conf ]]; then
  left=$(pgrep -af -- "$(dirname "$(cat cluster.conf)")")
  [[ -z $left ]] || fail "processes of the cluster are left running: $left"
fi
echo "--- $SECONDS s in all"
exit "$status"
