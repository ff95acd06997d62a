#!/usr/bin/env bash
# Builds and runs the benchmarks on the large office, then prints each
# operation of the store as a ratio against the raw statement, from one run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
salida=$(mktemp)
build/bench/bench_datos --benchmark_out="$salida" --benchmark_out_format=json "$@"
bench/razones.py "$salida" sqlite3
