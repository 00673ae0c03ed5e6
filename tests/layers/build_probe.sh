#!/usr/bin/env bash
# build_probe.sh BUILD_DIR TARGET fails|compiles [HEADER]: builds one probe
# of tests/layers and checks the outcome; a probe that must fail must fail
# because HEADER is not found, not for any other reason.
set -uo pipefail
build=$1 target=$2 expect=$3 header=${4:-}
out=$(cmake --build "$build" --target "$target" 2>&1)
status=$?
if [[ $expect == compiles ]]; then
  [[ $status == 0 ]] && exit 0
  printf '%s\n' "$out" >&2
  echo "build_probe: $target did not compile" >&2
  exit 1
fi
if [[ $status != 0 ]] && grep -q "$header: No such file or directory" <<<"$out"; then
  exit 0
fi
printf '%s\n' "$out" >&2
echo "build_probe: $target should fail on a missing $header" >&2
exit 1
