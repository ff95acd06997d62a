#!/usr/bin/env bash
# A long series of power cuts on an SQLite office and on the settings files'
# safe write (the suite runs a short one): prints the cuts, the recoveries
# and what was checked after each.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/carpeta.sh
construir tst_CorteDeLuz
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
SARVENDOS_CORTES=${1:-1000} "$carpeta"/tests/maintenance/tst_CorteDeLuz
