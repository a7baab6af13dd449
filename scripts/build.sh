#!/usr/bin/env bash
# Installs what is missing and builds the program (Release) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTALMIRO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
