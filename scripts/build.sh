#!/usr/bin/env bash
# Configure and build KESTREL into build/ (or $KESTREL_BUILD_DIR); arguments
# are passed to cmake (scripts/test.sh: -DKESTREL_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KESTREL_BUILD_DIR:-build}
launcher=()
# ccache, where installed, spares rebuilding what another checkout already built.
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
