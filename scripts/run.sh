#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and converts the bundled sample files.
# The documents go to ./converted (or the folder given as the first argument).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Only what this command runs: the converter and the sample files (the tests are built by
# scripts/test.sh).
"$root/scripts/build.sh" varrowmere-convert varrowmere_samples
build=${VARROWMERE_BUILD_DIR:-$root/build}
out=${1:-$root/converted}
mkdir -p "$out"
echo "Converting the sample files in $build/bin/Samples into $out"
"$build/bin/varrowmere-convert" -o "$out" "$build/bin/Samples"
ls -l "$out"
