#!/usr/bin/env bash
# Runs the Ansible playbook in $2 with ansible-core, as a fleet's controller
# would, against two inventory hosts on this machine (connection local) whose
# talmiro variables name different programs: the real one ($1), and one that
# takes an extension away. Each host's facts must be its own program's, the
# baseline what both have in common and nothing of a file left from a host no
# longer in the inventory; the files go beside the caller, not beside the
# playbook; --check writes nothing; a host that fails leaves no temporary
# file. The README ($3) must show the playbook as it is.
set -euo pipefail
program="$(realpath "$1")"
source_playbook="$(realpath "$2")"
readme="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The README carries the playbook verbatim, indented as a code block.
indented="$(sed 's/^./    &/' "$source_playbook")"
if [[ "$(cat "$readme")" != *"$indented"* ]]; then
  echo "the README's playbook differs from $source_playbook"
  exit 1
fi

mkdir "$work/installed" "$work/caller" "$work/caller/facts" "$work/bin" "$work/tmp"
playbook="$work/installed/talmiro-facts.yml"
cp "$source_playbook" "$playbook"
taken_away=GL_ARB_compute_shader
# The controller's talmiro is the one on its PATH.
ln -s "$program" "$work/bin/talmiro"
printf '#!/bin/sh\nexec env MESA_EXTENSION_OVERRIDE=-%s "%s" "$@"\n' "$taken_away" "$program" \
  >"$work/bin/talmiro-without"
chmod +x "$work/bin/talmiro-without"
inventory="$work/inventory"
cat >"$inventory" <<INVENTORY
alpha ansible_connection=local talmiro=$program
beta ansible_connection=local talmiro=$work/bin/talmiro-without
INVENTORY
# A host no longer in the inventory left a file that --common cannot read.
echo 'not the facts of a host' >"$work/caller/facts/gone.json"

fail() { echo "$1"; cat "$work/ansible.log"; exit 1; }
# ansible-playbook started in the caller's folder, as from a shell there.
playbook_run() {
  (cd "$work/caller" && HOME="$work" PATH="$work/bin:$PATH" TMPDIR="$work/tmp" \
    ANSIBLE_LOCAL_TEMP="$work/.ansible/tmp" ANSIBLE_REMOTE_TEMP="$work/.ansible/tmp" \
    ANSIBLE_NOCOLOR=1 ansible-playbook -i "$inventory" "$playbook" \
    -e ansible_python_interpreter=/usr/bin/python3 "$@") >"$work/ansible.log" 2>&1
}
no_temporary_files() {
  [ -z "$(ls -A "$work/tmp")" ] || fail "temporary files left: $(ls -A "$work/tmp")"
}

playbook_run --check || fail "ansible-playbook --check failed"
[ "$(ls "$work/caller/facts")" = gone.json ] && [ ! -e "$work/caller/baseline.json" ] ||
  fail "--check wrote $(ls "$work/caller" "$work/caller/facts")"
no_temporary_files

playbook_run || fail "ansible-playbook failed"
[ "$(ls "$work/installed")" = talmiro-facts.yml ] || fail "files written beside the playbook"
no_temporary_files
has() { jq -e --arg name "$2" 'any(.extensions[]; . == $name)' "$1" >/dev/null; }
facts="$work/caller/facts"
has "$facts/alpha.json" "$taken_away" || fail "alpha's facts lack $taken_away"
has "$facts/beta.json" "$taken_away" && fail "beta's facts are not its own program's"
# The files are talmiro's own output: the same machine's facts as --json
# prints here (the time of collection aside, which --compare leaves out).
"$program" --json >"$work/direct.json"
"$program" --compare "$facts/alpha.json" "$work/direct.json" >/dev/null ||
  fail "alpha's facts differ from --json's"
"$program" --common "$facts/alpha.json" "$facts/beta.json" >"$work/both.json"
cmp "$work/caller/baseline.json" "$work/both.json" || fail "the baseline is not of alpha and beta"
"$program" --require "$work/caller/baseline.json" >/dev/null

# A host whose program fails: the others' baseline is written, and the
# failing host's temporary file is gone.
echo "gamma ansible_connection=local talmiro=/bin/false" >>"$inventory"
rm "$work/caller/baseline.json"
status=0
playbook_run || status=$?
[ "$status" -eq 2 ] || fail "with a failing host, ansible-playbook's status is $status"
grep -q '^gamma .*failed=1' "$work/ansible.log" || fail "gamma did not fail"
cmp "$work/caller/baseline.json" "$work/both.json" || fail "the baseline is not of alpha and beta"
no_temporary_files
echo "ansible round trip: $(wc -c <"$facts/alpha.json") bytes of facts, a baseline of" \
  "$(wc -c <"$work/caller/baseline.json")"
