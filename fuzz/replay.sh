#!/usr/bin/env bash
# Replay the committed corpus through the fuzz target once (no fuzzing):
# fuzz/replay.sh FUZZER CORPUS_DIR. Exit 77 (skipped) when the target could
# not be built on this machine.
set -uo pipefail
fuzzer=$1 corpus=$2
if [[ -e "$fuzzer.failed" ]]; then
  echo "the records fuzz target did not build:"
  cat "$fuzzer.failed"
  exit 1
fi
if [[ ! -x "$fuzzer" ]]; then
  echo "records fuzzer not built (no clang++ with libFuzzer): skipped"
  exit 77
fi
# The reader's abort notices on standard error are expected; drop them.
"$fuzzer" -runs=0 -timeout=10 "$corpus" 2> >(grep -v -E '^(kestrel: run aborted|IEEEUP:|DECODR2:)' >&2)
