#!/bin/bash
# merge.sh: the pages of every deck's run joined in deck order, after the
# job array of plots.sh has ended.
#
#   sbatch --dependency=afterany:JOBID merge.sh DECKLIST RUNS OUT   (submit.sh)
#   merge.sh DECKLIST RUNS OUT                                      (anywhere)
#
# For each line of DECKLIST the folder RUNS/NNNNNN that plots.sh drew it in
# is read. The runs that ended with status 0 are merged with kestrel-pages
# into OUT: byte for byte, apart from creation dates, the file the same
# decks would have built run one after another in one directory, where a
# run that fails adds nothing either. PostScript and metafiles ("aaasput")
# and PDF ("aaasput.pdf") are merged into the one file OUT; PNG, SVG and EPS
# frames are copied to OUT.000001.png (.svg, .eps) on, numbered on from
# deck to deck as runs in one directory number them.
#
# Every deck that gave no pages is named on standard error with its line,
# its file and how it ended (its exit status and the run's own message, or
# that it never finished), and the line numbers to draw again close the
# report. The merge is done all the same, so that the pages of the good runs
# can be looked at; run the failed decks again (submit.sh ... LINES) and
# merge again for the whole file.
#
# Exit status: 0 when every deck is merged; 1 when a deck failed or the
# merge could not be made; 2 for a wrong command line. kestrel-pages is
# taken from PATH, or from KESTREL_PAGES if set.
#SBATCH --job-name=kestrel-merge
set -u

me=merge.sh
if [[ $# -ne 3 ]]; then
  echo "usage: $me DECKLIST RUNS OUT" >&2
  exit 2
fi
decklist=$1 runs=$2 out=$3
pages=${KESTREL_PAGES:-kestrel-pages}
if [[ ! -r $decklist ]]; then
  echo "$me: cannot read the deck list $decklist" >&2
  exit 2
fi

files=()    # the accumulated file of each good run, in deck order
failed=()   # the line numbers of the decks that gave no pages
frames=""   # the extension, when the runs wrote frame files

# The first lines of a failed run's standard error, indented.
quote_errors() {
  [[ -s $1 ]] && head -n 6 "$1" | sed 's/^/    /' >&2
}

# The accumulated output of the run in $1, or nothing.
output_of() {
  local d=$1 f
  for f in aaasput aaasput.pdf; do
    [[ -f $d/$f ]] && { echo "$d/$f"; return; }
  done
  for f in "$d"/aaasput.[0-9]*.{png,svg,eps}; do
    [[ -f $f ]] && { echo "$f"; return; }
  done
}

n=0
while IFS= read -r deck || [[ -n $deck ]]; do
  n=$((n + 1))
  d=$runs/$(printf %06d "$n")
  what="deck $n ($deck)"
  if [[ ! -f $d/status ]]; then
    echo "$me: $what did not finish: no status in $d (still running, cancelled, out of time, or never started)" >&2
    failed+=("$n")
    continue
  fi
  status=$(<"$d/status")
  if [[ $status != 0 ]]; then
    echo "$me: $what ended with status $status and gave no pages; see $d/listing:" >&2
    quote_errors "$d/errors"
    failed+=("$n")
    continue
  fi
  f=$(output_of "$d")
  if [[ -z $f ]]; then
    echo "$me: $what ended with status 0 but left no accumulated output in $d" >&2
    failed+=("$n")
    continue
  fi
  case $f in
    *.png | *.svg | *.eps) frames=${f##*.} ;;
  esac
  files+=("$f")
done <"$decklist"

failed_lines=$(IFS=,; echo "${failed[*]}")
merged=$((n - ${#failed[@]}))

if ((${#files[@]} == 0)); then
  echo "$me: none of the $n decks gave pages: $out not written" >&2
  exit 1
fi

if [[ -n $frames ]]; then
  # One file per frame: the frames of each run, in their order, numbered on.
  k=0
  for f in "${files[@]}"; do
    for frame in $(ls "$(dirname "$f")" | grep -E "^aaasput\.[0-9]+\.$frames\$" | sort -t. -k2,2n); do
      k=$((k + 1))
      cp "$(dirname "$f")/$frame" "$(printf '%s.%06d.%s' "$out" "$k" "$frames")" || exit 1
    done
  done
  summary="$k frames as $(printf '%s.%06d.%s' "$out" 1 "$frames") on"
else
  if ! "$pages" merge "$out" "${files[@]}"; then
    echo "$me: the merge failed (above): $out not written" >&2
    exit 1
  fi
  summary="$("$pages" count "$out") pages in $out"
fi

if ((${#failed[@]} == 0)); then
  echo "$me: all $n decks merged: $summary"
  exit 0
fi
echo "$me: $merged of $n decks merged: $summary" >&2
echo "$me: lines of $decklist that failed: $failed_lines; mend those decks and draw them again (submit.sh $decklist DATA $runs $out $failed_lines): the merge that follows gives the whole file" >&2
exit 1
