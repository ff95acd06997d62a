#!/usr/bin/env python3
"""Joins several Google Benchmark JSON outputs of the same program (runs
taken in turns with another size's, so that the machine's load falls on
both alike) into one whose rows are each benchmark's median over the runs,
as razones.py and escala.py read it.
Usage: medianas.py <salida.json>... > <medianas.json>"""
import json
import statistics
import sys

salidas = [json.load(open(a)) for a in sys.argv[1:]]
filas = {}
orden = []
for d in salidas:
    for b in d["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        # Without its arguments ("/iterations:20"), as razones.py names it.
        nombre = b.get("run_name", b["name"]).split("/")[0]
        if nombre not in filas:
            orden.append(nombre)
        filas.setdefault(nombre, []).append(b)

juntas = []
for nombre in orden:
    corridas = filas[nombre]
    fila = dict(corridas[0])
    for campo in ("real_time", "cpu_time"):
        fila[campo] = statistics.median(c[campo] for c in corridas)
    fila.update(run_type="aggregate", aggregate_name="median", run_name=nombre,
                repetitions=len(corridas))
    juntas.append(fila)
json.dump({"context": salidas[0].get("context", {}), "benchmarks": juntas}, sys.stdout, indent=1)
