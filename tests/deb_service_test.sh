#!/usr/bin/env bash
# Runs the service of the Debian package $1 under systemd as the package
# ships it, sandbox and all: the package installed with apt on a copy of this
# system (an overlay of / in a mount namespace of this script's own, run it
# through unshare -m), booted in a container (systemd-nspawn), where a unit
# starts talmiro-metrics.service three times and powers the container off.
# Each run must do what the README promises: publish whole facts that every
# probe answered; publish them beside a baseline that cannot gate; and,
# where talmiro writes nothing, fail and keep the last file.
set -euo pipefail
deb="$(realpath "$1")"
layers="$(mktemp -d)"
mount -t tmpfs tmpfs "$layers"
trap 'umount -R "$layers" 2>/dev/null || true; rmdir "$layers"' EXIT
mkdir "$layers/upper" "$layers/work" "$layers/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$layers/upper,workdir=$layers/work" "$layers/root"
root="$layers/root"
fail() { echo "$1"; cat "$root/service-check.log" 2>/dev/null || true; exit 1; }

mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "$deb" >"$layers/apt.log" 2>&1 || { cat "$layers/apt.log"; exit 1; }
umount -R "$root/dev" "$root/proc"

textfile=/var/lib/prometheus/node-exporter/talmiro.prom
missing=/etc/talmiro/missing.json
cat >"$root/usr/local/sbin/service-check" <<CHECK
#!/bin/sh
run() {
  systemctl start talmiro-metrics.service
  echo "\$1: \$(systemctl show -P Result talmiro-metrics.service)"
  cp -p $textfile /\$1.prom
}
{
  run first
  echo 'TALMIRO_OPTIONS="--require $missing"' >>/etc/default/talmiro
  run second
  echo 'TALMIRO_OPTIONS="--no-such-option"' >>/etc/default/talmiro
  run third
  echo "textfiles: \$(ls -A $(dirname "$textfile") | tr '\n' ' ')"
  journalctl -b -u talmiro-metrics.service --no-pager
} >/service-check.log 2>&1
systemctl --no-block poweroff
CHECK
chmod +x "$root/usr/local/sbin/service-check"
cat >"$root/etc/systemd/system/service-check.service" <<'UNIT'
[Unit]
Description=Start talmiro-metrics.service as an administrator would
After=multi-user.target

[Service]
Type=oneshot
ExecStart=/usr/local/sbin/service-check

[Install]
WantedBy=multi-user.target
UNIT
ln -s /etc/systemd/system/service-check.service \
  "$root/etc/systemd/system/multi-user.target.wants/service-check.service"
# The container's own identity, so that its journal is its own.
systemd-id128 new >"$root/etc/machine-id"

# nspawn's own state on the host (/run/systemd/nspawn) kept in this
# namespace, so that nothing of it is left.
mkdir -p /run/systemd/nspawn
mount -t tmpfs tmpfs /run/systemd/nspawn
# Without a systemd on the host, the container would share the cgroup of
# whoever started it with every other container started there, and one that
# shuts down ends the others' services: each gets a cgroup of its own, removed
# afterwards, and one boots at a time on this machine.
cgroups=()
for hierarchy in /sys/fs/cgroup/unified /sys/fs/cgroup/systemd /sys/fs/cgroup; do
  if [ -f "$hierarchy/cgroup.procs" ]; then
    cgroups+=("$hierarchy/talmiro-check-$$")
  fi
done
in_own_cgroup() {
  local group
  for group in "${cgroups[@]}"; do
    mkdir "$group"
    echo "$BASHPID" >"$group/cgroup.procs"
  done
  exec "$@"
}
( in_own_cgroup flock --timeout 600 /run/lock/talmiro-container-test.lock \
    timeout 300 systemd-nspawn --quiet --directory="$root" --machine="talmiro-check-$$" --boot \
    --register=no --keep-unit --link-journal=no ) >"$layers/boot.log" 2>&1 || true
for group in "${cgroups[@]}"; do
  find "$group" -depth -type d -exec rmdir {} \; 2>/dev/null || true
done
[ -f "$root/service-check.log" ] || { cat "$layers/boot.log"; fail "the container ran no check"; }
result() { grep -m1 "^$1: " "$root/service-check.log" | cut -d' ' -f2; }

[ "$(result first)" = success ] || fail "the service's run failed"
[ "$(stat -c %a "$root/first.prom")" = 644 ] || fail "talmiro.prom is not of mode 644"
first="$(cat "$root/first.prom")"
grep -qx 'talmiro_collection_success 1' <<<"$first" || fail "no facts were published"
# The sandbox leaves the driver all it needs: every probe answered.
grep -q '^talmiro_probe_failed{' <<<"$first" || fail "no probe series"
! grep -q '^talmiro_probe_failed{.*} 1$' <<<"$first" || fail "a probe failed in the sandbox"
for profile in core es; do
  grep -qx "talmiro_profile_available{profile=\"$profile\"} 1" <<<"$first" ||
    fail "no $profile profile in the sandbox"
done

[ "$(result second)" = success ] || fail "the run with a missing baseline failed"
grep -qx "talmiro_baseline_usable{baseline=\"$missing\"} 0" "$root/second.prom" &&
  grep -qx 'talmiro_collection_success 1' "$root/second.prom" ||
  fail "a missing baseline's run did not publish the facts beside its trouble"

[ "$(result third)" = exit-code ] || fail "a run that wrote nothing did not fail"
cmp -s "$root/second.prom" "$root/third.prom" || fail "a run that wrote nothing replaced the file"
grep -qx 'textfiles: talmiro.prom ' "$root/service-check.log" ||
  fail "the textfile folder holds more than talmiro.prom"
echo "talmiro-metrics.service under systemd: published, beside an unusable baseline, kept"
