#!/usr/bin/env bash
# Runs the Ansible playbook in $2 against localhost with ansible-core, as a
# fleet's controller would, with the program in $1: it must leave
# facts/localhost.json that --common reads and a baseline.json that this
# machine meets. The README ($3) must show the playbook as it is.
set -euo pipefail
program="$(realpath "$1")"
playbook="$(realpath "$2")"
readme="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The README carries the playbook verbatim, indented as a code block.
indented="$(sed 's/^./    &/' "$playbook")"
if [[ "$(cat "$readme")" != *"$indented"* ]]; then
  echo "the README's playbook differs from $playbook"
  exit 1
fi

cp "$playbook" "$work/talmiro-facts.yml"
echo 'localhost ansible_connection=local' >"$work/inventory"
HOME="$work" ANSIBLE_LOCAL_TEMP="$work/.ansible/tmp" ANSIBLE_REMOTE_TEMP="$work/.ansible/tmp" \
  ANSIBLE_NOCOLOR=1 ansible-playbook -i "$work/inventory" "$work/talmiro-facts.yml" \
  -e "talmiro=$program" -e ansible_python_interpreter=/usr/bin/python3 >"$work/ansible.log" 2>&1 || {
  cat "$work/ansible.log"
  exit 1
}

facts="$work/facts/localhost.json"
[ -s "$facts" ] || { echo "no $facts"; cat "$work/ansible.log"; exit 1; }
# The file is talmiro's own output: the same machine's facts as --json prints
# here (the time of collection aside, which --compare leaves out).
"$program" --json >"$work/direct.json"
"$program" --compare "$facts" "$work/direct.json"
"$program" --common "$facts" >"$work/again.json"
cmp "$work/baseline.json" "$work/again.json"
"$program" --require "$work/baseline.json"
echo "ansible round trip: $(wc -c <"$facts") bytes of facts, a baseline of $(wc -c <"$work/baseline.json")"
