#!/bin/sh
# Starts the PostgreSQL server the SQL tests run against: a throw-away cluster in /tmp/vantorel-pg that
# listens on 127.0.0.1:55432 only, with role "vantorel" (trust on loopback) owning database "vantorel".
# Safe to run again: every step checks first and does only what is missing. Run as root (Debian 12).
set -eu

PGDATA_DIR=${VANTOREL_PG_DIR:-/tmp/vantorel-pg}
PORT=${VANTOREL_PG_PORT:-55432}
URL="postgresql://vantorel@127.0.0.1:${PORT}/vantorel"

if [ "$(id -u)" -ne 0 ]; then
    echo "start-test-postgres.sh: run as root (it installs packages and runs the server as user postgres)" >&2
    exit 1
fi

# The server binaries: install the distribution's packages when missing.
find_bindir() {
    for d in /usr/lib/postgresql/*/bin; do
        if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then echo "$d"; fi
    done | sort -V | tail -n 1
}
BINDIR=$(find_bindir)
if [ -z "$BINDIR" ] || [ ! -d /usr/share/postgresql ] || ! ls /usr/share/postgresql/*/extension/citext.control >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q postgresql postgresql-contrib
    BINDIR=$(find_bindir)
fi
if [ -z "$BINDIR" ]; then
    echo "start-test-postgres.sh: no PostgreSQL server binaries found after installing" >&2
    exit 1
fi

as_postgres() {
    # runuser keeps the environment small; the cluster belongs to the postgres account.
    runuser -u postgres -- "$@"
}

# The cluster: created once, trust authentication for loopback connections only.
if [ ! -f "$PGDATA_DIR/PG_VERSION" ]; then
    mkdir -p "$PGDATA_DIR"
    chown postgres:postgres "$PGDATA_DIR"
    chmod 700 "$PGDATA_DIR"
    as_postgres "$BINDIR/initdb" -D "$PGDATA_DIR" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=trust >/dev/null
    cat >>"$PGDATA_DIR/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = ${PORT}
unix_socket_directories = '${PGDATA_DIR}'
max_connections = 200
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
fi

# The server: started when it is not running. A cluster that was not shut down replays its log first,
# which after a large load can take minutes, so the start waits up to ten; the log's tail tells why when
# even that is not enough.
if ! as_postgres "$BINDIR/pg_ctl" -D "$PGDATA_DIR" status >/dev/null 2>&1; then
    if ! as_postgres "$BINDIR/pg_ctl" -D "$PGDATA_DIR" -l "$PGDATA_DIR/server.log" -w -t 600 start >/dev/null; then
        echo "start-test-postgres.sh: the server did not start; the end of its log:" >&2
        tail -n 20 "$PGDATA_DIR/server.log" >&2
        exit 1
    fi
fi

psql_admin() {
    as_postgres env PGOPTIONS="-c client_min_messages=warning" psql -h 127.0.0.1 -p "$PORT" -U postgres -v ON_ERROR_STOP=1 -qAt "$@"
}

# Role, database and the case-insensitive text extension.
if [ "$(psql_admin -d postgres -c "SELECT 1 FROM pg_roles WHERE rolname = 'vantorel'")" != "1" ]; then
    psql_admin -d postgres -c "CREATE ROLE vantorel LOGIN"
fi
if [ "$(psql_admin -d postgres -c "SELECT 1 FROM pg_database WHERE datname = 'vantorel'")" != "1" ]; then
    psql_admin -d postgres -c "CREATE DATABASE vantorel OWNER vantorel ENCODING 'UTF8' TEMPLATE template0"
fi
psql_admin -d vantorel -c "CREATE EXTENSION IF NOT EXISTS citext"
psql_admin -d vantorel -c "GRANT ALL ON SCHEMA public TO vantorel"

echo "$URL"
