#!/usr/bin/env bash
# A private PostgreSQL server for the tests: `start DIR` makes a new cluster in DIR and starts
# it listening on a Unix socket in DIR only (no network); `stop DIR` stops it and removes DIR.
# Run as root, the server runs as the unprivileged user postgres (made by Debian's package).
# Local logins are trusted, except the role varrowmere_password, which must give its password
# "right password" (for the tests of a refused login).
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder}
bin=${VARROWMERE_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
[[ -x $bin/initdb ]] || { echo "pg-test-server: no PostgreSQL server programs found" >&2; exit 1; }

as_server=()
if [[ $(id -u) -eq 0 ]]; then as_server=(runuser -u postgres --); fi

case $action in
start)
    if [[ -f $dir/data/postmaster.pid ]]; then "$0" stop "$dir"; fi
    rm -rf "$dir"
    mkdir -p "$dir"
    [[ ${#as_server[@]} -eq 0 ]] || chown postgres: "$dir"
    "${as_server[@]}" "$bin/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=reject >"$dir/initdb.log" 2>&1
    hba=$dir/data/pg_hba.conf
    { echo "local all varrowmere_password scram-sha-256"; echo "local all all trust"; } >"$hba"
    [[ ${#as_server[@]} -eq 0 ]] || chown postgres: "$hba"
    "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off" start >/dev/null
    "${as_server[@]}" "$bin/psql" -h "$dir" -U postgres -d postgres -q -v ON_ERROR_STOP=1 \
        -c "CREATE ROLE varrowmere_password LOGIN PASSWORD 'right password'" \
        -c "CREATE DATABASE varrowmere_test" >/dev/null
    ;;
stop)
    if [[ -f $dir/data/postmaster.pid ]]; then
        "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
