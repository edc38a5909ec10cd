#!/usr/bin/env bash
# Installs what is missing, builds Marvento with its tests and benchmarks, checks the format and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DMARVENTO_WERROR=ON -DMARVENTO_ASSERTS=ON
build_dir="${MARVENTO_BUILD_DIR:-build}"
cmake --build "$build_dir" --target format-check
ctest --test-dir "$build_dir" --output-on-failure --timeout 600
