#!/usr/bin/env bash
# Installs what is missing, builds the frame benchmark (Release) into
# build-bench/ and runs it under a virtual X server. Arguments go to the
# benchmark (for example --benchmark_filter=version).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTALMIRO_TESTS=OFF -DTALMIRO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target talmiro_bench

XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/talmiro_bench "$@"
