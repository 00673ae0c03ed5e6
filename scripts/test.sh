#!/usr/bin/env bash
# Install what is missing, build everything (the programs, the tests, the
# benchmarks, the sanitized unit tests and the fuzz targets) and run every
# test. The build is the one scripts/examples.sh makes, in the same folder
# with the same flags, with the test targets added: whatever the first
# command built is not built again. CI (.ci/run) runs this.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
bash scripts/build.sh --tests
build=${KESTREL_BUILD_DIR:-build}
cd "$build"
# The run on a store-sized section (label "large", minutes) is left to
# `ctest -L large`.
ctest --output-on-failure -j "$(nproc)" -LE large
