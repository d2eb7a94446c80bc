#!/usr/bin/env bash
# What a file's saved queries add to its conversion: sample-northwind (24 saved queries, 31
# hidden ones of forms and reports) converted with and without --no-queries, into HSQLDB and
# into Firebird documents; each run several times, the median wall time printed with the share
# the queries add. Then query_bench: reading and translating 500 queries; then
# query_share_bench: the share of the fixtures' queries stored and run, per engine (give it
# more folders of Access files by hand: query_share_bench FOLDER...).
# Usage: bench/queries/query_cost_bench.sh [bin-dir] [fixtures-dir] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-${VARROWMERE_BUILD_DIR:-$root/build}/bin}
fixtures=${2:-$root/../shared/fixtures}
runs=${3:-5}
file=$fixtures/access/sample-northwind.mdb
if [[ ! -f $file ]]; then
    echo "query_cost_bench: $file is absent; nothing measured" >&2
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall seconds of one conversion.
seconds() {
    rm -f "$work"/*.odb
    /usr/bin/time -f '%e' -o "$work/time" "$bin/varrowmere-convert" -j 1 -o "$work" "$@" \
        "$file" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; return 1; }
    cat "$work/time"
}

# "median fastest" of a list of seconds: on a machine shared with other work the fastest run
# is the one least slowed by it.
figures() { sort -n | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)], t[1]}'; }

# The runs with and without queries take turns, so that a load on the machine that comes and
# goes weighs on both alike.
for engine in hsqldb firebird; do
    : >"$work/with"
    : >"$work/without"
    for ((i = 0; i < runs; i++)); do
        seconds --engine "$engine" >>"$work/with"
        seconds --engine "$engine" --no-queries >>"$work/without"
    done
    read -r with with_min < <(figures <"$work/with")
    read -r without without_min < <(figures <"$work/without")
    awk -v e="$engine" -v w="$with" -v wo="$without" -v wm="$with_min" -v wom="$without_min" \
        -v n="$runs" 'BEGIN {
        printf "%-8s sample-northwind, %d runs each: median %.2f s with queries, %.2f s without: %+.1f %%;" \
               " fastest %.2f s, %.2f s: %+.1f %%\n", e, n, w, wo, (wo > 0 ? 100 * (w - wo) / wo : 0),
               wm, wom, (wom > 0 ? 100 * (wm - wom) / wom : 0) }'
done
"$bin/query_bench"
"$bin/query_share_bench" "$fixtures/access"
