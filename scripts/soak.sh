#!/usr/bin/env bash
# Soak test (not part of the suite): builds the program (Release) and lets it
# switch pages every 200 ms for ten minutes, or the minutes given, on its own
# virtual X server; prints its RSS by minute and fails if it keeps growing.
#   bash scripts/soak.sh [minutes]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
TALMIRO=build/talmiro exec /usr/bin/python3 tests/e2e/soak.py "$@"
