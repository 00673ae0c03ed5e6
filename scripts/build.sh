#!/usr/bin/env bash
# Configure and build KESTREL into build/ (or $KESTREL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KESTREL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
