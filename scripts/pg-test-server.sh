# Sourced by the test script: a throwaway PostgreSQL cluster in a temporary folder, reachable only through
# a Unix socket in that folder, stopped and removed when the script exits. Exports VT_TEST_PG* for the tests.

pg_test_server_start() {
    local bindir
    bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$bindir" ]; then
        echo "PostgreSQL is not installed: database tests run on SQLite only." >&2
        return 0
    fi
    PG_TEST_DIR=$(mktemp -d /tmp/vt-pg.XXXXXX)
    chmod 755 "$PG_TEST_DIR"
    local as_pg=()
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres:postgres "$PG_TEST_DIR"
        as_pg=(runuser -u postgres --)
    fi
    "${as_pg[@]}" "$bindir/initdb" -D "$PG_TEST_DIR/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
    "${as_pg[@]}" "$bindir/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w \
        -o "-c listen_addresses='' -k $PG_TEST_DIR -p 55432 -c max_connections=200 -c fsync=off" start >/dev/null
    trap pg_test_server_stop EXIT
    export VT_TEST_PGHOST="$PG_TEST_DIR" VT_TEST_PGPORT=55432 VT_TEST_PGUSER=postgres
    echo "PostgreSQL test server on socket $PG_TEST_DIR, port 55432"
}

pg_test_server_stop() {
    local bindir
    bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -n "${PG_TEST_DIR:-}" ] && [ -d "$PG_TEST_DIR/data" ]; then
        if [ "$(id -u)" -eq 0 ]; then
            runuser -u postgres -- "$bindir/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate stop >/dev/null 2>&1 || true
        else
            "$bindir/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate stop >/dev/null 2>&1 || true
        fi
        rm -rf "$PG_TEST_DIR"
    fi
}
