#!/usr/bin/env bash
# Runs the PostgreSQL benchmarks on a throwaway server with the large office
# loaded, then prints each operation of the store as a ratio against the same
# statement through raw libpq, from one run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
salida=$(mktemp)
pg_virtualenv -t build/bench/bench_postgres --benchmark_out="$salida" --benchmark_out_format=json "$@"
python3 - "$salida" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
t = {b["name"].split("/")[0]: b for b in d["benchmarks"]}
for op in ["AbrirRegistro", "FindNearest", "DiaNuevo", "EditarYGrabar", "NumeroDeControl"]:
    s, c = t.get(op + "_Store"), t.get(op + "_Crudo")
    if not s or not c: continue
    extra = f"  RSS {s['RSS_MB']:.0f} MB" if "RSS_MB" in s else ""
    print(f"{op:16s} store {s['real_time']:10.3f} {s['time_unit']}  libpq {c['real_time']:10.3f} {c['time_unit']}  razón {s['real_time']/c['real_time']:6.2f}x{extra}")
PY
