#!/usr/bin/env python3
"""Prints each benchmark of two runs side by side, the small office and the
large one, with the ratio large/small: an operation that does not grow with
the size of the office stays near 1. Wall time and CPU time are both shown:
on a machine shared with other work the wall time carries its waits.
Usage: escala.py <salidas chica> <salidas grande> [título chica] [título grande]
(each a comma-separated list of outputs of interleaved rounds: medians)"""
import sys

from razones import tiempos

ESCALA = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}

chica, grande = tiempos(sys.argv[1]), tiempos(sys.argv[2])
tc = sys.argv[3] if len(sys.argv) > 3 else "chica"
tg = sys.argv[4] if len(sys.argv) > 4 else "grande"
print(f"{'operación (µs)':28s} {'real ' + tc:>13s} {'real ' + tg:>13s} {'razón':>6s}"
      f" {'cpu ' + tc:>13s} {'cpu ' + tg:>13s} {'razón':>6s}")
for nombre in chica:
    if nombre not in grande:
        continue
    a, b = chica[nombre], grande[nombre]
    ra, rb = a["real_time"] * ESCALA[a["time_unit"]], b["real_time"] * ESCALA[b["time_unit"]]
    ca, cb = a["cpu_time"] * ESCALA[a["time_unit"]], b["cpu_time"] * ESCALA[b["time_unit"]]
    print(f"{nombre:28s} {ra:13.1f} {rb:13.1f} {rb / ra:6.2f} {ca:13.1f} {cb:13.1f} {cb / ca:6.2f}")
