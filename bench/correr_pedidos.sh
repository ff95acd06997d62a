#!/usr/bin/env bash
# The orders' benchmark on offices of 200,000 and 1,000,000 patients, both
# with 100,000 orders (each office made once and cached in the temporary
# folder: set TMPDIR to keep it apart). The two sizes are run in turns,
# SARVENDOS_RONDAS times each (3 by default; see bench/carpeta.sh), so that
# a busy moment of the machine falls on both alike; each figure is the
# median of its runs. Each operation is
# shown against the same reads through raw sqlite3, then both sizes side by
# side with the ratio 1M/200k. Extra arguments go to every run.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir bench_pedidos
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The offices are made before the first timed run.
for n in 200000 1000000; do
    SARVENDOS_BENCH_PACIENTES=$n "$carpeta"/bench/bench_pedidos --benchmark_filter=NINGUNO >/dev/null
done
for vuelta in $(seq "$rondas"); do
    for n in 200000 1000000; do
        SARVENDOS_BENCH_PACIENTES=$n "$carpeta"/bench/bench_pedidos \
            --benchmark_out="$dir/$n-$vuelta.json" --benchmark_out_format=json "$@" >/dev/null
    done
done
bench/medianas.py "$dir/200000-"*.json >"$dir/chica.json"
bench/medianas.py "$dir/1000000-"*.json >"$dir/grande.json"
echo "== 200.000 pacientes: store contra sqlite3"
bench/razones.py "$dir/chica.json" Crudo
echo "== 1.000.000 pacientes: store contra sqlite3"
bench/razones.py "$dir/grande.json" Crudo
echo "== Escala"
bench/escala.py "$dir/chica.json" "$dir/grande.json" 200k 1M
