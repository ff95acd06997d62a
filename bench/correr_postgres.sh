#!/usr/bin/env bash
# Runs the PostgreSQL benchmarks on a throwaway server with the large office
# loaded, then prints each operation of the store as a ratio against the same
# statement through raw libpq, from one run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
salida=$(mktemp)
# fsync on: the throwaway cluster is made with it off, and write figures
# without it would not be those of a durable server.
pg_virtualenv -t -o fsync=on build/bench/bench_postgres --benchmark_out="$salida" --benchmark_out_format=json "$@"
bench/razones.py "$salida" libpq
