#!/usr/bin/env bash
# Runs a command as the only client of its own headless weston compositor
# (private runtime folder and socket, no X display), then stops weston.
# Usage: scripts/with-weston.sh [--scale=N] COMMAND [ARG...]
# --scale gives the compositor's output that scale (a HiDPI screen).
set -uo pipefail

scale=1
case "${1:-}" in
--scale=*)
  scale="${1#--scale=}"
  shift
  ;;
esac

if ! command -v weston >/dev/null; then
  echo "with-weston: weston is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

runtime="$(mktemp -d)" # 0700, as Wayland wants it
socket="talmiro-$$"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-gl --width=1280 --height=1024 \
  --scale="$scale" --socket="$socket" --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!

stop_weston() {
  kill -TERM "$weston_pid" 2>/dev/null
  # weston needs a moment to shut down its clients and the GL renderer.
  for _ in $(seq 50); do
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  rm -rf "$runtime"
}
trap stop_weston EXIT

for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  if ! kill -0 "$weston_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if ! [ -S "$runtime/$socket" ] || ! kill -0 "$weston_pid" 2>/dev/null; then
  echo "with-weston: weston did not start; its log ends:" >&2
  tail -n 15 "$runtime/weston.log" >&2
  exit 1
fi

# Under load the headless compositor can take longer than Qt's 100 ms to call
# back after a frame; Qt then takes the window for hidden until it does.
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  QT_WAYLAND_FRAME_CALLBACK_TIMEOUT=5000 "$@"
