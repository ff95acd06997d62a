#!/usr/bin/env bash
# Builds and runs the benchmarks on two generated offices, 200,000 and
# 1,000,000 patients (made once and cached in the temporary folder), prints
# each operation of the store as a ratio against the raw statement, and then
# each benchmark at both sizes side by side with the ratio 1M/200k: the
# store's operations, and the whole program to its first painted window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
chica=$(mktemp) grande=$(mktemp) arranque_chica=$(mktemp) arranque_grande=$(mktemp)
for n in 200000 1000000; do
    if [ "$n" = 200000 ]; then datos=$chica arranque=$arranque_chica; else datos=$grande arranque=$arranque_grande; fi
    SARVENDOS_BENCH_PACIENTES=$n build/bench/bench_datos \
        --benchmark_out="$datos" --benchmark_out_format=json "$@" >/dev/null
    SARVENDOS_BENCH_PACIENTES=$n build/bench/bench_arranque \
        --benchmark_out="$arranque" --benchmark_out_format=json >/dev/null
done
echo "== 200.000 pacientes: store contra sqlite3"
bench/razones.py "$chica" sqlite3
echo "== 1.000.000 pacientes: store contra sqlite3"
bench/razones.py "$grande" sqlite3
echo "== Escala"
bench/escala.py "$chica" "$grande" 200k 1M
bench/escala.py "$arranque_chica" "$arranque_grande" 200k 1M | tail -n +2
