#!/usr/bin/env bash
# Runs the program under valgrind's memcheck as a person uses it: start, every
# page, "Ende". Fails on any memory error or definite leak that
# tests/suppressions/valgrind.supp does not explain, and prints the summary.
#   bash scripts/memcheck.sh [path/to/talmiro]   (default: builds build-tests/talmiro)
set -euo pipefail
cd "$(dirname "$0")/.."

program="${1:-}"
if [ -z "$program" ]; then
  bash scripts/setup.sh
  cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALMIRO_WERROR=ON >/dev/null
  cmake --build build-tests -j"$(nproc)" --target talmiro
  program=build-tests/talmiro
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

status=0
TALMIRO="$program" TALMIRO_SLOWDOWN=30 \
TALMIRO_WRAPPER="valgrind --error-exitcode=99 --child-silent-after-fork=yes --keep-debuginfo=yes
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite --num-callers=40
  --suppressions=$PWD/tests/suppressions/valgrind.supp --log-file=$logs/memcheck.%p.log" \
  /usr/bin/python3 tests/e2e/test_program.py EndToEnd.test_menu_pages || status=$?

for log in "$logs"/memcheck.*.log; do
  # Everything after the start-up banner: errors, then the summaries.
  sed -n '/^==[0-9]*== Parent PID/,$p' "$log" | tail -n +3
done
exit "$status"
