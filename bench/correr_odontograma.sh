#!/usr/bin/env bash
# The chart's benchmark on the two generated offices (200,000 and 1,000,000
# patients, made once and cached in the temporary folder): opening a chart
# of 2,000 entries and switching its date, against the same reads through
# raw sqlite3, at each size, then the ratio 1M/200k. The two sizes run in
# turns, SARVENDOS_RONDAS times (3 by default; see bench/carpeta.sh for
# SARVENDOS_BUILD), each figure the median of its runs; extra arguments go
# to every run.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir bench_odontograma
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for r in $(seq "$rondas"); do
    for n in 200000 1000000; do
        SARVENDOS_BENCH_PACIENTES=$n "$carpeta"/bench/bench_odontograma \
            --benchmark_out="$dir/$n-$r.json" --benchmark_out_format=json "$@" >/dev/null
    done
done
bench/medianas.py "$dir"/200000-*.json >"$dir/chica.json"
bench/medianas.py "$dir"/1000000-*.json >"$dir/grande.json"
echo "== 200.000 pacientes: store contra sqlite3"
bench/razones.py "$dir/chica.json" sqlite3
echo "== 1.000.000 pacientes: store contra sqlite3"
bench/razones.py "$dir/grande.json" sqlite3
echo "== Escala"
bench/escala.py "$dir/chica.json" "$dir/grande.json" 200k 1M
