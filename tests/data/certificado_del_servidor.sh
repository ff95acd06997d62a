#!/bin/sh
# The server's certificate made exactly as docs/servidor.md tells the office
# (its own commands, with this run's server name and folder), on the
# throwaway server that pg_virtualenv started: TLS turned on with it, and a
# station connecting with sslmode=verify-full, which checks the certificate
# against the copy the station holds and the server's name.
set -eu
guia="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"

# The first shell block after the certificate's heading.
awk '/^### El certificado del servidor/ { t = 1 }
     t && /^```sh/ { b = 1; next }
     b && /^```/ { exit }
     b { print }' "$guia" > "$dir/guia.sh"
if ! grep -q 'openssl' "$dir/guia.sh"; then
    echo "docs/servidor.md no dice cómo hacer el certificado del servidor" >&2
    exit 1
fi
# The office's name and folder are this run's; as root sudo is not needed,
# and without root the server runs as this user, so nothing is handed over.
filtro='-e /^NOMBRE=/d -e /^CARPETA=/d -e s/^sudo[[:space:]]*//'
[ "$(id -u)" = 0 ] || filtro="$filtro -e /chown/d"
# shellcheck disable=SC2086
sed $filtro "$dir/guia.sh" > "$dir/hacer.sh"
if ! NOMBRE=localhost CARPETA="$dir" sh -eu "$dir/hacer.sh" > "$dir/hacer.log" 2>&1; then
    cat "$dir/hacer.log" >&2
    exit 1
fi

pg_conftool "$PGVERSION" regress set ssl on
pg_conftool "$PGVERSION" regress set ssl_cert_file "$dir/server.crt"
pg_conftool "$PGVERSION" regress set ssl_key_file "$dir/server.key"
pg_ctlcluster "$PGVERSION" regress restart

cifrada=$(psql "host=localhost port=$PGPORT dbname=$PGDATABASE user=$PGUSER sslmode=verify-full sslrootcert=$dir/server.crt" \
    -XAtc 'SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()')
if [ "$cifrada" != t ]; then
    echo "la conexión verificada no quedó cifrada: '$cifrada'" >&2
    exit 1
fi
# A certificate for another name is refused: verify-full checks the name.
if psql "host=127.0.0.1 port=$PGPORT dbname=$PGDATABASE user=$PGUSER sslmode=verify-full sslrootcert=$dir/server.crt" \
    -XAtc 'SELECT 1' >/dev/null 2>&1; then
    echo "verify-full aceptó un nombre que el certificado no tiene" >&2
    exit 1
fi
echo "1 passed, 0 failed"
