#!/bin/bash
# plots.sh: one KESTREL run per deck, as one task of a Slurm job array.
#
#   sbatch --array=1-N plots.sh DECKLIST DATA RUNS    (submit.sh does this)
#   plots.sh DECKLIST DATA RUNS LINE                  (anywhere else, e.g. from
#                                                      GNU parallel)
#
# DECKLIST names one card deck a line, or a deck and its own data file: the
# two names separated by a tab,
#
#   decks/lon-000.cards<TAB>data/lon-000.rec
#
# (names may hold blanks, not tabs). DATA is the labelled record file of
# every deck that names none; give it as "-" when every line names its own.
# The deck on line LINE (under Slurm: the array task id, plus KESTREL_LINE_OFFSET
# when submit.sh splits a long list into several arrays) is drawn in the
# folder RUNS/NNNNNN (LINE in six digits), which is emptied first: a task
# that runs again, re-run by hand or requeued by Slurm, starts from nothing
# and never holds its pages twice. Relative names are taken from the folder
# the task starts in (the one sbatch was run from).
#
# What the folder keeps: the run's accumulated output ("aaasput",
# "aaasput.pdf" or frame files, as NCAROUTPUT chose), "listing", the run's
# standard error in "errors", and its exit status in "status", written last.
# merge.sh reads them. The task ends with kestrel's exit status, so Slurm
# shows a failed run as a failed task; a run whose termination line holds a
# negative status (-101, no record in the data file, and the other ends
# below -100) exits 0 by the program's rules but is a failed task too,
# status 1. A deck or data file that does not exist is a failed task,
# status 2, named in "errors": nothing is created in its place. Lines may
# end in CR LF.
#
# The programs are taken from PATH, or from KESTREL if set.
#SBATCH --job-name=kestrel-plots
set -u

me=plots.sh
if [[ $# -lt 3 || $# -gt 4 ]]; then
  echo "usage: $me DECKLIST DATA RUNS [LINE]" >&2
  exit 2
fi
decklist=$1 data=$2 runs=$3
if [[ $# -eq 4 ]]; then
  line=$4
elif [[ -n ${SLURM_ARRAY_TASK_ID:-} ]]; then
  line=$((${KESTREL_LINE_OFFSET:-0} + SLURM_ARRAY_TASK_ID))
else
  echo "$me: no LINE given and not a task of a Slurm job array" >&2
  exit 2
fi
if ! [[ $line =~ ^[1-9][0-9]*$ ]]; then
  echo "$me: '$line' is not a line number" >&2
  exit 2
fi

absolute() { if [[ $1 == /* ]]; then echo "$1"; else echo "$PWD/$1"; fi; }

dir=$(absolute "$runs")/$(printf %06d "$line")
rm -rf "$dir" && mkdir -p "$dir" || { echo "$me: cannot make the folder $dir" >&2; exit 2; }

# The record in "status" is what merge.sh trusts: a task cut short (time
# limit, node failure, cancelled) leaves none.
finish() {
  echo "$1" >"$dir/status.new" && mv "$dir/status.new" "$dir/status"
  exit "$1"
}

# A failed task before the run: the message in "errors" and on standard
# error, status 2.
refuse() {
  echo "$me: $*" | tee "$dir/errors" >&2
  finish 2
}

# A list written on Windows ends its lines in CR LF: the CR is no part of
# the name.
entry=$(sed -n "${line}{s/\r\$//;p;q}" "$decklist" 2>/dev/null)
[[ -n $entry ]] || refuse "$decklist has no deck on line $line"
deck=${entry%%$'\t'*}
data_from="the command line's DATA"
if [[ $entry == *$'\t'* ]]; then
  data=${entry#*$'\t'}
  data_from="line $line of $decklist"
  [[ -n $data && $data != *$'\t'* ]] ||
    refuse "line $line of $decklist is not a deck, or a deck and a data file separated by one tab"
elif [[ $data == - ]]; then
  refuse "line $line of $decklist names no data file (a deck and its data file are separated by a tab), and DATA is -"
fi

# The program creates a deck or data file that does not exist (empty):
# never beside the user's files, so both must be there before it runs.
readable() {
  if [[ ! -e $2 ]]; then
    refuse "the $1 '$2' ($3) does not exist"
  elif [[ -d $2 || ! -r $2 ]]; then
    refuse "the $1 '$2' ($3) is not a file that can be read"
  fi
}
if [[ $deck == *' '* && ! -e $deck ]]; then
  refuse "the deck '$deck' (line $line of $decklist) does not exist; a deck and its data file are separated by a tab"
fi
readable deck "$deck" "line $line of $decklist"
readable "data file" "$data" "$data_from"

# The run sees its files through short links: the program takes names of
# fewer than 128 characters, and a deep scratch folder can be longer.
ln -s "$(absolute "$data")" "$dir/data.rec" &&
  ln -s "$(absolute "$deck")" "$dir/deck.cards" || finish 2
cd "$dir" || finish 2
"${KESTREL:-kestrel}" data.rec deck.cards listing 2>errors
status=$?

# A run that ends with a negative status below -100 (no record in the
# data file, a store too small, a record unlike the first, a deck that ends
# inside its pattern cards) exits 0 by the program's rules, but drew no
# whole plot: the task has failed. The termination line is the last
# "0... END ..." line of the listing; its status is in columns 97-104.
if ((status == 0)); then
  end=$(grep -aE '^0(--------|\*\*\*\*\*\*\*\*)  END  ' listing 2>/dev/null | tail -n 1)
  ended=$(sed -E 's/^.{96}//; s/ //g' <<<"$end")
  if [[ -z $end || ! $ended =~ ^-?[0-9]+$ ]]; then
    echo "$me: the run exited 0 but its listing holds no termination line" >>errors
    status=1
  elif ((ended < 0)); then
    routine=${end:16:8}
    echo "$me: the run ended with status $ended (${routine%% *}) and exited 0: no whole plot, a failed task" >>errors
    status=1
  fi
fi
if [[ -s errors ]]; then
  cat errors >&2
fi
finish "$status"
