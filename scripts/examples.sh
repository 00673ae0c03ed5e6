#!/usr/bin/env bash
# Install what the programs need, build them, and draw every example into
# examples/out/ (nothing else in the checkout is written):
#
#   scripts/examples.sh              install, build, draw into examples/out/
#   scripts/examples.sh --draw OUT   draw into OUT with the programs already
#                                    built (scripts/docs-pictures.sh)
#
# Each card deck of examples/cards/ is run on the wave section of
# examples/data/ (packed into a labelled record file with kestrel-rec) with
# NCAROUTPUT=PNG in OUT/NAME/, whose upright picture is copied to
# OUT/NAME.png. One more run writes an NCAR metafile and lists its frames
# with med. The gallery (docs/gallery.md) converts real model output from
# Debian's libncarg-data with kestrel-rec as examples/gallery/conversions
# lists and draws it into OUT/gallery-NAME.png.
set -euo pipefail
out=
if [[ ${1:-} == --draw && $# == 2 ]]; then
  mkdir -p "$2"
  out=$(cd "$2" && pwd)
elif [[ $# != 0 ]]; then
  echo "usage: $0 [--draw OUT]" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
root=$(pwd)
if [[ -z $out ]]; then
  bash scripts/install-deps.sh
  bash scripts/build.sh --programs
  out=$root/examples/out
  mkdir -p "$out"
fi
build=$(cd "${KESTREL_BUILD_DIR:-build}" && pwd)

"$build/kestrel-rec" pack --kind GRID --name WAVE examples/data/wave.txt "$out/wave.rec"

for deck in examples/cards/*.cards; do
  name=$(basename "$deck" .cards)
  dir=$out/$name
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && NCAROUTPUT=PNG "$build/kestrel" "$out/wave.rec" "$root/$deck" listing.txt)
  # One plot, one frame: the library names it gmeta.png.
  cp "$dir/gmeta.png" "$out/$name.png"
  echo "$name: $out/$name.png"
done

# The same line plot as an NCAR metafile, read back by med.
dir=$out/metafile
rm -rf "$dir" && mkdir -p "$dir"
(cd "$dir" && env -u NCAROUTPUT "$build/kestrel" "$out/wave.rec" "$root/examples/cards/lines.cards" listing.txt)
med -e "r $dir/gmeta" -e '1,$p' | tee "$dir/frames.txt"
echo "metafile: $dir/gmeta"

# The gallery: each conversion of examples/gallery/conversions writes its
# record file and deck (--deck), which must be the deck of examples/gallery/
# of the same name, and kestrel draws them.
ncarg=/usr/share/ncarg/data
gallery() {  # NAME, then the converter's command line without --deck and OUT
  local name=$1 dir=$out/gallery/$1
  shift
  rm -rf "$dir" && mkdir -p "$dir"
  "$build/kestrel-rec" "$@" --deck "$dir/deck.cards" "$dir/data.rec" 2>"$dir/notices.txt"
  if ! cmp -s "$dir/deck.cards" "examples/gallery/$name.cards"; then
    echo "gallery $name: the converter's deck is not examples/gallery/$name.cards:" >&2
    diff "examples/gallery/$name.cards" "$dir/deck.cards" >&2 || true
    exit 1
  fi
  (cd "$dir" && NCAROUTPUT=PNG "$build/kestrel" data.rec deck.cards listing.txt)
  cp "$dir/gmeta.png" "$out/gallery-$name.png"
  echo "gallery $name: $out/gallery-$name.png"
}
while read -r name args; do
  [[ -z $name || $name == \#* ]] && continue
  read -ra argv <<<"${args//\{ncarg\}/$ncarg}"
  gallery "$name" "${argv[@]}" </dev/null
done <examples/gallery/conversions
