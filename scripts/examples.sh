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
