#!/usr/bin/env bash
# End-to-end figures of varrowmere-convert, in one run:
#  - a large table (default 1,000,000 rows): time against mdb-export reading the same table,
#    rows/s, CPU time and peak memory, and the peak for a tenth of the rows (it must not grow);
#    once into HSQLDB documents (the default) and once into Firebird documents
#    (--engine firebird), the two engines' figures side by side; each also with the text
#    mapping (--text-mapping) beside the typed columns;
#  - a batch of many small files (default 200 of 20 rows): files/s, for both engines;
#  - SQL Preview's Execute SQL on a list of 100,000 rows, run from the window (built offscreen)
#    into a new document (execute_sql_bench);
#  - what the Firebird engine alone needs for rows of the large table's shape, the key and the
#    backup (firebird_floor_bench): the least a Firebird document of those rows can take.
#  - the large table against mdb-export in paired runs (PAIRS, default 5): medians of the ratios.
# Usage: [PAIRS=n] [PAIRED_ONLY=1] bench/cli/convert_bench.sh [rows] [small-files]
#        (after scripts/build.sh; PAIRED_ONLY=1 runs only the paired runs against mdb-export)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${VARROWMERE_BUILD_DIR:-$root/build}/bin
rows=${1:-1000000}
small=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "seconds peak-kB user-s system-s" of a command run under GNU time.
measure() {
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
        { cat "$work/stderr" >&2; return 1; }
    cat "$work/time"
}

"$bin/varrowmere-mkaccess" bench "$work/bench.mdb" "$rows" >/dev/null
table=$(mdb-tables -1 "$work/bench.mdb" | head -n 1)
mkdir "$work/out" "$work/out-firebird"
paired_only=${PAIRED_ONLY:-0}
if [ "$paired_only" != 1 ]; then
    "$bin/varrowmere-mkaccess" bench "$work/tenth.mdb" $((rows / 10)) >/dev/null

    read -r export_s export_kb export_user export_sys < <(measure mdb-export "$work/bench.mdb" "$table")
    read -r convert_s convert_kb convert_user convert_sys < <(
        measure "$bin/varrowmere-convert" -o "$work/out" "$work/bench.mdb")
    read -r _ tenth_kb _ _ < <(measure "$bin/varrowmere-convert" -o "$work/out" "$work/tenth.mdb")
    read -r firebird_s firebird_kb firebird_user firebird_sys < <(
        measure "$bin/varrowmere-convert" --engine firebird -o "$work/out-firebird" "$work/bench.mdb")
    read -r _ ftenth_kb _ _ < <(
        measure "$bin/varrowmere-convert" --engine firebird -o "$work/out-firebird" "$work/tenth.mdb")
    # The same run without the table's design: what carrying it costs (HSQLDB: the key in CREATE
    # TABLE, kept up while the rows go in; Firebird: the key's index built once after the rows; and
    # the identity's next value set after them) is the difference.
    rm -f "$work/out/"*.odb "$work/out-firebird/"*.odb
    read -r nokeys_s nokeys_kb _ _ < <(
        measure "$bin/varrowmere-convert" --no-keys -o "$work/out" "$work/bench.mdb")
    read -r fbnokeys_s _ _ _ < <(
        measure "$bin/varrowmere-convert" --engine firebird --no-keys -o "$work/out-firebird" \
            "$work/bench.mdb")
    # The same table with numbers and dates as text, as earlier versions wrote them: the typed
    # columns (the default) against the text mapping, each engine.
    rm -f "$work/out/"*.odb "$work/out-firebird/"*.odb
    read -r text_s text_kb _ _ < <(
        measure "$bin/varrowmere-convert" --text-mapping -o "$work/out" "$work/bench.mdb")
    read -r fbtext_s fbtext_kb _ _ < <(
        measure "$bin/varrowmere-convert" --text-mapping --engine firebird -o "$work/out-firebird" \
            "$work/bench.mdb")
    awk -v r="$rows" -v cs="$convert_s" -v ts="$text_s" -v ck="$convert_kb" -v tk="$text_kb" \
        -v fs="$firebird_s" -v fts="$fbtext_s" -v fk="$firebird_kb" -v ftk="$fbtext_kb" 'BEGIN {
        printf "typed columns: %.2f s = %.0f rows/s, peak %.0f MB; text mapping: %.2f s = %.0f rows/s, peak %.0f MB (HSQLDB)\n", cs, r / cs, ck / 1024, ts, r / ts, tk / 1024
        printf "typed columns: %.2f s = %.0f rows/s, peak %.0f MB; text mapping: %.2f s = %.0f rows/s, peak %.0f MB (Firebird)\n", fs, r / fs, fk / 1024, fts, r / fts, ftk / 1024
    }'
    awk -v r="$rows" -v cs="$convert_s" -v ck="$convert_kb" -v cu="$convert_user" \
        -v csys="$convert_sys" -v es="$export_s" -v ek="$export_kb" -v tk="$tenth_kb" \
        -v eu="$export_user" -v esys="$export_sys" -v ns="$nokeys_s" -v nk="$nokeys_kb" \
        -v fs="$firebird_s" -v fk="$firebird_kb" -v fu="$firebird_user" -v fsys="$firebird_sys" \
        -v ftk="$ftenth_kb" -v fns="$fbnokeys_s" 'BEGIN {
        printf "large table: %d rows converted in %.2f s = %.0f rows/s, CPU %.2f s (user %.2f, system %.2f), peak memory %.0f MB (HSQLDB)\n", r, cs, r / cs, cu + csys, cu, csys, ck / 1024
        printf "large table: %d rows converted in %.2f s = %.0f rows/s, CPU %.2f s (user %.2f, system %.2f), peak memory %.0f MB (Firebird)\n", r, fs, r / fs, fu + fsys, fu, fsys, fk / 1024
        printf "Firebird / HSQLDB: rows/s %.2f, CPU time %.2f, peak memory %.2f\n", cs / fs, (fu + fsys) / (cu + csys), fk / ck
        printf "peak memory: %.0f MB for %d rows, %.0f MB for %d rows (HSQLDB); %.0f MB and %.0f MB (Firebird)\n", ck / 1024, r, tk / 1024, r / 10, fk / 1024, ftk / 1024
        printf "mdb-export of the same table: %.2f s = %.0f rows/s, CPU %.2f s, peak memory %.0f MB\n", es, r / es, eu + esys, ek / 1024
        printf "conversion time / mdb-export time: %.2f (CPU time / CPU time: %.2f); Firebird %.2f\n", cs / es, (cu + csys) / (eu + esys), fs / es
        printf "without keys (--no-keys): %.2f s, peak memory %.0f MB\n", ns, nk / 1024
        printf "carrying the autonumber primary key: %.2f s = %.1f %% of the end-to-end time\n", cs - ns, (cs - ns) / cs * 100
        printf "Firebird without keys: %.2f s; carrying the key: %.2f s = %.1f %%\n", fns, fs - fns, (fs - fns) / fs * 100
    }'

fi

# The large table against mdb-export in paired runs: mdb-export, the HSQLDB conversion and the
# Firebird conversion in turn, PAIRS times (default 5). Each conversion's time is divided by the
# mdb-export time of its own round, and the median of those ratios is printed: on a machine busy
# with other work it moves far less than the ratio of two single runs.
pairs=${PAIRS:-5}
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$work/ratios"
for _ in $(seq 1 "$pairs"); do
    rm -f "$work/out/"*.odb "$work/out-firebird/"*.odb
    read -r e_s _ e_u e_y < <(measure mdb-export "$work/bench.mdb" "$table")
    read -r h_s h_kb h_u h_y < <(measure "$bin/varrowmere-convert" -o "$work/out" "$work/bench.mdb")
    read -r f_s f_kb f_u f_y < <(
        measure "$bin/varrowmere-convert" --engine firebird -o "$work/out-firebird" "$work/bench.mdb")
    awk -v es="$e_s" -v ec="$(awk -v u="$e_u" -v y="$e_y" 'BEGIN { print u + y }')" \
        -v hs="$h_s" -v hu="$h_u" -v hy="$h_y" -v hk="$h_kb" \
        -v fs="$f_s" -v fu="$f_u" -v fy="$f_y" -v fk="$f_kb" \
        'BEGIN { print hs / es, (hu + hy) / ec, fs / es, (fu + fy) / ec, hk, fk }' >>"$work/ratios"
done
printf "paired runs (%d), conversion / mdb-export, median: time %.2f, CPU time %.2f, peak memory %.0f MB (HSQLDB); time %.2f, CPU time %.2f, peak memory %.0f MB (Firebird)\n" "$pairs" \
    "$(cut -d' ' -f1 "$work/ratios" | median)" "$(cut -d' ' -f2 "$work/ratios" | median)" \
    "$(cut -d' ' -f5 "$work/ratios" | median | awk '{ print $1 / 1024 }')" \
    "$(cut -d' ' -f3 "$work/ratios" | median)" "$(cut -d' ' -f4 "$work/ratios" | median)" \
    "$(cut -d' ' -f6 "$work/ratios" | median | awk '{ print $1 / 1024 }')"

[ "$paired_only" = 1 ] && exit 0

mkdir "$work/small" "$work/small-out" "$work/small-out-firebird"
for i in $(seq 1 "$small"); do
    "$bin/varrowmere-mkaccess" bench "$work/small/file$i.mdb" 20 >/dev/null
done
read -r batch_s batch_kb batch_user batch_sys < <(
    measure "$bin/varrowmere-convert" -o "$work/small-out" "$work/small")
read -r fbatch_s fbatch_kb _ _ < <(measure "$bin/varrowmere-convert" --engine firebird \
    -o "$work/small-out-firebird" "$work/small")
awk -v n="$small" -v s="$batch_s" -v k="$batch_kb" -v u="$batch_user" -v y="$batch_sys" \
    -v fs="$fbatch_s" -v fk="$fbatch_kb" 'BEGIN {
    printf "batch: %d files of 20 rows in %.2f s = %.1f files/s, CPU %.2f s, peak memory %.0f MB (HSQLDB)\n", n, s, n / s, u + y, k / 1024
    printf "batch: %d files of 20 rows in %.2f s = %.1f files/s, peak memory %.0f MB (Firebird)\n", n, fs, n / fs, fk / 1024
}'

# Execute SQL: from the click until the window has closed, beside a plain one-by-one loop.
QT_QPA_PLATFORM=offscreen "$bin/execute_sql_bench" 100000 2>/dev/null

# The Firebird engine's own share of the large table, with no conversion around it.
"$bin/firebird_floor_bench" $(((rows + 31) / 32 * 32))
