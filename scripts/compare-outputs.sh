#!/usr/bin/env bash
# Runs the facts outputs of two builds side by side and shows where their
# standard output, standard error or exit status differ: on X11 (Xvfb),
# Wayland (headless weston), surfaceless and the EGL device platform, in the C
# and the German locale. The time of collection is normalised.
# Usage: scripts/compare-outputs.sh [BEFORE [AFTER]]
#   BEFORE defaults to /work/baseline/build/talmiro, AFTER to build/talmiro.
# Exit status: 0 when every run agrees, 1 otherwise.
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
facts="$here/tests/facts"

# One case a line: its name, then the options.
cases() {
  cat <<EOF
json --json
dump --dump
summary --summary
summary-json --summary --json
metrics --metrics
compare --compare $facts/machine.json
compare-json --compare $facts/machine.json --json
compare-files --compare $facts/machine.json $facts/version1.json
require --require $facts/baseline.json
require-json --require $facts/baseline.json --json
require-metrics --require $facts/baseline.json --metrics
common --common $facts/machine.json $facts/version1.json
EOF
}

normalise() {
  sed -E -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z/TIME/g' \
    -e 's/^(talmiro_collection_timestamp_seconds) [0-9.e+]+$/\1 TIME/' "$1"
}

# Runs every case of both builds in the environment named $1; the rest of the
# arguments wrap each run (a display, a locale).
run_all() {
  local where="$1"
  shift
  local name options build program
  while read -r name options; do
    for build in before after; do
      program="$before"
      [ "$build" = after ] && program="$after"
      local base="$out/$where.$name.$build"
      # shellcheck disable=SC2086
      "$@" "$program" ${extra:-} $options >"$base.out" 2>"$base.err"
      echo $? >"$base.status"
    done
  done < <(cases)
}

# Inside a display's wrapper: run_all with the rest of the arguments.
if [ "${1:-}" = --inside ]; then
  shift
  run_all "$@"
  exit 0
fi

before="$(realpath "${1:-/work/baseline/build/talmiro}")"
after="$(realpath "${2:-$here/build/talmiro}")"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export before after out

for locale in C de_DE.UTF-8; do
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$0" --inside "x11.$locale" env LANG=$locale LC_ALL=$locale
  # A driver that crashes while the core profile is made: its part is left out.
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$0" --inside "x11-core-crash.$locale" env LANG=$locale LC_ALL=$locale \
    MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_float
  bash "$here/scripts/with-weston.sh" \
    bash "$0" --inside "wayland.$locale" env LANG=$locale LC_ALL=$locale
  run_all "surfaceless.$locale" env -u DISPLAY -u WAYLAND_DISPLAY LANG=$locale LC_ALL=$locale
  extra="--platform device" run_all "device.$locale" env -u DISPLAY -u WAYLAND_DISPLAY \
    LANG=$locale LC_ALL=$locale
done

differ=0
runs=0
for status in "$out"/*.before.status; do
  base="${status%.before.status}"
  runs=$((runs + 1))
  for part in out err status; do
    if ! diff -q <(normalise "$base.before.$part") <(normalise "$base.after.$part") >/dev/null; then
      differ=$((differ + 1))
      echo "== $(basename "$base") ($part) differs:"
      diff <(normalise "$base.before.$part") <(normalise "$base.after.$part") | head -20
    fi
  done
done
echo "compare-outputs: $runs runs of each build, $differ outputs differ"
[ "$differ" -eq 0 ]
