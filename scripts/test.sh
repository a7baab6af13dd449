#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors into build-tests/
# and runs the whole test suite under a virtual X server (the Wayland tests
# start their own headless weston through scripts/with-weston.sh); then builds
# it again with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs it once more there (TALMIRO_SKIP_SANITIZE=1 skips that
# second pass for local work; CI always runs it).
# TALMIRO_BUILD_TYPE chooses the first pass's CMake build type
# (RelWithDebInfo when unset; Release, Debug or MinSizeRel).
set -euo pipefail
cd "$(dirname "$0")/.."

build_type=${TALMIRO_BUILD_TYPE:-RelWithDebInfo}
case "$build_type" in
  RelWithDebInfo | Release | Debug | MinSizeRel) ;;
  *)
    echo "test.sh: TALMIRO_BUILD_TYPE must be RelWithDebInfo, Release, Debug or MinSizeRel, not '$build_type'" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE="$build_type" -DTALMIRO_WERROR=ON >/dev/null
cmake --build build-tests -j"$(nproc)"

# Qt wants a private runtime folder; a fresh one keeps runs apart.
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# The shared X server keeps its state between clients (-noreset): a server
# that resets whenever its last client leaves refuses the next one while it
# does, and runs one after another would find no display now and then, as no
# desktop, whose session keeps clients, ever does.
XVFB_SERVER="-screen 0 1280x1024x24 -noreset"

# ctest runs each test case in a process of its own; one process for all the
# cases of a binary also catches state that one leaves behind for the next.
build-tests/tests/unit_tests --gtest_brief=1
xvfb-run -a -s "$XVFB_SERVER" \
  build-tests/tests/gl_tests --gtest_brief=1 --gtest_filter=-NoContext.*

xvfb-run -a -s "$XVFB_SERVER" \
  ctest --test-dir build-tests --output-on-failure

if [ -n "${TALMIRO_SKIP_SANITIZE:-}" ] && [ -z "${CI:-}" ]; then
  echo "test.sh: sanitizer pass skipped (TALMIRO_SKIP_SANITIZE)"
  exit 0
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALMIRO_WERROR=ON \
  -DTALMIRO_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
xvfb-run -a -s "$XVFB_SERVER" \
  ctest --test-dir build-asan --output-on-failure
