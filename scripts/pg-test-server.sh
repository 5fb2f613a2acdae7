# Sourced by the test script: a throwaway PostgreSQL cluster in a temporary folder, reachable only through
# a Unix socket in that folder, stopped and removed when the script exits. Exports VT_TEST_PG* for the tests.
# When the server cannot be found, created or started, pg_test_server_start says why and returns non-zero:
# the test run must not quietly turn into a SQLite-only run.

pg_test_server_bindir() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

pg_test_server_start() {
    local bindir
    bindir=$(pg_test_server_bindir)
    if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
        echo "PostgreSQL test server: no server programs under /usr/lib/postgresql/*/bin;" \
             "install the package postgresql (scripts/install-deps.sh)." >&2
        return 1
    fi
    PG_TEST_DIR=$(mktemp -d -t vt-pg.XXXXXX) || {
        echo "PostgreSQL test server: cannot create a temporary folder." >&2
        return 1
    }
    chmod 755 "$PG_TEST_DIR"
    local as_pg=()
    if [ "$(id -u)" -eq 0 ]; then
        # initdb refuses to run as root.
        chown postgres:postgres "$PG_TEST_DIR" || {
            echo "PostgreSQL test server: the user postgres is missing (it comes with the package postgresql)." >&2
            return 1
        }
        as_pg=(runuser -u postgres --)
    fi
    trap pg_test_server_stop EXIT
    if ! "${as_pg[@]}" "$bindir/initdb" -D "$PG_TEST_DIR/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 \
        >"$PG_TEST_DIR/initdb.log" 2>&1; then
        echo "PostgreSQL test server: initdb failed:" >&2
        tail -n 20 "$PG_TEST_DIR/initdb.log" >&2
        return 1
    fi
    if ! "${as_pg[@]}" "$bindir/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w \
        -o "-c listen_addresses='' -k $PG_TEST_DIR -p 55432 -c max_connections=200 -c fsync=off" start >/dev/null; then
        echo "PostgreSQL test server: the server did not start:" >&2
        tail -n 20 "$PG_TEST_DIR/server.log" >&2
        return 1
    fi
    export VT_TEST_PGHOST="$PG_TEST_DIR" VT_TEST_PGPORT=55432 VT_TEST_PGUSER=postgres
    echo "PostgreSQL test server on socket $PG_TEST_DIR, port 55432"
}

pg_test_server_stop() {
    local bindir
    bindir=$(pg_test_server_bindir)
    if [ -n "${PG_TEST_DIR:-}" ] && [ -d "$PG_TEST_DIR/data" ]; then
        if [ "$(id -u)" -eq 0 ]; then
            runuser -u postgres -- "$bindir/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate stop >/dev/null 2>&1 || true
        else
            "$bindir/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate stop >/dev/null 2>&1 || true
        fi
    fi
    if [ -n "${PG_TEST_DIR:-}" ]; then
        rm -rf "$PG_TEST_DIR"
    fi
}
