#!/usr/bin/env bash
# Runs the benchmarks on two generated offices, 200,000 and 1,000,000
# patients (made once and cached in the temporary folder), in interleaved
# rounds, prints each operation of the store as a ratio against the raw
# statement doing the same reads, and then each benchmark at both sizes side
# by side with the ratio 1M/200k: the store's operations, and the whole
# program to its first painted window. Figures are medians over the rounds.
# See bench/carpeta.sh for SARVENDOS_BUILD and SARVENDOS_RONDAS.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir bench_datos bench_arranque
salida=$(mktemp -d)
for r in $(seq "$rondas"); do
    for n in 200000 1000000; do
        SARVENDOS_BENCH_PACIENTES=$n "$carpeta"/bench/bench_datos \
            --benchmark_out="$salida/datos-$n-$r.json" --benchmark_out_format=json "$@" >/dev/null
        SARVENDOS_BENCH_PACIENTES=$n "$carpeta"/bench/bench_arranque \
            --benchmark_out="$salida/arranque-$n-$r.json" --benchmark_out_format=json >/dev/null
    done
done
lista() { ls "$salida"/"$1"-"$2"-*.json | paste -sd,; }
echo "== 200.000 pacientes: store contra sqlite3"
bench/razones.py "$(lista datos 200000)" sqlite3
echo "== 1.000.000 pacientes: store contra sqlite3"
bench/razones.py "$(lista datos 1000000)" sqlite3
echo "== Escala"
bench/escala.py "$(lista datos 200000)" "$(lista datos 1000000)" 200k 1M
bench/escala.py "$(lista arranque 200000)" "$(lista arranque 1000000)" 200k 1M | tail -n +2
