#!/usr/bin/env bash
# Installs the Debian package $1 with apt on a copy of this system, enables
# its timer as an administrator would, lets it publish, removes and purges
# it, and checks that nothing of it is left. The copy is an overlay of / in
# a mount namespace of this script's own (run it through unshare -m): what
# the overlay's upper layer holds at the end is all that changed.
set -euo pipefail
deb="$(realpath "$1")"
layers="$(mktemp -d)"
mount -t tmpfs tmpfs "$layers"
trap 'umount -R "$layers" 2>/dev/null || true; rmdir "$layers"' EXIT
mkdir "$layers/upper" "$layers/work" "$layers/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$layers/upper,workdir=$layers/work" "$layers/root"
root="$layers/root"
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"

inside() { chroot "$root" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
apt_get() {
  inside env DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends "$@" \
    >>"$layers/apt.log" 2>&1 || { cat "$layers/apt.log"; exit 1; }
}
fail() { echo "$1"; exit 1; }
present() { [ -e "$root$1" ] || [ -L "$root$1" ]; }

timer_link=/etc/systemd/system/timers.target.wants/talmiro-metrics.timer
textfile=/var/lib/prometheus/node-exporter/talmiro.prom
cache=/var/cache/private/talmiro-metrics

apt_get install "$deb"
inside dpkg-query -W -f='${Conffiles}\n' talmiro | grep -q '^ /etc/default/talmiro ' ||
  fail "/etc/default/talmiro is no configuration file of the package"
present "$timer_link" && fail "the timer is enabled by the installation itself"
inside systemctl enable talmiro-metrics.timer >/dev/null 2>&1
present "$timer_link" || fail "systemctl enable made no $timer_link"
# What a run of the service leaves: the cache folder that systemd makes for
# a dynamic user (a private one, linked), the driver's cache in it, and the
# published facts.
mkdir -p "$root$cache"
ln -s private/talmiro-metrics "$root/var/cache/talmiro-metrics"
inside env XDG_CACHE_HOME=/var/cache/talmiro-metrics talmiro --metrics --output "$textfile"
grep -q '^talmiro_collection_success 1$' "$root$textfile" || fail "the run published no facts"
# An administrator's change to the options.
echo 'TALMIRO_OPTIONS="--platform device"' >>"$root/etc/default/talmiro"

apt_get remove talmiro
present /usr/bin/talmiro && fail "remove left /usr/bin/talmiro"
present /etc/default/talmiro || fail "remove took the administrator's /etc/default/talmiro"

apt_get purge talmiro
for left in "$timer_link" "$textfile" "$textfile.tmp" /etc/default/talmiro "$cache" \
  /var/cache/talmiro-metrics; do
  present "$left" && fail "purge left $left"
done
ls "$root"/var/lib/dpkg/info/talmiro.* >/dev/null 2>&1 && fail "dpkg still knows talmiro"
# Beside the records of apt, dpkg, debconf and man and the caches that the
# desktop's triggers renew, nothing changed.
changed="$(cd "$layers/upper" && find . ! -type d -printf '/%P\n' | grep -Ev \
  '^/var/(log|lib/dpkg|lib/apt|cache/apt|cache/debconf|cache/man)/|^/usr/share/icons/hicolor/icon-theme\.cache$|^/usr/share/applications/mimeinfo\.cache$' \
  || true)"
[ -z "$changed" ] || fail "$(printf 'after the purge, the system differs in:\n%s' "$changed")"
echo "installed, enabled, published, removed and purged: nothing left"
