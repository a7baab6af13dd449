#!/usr/bin/env bash
# Builds the Debian package of the build in $1 with CPack and checks its
# control data and contents, that Debian's checker (lintian) finds no error
# and no warning in it, that the packaged program and its manual page work,
# how exposed its service is by systemd's measure and that systemd runs it
# as promised, and that apt installs, removes and purges it leaving nothing
# behind.
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
debs=("$out"/talmiro_*_amd64.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ]
deb="${debs[0]}"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = talmiro ]
[ "$(field Architecture)" = amd64 ]
[ "$(field Section)" = graphics ]
[ "$(field Priority)" = optional ]
depends="$(field Depends)"
names="$(tr ",|" "\n\n" <<<"$depends" | sed "s/ *(.*//; s/^ *//; s/ *$//")"
# The libraries the program links, found by dpkg-shlibdeps, and the font it asks for.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libopengl0 libegl1 \
  libglu1-mesa libfontconfig1 libfreetype6 libxcb1 fonts-liberation; do
  grep -Fqx "$package" <<<"$names" || { echo "Depends lacks $package: $depends"; exit 1; }
done

# The extended description whole, its ";" kept. Tools that write a line at a
# time are read whole before grep -q looks: a grep that stops at its match
# would end them by SIGPIPE, which pipefail takes for a failure.
grep -qF -- '--json print the same facts; --compare, --require' <<<"$(field Description)" ||
  { echo "Description: $(field Description)"; exit 1; }

# Qt's Wayland platform plugin, which the window needs on a Wayland session.
[ "$(field Recommends)" = qt6-wayland ] || { echo "Recommends: $(field Recommends)"; exit 1; }

contents="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)"
expected="./etc/default/talmiro
./usr/bin/talmiro
./usr/lib/systemd/system/talmiro-metrics.service
./usr/lib/systemd/system/talmiro-metrics.timer
./usr/lib/talmiro/modules/talmiro-probe.so
./usr/lib/talmiro/modules/talmiro-window.so
./usr/share/applications/de.talmiro.Talmiro.desktop
./usr/share/bash-completion/completions/talmiro
./usr/share/doc/talmiro/README.md.gz
./usr/share/doc/talmiro/changelog.gz
./usr/share/doc/talmiro/copyright
./usr/share/doc/talmiro/examples/talmiro-alerts.yml
./usr/share/doc/talmiro/examples/talmiro-facts.yml
./usr/share/doc/talmiro/schemas.md.gz
./usr/share/icons/hicolor/scalable/apps/de.talmiro.Talmiro.svg
./usr/share/man/de/man1/talmiro.1.gz
./usr/share/man/man1/talmiro.1.gz
./usr/share/metainfo/de.talmiro.Talmiro.metainfo.xml
./usr/share/talmiro/baseline.schema.json
./usr/share/talmiro/compare.schema.json
./usr/share/talmiro/facts.schema.json
./usr/share/talmiro/require.schema.json
./usr/share/talmiro/summary.schema.json"
if [ "$contents" != "$expected" ]; then
  echo "package contents differ from the expected ones:"
  diff <(echo "$expected") <(echo "$contents") || true
  exit 1
fi

# Info tags are listed, not failed on: each one is explained in the packaging.
status=0
lintian --fail-on error,warning --display-info "$deb" >"$out/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$out/lintian.log" || true
if [ "$status" -ne 0 ]; then
  echo "lintian found errors or warnings in $(basename "$deb")"
  exit 1
fi

dpkg-deb -x "$deb" "$out/root"
"$out/root/usr/bin/talmiro" --version | grep -q '^talmiro '
# The packaged program finds its probe module beside it.
# Read whole: a reader that stops early makes the program's write fail, as it should.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$out/root/usr/bin/talmiro" --dump >"$out/dump.txt"
grep -q . "$out/dump.txt"
# man finds the pages in the unpacked tree as it would under /usr, by language.
manual() { MANPATH="$out/root/usr/share/man" LC_ALL="$1" man -P cat talmiro 2>&1; }
grep -qx 'NAME' <<<"$(manual C)"
grep -qx 'BEZEICHNUNG' <<<"$(manual de_DE.UTF-8)"

# The service's sandbox by systemd's own measure (0 safe to 10 exposed).
unit="$out/root/usr/lib/systemd/system/talmiro-metrics.service"
exposure="$(systemd-analyze security --offline=yes --threshold=25 "$unit" 2>&1)" || {
  echo "$exposure"
  echo "talmiro-metrics.service is more exposed than 2.5"
  exit 1
}
grep 'Overall exposure level' <<<"$exposure" | sed 's/^→ *//'

# The package's life with apt, on a copy of this system.
unshare --mount --propagation private bash "$(dirname "$0")/deb_lifecycle.sh" "$deb"
# Its service run by systemd itself, in a container booted from such a copy.
unshare --mount --propagation private bash "$(dirname "$0")/deb_service_test.sh" "$deb"
echo "$(basename "$deb"): Depends: $depends"
