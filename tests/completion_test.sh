#!/usr/bin/env bash
# Sources the bash completion in $1 as bash does and checks what Tab offers:
# every option that the program in $2 names in --help, the page and platform
# names (also after "--page="), and file names and "-" for the facts files,
# but nowhere else; of the files only *.json and folders.
set -euo pipefail
completion="$(realpath "$1")"
program="$(realpath "$2")"
files="$(mktemp -d)"
trap 'rm -rf "$files"' EXIT
touch "$files/baseline.json" "$files/box.json" "$files/notes.txt" "$files/bin"
mkdir "$files/facts.d"

# What the completion offers for the words of a command line, the last being completed.
offered() {
  bash -c 'source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _talmiro; [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' \
    "$completion" talmiro "$@" | sort | tr '\n' ' '
}
expect() {
  local expected="$1"
  shift
  local actual
  actual="$(offered "$@")"
  if [ "$actual" != "$expected" ]; then
    echo "talmiro $*<Tab> offers '$actual', expected '$expected'"
    exit 1
  fi
}

bash -c 'source "$0"; complete -p talmiro' "$completion" | grep -q -- '-F _talmiro talmiro'
options="$(offered -)"
for option in $("$program" --help | grep -o -- '--[a-z-]*' | sort -u) -h -V; do
  [[ " $options " == *" $option "* ]] || { echo "Tab does not offer $option: $options"; exit 1; }
done
expect "--common --compare " --co
expect "--page --platform " --p
expect "buffer misc version " --page ""
expect "misc " --page mi
expect "misc " --page = mi
expect "buffer misc version " --page =
expect "surfaceless " --json --platform su
expect "$files/baseline.json $files/box.json " --compare "$files/b"
expect "$files/baseline.json " --require "$files/ba"
expect "$files/box.json " --common "$files/baseline.json" "$files/bo"
# Standard input where a file goes; no files where none goes; of the facts
# files, the JSON ones and the folders that may hold them; any file for --output.
expect "$files/box.json " --json --output "$files/bo"
expect "$files/baseline.json $files/bin $files/box.json " --json --output "$files/b"
cd "$files"
expect "- baseline.json box.json facts.d " --require ""
expect "baseline.json box.json " --compare a.json b
expect "facts.d " --common f
expect "- " --compare a.json -
expect "--json " --compare a.json --js
expect "" --dump ""
expect "" --page version ""
expect "" ""
expect "- " --require = -
echo "completion offers: $options"
