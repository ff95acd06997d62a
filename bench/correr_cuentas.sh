#!/usr/bin/env bash
# The accounts' benchmark on offices of 200,000 and 1,000,000 patients (each
# made once and cached in the temporary folder, apart from the other
# benchmarks' offices): each operation against the same reads through raw
# sqlite3, at each size, then both sizes side by side with the ratio
# 1M/200k. Medians of three repetitions; extra arguments go to both runs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target bench_cuentas >/dev/null
chica=$(mktemp) grande=$(mktemp)
SARVENDOS_BENCH_PACIENTES=200000 build/bench/bench_cuentas --benchmark_repetitions=3 \
    --benchmark_out="$chica" --benchmark_out_format=json "$@" >/dev/null
SARVENDOS_BENCH_PACIENTES=1000000 build/bench/bench_cuentas --benchmark_repetitions=3 \
    --benchmark_out="$grande" --benchmark_out_format=json "$@" >/dev/null
echo "== 200.000 pacientes: store contra sqlite3"
bench/razones.py "$chica" Crudo
echo "== 1.000.000 pacientes: store contra sqlite3"
bench/razones.py "$grande" Crudo
echo "== Escala"
bench/escala.py "$chica" "$grande" 200k 1M
