#!/usr/bin/env bash
# Runs a test program against a PostgreSQL server of its own: a throw-away cluster in a temporary
# folder, listening on a free loopback port, stopped (and removed) whatever the outcome.
# Usage: run_postgres.sh <test program> [arguments...]
# The program finds the server through QVPDAL_TEST_PG (an ODBC connection string).
set -euo pipefail

BIN=""
for dir in /usr/lib/postgresql/*/bin; do [ -x "$dir/initdb" ] && BIN=$dir; done
if [ -z "$BIN" ]; then
  echo "PostgreSQL server programs not found; install the postgresql package" >&2
  exit 1
fi
DRIVER=""
for f in /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so /usr/lib/*/odbc/psqlodbcw.so; do
  [ -f "$f" ] && DRIVER=$f && break
done
if [ -z "$DRIVER" ]; then
  echo "PostgreSQL ODBC driver (psqlodbcw.so) not found; install odbc-postgresql" >&2
  exit 1
fi

WORK=$(mktemp -d /tmp/qvpdal-pg.XXXXXX)
chmod 755 "$WORK"
# The server refuses to run as root: run it as the account the package made. Programs are called
# by their full paths, so that a minimal PATH (without the sbin folders) does not matter.
RUNUSER=""
for f in /usr/sbin/runuser /sbin/runuser /usr/bin/runuser /bin/runuser; do
  [ -x "$f" ] && RUNUSER=$f && break
done
as_server() {
  if [ "$(id -u)" = "0" ]; then
    [ -n "$RUNUSER" ] || { echo "runuser not found (package util-linux)" >&2; return 1; }
    "$RUNUSER" -u postgres -- "$@"
  else
    "$@"
  fi
}
if [ "$(id -u)" = "0" ]; then chown postgres "$WORK"; fi

PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
cleanup() {
  as_server "$BIN/pg_ctl" -D "$WORK/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

as_server "$BIN/initdb" -D "$WORK/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$WORK/initdb.log" 2>&1 \
  || { cat "$WORK/initdb.log" >&2; exit 1; }
SERVER_OPTIONS="-p $PORT -k $WORK -c listen_addresses=127.0.0.1 -c fsync=off"
as_server "$BIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w -t 60 -o "$SERVER_OPTIONS" start >/dev/null \
  || { cat "$WORK/server.log" >&2; exit 1; }
as_server "$BIN/createdb" -h 127.0.0.1 -p "$PORT" -U postgres qvpdal

# The driver's packaged settings turn its communication log on, one file a process in /tmp: the
# tests read the driver settings from a copy here with the log off.
sed 's/^CommLog=1/CommLog=0/' "${ODBCSYSINI:-/etc}/odbcinst.ini" >"$WORK/odbcinst.ini" 2>/dev/null || true
if [ -e "${ODBCSYSINI:-/etc}/odbc.ini" ]; then cp "${ODBCSYSINI:-/etc}/odbc.ini" "$WORK/odbc.ini"; fi
export ODBCSYSINI="$WORK"
export QVPDAL_TEST_PG="DRIVER=$DRIVER;SERVER=127.0.0.1;PORT=$PORT;DATABASE=qvpdal;UID=postgres;PWD=;"
# A command that restarts the server (the tests of a broken connection run it).
cat >"$WORK/restart.sh" <<EOS
#!/usr/bin/env bash
set -e
$(declare -f as_server)
RUNUSER="$RUNUSER"
as_server "$BIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w -t 60 -m fast -o "$SERVER_OPTIONS" restart >/dev/null
EOS
chmod 755 "$WORK/restart.sh"
export QVPDAL_TEST_PG_RESTART="$WORK/restart.sh"
"$@"
