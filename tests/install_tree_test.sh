#!/usr/bin/env bash
# Installs the build in $1 (of version $2) into a temporary prefix and checks the tree: the
# program, and a desktop entry, icon and AppStream metadata that their
# validators accept - and nothing else.
set -euo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

id=de.talmiro.Talmiro
expected="bin/talmiro
share/applications/$id.desktop
share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml"
actual="$(cd "$prefix" && find . -type f -printf '%P\n' | sort)"
if [ "$actual" != "$expected" ]; then
  echo "install tree differs from the expected one:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

[ -x "$prefix/bin/talmiro" ]
[ "$("$prefix/bin/talmiro" --version)" = "talmiro $version" ]

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop"
grep -qx 'Name=Projekt TALMIRO' "$desktop"
grep -qx 'Exec=talmiro' "$desktop"
grep -qx "Icon=$id" "$desktop"

appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
appstreamcli validate-tree --no-net --strict "$prefix" >/dev/null

# The icon renders: a 48x48 image that is not empty.
rsvg-convert -w 48 -h 48 "$prefix/share/icons/hicolor/scalable/apps/$id.svg" >"$prefix/icon.png"
[ "$(convert "$prefix/icon.png" -format '%w %h %[fx:maxima.a > 0 && standard_deviation > 0]' info:)" = "48 48 1" ]
echo "install tree: $(echo "$actual" | tr '\n' ' ')"
