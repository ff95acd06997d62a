#!/usr/bin/env bash
# The settlements' benchmark on offices of 200,000 and 1,000,000 patients
# (each made once and cached in the temporary folder): each operation
# against the same reads through raw sqlite3, at each size, then both sizes
# side by side with the ratio 1M/200k. The two sizes run in turns,
# SARVENDOS_RONDAS times (3 by default; see bench/carpeta.sh), and each figure is the median of all its runs, so
# that both sizes see the same load of a shared machine. Extra arguments go
# to every run.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir bench_liquidaciones
dir=$(mktemp -d)
for r in $(seq "$rondas"); do
    for n in 200000 1000000; do
        SARVENDOS_BENCH_PACIENTES=$n "$carpeta"/bench/bench_liquidaciones \
            --benchmark_out="$dir/$n-$r.json" --benchmark_out_format=json "$@" >/dev/null
    done
done
bench/medianas.py "$dir"/200000-*.json >"$dir/chica.json"
bench/medianas.py "$dir"/1000000-*.json >"$dir/grande.json"
echo "== 200.000 pacientes: store contra sqlite3"
bench/razones.py "$dir/chica.json" Crudo
echo "== 1.000.000 pacientes: store contra sqlite3"
bench/razones.py "$dir/grande.json" Crudo
echo "== Escala"
bench/escala.py "$dir/chica.json" "$dir/grande.json" 200k 1M
rm -rf "$dir"
