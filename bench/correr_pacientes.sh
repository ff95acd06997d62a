#!/usr/bin/env bash
# The patient register's benchmark on the two generated offices (200,000 and
# 1,000,000 patients, made once and cached in the temporary folder), in
# interleaved rounds: each operation against the same reads through raw
# sqlite3, at each size, then both sizes side by side with the ratio
# 1M/200k. Medians over the rounds; extra arguments go to every run. See
# bench/carpeta.sh for SARVENDOS_BUILD and SARVENDOS_RONDAS.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir bench_pacientes
salida=$(mktemp -d)
for r in $(seq "$rondas"); do
    for n in 200000 1000000; do
        SARVENDOS_BENCH_PACIENTES=$n "$carpeta"/bench/bench_pacientes \
            --benchmark_out="$salida/$n-$r.json" --benchmark_out_format=json "$@" >/dev/null
    done
done
lista() { ls "$salida"/"$1"-*.json | paste -sd,; }
echo "== 200.000 pacientes: store contra sqlite3"
bench/razones.py "$(lista 200000)" sqlite3
echo "== 1.000.000 pacientes: store contra sqlite3"
bench/razones.py "$(lista 1000000)" sqlite3
echo "== Escala"
bench/escala.py "$(lista 200000)" "$(lista 1000000)" 200k 1M
