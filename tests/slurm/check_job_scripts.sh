#!/usr/bin/env bash
# The job scripts a user copies from examples/slurm/, end to end: 17 decks,
# one of them bad, drawn as a Slurm job array on a private one-node cluster
# and through GNU parallel, merged, and compared byte for byte (creation
# dates blanked; PDF page by page, as rendered) with the same decks run one
# after another in one directory. The merge names the bad deck with its
# status; mended and drawn again alone, it completes the same file as an
# all-good first pass.
#
#   check_job_scripts.sh SOURCE_DIR BUILD_DIR
#
# Needs root, slurm-wlm, munge and GNU parallel (scripts/install-deps.sh
# installs them); ends 77 (skipped) without them.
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

n=17 bad=7   # decks, and the line of the bad one

# The two files hold the same bytes once creation dates are blanked.
same() {
  local a=$1 b=$2 what=$3
  if [[ ! -f $a ]]; then fail "$what: no $a"; return; fi
  if [[ ! -f $b ]]; then fail "$what: no $b"; return; fi
  if ! cmp -s <(undated "$a") <(undated "$b"); then
    fail "$what: $a differs from $b"
    cmp <(undated "$a") <(undated "$b") | head -3
  fi
}
# Two PDF files show the same pages in the same order: an accumulated PDF
# grows by incremental updates, so its bytes differ from a merge of the
# same pages written at once; Ghostscript's rendering of each page does not.
same_pages() {
  local a=$1 b=$2 what=$3 dir
  if [[ ! -f $a ]]; then fail "$what: no $a"; return; fi
  if [[ ! -f $b ]]; then fail "$what: no $b"; return; fi
  qpdf --check "$b" >/dev/null 2>&1 || fail "$what: qpdf --check fails on $b"
  dir=$(mktemp -d rendered.XXXXXX)
  mkdir "$dir/a" "$dir/b"
  gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pnggray -r24 -sOutputFile="$dir/a/%04d.png" "$a" >/dev/null 2>&1
  gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pnggray -r24 -sOutputFile="$dir/b/%04d.png" "$b" >/dev/null 2>&1
  if [[ -z $(ls "$dir/a") ]] || ! diff -r "$dir/a" "$dir/b" >/dev/null; then
    fail "$what: the pages of $a differ from those of $b"
  fi
  rm -rf "$dir"
}
undated() {
  LC_ALL=C sed -E -e 's/^%%CreationDate:.*/%%CreationDate:/' \
    -e 's/\/(CreationDate|ModDate) *\([^)]*\)/\/\1 ()/g' "$1"
}

# Runs every deck of the list one after another in DIR, as runs of one job
# share a working directory.
one_directory() {
  local kind=$1 dir=$2 deck
  mkdir -p "$dir"
  while IFS= read -r deck; do
    (cd "$dir" && NCAROUTPUT=$kind kestrel ../data.rec "../$deck" listing 2>>errors)
  done <decks.txt
  return 0
}

# The report of merge.sh names the bad deck, its status and its message,
# and counts what was merged.
names_bad_deck() {
  local report=$1 what=$2 line
  for line in \
    "merge.sh: deck $bad (decks/$(deck_name $bad)) ended with status 134 and gave no pages" \
    "FINC on card 1 is too small for the range of the data" \
    "merge.sh: $((n - 1)) of $n decks merged" \
    "lines of decks.txt that failed: $bad;"; do
    grep -qF -- "$line" "$report" || fail "$what: the report lacks '$line'"
  done
}

# Deck line i is decks/p(n + 1 - i).cards: the list's order is not the
# order of the names, which the merge must not follow.
deck_name() { printf 'p%02d.cards' $((n + 1 - $1)); }

# Deck i: lines or colour bands at one of four intervals, its number in the
# title; a bad deck asks for more than 256 contour levels (CONLS -3).
write_deck() {
  local i=$1 finc=$2 card
  card=$([[ $((i % 3)) == 0 ]] && echo colour-shaded || echo lines)
  sed -e "1s/    10.000     0.000/$(printf '%10.3f' "$finc")     0.000/" \
      -e "3s/.*/WAVE SECTION - DECK $i/" "$src/examples/cards/$card.cards" \
    >"decks/$(deck_name "$i")"
}
good_finc() { echo $((5 + 5 * ($1 % 4))); }

# Waits for job $1 to end (five minutes at most: a busy machine runs the
# tasks slowly); prints its state and exit code ("COMPLETED 0:0").
wait_for_job() {
  local id=$1 deadline=$((SECONDS + 300))
  while ((SECONDS < deadline)); do
    [[ -z $(squeue -h -j "$id" -o %T 2>/dev/null) ]] && break
    sleep 0.2
  done
  scontrol -o show job "$id" |
    sed -E 's/.*JobState=([A-Z_]+).* ExitCode=([0-9:]+).*/\1 \2/'
}

# ---- Part run inside the private cluster (SLURM_CONF set) -----------------
if [[ -n ${on_cluster:-} ]]; then
  cd "$3" || exit 1
  echo "$SLURM_CONF" >cluster.conf
  # The cluster is set to arrays of at most 10 tasks: 17 decks go in as two.
  NCAROUTPUT=PS "$jobs/submit.sh" decks.txt data.rec slurm all.ps >submit.out ||
    fail "submit.sh: $(cat submit.out)"
  cat submit.out
  echo "--- $SECONDS s: submitted"
  [[ $(grep -o 'plots: job [0-9 ]*' submit.out | wc -w) == 4 ]] ||
    fail "17 decks at 10 a job array should make two arrays: $(cat submit.out)"
  merge_id=$(sed -n 's/.*merge: job \([0-9]*\).*/\1/p' submit.out)
  first_array=$(sed -n 's/^plots: job \([0-9]*\).*/\1/p' submit.out)
  state=$(wait_for_job "$merge_id")
  [[ $state == "FAILED 1:0" ]] || fail "the merge after a failed deck ended '$state', not 'FAILED 1:0'"
  task=$(wait_for_job "${first_array}_$bad")
  [[ $task == "FAILED 134:0" ]] || fail "the bad deck's task ended '$task', not 'FAILED 134:0'"
  echo "--- $SECONDS s: merged"
  report=slurm/logs/merge-$merge_id.out
  echo "--- the merge job's report ($report)"
  cat "$report"
  names_bad_deck "$report" "Slurm"
  same all.ps one-dir-PS/aaasput "Slurm job array, PostScript"

  # The bad deck mended and drawn again alone: the whole file.
  write_deck "$bad" "$(good_finc "$bad")"
  NCAROUTPUT=PS "$jobs/submit.sh" decks.txt data.rec slurm all.ps "$bad" >submit.out ||
    fail "submit.sh again: $(cat submit.out)"
  merge_id=$(sed -n 's/.*merge: job \([0-9]*\).*/\1/p' submit.out)
  state=$(wait_for_job "$merge_id")
  [[ $state == "COMPLETED 0:0" ]] || fail "the merge after the mended deck ended '$state'"
  grep -qF "merge.sh: all $n decks merged: $n pages in all.ps" "slurm/logs/merge-$merge_id.out" ||
    fail "the second merge's report: $(cat "slurm/logs/merge-$merge_id.out")"
  one_directory PS one-dir-good
  same all.ps one-dir-good/aaasput "the mended deck drawn again and merged"

  # A list of decks with their own data files, through Slurm.
  (cd careful && NCAROUTPUT=PS "$jobs/submit.sh" pairs.txt - slurm-pairs slurm-pairs.ps) >submit.out ||
    fail "submit.sh of a list of pairs: $(cat submit.out)"
  merge_id=$(sed -n 's/.*merge: job \([0-9]*\).*/\1/p' submit.out)
  state=$(wait_for_job "$merge_id")
  [[ $state == "COMPLETED 0:0" ]] || fail "the merge of a list of pairs ended '$state'"
  same careful/slurm-pairs.ps careful/pairs.ps "a list of pairs through Slurm and GNU parallel"
  exit "$status"
fi

# ---- The test ------------------------------------------------------------------
for tool in parallel kestrel kestrel-pages kestrel-rec; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-jobs.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"
kestrel-rec pack --kind GRID --name WAVE "$src/examples/data/wave.txt" data.rec >/dev/null ||
  { echo "FAIL: kestrel-rec pack"; exit 1; }
mkdir decks
for ((i = 1; i <= n; i++)); do
  if ((i == bad)); then write_deck "$i" 0.001; else write_deck "$i" "$(good_finc "$i")"; fi
  echo "decks/$(deck_name "$i")" >>decks.txt
done

# GNU parallel, for each kind of file that is merged. Line 1 is drawn once
# before: drawn again, its folder must not keep the first run's pages.
for kind in PS "" PDF; do
  one_directory "$kind" "one-dir-$kind"
  runs=parallel-$kind/runs
  NCAROUTPUT=$kind "$jobs/plots.sh" decks.txt data.rec "$runs" 1 2>/dev/null
  seq "$n" | NCAROUTPUT=$kind parallel -j 2 "$jobs/plots.sh" decks.txt data.rec "$runs" 2>/dev/null
  accumulated=one-dir-$kind/aaasput
  [[ $kind == PDF ]] && accumulated+=.pdf
  "$jobs/merge.sh" decks.txt "$runs" "parallel-$kind/all" 2>"parallel-$kind/report"
  merge_status=$?
  ((merge_status == 1)) || fail "merge.sh after a bad deck ended $merge_status, not 1"
  names_bad_deck "parallel-$kind/report" "GNU parallel, NCAROUTPUT=$kind"
  if [[ $kind == PDF ]]; then
    same_pages "parallel-$kind/all" "$accumulated" "GNU parallel, NCAROUTPUT=$kind"
  else
    same "parallel-$kind/all" "$accumulated" "GNU parallel, NCAROUTPUT=$kind"
  fi
  echo "--- $SECONDS s: GNU parallel, NCAROUTPUT=$kind"
done

# ---- The scripts as careful as the program ---------------------------------
# Each case failed before the scripts were mended: inputs that do not exist,
# lists written with CR LF, runs that end with a negative status and exit 0,
# a merge over an earlier longer one, kinds mixed, names with blanks.
mkdir -p careful/decks && cd careful || exit 1
cp ../decks/p01.cards decks/a.cards
cp ../decks/p02.cards "decks/b c.cards"
cp ../data.rec data.rec
: >empty.rec
printf 'decks/a.cards\r\ndecks/b c.cards\r\n' >crlf.txt
printf 'decks/a.cards\ndecks/missing.cards\n' >missing.txt
printf 'decks/a.cards\n' >one.txt
snapshot() { ls -A decks; ls -A -- *.rec; }
before=$(snapshot)

# Task status and the message on standard error, for one line of a list.
task() {  # LIST DATA RUNS LINE
  NCAROUTPUT=${task_kind:-PNG} "$jobs/plots.sh" "$@" 2>task.err
  echo $?
}
[[ $(task crlf.txt data.rec crlf 1) == 0 && $(task crlf.txt data.rec crlf 2) == 0 ]] ||
  fail "a list with CR LF line ends: $(cat task.err)"
[[ $(task missing.txt data.rec missing 2) == 2 ]] || fail "a missing deck is not a failed task"
grep -qF "the deck 'decks/missing.cards' (line 2 of missing.txt) does not exist" task.err ||
  fail "a missing deck is not named: $(cat task.err)"
[[ $(task one.txt nodata.rec nodata 1) == 2 ]] || fail "a missing data file is not a failed task"
grep -qF "the data file 'nodata.rec'" task.err || fail "a missing data file is not named: $(cat task.err)"
[[ $(task one.txt empty.rec empty 1) == 1 ]] ||
  fail "a run that ends -101 (an empty data file) is not a failed task"
grep -qF "ended with status -101 (KESTREL)" task.err || fail "the -101 end is not told: $(cat task.err)"
"$jobs/merge.sh" one.txt empty empty-out 2>merge.err
[[ $? == 1 ]] && grep -qF "ended with status 1" merge.err ||
  fail "merge.sh takes the pages of a run that ended -101: $(cat merge.err)"
[[ $(snapshot) == "$before" ]] ||
  fail "the tasks created files beside the decks: $(diff <(echo "$before") <(snapshot))"

# Two decks of a frame each, merged; then one deck merged into the same
# name: no frame of the first merge is left.
printf 'decks/a.cards\n%s\n' "decks/b c.cards" >two.txt
for line in 1 2; do task two.txt data.rec "two runs" "$line" >/dev/null; done
"$jobs/merge.sh" two.txt "two runs" out 2>merge.err || fail "merge of two PNG decks: $(cat merge.err)"
frames=$(ls out.*.png | wc -l)
"$jobs/merge.sh" one.txt crlf out 2>merge.err
left=$(ls out.*.png | wc -l)
((frames > left)) && [[ -f $(printf 'out.%06d.png' "$left") ]] ||
  fail "a shorter merge into the same name: $frames frames before, $left after"
[[ -f $(printf 'out.%06d.png' $((left + 1))) ]] && fail "a frame of the earlier merge is left"

# A deck drawn as PostScript among PNG decks is named and not counted.
task_kind=PS task two.txt data.rec "two runs" 2 >/dev/null
"$jobs/merge.sh" two.txt "two runs" out 2>merge.err
[[ $? == 1 ]] || fail "merge.sh of mixed kinds ended 0"
grep -qF "deck 2 (decks/b c.cards) wrote PostScript where the other decks wrote PNG frames" merge.err &&
  grep -qF "merge.sh: 1 of 2 decks merged" merge.err ||
  fail "mixed kinds are not reported: $(cat merge.err)"

# The re-submit hint reads back as the same names.
hint=$(sed -n 's/^  submit.sh //p' merge.err)
eval "set -- $hint"
[[ $1 == two.txt && $3 == "two runs" && $4 == out && $5 == 2 ]] ||
  fail "the re-submit hint does not paste back: $hint"

# A list of decks with their own data files (a tab between the two names),
# DATA "-": every deck draws its own file, whose name the run's label echo
# shows.
kestrel-rec pack --kind GRID --name TWIN "$src/examples/data/wave.txt" "twin data.rec" >/dev/null ||
  fail "kestrel-rec pack of the second data file"
printf 'decks/a.cards\tdata.rec\ndecks/b c.cards\ttwin data.rec\r\n' >pairs.txt
seq 2 | NCAROUTPUT=PS parallel -j 2 "$jobs/plots.sh" pairs.txt - pairs 2>/dev/null
"$jobs/merge.sh" pairs.txt pairs pairs.ps 2>merge.err || fail "merge of a list of pairs: $(cat merge.err)"
grep -q '  WAVE ' pairs/000001/listing && grep -q '  TWIN ' pairs/000002/listing ||
  fail "the decks of a list of pairs did not draw their own data files"
printf 'decks/a.cards\tdata.rec\ndecks/b c.cards\n' >half.txt
[[ $(task half.txt - half 2) == 2 ]] && grep -qF "line 2 of half.txt names no data file" task.err ||
  fail "a deck without a data file under DATA -: $(cat task.err)"
cd .. || exit 1
echo "--- $SECONDS s: the scripts' careful paths"

# The Slurm job array, on a cluster of the test's own that is stopped
# however the test ends; nothing of it may outlive the test.
bash "$src/tests/slurm/one_node_cluster.sh" run MaxArraySize=10 -- \
  bash "$self" --on-cluster "$src" "$bin" "$work"
cluster_status=$?
((cluster_status == 77)) && exit 77
((cluster_status == 0)) || status=1
if [[ -s cluster.conf ]]; then
  left=$(pgrep -af -- "$(dirname "$(cat cluster.conf)")")
  [[ -z $left ]] || fail "processes of the cluster are left running: $left"
fi
exit "$status"
