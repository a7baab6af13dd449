#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: built build/talmiro, but there is no display here; run it on a virtual one with: xvfb-run -a -s '-screen 0 1280x1024x24' build/talmiro" >&2
  exit 1
fi
exec build/talmiro "$@"
