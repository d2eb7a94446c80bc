#!/usr/bin/env bash
# Starts the desktop program offscreen with files and a folder on its command line and checks,
# through the list probe (ListProbe.cpp, loaded with LD_PRELOAD), that its file list holds them
# when its window first shows: a file by its absolute path, a folder as every file below it.
# Usage: start_files_test.sh PROGRAM PROBE SAMPLES_FOLDER
set -euo pipefail
program=$(realpath "$1") probe=$(realpath "$2") samples=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/in/folder/deeper"
chmod 700 "$work/home"
mdb=$(find "$samples" -name '*.mdb' | head -n1)
accdb=$(find "$samples" -name '*.accdb' | head -n1)
[[ -n $mdb && -n $accdb ]] || { echo "no sample .mdb/.accdb in $samples"; exit 1; }
cp "$mdb" "$work/in/first file.mdb"
cp "$accdb" "$work/in/folder/deeper/second.accdb"
cp "$mdb" "$work/in/folder/third.mdb"

# A fresh settings store and desktop; the relative name must come out absolute.
output=$(cd "$work/in" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" \
    timeout 60 "$program" "first file.mdb" "$work/in/folder" 2>"$work/stderr") || {
    echo "the program failed ($?):"; cat "$work/stderr"; exit 1; }
echo "$output"
rows=$(grep -P '^ROW\t' <<<"$output" | cut -f3 | sort) || true
expected=$(printf '%s\n' "$work/in/first file.mdb" "$work/in/folder/deeper/second.accdb" \
    "$work/in/folder/third.mdb" | sort)
if [[ $rows != "$expected" ]]; then
    echo "FAIL: the file list holds"; echo "$rows"; echo "expected"; echo "$expected"
    cat "$work/stderr"; exit 1
fi
echo "PASS: the file list holds the command line's files"
