#!/usr/bin/env python3
"""Joins several Google Benchmark JSON outputs of the same benchmarks (runs
made in turns with other runs) into one output whose rows are the median of
each benchmark's times over the runs, as razones.py and escala.py read it.
Usage: medianas.py <salida.json>... > medianas.json"""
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
        nombre = b.get("run_name", b["name"])
        if nombre not in filas:
            orden.append(nombre)
        filas.setdefault(nombre, []).append(b)
resultado = {"context": salidas[0]["context"], "benchmarks": []}
for nombre in orden:
    corridas = filas[nombre]
    fila = dict(corridas[0])
    for campo in ("real_time", "cpu_time"):
        fila[campo] = statistics.median(c[campo] for c in corridas)
    fila["corridas"] = len(corridas)
    resultado["benchmarks"].append(fila)
json.dump(resultado, sys.stdout, indent=1)
