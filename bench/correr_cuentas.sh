#!/usr/bin/env bash
# The accounts' benchmark on offices of 200,000 and 1,000,000 patients (each
# made once and cached in the temporary folder, apart from the other
# benchmarks' offices): each operation against the same reads through raw
# sqlite3, at each size, then both sizes side by side with the ratio
# 1M/200k. The runs alternate between the two sizes (SARVENDOS_RONDAS
# rounds, 3 by default; see bench/carpeta.sh for SARVENDOS_BUILD), so that whatever else loads the machine falls on both alike;
# each figure is the median of the rounds. Extra arguments go to every run.
# Each round also measures the debtors' list (and the printed list made
# whole) on offices of the same two sizes where most patients paid and
# DEUDORES accounts (2,000 by default) owe: there the list is the same size
# at both sizes, so its ratio 1M/200k is what the office's size costs; in the
# first offices a third of the patients owe and the list itself grows with
# the office.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir bench_cuentas
deudores=${DEUDORES:-2000}
salidas=$(mktemp -d)
for r in $(seq "$rondas"); do
    for n in 200000 1000000; do
        # The printed list of a third of a million debtors is left out.
        SARVENDOS_BENCH_PACIENTES=$n "$carpeta"/bench/bench_cuentas \
            --benchmark_filter='^(AbrirCuenta|SaldoDelPaciente|Deudores)_' \
            --benchmark_out="$salidas/$n-$r.json" --benchmark_out_format=json "$@" >/dev/null
        SARVENDOS_BENCH_PACIENTES=$n SARVENDOS_BENCH_DEUDORES=$deudores "$carpeta"/bench/bench_cuentas \
            --benchmark_filter='Deudores' \
            --benchmark_out="$salidas/pocos-$n-$r.json" --benchmark_out_format=json "$@" >/dev/null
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
bench/medianas.py "$salidas"/pocos-200000-*.json >"$salidas/pocos-chica.json"
bench/medianas.py "$salidas"/pocos-1000000-*.json >"$salidas/pocos-grande.json"
echo "== $deudores deudores, 200.000 pacientes: store contra sqlite3"
bench/razones.py "$salidas/pocos-chica.json" Crudo
echo "== $deudores deudores, 1.000.000 pacientes: store contra sqlite3"
bench/razones.py "$salidas/pocos-grande.json" Crudo
echo "== Escala con $deudores deudores"
bench/escala.py "$salidas/pocos-chica.json" "$salidas/pocos-grande.json" 200k 1M
