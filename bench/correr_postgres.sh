#!/usr/bin/env bash
# Runs the PostgreSQL benchmarks on a throwaway server with a generated
# office loaded, at 200,000 and at 1,000,000 patients (a server for each),
# prints each operation of the store as a ratio against the same statement
# through raw libpq, and both sizes side by side with the ratio 1M/200k.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
chica=$(mktemp) grande=$(mktemp)
# fsync on: the throwaway cluster is made with it off, and write figures
# without it would not be those of a durable server.
SARVENDOS_BENCH_PACIENTES=200000 pg_virtualenv -t -o fsync=on build/bench/bench_postgres \
    --benchmark_out="$chica" --benchmark_out_format=json "$@"
SARVENDOS_BENCH_PACIENTES=1000000 pg_virtualenv -t -o fsync=on build/bench/bench_postgres \
    --benchmark_out="$grande" --benchmark_out_format=json "$@"
echo "== 200.000 pacientes: store contra libpq"
bench/razones.py "$chica" libpq
echo "== 1.000.000 pacientes: store contra libpq"
bench/razones.py "$grande" libpq
echo "== Escala"
bench/escala.py "$chica" "$grande" 200k 1M
