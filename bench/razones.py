#!/usr/bin/env python3
"""Prints each store operation of Google Benchmark JSON outputs as a ratio
against its raw reference (the <op>_Crudo benchmark of the same runs).
Usage: razones.py <salida.json>[,<salida.json>...] <name of the reference>

With repetitions an output holds every repetition and then the mean,
median, standard deviation and coefficient-of-variation rows; the median is
taken, never the last row seen. Several outputs (interleaved rounds) give
the median of their times."""
import json
import statistics
import sys


def tiempos(archivos):
    """Name of each benchmark (without its arguments) -> its row, with the
    median of real and CPU time over the outputs named (comma-separated)."""
    corridas = [tiempos_de_una(a) for a in archivos.split(",") if a]
    r = {}
    for nombre, fila in corridas[0].items():
        filas = [c[nombre] for c in corridas if nombre in c]
        fila = dict(fila)
        for campo in ("real_time", "cpu_time"):
            fila[campo] = statistics.median(f[campo] for f in filas)
        fila["rondas"] = len(filas)
        r[nombre] = fila
    return r


def tiempos_de_una(archivo):
    """Name of each benchmark (without its arguments) -> its row: the
    median of the repetitions when there are any, else the single run."""
    d = json.load(open(archivo))
    filas, medianas = {}, {}
    for b in d["benchmarks"]:
        nombre = b.get("run_name", b["name"]).split("/")[0]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medianas[nombre] = b
        else:
            filas.setdefault(nombre, b)
    filas.update(medianas)
    return filas


if __name__ == "__main__":
    referencia = sys.argv[2] if len(sys.argv) > 2 else "crudo"
    t = tiempos(sys.argv[1])
    for op in sorted({n.rsplit("_", 1)[0] for n in t if n.endswith("_Store")}):
        s, c = t.get(op + "_Store"), t.get(op + "_Crudo")
        if not s or not c:
            continue
        extra = f"  RSS {s['RSS_MB']:.0f} MB" if "RSS_MB" in s else ""
        print(f"{op:24s} store {s['real_time']:10.3f} {s['time_unit']}  {referencia} "
              f"{c['real_time']:10.3f} {c['time_unit']}  razón {s['real_time'] / c['real_time']:6.2f}x{extra}")
