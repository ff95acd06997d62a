#!/usr/bin/env bash
# Change notices between two stations on SQLite and on a throwaway
# PostgreSQL server (fsync on, as a durable server): the delay from a post
# on one station to the repaint on the other, and the idle cost of the check.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir bench_avisos
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$carpeta"/bench/bench_avisos
pg_virtualenv -t -o fsync=on "$carpeta"/bench/bench_avisos postgres
