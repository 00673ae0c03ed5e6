#!/usr/bin/env bash
# Run every example deck with a built kestrel and keep what the runs write, or
# compare it with what an earlier build wrote: the check that a change to the
# code's structure left listings and pictures exactly as they were.
#
#   scripts/compare-outputs.sh record DIR [KESTREL]   keep the outputs in DIR
#   scripts/compare-outputs.sh compare DIR [KESTREL]  compare with those in DIR
#
# KESTREL is the program to run (default build/kestrel); kestrel-rec is taken
# from the same folder. Nothing is built here. Each deck of examples/cards/ is
# run on the wave section, and the fill-code chart's deck on its ramp, in a
# fresh directory, once with NCAROUTPUT=PS and once writing the NCAR
# metafile; two decks run one after the other in one directory show the merge
# into an "aaasput" that already holds pages; the gallery decks run on the
# files kestrel-rec converts from Debian's libncarg-data (left out when that
# is not installed, which the comparison reports). What is kept of each run:
# the listing, "gmeta", "aaasput", "fort.44" where written, standard error and
# the exit status; the record files kestrel-rec wrote are kept too.
#
# Runs name their program and files in the listing's first line, so the
# program is called as plain "kestrel" through a folder on PATH and its files
# by paths relative to the run's directory: the outputs do not depend on where
# the build or the checkout is.
#
# Dates: the PostScript and metafile writers of the graphics library read no
# clock (the PostScript has no %%CreationDate, the metafile's BEGIN METAFILE
# name and description hold no date), so the files are compared byte for
# byte. A %%CreationDate line, should a library ever write one, is blanked
# before comparing.
set -euo pipefail

usage() { echo "usage: $0 record|compare DIR [KESTREL]" >&2; exit 2; }
[[ $# -ge 2 && $# -le 3 ]] || usage
mode=$1 dir=$2
[[ $mode == record || $mode == compare ]] || usage
root=$(cd "$(dirname "$0")/.." && pwd)
kestrel=${3:-$root/build/kestrel}
[[ -x $kestrel ]] || { echo "$0: no program '$kestrel'" >&2; exit 2; }
kestrel=$(cd "$(dirname "$kestrel")" && pwd)/$(basename "$kestrel")
rec=$(dirname "$kestrel")/kestrel-rec
[[ -x $rec ]] || { echo "$0: no program '$rec'" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-outputs.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/out" "$work/in"
ln -s "$kestrel" "$work/bin/kestrel"
ln -s "$rec" "$work/bin/kestrel-rec"
export PATH=$work/bin:$PATH
out=$work/out
cp -r "$root/examples/." "$work/in/"
cd "$work/in"

# kestrel DIR MODE DATA DECK...: run each deck in $out/DIR, one after another.
run() {
  local name=$1 mode=$2 data=$3
  shift 3
  local d=$out/$name
  mkdir -p "$d"
  local i=0 deck status
  for deck in "$@"; do
    i=$((i + 1))
    status=0
    if [[ $mode == PS ]]; then
      (cd "$d" && NCAROUTPUT=PS kestrel "../../in/$data" "../../in/$deck" "listing.$i" \
         2>"stderr.$i") || status=$?
    else
      (cd "$d" && env -u NCAROUTPUT kestrel "../../in/$data" "../../in/$deck" "listing.$i" \
         2>"stderr.$i") || status=$?
    fi
    echo "$status" >"$d/status.$i"
    # Each run overwrites gmeta; keep each one's.
    [[ -e $d/gmeta ]] && mv "$d/gmeta" "$d/gmeta.$i"
  done
}

kestrel-rec pack --kind GRID --name WAVE data/wave.txt wave.rec
kestrel-rec pack --name RAMP fill-codes/ramp.txt ramp.rec
mkdir -p "$out/records"
cp wave.rec ramp.rec "$out/records/"

for deck in cards/*.cards; do
  name=$(basename "$deck" .cards)
  run "$name.ps" PS wave.rec "$deck"
  run "$name.meta" META wave.rec "$deck"
done
run fill-codes.ps PS ramp.rec fill-codes/fill-codes.cards
run fill-codes.meta META ramp.rec fill-codes/fill-codes.cards
run merge.ps PS wave.rec cards/lines.cards cards/colour-shaded.cards
run merge.meta META wave.rec cards/lines.cards cards/colour-shaded.cards

# The gallery: the conversions of gallery/conversions, as scripts/examples.sh.
ncarg=/usr/share/ncarg/data
gallery() {  # NAME, then kestrel-rec's command line without --deck and OUT
  local name=$1
  shift
  kestrel-rec "$@" --deck "gallery/$name.deck" "gallery/$name.rec" \
    2>"$out/records/$name.notices" || echo "$?" >"$out/records/$name.status"
  cp "gallery/$name.rec" "gallery/$name.deck" "$out/records/" 2>/dev/null || true
  run "gallery-$name.ps" PS "gallery/$name.rec" "gallery/$name.deck"
  run "gallery-$name.meta" META "gallery/$name.rec" "gallery/$name.deck"
}
if [[ -d $ncarg/cdf && -d $ncarg/grb ]]; then
  while read -r name args; do
    [[ -z $name || $name == \#* ]] && continue
    read -ra argv <<<"${args//\{ncarg\}/$ncarg}"
    gallery "$name" "${argv[@]}" </dev/null
  done <gallery/conversions
else
  echo "$0: no $ncarg: the gallery decks are left out" >&2
fi

# Blank what a library might stamp with the time of the run, and what the
# record of the last PostScript merge (".aaasput.pages") keeps of the file's
# identity and times, which differ on every run: its length, the hash of
# its ends, its page count and where the next pages go are compared.
find "$out" -type f -print0 | while IFS= read -r -d '' f; do
  if head -c 4 "$f" | grep -q '^%!PS' && grep -aq '^%%CreationDate' "$f"; then
    sed -i 's/^%%CreationDate:.*/%%CreationDate:/' "$f"
  fi
  if [[ $(basename "$f") == .aaasput.pages ]]; then
    sed -i -E 's/^(kestrel pages 1) -?[0-9]+ -?[0-9]+ (-?[0-9]+)( -?[0-9]+){4} /\1 - - \2 - - - - /' "$f"
  fi
done

if [[ $mode == record ]]; then
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$out/." "$dir/"
  echo "recorded $(find "$dir" -type f | wc -l) files in $dir"
  exit 0
fi

[[ -d $dir ]] || { echo "$0: no baseline '$dir'" >&2; exit 2; }
if diff -r -q "$dir" "$out" >"$work/diff"; then
  echo "all $(find "$out" -type f | wc -l) files the same as in $dir"
  exit 0
fi
sed "s|$out|NEW|g; s|$dir|BASELINE|g" "$work/diff" >&2
# The first lines that differ, for the text files among them.
grep '^Files ' "$work/diff" | while read -r _ a _ b _; do
  if grep -Iq . "$a"; then
    echo "--- ${a#"$dir"/}" >&2
    diff "$a" "$b" | head -20 >&2 || true
  else
    cmp "$a" "$b" 2>&1 | sed "s|$out|NEW|g; s|$dir|BASELINE|g" >&2 || true
  fi
done
exit 1
