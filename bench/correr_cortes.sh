#!/usr/bin/env bash
# A long series of power cuts on an SQLite office and on the settings files'
# safe write (the suite runs a short one): prints the cuts, the recoveries
# and what was checked after each.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target tst_CorteDeLuz >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
SARVENDOS_CORTES=${1:-1000} build/tests/maintenance/tst_CorteDeLuz
