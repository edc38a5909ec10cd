#!/usr/bin/env bash
# Configures and builds Marvento in ./build (or $MARVENTO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${MARVENTO_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${MARVENTO_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
