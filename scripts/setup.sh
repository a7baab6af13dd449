#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Idempotent: asks apt only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-dev libegl-mesa0 mesa-vulkan-drivers
  libfontconfig-dev libfreetype-dev fonts-liberation rapidjson-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils openbox xdotool wmctrl imagemagick mesa-utils python3 valgrind time jq
  locales
  desktop-file-utils appstream librsvg2-bin
  help2man man-db lintian qt6-l10n-tools
  weston qt6-wayland libwayland-dev libx11-dev libxau-dev
  python3-jsonschema libxml2-utils
  prometheus prometheus-node-exporter ansible-core systemd-container
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number-format tests and the German manual page switch to a German
# locale; the message tests also to one of 8 bits (ISO-8859-1).
generate=
for entry in "de_DE.UTF-8 UTF-8:^de_DE\.utf-\?8$" "de_DE ISO-8859-1:^de_DE\(\.iso88591\)\?$"; do
  line=${entry%%:*}
  if ! locale -a 2>/dev/null | grep -qi "${entry#*:}"; then
    echo "setup: generating the locale $line"
    $SUDO sed -i "s/^# *\($line\)\$/\1/" /etc/locale.gen
    grep -q "^$line\$" /etc/locale.gen || echo "$line" | $SUDO tee -a /etc/locale.gen >/dev/null
    generate=yes
  fi
done
[ -z "$generate" ] || $SUDO locale-gen >/dev/null
