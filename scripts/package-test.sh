#!/usr/bin/env bash
# The package test: builds the .deb, checks it with lintian, installs it with apt-get, checks
# the menu entry, AppStream data and manual pages, converts the installed samples with
# /usr/bin/varrowmere-convert, starts /usr/bin/varrowmere offscreen with a file argument and
# checks its file list, then purges the package and checks that nothing of it stays under /usr.
# It changes the machine's installed packages, so it runs only as root and only in CI
# (CI=true) or when asked for (VARROWMERE_PACKAGE_TEST=1); otherwise it says why it skips.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARROWMERE_BUILD_DIR:-$root/build}

if [[ $(id -u) -ne 0 ]]; then
    echo "package test: SKIPPED (it installs and removes the .deb, which needs root)"
    exit 0
fi
if [[ ${CI:-} != true && ${VARROWMERE_PACKAGE_TEST:-} != 1 ]]; then
    echo "package test: SKIPPED (runs in CI, or with VARROWMERE_PACKAGE_TEST=1)"
    exit 0
fi
if dpkg-query -W -f='${Status}' varrowmere 2>/dev/null | grep -q 'installed'; then
    echo "package test: SKIPPED (a varrowmere package is installed already; left alone)"
    exit 0
fi

fail() { echo "package test: FAIL: $*" >&2; exit 1; }
step() { echo "== package test: $*"; }
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq)
work=$(mktemp -d)
trap '"${apt[@]}" purge varrowmere >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

step "building the .deb and the list probe"
cmake --build "$build" --target varrowmere_list_probe >/dev/null
deb=$("$root/scripts/package.sh" | tail -n1)
[[ -f $deb ]] || fail "no package was made"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}' >"$work/files"

step "lintian (errors fail the test; warnings are listed)"
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
((status == 0)) || fail "lintian reports errors"

step "installing $deb"
"${apt[@]}" install "$deb" >/dev/null
while read -r file; do [[ -e $file ]] || fail "$file is not installed"; done <"$work/files"

step "menu entry, AppStream data, file type, manual pages"
desktop-file-validate /usr/share/applications/org.varrowmere.Varrowmere.desktop ||
    fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/org.varrowmere.Varrowmere.metainfo.xml ||
    fail "appstreamcli validate"
[[ -f /usr/share/mime/application/x-ms-accdb.xml ]] ||
    fail "the .accdb file type is not in the MIME database"
for program in varrowmere varrowmere-convert; do
    page=$(zcat "/usr/share/man/man1/$program.1.gz" | sed 's/\\-/-/g')
    options=$(QT_QPA_PLATFORM=offscreen "/usr/bin/$program" --help 2>/dev/null |
        grep -oE '(^|[ ,])--?[A-Za-z][-A-Za-z]*' | tr -d ' ,' | sort -u)
    [[ -n $options ]] || fail "$program --help names no option"
    for option in $options; do
        grep -qF -- "$option" <<<"$page" || fail "$program.1 does not describe $option"
    done
done

step "converting the installed samples"
samples=/usr/share/varrowmere/Samples
mkdir "$work/out"
status=0
/usr/bin/varrowmere-convert -o "$work/out" "$samples" >"$work/convert.log" 2>&1 || status=$?
((status == 0)) || { cat "$work/convert.log"; fail "varrowmere-convert exited with $status"; }
count=0
for source in "$samples"/*; do
    name=$(basename "${source%.*}")
    tables=$(mdb-tables -1 "$source")
    python3 - "$work/out/$name.odb" "$tables" <<'PY' || fail "$name.odb is not the expected document"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as odb:
    names = odb.namelist()
    assert names[0] == "mimetype", names[:3]
    assert odb.read("mimetype") == b"application/vnd.oasis.opendocument.base"
    assert {"content.xml", "database/script", "database/properties", "database/data"} <= set(names), names
    script = odb.read("database/script").decode("utf-8", "replace")
    for table in sys.argv[2].split("\n"):
        assert f'CREATE CACHED TABLE "{table}"(' in script, f"table {table} missing"
    assert odb.getinfo("database/data").file_size > 0, "no rows stored"
PY
    count=$((count + 1))
done
((count > 0)) || fail "no installed sample"
echo "$count documents checked"

step "starting /usr/bin/varrowmere with a file argument"
"$root/tests/package/start_files_test.sh" /usr/bin/varrowmere \
    "$build/test-probes/libvarrowmere_list_probe.so" "$samples"

step "purging the package"
"${apt[@]}" purge varrowmere >/dev/null
while read -r file; do [[ ! -e $file ]] || fail "$file stays after purge"; done <"$work/files"
left=$(find /usr \( -iname '*varrowmere*' -o -name 'x-ms-accdb*' \) -print)
[[ -z $left ]] || fail "left under /usr: $left"
for cache in /usr/share/applications/mimeinfo.cache /usr/share/icons/hicolor/icon-theme.cache; do
    [[ ! -f $cache ]] || ! grep -qa varrowmere "$cache" || fail "$cache still names varrowmere"
done
echo "package test: PASS"
