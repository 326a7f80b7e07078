#!/usr/bin/env bash
# Starts a PostgreSQL server for the test suite and prints the environment
# the tests read (TARVELO_TEST_PG_*), as shell assignments.
#  - as root: Debian's own cluster, started with pg_ctlcluster, and a login role;
#  - otherwise: a private cluster under build/pgdata on port 55432.
# Test data need not survive a crash of the machine, so fsync and synchronous
# commit are off; TARVELO_PG_DURABLE=1 keeps the server's defaults (on), as the
# benchmarks want.
set -euo pipefail

if [ "${TARVELO_PG_DURABLE:-0}" = 1 ]; then durable=on; else durable=off; fi

user=tarvelo_test
password=tarvelo_test

if [ "$(id -u)" -eq 0 ]; then
  version=$(ls /usr/lib/postgresql | sort -n | tail -1)
  if ! pg_lsclusters -h | awk '{print $1" "$2}' | grep -q "^$version main$"; then
    pg_createcluster "$version" main >/dev/null
  fi
  pg_ctlcluster "$version" main start >/dev/null 2>&1 || true
  port=$(pg_lsclusters -h | awk -v v="$version" '$1==v && $2=="main" {print $3}')
  for _ in $(seq 1 30); do
    su postgres -c "pg_isready -q -p $port" && break
    sleep 1
  done
  su postgres -c "psql -q -p $port -v ON_ERROR_STOP=1" >/dev/null <<SQL
do \$\$ begin
  if not exists (select from pg_roles where rolname = '$user') then
    create role $user login createdb password '$password';
  end if;
end \$\$;
alter system set fsync = $durable;
alter system set synchronous_commit = $durable;
select pg_reload_conf();
SQL
  host=localhost
else
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  root=$(cd "$(dirname "$0")/.." && pwd)
  data="$root/build/pgdata"
  port=55432
  if [ ! -f "$data/PG_VERSION" ]; then
    mkdir -p "$data"
    pwfile=$(mktemp)
    echo "$password" > "$pwfile"
    "$bin/initdb" -D "$data" -U "$user" --pwfile="$pwfile" -A scram-sha-256 >/dev/null
    rm -f "$pwfile"
  fi
  # A server started in the other mode is restarted in this one.
  if "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1 && [ "$(cat "$data/durable" 2>/dev/null)" != "$durable" ]; then
    "$bin/pg_ctl" -D "$data" -w stop >/dev/null
  fi
  if ! "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
    echo "$durable" > "$data/durable"
    "$bin/pg_ctl" -D "$data" -l "$data/server.log" -w \
      -o "-p $port -k /tmp -c listen_addresses=localhost -c fsync=$durable -c synchronous_commit=$durable" start >/dev/null
  fi
  host=localhost
fi

echo "export TARVELO_TEST_PG_HOST=$host TARVELO_TEST_PG_PORT=$port TARVELO_TEST_PG_USER=$user TARVELO_TEST_PG_PASSWORD=$password"
