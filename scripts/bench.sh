#!/usr/bin/env bash
# What a frame costs. Installs what is missing, builds Release into
# build-bench/ and prints two views:
#  1. the headline: the running program as a person runs it (maximised by
#     openbox on a 1280x1024 Xvfb screen, its own 100 ms timer), on each page
#     and on the empty frame: CPU per second and per frame, each page's ratio
#     to the empty frame of the same round, peak RSS and minor page faults per
#     frame (bench/running_program.py);
#  2. talmiro --json beside glxinfo -l (compatibility, core and ES contexts,
#     the limits) and beside glxinfo -l -v followed by eglinfo (the two runs
#     that tell what --json tells) and beside the plain GLX and EGL program
#     (bench/X11Peer.cpp, itself beside glxinfo -l) on a server with and
#     without -noreset, and without a display beside the plain EGL program;
#     with BENCH_BASELINE,
#     that build in the same rounds: wall time, CPU time and peak RSS and the
#     paired ratios (bench/facts_vs_glxinfo.py, BENCH_FACTS_ROUNDS rounds);
#  3. each way to the facts beside a peer doing the same work, paired:
#     --json on X11 against glxinfo -l on a server with and without
#     -noreset, --json without a display against a plain EGL program
#     (bench/HeadlessPeer.cpp), --compare against --version and jq | diff
#     (bench/facts_paths.py, BENCH_PATHS_ROUNDS pairs);
#  4. the window's first frame after exec beside glxgears' first frame on the
#     same Xvfb screen, paired, on no page and on each page: wall and CPU time
#     (bench/first_frame.py, BENCH_FIRST_FRAME_ROUNDS pairs);
#  5. facts files as they grow: --common, --compare and --require of files
#     with up to 500,000 limit keys (CPU time per key and its ratio to the
#     smallest file's: linear time shows as ratios near 1), and the peak RSS
#     of --common over 10 to 5,000 files (bench/facts_files.py);
#  6. the micro view: the frame loop of talmiro_bench, frames rendered back to
#     back, with glibc's malloc thresholds pinned to their defaults (a loop
#     that allocates and frees large blocks would otherwise raise them and
#     hide what a fresh program pays for memory given back and faulted in).
# Environment: BENCH_ROUNDS (default 3) rounds of the headline, BENCH_WINDOW
# (default 15) seconds measured per page after BENCH_WARM_UP (default 5);
# BENCH_BASELINE=path/to/another/talmiro measures that build too, in the same
# session (a before/after table). Arguments go to the frame benchmark (for
# example --benchmark_filter=version).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTALMIRO_TESTS=OFF -DTALMIRO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target talmiro talmiro_bench talmiro_headless_peer \
  talmiro_x11_peer talmiro_first_frame

XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

builds=()
[ -n "${BENCH_BASELINE:-}" ] && builds+=("baseline=$BENCH_BASELINE")
builds+=("this build=build-bench/talmiro")

echo "== The running program =="
python3 bench/running_program.py --rounds "${BENCH_ROUNDS:-3}" --window "${BENCH_WINDOW:-15}" \
  --warm-up "${BENCH_WARM_UP:-5}" "${builds[@]}"

echo
echo "== talmiro --json beside glxinfo -l, glxinfo -l -v; eglinfo and the plain GLX and EGL programs (the same rounds) =="
before=()
[ -n "${BENCH_BASELINE:-}" ] && before=(--before "$BENCH_BASELINE")
python3 bench/facts_vs_glxinfo.py --rounds "${BENCH_FACTS_ROUNDS:-20}" "${before[@]}" \
  build-bench/talmiro build-bench/talmiro_headless_peer build-bench/talmiro_x11_peer

echo
echo "== Each way to the facts beside its peer (X11 with and without server resets, no display, --compare) =="
python3 bench/facts_paths.py --rounds "${BENCH_PATHS_ROUNDS:-15}" "${before[@]}" \
  build-bench/talmiro build-bench/talmiro_headless_peer

echo
echo "== The window's first frame after exec beside glxgears' (paired runs on a private Xvfb screen) =="
python3 bench/first_frame.py --rounds "${BENCH_FIRST_FRAME_ROUNDS:-15}" build-bench/talmiro_first_frame \
  "${builds[@]}"

echo
echo "== Facts files as they grow: time per key, and memory per number of files =="
python3 bench/facts_files.py --rounds "${BENCH_FILES_ROUNDS:-3}" "${builds[@]}"

echo
echo "== Micro view: frames back to back (malloc thresholds pinned to glibc's defaults) =="
GLIBC_TUNABLES=glibc.malloc.trim_threshold=131072:glibc.malloc.mmap_threshold=131072 \
  xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/talmiro_bench "$@"
