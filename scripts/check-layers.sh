#!/usr/bin/env bash
# The modules of src/ and the modules each may include: every include of a
# header of another module must go down this table, so the include graph
# has no upward edge and no cycle. scripts/check-layers.sh [SOURCE_DIR]
# prints each wrong include and fails; the build runs it, and so does CTest.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
src=$root/src

# The layer table, cmake/layers.txt (CMakeLists.txt links the modules by the
# same rows): each module and the modules it links. A module may include
# the headers of the modules below it: those its row reaches, directly or
# through theirs.
declare -A links=()
while IFS= read -r row; do
  [[ $row =~ ^([a-z_]+):(.*)$ ]] || continue
  links[${BASH_REMATCH[1]}]=$(echo ${BASH_REMATCH[2]})
done <"$root/cmake/layers.txt"

status=0
reaches() {  # reaches FROM TO SEEN
  local m
  for m in ${links[$1]-}; do
    [[ $m == "$2" ]] && return 0
    [[ " $3 " == *" $m "* ]] && continue
    reaches "$m" "$2" "$3 $m" && return 0
  done
  return 1
}
# The table itself goes one way: fail on a module reached from itself, or
# on a row naming a module the table lacks.
for module in "${!links[@]}"; do
  for m in ${links[$module]}; do
    if [[ -z ${links[$m]+set} ]]; then
      echo "check-layers: cmake/layers.txt: $module links $m, which has no row" >&2
      status=1
    fi
  done
  if reaches "$module" "$module" ""; then
    echo "check-layers: the module table has a cycle through $module" >&2
    status=1
  fi
done
declare -A below=()
for module in "${!links[@]}"; do
  below[$module]=""
  for m in "${!links[@]}"; do
    [[ $m != "$module" ]] && reaches "$module" "$m" "" && below[$module]+=" $m"
  done
done

for dir in "$src"/*/; do
  module=$(basename "$dir")
  if [[ -z ${below[$module]+set} ]]; then
    echo "check-layers: src/$module is not in the module table" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=${include%%/*}
    [[ $target == "$module" ]] && continue
    if [[ " ${below[$module]} " != *" $target "* ]]; then
      echo "check-layers: ${file#"$src"/}:$line: $module includes $include ($target is not below $module)" >&2
      status=1
    fi
  done < <(grep -rnoE '^#include "[a-z_]+/[A-Za-z0-9_.]+"' "$dir" |
           sed -E 's/:#include "/:/; s/"$//')
done

exit $status
