#!/usr/bin/env bash
# The modules of src/ and the modules each may include: every include of a
# header of another module must go down this table, so the include graph
# has no upward edge and no cycle. scripts/check-layers.sh [SOURCE_DIR]
# prints each wrong include and fails; the build runs it, and so does CTest.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)}/src

# module: the modules below it, in the link direction
# io <- deck, records <- contour <- shading; records <- output <- run;
# all of them <- driver (graphics beside them).
declare -A below=(
  [io]=""
  [graphics]=""
  [deck]="io"
  [records]="io"
  [contour]="io deck records graphics"
  [shading]="io deck records contour graphics"
  [output]="io records graphics"
  [run]="io records output graphics"
  [ingest]="io records"
  [driver]="io deck records contour shading output run graphics"
)

status=0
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

# The table itself goes one way: walk it from every module and fail on a
# module reached from itself.
reaches() {  # reaches FROM TO SEEN
  local m
  for m in ${below[$1]}; do
    [[ $m == "$2" ]] && return 0
    [[ " $3 " == *" $m "* ]] && continue
    reaches "$m" "$2" "$3 $m" && return 0
  done
  return 1
}
for module in "${!below[@]}"; do
  if reaches "$module" "$module" ""; then
    echo "check-layers: the module table has a cycle through $module" >&2
    status=1
  fi
done
exit $status
