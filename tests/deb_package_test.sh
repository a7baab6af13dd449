#!/usr/bin/env bash
# Builds the Debian package of the build in $1 with CPack and checks its
# control data and contents, and that the packaged program runs.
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
depends="$(field Depends)"
names="$(tr ",|" "\n\n" <<<"$depends" | sed "s/ *(.*//; s/^ *//; s/ *$//")"
# The libraries the program links, found by dpkg-shlibdeps, and the font it asks for.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libopengl0 libglu1-mesa \
  libfontconfig1 libfreetype6 libxcb1 fonts-liberation; do
  grep -Fqx "$package" <<<"$names" || { echo "Depends lacks $package: $depends"; exit 1; }
done

contents="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)"
expected="./usr/bin/talmiro
./usr/share/applications/de.talmiro.Talmiro.desktop
./usr/share/icons/hicolor/scalable/apps/de.talmiro.Talmiro.svg
./usr/share/metainfo/de.talmiro.Talmiro.metainfo.xml"
if [ "$contents" != "$expected" ]; then
  echo "package contents differ from the expected ones:"
  diff <(echo "$expected") <(echo "$contents") || true
  exit 1
fi

dpkg-deb -x "$deb" "$out/root"
"$out/root/usr/bin/talmiro" --version | grep -q '^talmiro '
echo "$(basename "$deb"): Depends: $depends"
