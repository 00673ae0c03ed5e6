#!/usr/bin/env bash
# Configure and build KESTREL in build/ (or $KESTREL_BUILD_DIR).
#
#   scripts/build.sh [--programs | --tests] [CMAKE_ARGS...]
#
# --programs  build only kestrel, kestrel-rec and kestrel-pages
#             (scripts/examples.sh)
# --tests     turn on the tests, benchmarks, sanitized unit tests and fuzz
#             targets, and build everything (scripts/test.sh)
# (neither)   build everything the folder is configured for
#
# Both scripts configure the one folder with the same compile flags
# (warnings are errors, as in CI), so the test build reuses every object of
# the programs' build: turning the tests on only adds targets. Further
# arguments are passed to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KESTREL_BUILD_DIR:-build}

targets=()
options=()
case ${1:-} in
  --programs) targets=(--target kestrel kestrel-rec kestrel-pages); shift ;;
  --tests) options=(-DKESTREL_TESTS=ON -DKESTREL_BENCH=ON -DKESTREL_FUZZ=ON); shift ;;
esac

launcher=()
# ccache, where installed, spares rebuilding what another checkout already built.
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTREL_WERROR=ON \
  "${launcher[@]}" "${options[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
