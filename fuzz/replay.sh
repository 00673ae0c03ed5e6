#!/usr/bin/env bash
# Replay the committed corpus through the fuzz target once (no fuzzing):
# fuzz/replay.sh FUZZER CORPUS_DIR.
set -uo pipefail
fuzzer=$1 corpus=$2
# The reader's abort notices on standard error are expected; drop them.
"$fuzzer" -runs=0 -timeout=10 "$corpus" 2> >(grep -v -E '^(kestrel: run aborted|IEEEUP:|DECODR2:)' >&2)
