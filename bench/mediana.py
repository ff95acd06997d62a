#!/usr/bin/env python3
"""Joins several Google Benchmark JSON outputs of the same program (runs
taken in turns with another size's, so that the machine's load falls on
both alike) into one whose rows are each benchmark's median over the runs,
as razones.py and escala.py read it.
Usage: mediana.py <salida.json>... > <medianas.json>"""
import json
import statistics
import sys

filas = {}
orden = []
for archivo in sys.argv[1:]:
    for b in json.load(open(archivo))["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        nombre = b.get("run_name", b["name"]).split("/")[0]
        if nombre not in filas:
            orden.append(nombre)
        filas.setdefault(nombre, []).append(b)

salida = []
for nombre in orden:
    corridas = filas[nombre]
    fila = dict(corridas[0])
    for campo in ("real_time", "cpu_time"):
        fila[campo] = statistics.median(c[campo] for c in corridas)
    fila.update(run_type="aggregate", aggregate_name="median", run_name=nombre,
                repetitions=len(corridas))
    salida.append(fila)
json.dump({"benchmarks": salida}, sys.stdout, indent=1)
