#!/usr/bin/env bash
# The accounts' benchmark on offices of 200,000 and 1,000,000 patients (each
# made once and cached in the temporary folder, apart from the other
# benchmarks' offices): each operation against the same reads through raw
# sqlite3, at each size, then both sizes side by side with the ratio
# 1M/200k. The runs alternate between the two sizes (RONDAS rounds, 3 by
# default), so that whatever else loads the machine falls on both alike;
# each figure is the median of the rounds. Extra arguments go to every run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target bench_cuentas >/dev/null
rondas=${RONDAS:-3}
salidas=$(mktemp -d)
for r in $(seq "$rondas"); do
    for n in 200000 1000000; do
        SARVENDOS_BENCH_PACIENTES=$n build/bench/bench_cuentas \
            --benchmark_out="$salidas/$n-$r.json" --benchmark_out_format=json "$@" >/dev/null
    done
done
bench/medianas.py "$salidas"/200000-*.json >"$salidas/chica.json"
bench/medianas.py "$salidas"/1000000-*.json >"$salidas/grande.json"
echo "== 200.000 pacientes: store contra sqlite3 (medianas de $rondas rondas)"
bench/razones.py "$salidas/chica.json" Crudo
echo "== 1.000.000 pacientes: store contra sqlite3 (medianas de $rondas rondas)"
bench/razones.py "$salidas/grande.json" Crudo
echo "== Escala"
bench/escala.py "$salidas/chica.json" "$salidas/grande.json" 200k 1M
