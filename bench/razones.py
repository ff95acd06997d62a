#!/usr/bin/env python3
"""Prints each store operation of a Google Benchmark JSON output as a ratio
against its raw reference (the <op>_Crudo benchmark of the same run).
Usage: razones.py <salida.json> <name of the reference>"""
import json
import sys

d = json.load(open(sys.argv[1]))
referencia = sys.argv[2] if len(sys.argv) > 2 else "crudo"
t = {b["name"].split("/")[0]: b for b in d["benchmarks"]}
for op in ["AbrirRegistro", "FindNearest", "DiaNuevo", "EditarYGrabar", "GrabarPaciente",
           "NumeroDeControl"]:
    s, c = t.get(op + "_Store"), t.get(op + "_Crudo")
    if not s or not c:
        continue
    extra = f"  RSS {s['RSS_MB']:.0f} MB" if "RSS_MB" in s else ""
    print(f"{op:16s} store {s['real_time']:10.3f} {s['time_unit']}  {referencia} "
          f"{c['real_time']:10.3f} {c['time_unit']}  razón {s['real_time'] / c['real_time']:6.2f}x{extra}")
