#!/usr/bin/env bash
# Installs the build in $1 (of version $2) into a temporary prefix and checks the tree: the
# program and its modules, a desktop entry, icon and AppStream metadata that their validators
# accept, manual pages in English and German that render without warnings and
# describe every option --help names and have the sections a manual page
# needs, the README and the schemas' documentation, the copyright file and the
# changelog, systemd units that systemd-analyze accepts, example alerting rules
# that promtool accepts, and the Ansible playbook - and nothing else.
set -euo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

id=de.talmiro.Talmiro
expected="bin/talmiro
etc/default/talmiro
lib/systemd/system/talmiro-metrics.service
lib/systemd/system/talmiro-metrics.timer
lib/talmiro/modules/talmiro-probe.so
lib/talmiro/modules/talmiro-window.so
share/applications/$id.desktop
share/bash-completion/completions/talmiro
share/doc/talmiro/README.md.gz
share/doc/talmiro/changelog.gz
share/doc/talmiro/copyright
share/doc/talmiro/examples/talmiro-alerts.yml
share/doc/talmiro/examples/talmiro-facts.yml
share/doc/talmiro/schemas.md.gz
share/icons/hicolor/scalable/apps/$id.svg
share/man/de/man1/talmiro.1.gz
share/man/man1/talmiro.1.gz
share/metainfo/$id.metainfo.xml
share/talmiro/baseline.schema.json
share/talmiro/compare.schema.json
share/talmiro/facts.schema.json
share/talmiro/require.schema.json
share/talmiro/summary.schema.json"
actual="$(cd "$prefix" && find . -type f -printf '%P\n' | sort)"
if [ "$actual" != "$expected" ]; then
  echo "install tree differs from the expected one:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

[ -x "$prefix/bin/talmiro" ]
[ "$("$prefix/bin/talmiro" --version)" = "talmiro $version" ]
# The installed program finds its probe module beside it.
# Read whole: a reader that stops early makes the program's write fail, as it should.
dump=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/talmiro" --dump)
[ -n "$dump" ]

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop"
grep -qx 'Name=Projekt TALMIRO' "$desktop"
# English for every desktop, German where the desktop speaks German.
for key in Name GenericName Comment Keywords; do
  grep -q "^$key=" "$desktop" && grep -q "^$key\[de\]=" "$desktop" ||
    { echo "$desktop lacks $key or $key[de]"; exit 1; }
done
grep -qx 'Comment=Shows what .*' "$desktop" && grep -qx 'Comment\[de\]=Zeigt, was .*' "$desktop"
grep -qx 'Exec=talmiro' "$desktop"
grep -qx "Icon=$id" "$desktop"

appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
appstreamcli validate-tree --no-net --strict "$prefix" >/dev/null

# The icon renders: a 48x48 image that is not empty.
rsvg-convert -w 48 -h 48 "$prefix/share/icons/hicolor/scalable/apps/$id.svg" >"$prefix/icon.png"
[ "$(convert "$prefix/icon.png" -format '%w %h %[fx:maxima.a > 0 && standard_deviation > 0]' info:)" = "48 48 1" ]
# The manual pages: groff reports nothing at its strictest, and each names
# every option of --help in the language of its locale.
check_manual() {
  local locale="$1" page="$2"
  shift 2
  zcat "$page" | LC_ALL="$locale" groff -ww -z -man -K utf8 2>"$prefix/groff.log"
  if [ -s "$prefix/groff.log" ]; then
    echo "groff warns about $page:"
    cat "$prefix/groff.log"
    exit 1
  fi
  local text
  text="$(LC_ALL="$locale" MANWIDTH=80 man --warnings -l -P cat "$page" 2>&1)"
  local heading
  for heading in "$@"; do
    grep -qx "$heading" <<<"$text" || { echo "$page has no $heading section"; exit 1; }
  done
  local option
  for option in $(LC_ALL="$locale" "$prefix/bin/talmiro" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$text" || { echo "$page lacks $option"; exit 1; }
  done
}
# Each page a manual page refers to is one that Debian's packages install here.
check_references() {
  local page="$1" name section
  while read -r name section; do
    man -w "${section//[()]/}" "$name" >/dev/null 2>&1 || { echo "$page refers to $name$section, which no package installs"; exit 1; }
  done < <(zcat "$page" | sed -n 's/^\.BR \([^ ]*\) \(([0-9])\).*/\1 \2/p')
}
check_references "$prefix/share/man/man1/talmiro.1.gz"
check_references "$prefix/share/man/de/man1/talmiro.1.gz"
check_manual C "$prefix/share/man/man1/talmiro.1.gz" NAME EXAMPLES "EXIT STATUS" FILES \
  ENVIRONMENT "SEE ALSO"
check_manual de_DE.UTF-8 "$prefix/share/man/de/man1/talmiro.1.gz" BEZEICHNUNG BEISPIELE \
  RÜCKGABEWERT DATEIEN UMGEBUNGSVARIABLEN "SIEHE AUCH"

# The README as installed, and every key of the schemas in their documentation.
doc="$prefix/share/doc/talmiro"
zcat "$doc/README.md.gz" | cmp - "$(dirname "$0")/../README.md"
schema_doc="$(zcat "$doc/schemas.md.gz")"
for key in '`schema_version`' '`profiles.core.limits`' '`max_texture_size`' '`extensions.only_in_a`' \
  '`renderer_query`' '`configs.ten_bit`'; do
  grep -qF -- "$key" <<<"$schema_doc" || { echo "schemas.md lacks $key"; exit 1; }
done

# The units as systemd would load them (their manual page found in the tree),
# and the alerting rules as Prometheus would.
units="$prefix/lib/systemd/system"
MANPATH="$prefix/share/man" systemd-analyze verify "$units/talmiro-metrics.service" \
  "$units/talmiro-metrics.timer"
promtool check rules "$doc/examples/talmiro-alerts.yml" >/dev/null

# Tab completion from the installed file offers what the installed program has.
bash "$(dirname "$0")/completion_test.sh" "$prefix/share/bash-completion/completions/talmiro" \
  "$prefix/bin/talmiro" >/dev/null

# The changelog's newest entry is this version's.
zcat "$prefix/share/doc/talmiro/changelog.gz" | head -1 | grep -q "^talmiro ($version) "

echo "install tree: $(echo "$actual" | tr '\n' ' ')"
