#!/usr/bin/env bash
# Configures (once) and builds into build/: every target, or only the targets named (run.sh: vantorel).
# VANTOREL_WERROR=ON (CI) makes a warning of the project's own code fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOREL_WERROR="${VANTOREL_WERROR:-OFF}"
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
