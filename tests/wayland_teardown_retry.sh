#!/usr/bin/env bash
# Runs a command once more when, and only when, it died of the assertion that
# Qt 6.4's Wayland client sometimes trips in libwayland-client while a window
# is torn down (wl_proxy_unref: proxy->refcount > 0; about one run in twenty
# of the whole GL suite under weston). Any other failure fails at once.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q "wl_proxy_unref: Assertion \`proxy->refcount > 0' failed" "$log"; then
  echo "wayland_teardown_retry: Qt's Wayland client tripped libwayland's assertion; running once more"
  "$@"
  status=$?
fi
exit "$status"
