#!/usr/bin/env bash
# The manual pages: each renders without a warning (mandoc -Tlint and
# groff -ww), lists the same options and commands as the program's --help,
# and is installed by cmake --install.
#   check_man_pages.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1 bin=$2
status=0
fail() { echo "FAIL: $*"; status=1; }

for tool in mandoc groff; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

pages=("$src"/docs/man/*.[15])
for page in "${pages[@]}"; do
  out=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "mandoc -Tlint $page: $out"
  [ -z "$out" ] || fail "mandoc -Tlint $page: $out"
  out=$(groff -ww -mandoc -Tutf8 -z "$page" 2>&1)
  [ -z "$out" ] || fail "groff -ww $page: $out"
done

rendered() { mandoc -Tascii "$1" | sed 's/.\x08//g'; }
options() { grep -oE -- '--[a-z]+|\b[a-z]+=' | sort -u; }
# The commands of a tool with subcommands: "TOOL WORD" in the usage lines of
# --help, and in the SYNOPSIS of the page.
commands() { grep -oE -- "$1 [a-z]+" | sort -u; }

# The program and every tool built from tools/ have a page of their own.
tools=(kestrel)
for t in "$src"/tools/*.cpp; do tools+=("$(basename "$t" .cpp)"); done
for tool in "${tools[@]}"; do
  page=$src/docs/man/$tool.1
  [ -f "$page" ] || { fail "no page for $tool"; continue; }
  help=$("$bin/$tool" --help) || fail "$tool --help"
  diff <(options <<<"$help") <(rendered "$page" | options) >/dev/null ||
    fail "$tool: options of --help and of $page differ:
$(diff <(options <<<"$help") <(rendered "$page" | options))"
  synopsis=$(rendered "$page" | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p')
  usage=$(sed -n '1,/^$/p' <<<"$help")
  diff <(commands "$tool" <<<"$usage") <(commands "$tool" <<<"$synopsis") >/dev/null ||
    fail "$tool: commands of --help and of the SYNOPSIS of $page differ"
  text=$(rendered "$page")
  grep -q "NCAROUTPUT" <<<"$help" && ! grep -q NCAROUTPUT <<<"$text" &&
    fail "$tool: NCAROUTPUT is in --help but not in $page"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$bin" --prefix "$prefix" >/dev/null || fail "cmake --install"
for page in "${pages[@]}"; do
  name=$(basename "$page")
  [ -f "$prefix/share/man/man${name##*.}/$name" ] || fail "$name is not installed"
done
[ -x "$prefix/bin/kestrel" ] || fail "kestrel is not installed"

[ "$status" = 0 ] && echo "manual pages: ${#pages[@]} pages checked"
exit "$status"
