#!/usr/bin/env bash
# Builds the Debian package varrowmere_<version>_<arch>.deb (installing under /usr) from the
# build in build/ (or $VARROWMERE_BUILD_DIR) into build/package/, and prints its path.
# Installs nothing on this machine: scripts/setup.sh provides the tools.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARROWMERE_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target varrowmere varrowmere-convert varrowmere_desktop_files
rm -f "$build"/package/varrowmere_*.deb
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
ls "$build"/package/varrowmere_*.deb
