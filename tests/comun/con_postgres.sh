#!/bin/sh
# Runs a test program against the throwaway server that pg_virtualenv started,
# reached as a station reaches its office's server: through a libpq service
# and a password file, with no login in the environment.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/pg_service.conf" <<FIN
[sarvendos_prueba]
host=$PGHOST
port=$PGPORT
dbname=$PGDATABASE
user=$PGUSER
sslmode=prefer
FIN
printf '%s:%s:%s:%s:%s\n' "$PGHOST" "$PGPORT" "$PGDATABASE" "$PGUSER" "$PGPASSWORD" > "$dir/pgpass"
chmod 600 "$dir/pgpass"
export PGSERVICEFILE="$dir/pg_service.conf" PGPASSFILE="$dir/pgpass"
unset PGHOST PGPORT PGDATABASE PGUSER PGPASSWORD
export SARVENDOS_PRUEBA_PG=sarvendos_prueba
"$@"
