#!/usr/bin/env bash
# Installs what Varrowmere needs to build, run and test on Debian 12.
# Safe to run again: when every package is present it does nothing.
set -euo pipefail

packages=(
    # build
    build-essential cmake pkg-config
    # engine: Access reader (libcrypto), embedded database, document container
    libssl-dev
    libhsqldb1.8.0-java default-jdk-headless
    # the Firebird engine as a library (no server): documents that open without Java
    firebird3.0-server-core libfbclient2 firebird-dev
    libzip-dev
    zlib1g-dev
    # protected Access files: passwords, RC4, AES and SHA from OpenSSL's libcrypto
    libssl-dev
    # the PostgreSQL destination: libpq, and a server that the tests start for themselves
    libpq-dev postgresql
    # windows, and their translations (lupdate/lrelease, and Qt's own German texts)
    qt6-base-dev fonts-liberation qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    # installing: icon pictures and manual pages made at build time, the .deb and its checks
    librsvg2-bin help2man desktop-file-utils appstream lintian
    # tests and benchmarks (mdbtools' commands: an independent reading of the writer's files,
    # and mdb-export, the yardstick of the reading benchmark)
    mdbtools libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth time
    # an independent reader of the compound files Access 2000-2003 keep their VBA project in
    python3-olefile
    # acceptance test: the produced documents opened by LibreOffice itself
    libreoffice-base-nogui libreoffice-sdbc-hsqldb libreoffice-sdbc-firebird
    libreoffice-sdbc-postgresql python3-uno
    libreoffice-writer-nogui
    # the table view's currency under two locales (de_DE, en_US)
    locales-all
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# Node.js and npm may come from another packaging of Node than Debian's; take whatever runs.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

# Node modules used by tests that read our generated Access files with an independent reader.
root=$(cd "$(dirname "$0")/.." && pwd)
for dir in "$root"/tools/*/verify; do
    if [[ -f $dir/package.json && ! -d $dir/node_modules ]]; then
        (cd "$dir" && npm install --silent --no-audit --no-fund >/dev/null)
    fi
done
