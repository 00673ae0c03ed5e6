#!/usr/bin/env bash
# Install what is missing, build, and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Warnings are errors here, as in CI.
bash scripts/build.sh -DKESTREL_WERROR=ON
build=${KESTREL_BUILD_DIR:-build}
cd "$build"
# The run on a store-sized section (label "large", minutes) is left to
# `ctest -L large`.
ctest --output-on-failure -j "$(nproc)" -LE large
