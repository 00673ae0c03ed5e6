#!/bin/bash
# submit.sh: every deck of a list drawn as a Slurm job array (plots.sh), and
# the merge of their pages (merge.sh) to run when the whole array has ended.
#
#   submit.sh DECKLIST DATA RUNS OUT [LINES]
#
# DECKLIST names one card deck a line, in the order the pages are to have,
# or a deck and its own data file separated by a tab (as plots.sh reads
# it); DATA is the labelled record file of every deck that names none, "-"
# when every line names its own; each deck is drawn in its own folder
# RUNS/NNNNNN; the pages are merged into OUT. LINES ("7", "3-5,9") draws
# only those lines of DECKLIST again, after they were mended, and merges
# everything again. Prints the job ids and where the merge's report goes.
#
# The merge waits with afterany, not afterok: a failed deck must not keep
# the merge waiting for ever; merge.sh names it and merges the rest. A list
# longer than the cluster's MaxArraySize goes in as several arrays, the
# merge waiting for all. The environment goes with the jobs (NCAROUTPUT,
# PATH); sbatch's own variables choose the rest (SBATCH_PARTITION,
# SBATCH_TIMELIMIT, SBATCH_ACCOUNT, ...).
set -euo pipefail

me=submit.sh
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -lt 4 || $# -gt 5 ]]; then
  echo "usage: $me DECKLIST DATA RUNS OUT [LINES]" >&2
  exit 2
fi
decklist=$1 data=$2 runs=$3 out=$4
[[ -r $decklist ]] || { echo "$me: cannot read the deck list $decklist" >&2; exit 2; }
if [[ $data == - ]]; then
  # Every line must then name its data file; plots.sh checks each one.
  if grep -qv -- $'\t' "$decklist"; then
    echo "$me: DATA is - but a line of $decklist names no data file (a deck and its data file are separated by a tab)" >&2
    exit 2
  fi
elif [[ ! -r $data ]]; then
  echo "$me: cannot read the data file $data" >&2
  exit 2
fi
n=$(grep -c '' "$decklist" || true)
((n > 0)) || { echo "$me: $decklist names no deck" >&2; exit 2; }

# The lines to draw, one a line of output.
lines_of() {
  local spec=$1 part a b
  local IFS=,
  for part in $spec; do
    if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
      a=${BASH_REMATCH[1]} b=${BASH_REMATCH[2]}
    elif [[ $part =~ ^[0-9]+$ ]]; then
      a=$part b=$part
    else
      echo "$me: '$part' is not a line or a range of lines" >&2
      return 2
    fi
    if ((a < 1 || b > n || a > b)); then
      echo "$me: lines $part are not within 1 to $n of $decklist" >&2
      return 2
    fi
    seq "$a" "$b"
  done
}

# Numbers as an array range list: "1-5,9".
ranges() {
  awk 'NR == 1 { a = b = $1; next }
       $1 == b + 1 { b = $1; next }
       { s = s (a == b ? a : a "-" b) ","; a = b = $1 }
       END { print s (a == b ? a : a "-" b) }'
}

lines=$(lines_of "${5:-1-$n}" | sort -nu) || exit 2

# Array indices run from 0 to MaxArraySize - 1: the list goes in as blocks
# of that many, each an array with its offset in the list.
max=$(scontrol show config 2>/dev/null | awk '$1 == "MaxArraySize" { print $3 }')
block=$((${max:-1001} - 1))

mkdir -p "$runs/logs"
jobs=()
for offset in $(awk -v b="$block" '{ print int(($1 - 1) / b) * b }' <<<"$lines" | uniq); do
  spec=$(awk -v o="$offset" -v b="$block" '$1 > o && $1 <= o + b { print $1 - o }' <<<"$lines" | ranges)
  # The offset goes in the environment sbatch hands on: naming a variable
  # in --export ("ALL,NAME=VALUE") makes Slurm load the user's login
  # environment on the node for every task (su - USER), seconds each.
  id=$(KESTREL_LINE_OFFSET=$offset sbatch --parsable --array="$spec" \
         --output="$runs/logs/plots-%A_%a.out" "$here/plots.sh" "$decklist" "$data" "$runs")
  jobs+=("${id%%;*}")
done
deps=$(IFS=:; echo "${jobs[*]}")
merge=$(sbatch --parsable --dependency="afterany:$deps" --output="$runs/logs/merge-%j.out" \
          "$here/merge.sh" "$decklist" "$runs" "$out")
merge=${merge%%;*}
echo "plots: job ${jobs[*]} ($(wc -l <<<"$lines") of $n decks); merge: job $merge into $out, report in $runs/logs/merge-$merge.out"
