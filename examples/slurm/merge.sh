#!/bin/bash
# merge.sh: the pages of every deck's run joined in deck order, after the
# job array of plots.sh has ended.
#
#   sbatch --dependency=afterany:JOBID merge.sh DECKLIST RUNS OUT   (submit.sh)
#   merge.sh DECKLIST RUNS OUT                                      (anywhere)
#
# DECKLIST is the list plots.sh was given (a deck a line, or a deck and its
# data file separated by a tab). For each line of DECKLIST the folder RUNS/NNNNNN that plots.sh drew it in
# is read. The runs that ended with status 0 are merged with kestrel-pages
# into OUT: byte for byte, apart from creation dates, the file the same
# decks would have built run one after another in one directory, where a
# run that fails adds nothing either. PostScript and metafiles ("aaasput")
# and PDF ("aaasput.pdf") are merged into the one file OUT; PNG, SVG and EPS
# frames are copied to OUT.000001.png (.svg, .eps) on, numbered on from
# deck to deck as runs in one directory number them; frames of an earlier
# merge into OUT that this one does not write again are removed. One kind
# is merged, the kind most runs wrote: a deck drawn as another kind
# (another NCAROUTPUT) is named and counted as failed.
#
# Every deck that gave no pages is named on standard error with its line,
# its file and how it ended (its exit status and the run's own message, or
# that it never finished), and the line numbers to draw again close the
# report, with the submit.sh command that draws them, its names quoted as
# the shell reads them. The merge is done all the same, so that the pages
# of the good runs can be looked at; run the failed decks again
# (submit.sh ... LINES) and merge again for the whole file.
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
lines=()    # the line of each, its deck and its kind (below)
decks=()
kinds=()
failed=()   # the line numbers of the decks that gave no pages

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

# The kind of an accumulated output: ps or ncgm ("aaasput"), pdf, or the
# extension of frame files.
kind_of() {
  case $1 in
    *.png | *.svg | *.eps | *.pdf) echo "${1##*.}" ;;
    *) if [[ $(head -c 2 "$1") == '%!' ]]; then echo ps; else echo ncgm; fi ;;
  esac
}

# A kind in words.
kind_words() {
  case $1 in
    ps) echo PostScript ;; ncgm) echo "a metafile" ;; pdf) echo PDF ;;
    *) echo "${1^^} frames" ;;
  esac
}

# A name as the shell reads it back, for commands to paste.
quoted() { printf '%q' "$1"; }

n=0
paired=yes  # every line names its own data file
while IFS= read -r deck || [[ -n $deck ]]; do
  n=$((n + 1))
  deck=${deck%$'\r'}
  [[ $deck == *$'\t'* ]] || paired=no
  deck=${deck%%$'\t'*}
  d=$runs/$(printf %06d "$n")
  what="deck $n ($deck)"
  if [[ ! -f $d/status ]]; then
    echo "$me: $what did not finish: no status in $d (still running, cancelled, out of time, or never started)" >&2
    failed+=("$n")
    continue
  fi
  status=$(<"$d/status")
  if [[ $status != 0 ]]; then
    seen=$d/listing
    [[ -f $seen ]] || seen=$d/errors
    echo "$me: $what ended with status $status and gave no pages; see $seen:" >&2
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
  files+=("$f")
  lines+=("$n")
  decks+=("$deck")
  kinds+=("$(kind_of "$f")")
done <"$decklist"

# One kind of output is merged: the kind most runs wrote (the first of
# equals). A run of another kind (NCAROUTPUT set otherwise for it) is named
# and counted as failed, never left out in silence.
kind=""
if ((${#kinds[@]} > 0)); then
  kind=$(printf '%s\n' "${kinds[@]}" | awk '{ c[$0]++; if (!($0 in o)) o[$0] = NR }
    END { for (k in c) if (c[k] > best || (c[k] == best && o[k] < first)) { best = c[k]; first = o[k]; w = k }
          print w }')
fi
keep=()
for i in "${!files[@]}"; do
  if [[ ${kinds[i]} == "$kind" ]]; then
    keep+=("${files[i]}")
  else
    echo "$me: deck ${lines[i]} (${decks[i]}) wrote $(kind_words "${kinds[i]}") where the other decks wrote $(kind_words "$kind"): not merged; draw it again with their NCAROUTPUT" >&2
    failed+=("${lines[i]}")
  fi
done
files=("${keep[@]+"${keep[@]}"}")
if ((${#failed[@]} > 0)); then
  mapfile -t failed < <(printf '%s\n' "${failed[@]}" | sort -n)
fi

failed_lines=$(IFS=,; echo "${failed[*]}")
merged=${#files[@]}

if ((merged == 0)); then
  echo "$me: none of the $n decks gave pages: $out not written" >&2
  exit 1
fi

case $kind in png | svg | eps) frames=$kind ;; *) frames="" ;; esac
if [[ -n $frames ]]; then
  # One file per frame: the frames of each run, in their order, numbered on.
  # Frames of an earlier merge into the same name that this one does not
  # write again are removed, of every kind: no stale page is left beside
  # the new ones.
  k=0
  for f in "${files[@]}"; do
    for frame in $(ls "$(dirname "$f")" | grep -E "^aaasput\.[0-9]+\.$frames\$" | sort -t. -k2,2n); do
      k=$((k + 1))
      to=$(printf '%s.%06d.%s' "$out" "$k" "$frames")
      cp "$(dirname "$f")/$frame" "$to" || exit 1
    done
  done
  for old in "$out".*.png "$out".*.svg "$out".*.eps; do
    [[ -f $old ]] || continue
    number=${old#"$out".}
    number=${number%.*}
    [[ $number =~ ^[0-9]{6,}$ ]] || continue
    ((10#$number <= k)) && [[ ${old##*.} == "$frames" ]] && continue
    rm -f -- "$old"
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
echo "$me: lines of $decklist that failed: $failed_lines; mend those decks and draw them again with" >&2
data=DATA
[[ $paired == yes ]] && data=-
echo "  submit.sh $(quoted "$decklist") $data $(quoted "$runs") $(quoted "$out") $failed_lines" >&2
echo "$me: the merge that follows gives the whole file" >&2
exit 1
