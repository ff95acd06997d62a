#!/usr/bin/env python3
"""Joins the JSON outputs of several runs of one benchmark into one output
whose rows are, per benchmark, the median of every run's repetitions: the
runs of two office sizes taken in turns (interleaved) then compare under the
same load of the machine.
Usage: medianas.py <salida.json> <corrida.json>..."""
import json
import statistics
import sys

salida, corridas = sys.argv[1], sys.argv[2:]
filas = {}
for archivo in corridas:
    for b in json.load(open(archivo))["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        filas.setdefault(b.get("run_name", b["name"]).split("/")[0], []).append(b)
juntas = []
for nombre, rs in filas.items():
    fila = dict(rs[0])
    for clave in ("real_time", "cpu_time"):
        fila[clave] = statistics.median(r[clave] for r in rs)
    fila.update(run_type="aggregate", aggregate_name="median", run_name=nombre,
                repetitions=len(rs))
    juntas.append(fila)
json.dump({"benchmarks": juntas}, open(salida, "w"), indent=1)
