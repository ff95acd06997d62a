#!/usr/bin/env bash
# Configures and builds into build/ (or $1).
set -euo pipefail
cd "$(dirname "$0")/.."
DIR="${1:-build}"
LANZADOR=()
# ccache makes rebuilds after a checkout or a clean clone cheap; the build
# works the same without it.
command -v ccache >/dev/null && LANZADOR=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LANZADOR[@]}" >/dev/null
cmake --build "$DIR" -j"$(nproc)"
