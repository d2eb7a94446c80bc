#!/usr/bin/env bash
# Configures and builds into build/ (or $VARROWMERE_BUILD_DIR): everything, or only the
# targets given as arguments (scripts/run.sh builds the converter and its samples only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARROWMERE_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
