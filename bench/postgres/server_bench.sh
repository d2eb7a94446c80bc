#!/usr/bin/env bash
# The large-table benchmark (default 1,000,000 rows) into a local PostgreSQL server beside the
# embedded HSQLDB document, in one run: rows/s and peak memory of the converter for each, and
# the converter's peak for a tenth of the rows (flat memory: it must not grow with the table).
# The server is a private one started for the run (scripts/pg-test-server.sh: Unix socket only,
# fsync off as in the tests), stopped at the end. The figures count the whole conversion, the
# server's own work included: the run waits for the server's COMMIT.
# Usage: bench/postgres/server_bench.sh [rows]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${VARROWMERE_BUILD_DIR:-$root/build}/bin
rows=${1:-1000000}
work=$(mktemp -d)
socket=/tmp/varrowmere-pg-bench-$$
trap '"$root/scripts/pg-test-server.sh" stop "$socket"; rm -rf "$work"' EXIT

measure() {
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
        { cat "$work/stderr" >&2; return 1; }
    cat "$work/time"
}

"$root/scripts/pg-test-server.sh" start "$socket"
server="postgresql://postgres@$(printf %s "$socket" | sed 's|/|%2F|g')/varrowmere_test"
"$bin/varrowmere-mkaccess" bench "$work/bench.mdb" "$rows" >/dev/null
"$bin/varrowmere-mkaccess" bench "$work/tenth.mdb" $((rows / 10)) >/dev/null
mkdir "$work/out" "$work/out-server"

read -r h_s h_kb h_user h_sys < <(measure "$bin/varrowmere-convert" -o "$work/out" "$work/bench.mdb")
read -r p_s p_kb p_user p_sys < <(
    measure "$bin/varrowmere-convert" --server "$server" -o "$work/out-server" "$work/bench.mdb")
read -r _ p_tenth_kb _ _ < <(
    measure "$bin/varrowmere-convert" --server "$server" -o "$work/out-server" "$work/tenth.mdb")
# A second run replaces the schema of the first: the time of a re-run.
read -r p2_s _ _ _ < <(
    measure "$bin/varrowmere-convert" --server "$server" -o "$work/out-server" "$work/bench.mdb")
count=$(psql -h "$socket" -U postgres -d varrowmere_test -At -c \
    "SELECT COUNT(*) FROM \"bench\".\"$(mdb-tables -1 "$work/bench.mdb" | head -n 1)\"")
awk -v r="$rows" -v hs="$h_s" -v hk="$h_kb" -v hu="$h_user" -v hy="$h_sys" \
    -v ps="$p_s" -v pk="$p_kb" -v pu="$p_user" -v py="$p_sys" -v ptk="$p_tenth_kb" \
    -v p2="$p2_s" -v c="$count" 'BEGIN {
    printf "embedded HSQLDB document: %d rows in %.2f s = %.0f rows/s, converter CPU %.2f s, peak memory %.0f MB\n", r, hs, r / hs, hu + hy, hk / 1024
    printf "PostgreSQL server (COPY): %d rows in %.2f s = %.0f rows/s, converter CPU %.2f s, peak memory %.0f MB\n", r, ps, r / ps, pu + py, pk / 1024
    printf "server / embedded rows/s: %.2f\n", hs / ps
    printf "converter peak memory into the server: %.0f MB for %d rows, %.0f MB for %d rows\n", pk / 1024, r, ptk / 1024, r / 10
    printf "re-run replacing the schema: %.2f s; rows on the server: %d\n", p2, c
}'
