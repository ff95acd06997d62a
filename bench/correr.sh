#!/usr/bin/env bash
# Builds and runs the benchmarks on the large office, then prints each
# operation of the store as a ratio against the raw statement, from one run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
salida=$(mktemp)
build/bench/bench_datos --benchmark_out="$salida" --benchmark_out_format=json "$@"
python3 - "$salida" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
t = {b["name"].split("/")[0]: b for b in d["benchmarks"]}
for op in ["AbrirRegistro", "FindNearest", "DiaNuevo", "EditarYGrabar", "NumeroDeControl"]:
    s, c = t.get(op + "_Store"), t.get(op + "_Crudo")
    if not s or not c: continue
    extra = f"  RSS {s['RSS_MB']:.0f} MB" if "RSS_MB" in s else ""
    print(f"{op:16s} store {s['real_time']:10.3f} {s['time_unit']}  crudo {c['real_time']:10.3f} {c['time_unit']}  razón {s['real_time']/c['real_time']:6.2f}x{extra}")
PY
