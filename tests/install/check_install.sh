#!/usr/bin/env bash
# Installation and the Debian package: cmake --install into a temporary
# prefix puts the programs and every manual page in place; cpack -G DEB
# makes a package whose contents, unpacked into a temporary root, hold the
# same, and whose kestrel draws an example deck there.
#   check_install.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$(cd "$1" && pwd) bin=$(cd "$2" && pwd)
status=0
fail() { echo "FAIL: $*"; status=1; }
command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
programs=(kestrel kestrel-rec kestrel-pages)
pages=()
for page in "$src"/docs/man/*.[15]; do pages+=("$(basename "$page")"); done

# installed PREFIX WHAT: the programs and pages under PREFIX.
installed() {
  local prefix=$1 what=$2 p
  for p in "${programs[@]}"; do
    [ -x "$prefix/bin/$p" ] || fail "$what: bin/$p is not installed"
  done
  for p in "${pages[@]}"; do
    [ -f "$prefix/share/man/man${p##*.}/$p" ] || fail "$what: $p is not installed"
  done
}

cmake --install "$bin" --prefix "$tmp/prefix" >/dev/null || fail "cmake --install"
installed "$tmp/prefix" "cmake --install"

# The package, made in a folder of its own so the build folder stays clean.
(cd "$tmp" && cpack -G DEB -B "$tmp/package" --config "$bin/CPackConfig.cmake" \
   >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$tmp"/package/*.deb 2>/dev/null | head -1)
if [ -z "$deb" ]; then
  fail "cpack wrote no .deb"
else
  version=$("$bin/kestrel" --version | awk '{print $2}')
  [ "$(dpkg-deb -f "$deb" Package)" = kestrel ] || fail "the package is not named kestrel"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "package version $(dpkg-deb -f "$deb" Version), kestrel --version $version"
  dpkg-deb -f "$deb" Depends | grep -q libncarg-data || fail "the package does not depend on libncarg-data"
  dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x"
  installed "$tmp/root/usr" "the Debian package"
  # The installed programs draw the line-plot example.
  run=$tmp/run
  mkdir -p "$run"
  "$tmp/root/usr/bin/kestrel-rec" pack --kind GRID --name WAVE \
    "$src/examples/data/wave.txt" "$run/wave.rec" || fail "installed kestrel-rec pack"
  (cd "$run" && NCAROUTPUT=PS "$tmp/root/usr/bin/kestrel" wave.rec \
     "$src/examples/cards/lines.cards" listing) || fail "installed kestrel: exit status $?"
  grep -q "END  KESTREL" "$run/listing" || fail "installed kestrel: no termination line"
  [ "$("$tmp/root/usr/bin/kestrel-pages" count "$run/aaasput" 2>&1)" = 1 ] ||
    fail "installed kestrel: aaasput does not hold one page"
fi

[ "$status" = 0 ] && echo "installed: ${#programs[@]} programs, ${#pages[@]} pages; package $(basename "$deb")"
exit "$status"
