#!/usr/bin/env bash
# Runs the PostgreSQL benchmarks on a throwaway server with the large office
# loaded, then prints each operation of the store as a ratio against the same
# statement through raw libpq, from one run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
salida=$(mktemp)
pg_virtualenv -t build/bench/bench_postgres --benchmark_out="$salida" --benchmark_out_format=json "$@"
bench/razones.py "$salida" libpq
