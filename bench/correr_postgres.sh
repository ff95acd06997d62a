#!/usr/bin/env bash
# Runs the PostgreSQL benchmarks on a throwaway server with a generated
# office loaded, at 200,000 and at 1,000,000 patients (a server for each),
# in interleaved rounds, prints each operation of the store as a ratio
# against the same statements through raw libpq, and both sizes side by
# side with the ratio 1M/200k. Medians over the rounds. See
# bench/carpeta.sh for SARVENDOS_BUILD and SARVENDOS_RONDAS.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir bench_postgres
salida=$(mktemp -d)
# The throwaway cluster offers no TLS, and the store asks for a verified
# one unless told otherwise (as the tests' service file tells it): both the
# store and the raw libpq reference then talk to it in the clear, alike.
export PGSSLMODE=prefer
# fsync on: the throwaway cluster is made with it off, and write figures
# without it would not be those of a durable server.
for r in $(seq "$rondas"); do
    for n in 200000 1000000; do
        SARVENDOS_BENCH_PACIENTES=$n pg_virtualenv -t -o fsync=on "$carpeta"/bench/bench_postgres \
            --benchmark_out="$salida/$n-$r.json" --benchmark_out_format=json "$@"
    done
done
lista() { ls "$salida"/"$1"-*.json | paste -sd,; }
echo "== 200.000 pacientes: store contra libpq"
bench/razones.py "$(lista 200000)" libpq
echo "== 1.000.000 pacientes: store contra libpq"
bench/razones.py "$(lista 1000000)" libpq
echo "== Escala"
bench/escala.py "$(lista 200000)" "$(lista 1000000)" 200k 1M
