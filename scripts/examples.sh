#!/usr/bin/env bash
# Install what is missing, build, and draw every example: each card deck of
# examples/cards/ is run on the wave section of examples/data/ (packed into a
# labelled record file with kestrel-rec) with NCAROUTPUT=PNG in
# examples/out/NAME/, whose upright picture is copied to examples/out/NAME.png.
# One more run writes an NCAR metafile and lists its frames with med.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
root=$(pwd)
build=$(cd "${KESTREL_BUILD_DIR:-build}" && pwd)
out=$root/examples/out
mkdir -p "$out"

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

# The chart of every fill code, docs/fill-codes.png.
bash scripts/fill-chart.sh

# The gallery (docs/gallery.md): real model output from Debian's
# libncarg-data, converted with kestrel-rec from-netcdf and from-grib as
# examples/gallery/conversions lists, drawn
# with the decks of examples/gallery/, whose second line is replaced by the
# card 2 the converter writes; the pictures go to docs/gallery-NAME.png.
ncarg=/usr/share/ncarg/data
gallery() {  # NAME, then the converter's command line without OUT
  local name=$1 dir=$out/gallery/$1
  shift
  rm -rf "$dir" && mkdir -p "$dir"
  "$build/kestrel-rec" "$@" --card2 "$dir/card2" "$dir/data.rec" 2>"$dir/notices.txt"
  local deck=examples/gallery/$name.cards
  { sed -n 1p "$deck"; cat "$dir/card2"; sed -n '3,$p' "$deck"; } >"$dir/deck.cards"
  (cd "$dir" && NCAROUTPUT=PNG "$build/kestrel" data.rec deck.cards listing.txt)
  cp "$dir/gmeta.png" "docs/gallery-$name.png"
  echo "gallery $name: docs/gallery-$name.png"
}
while read -r name args; do
  [[ -z $name || $name == \#* ]] && continue
  read -ra argv <<<"${args//\{ncarg\}/$ncarg}"
  gallery "$name" "${argv[@]}" </dev/null
done <examples/gallery/conversions
