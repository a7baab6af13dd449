"""Runs the README's sample commands and checks that each prints what the
README shows, so that the samples cannot go stale:
  readme_samples_test.py PROGRAM README.md

A sample is an indented block whose lines starting with "$ " are commands
(run by bash with PROGRAM as talmiro on PATH, in the C locale) and whose other
lines are what the command before them prints. This machine's host, renderer
and compatibility version are written as the README's sample machine has them
before the comparison; everything else must be the same."""

import json
import os
import re
import subprocess
import sys
import tempfile

# The machine the README's samples were taken on.
SAMPLE_MACHINE = {
    "host": "build7",
    "renderer": "llvmpipe (LLVM 15.0.6, 256 bits)",
    "version": "4.5 (Compatibility Profile) Mesa 22.3.6",
}


def samples(readme):
    """(line number, command, expected output) of each sample command."""
    found = []
    lines = readme.splitlines()
    i = 0
    while i < len(lines):
        match = re.match(r"( +)\$ (.*)", lines[i])
        if not match:
            i += 1
            continue
        indent, command, start = match.group(1), match.group(2), i + 1
        output = []
        i += 1
        while i < len(lines) and lines[i].startswith(indent) and not \
                lines[i][len(indent):].startswith("$ "):
            output.append(lines[i][len(indent):])
            i += 1
        found.append((start, command, "".join(line + "\n" for line in output)))
    return found


def this_machine(environment):
    facts = json.loads(subprocess.run(["talmiro", "--json"], capture_output=True, check=True,
                                      env=environment, timeout=60).stdout)
    return {"host": facts["collection"]["host"], "renderer": facts["renderer"],
            "version": facts["profiles"]["compatibility"]["version"]}


def normalised(text, machine):
    for key in ("renderer", "version"):
        text = text.replace(machine[key], SAMPLE_MACHINE[key])
    return re.sub(r"(?<![\w.-])%s(?![\w.-])" % re.escape(machine["host"]),
                  SAMPLE_MACHINE["host"], text)


def main():
    program, readme_path = sys.argv[1:3]
    with open(readme_path, encoding="utf-8") as f:
        found = samples(f.read())
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        os.symlink(os.path.abspath(program), os.path.join(work, "talmiro"))
        environment = dict(os.environ, LC_ALL="C", PATH=work + os.pathsep + os.environ["PATH"])
        machine = this_machine(environment)
        for line, command, expected in found:
            result = subprocess.run(["bash", "-c", command], capture_output=True, cwd=work,
                                    env=environment, timeout=60)
            actual = normalised(result.stdout.decode("utf-8"), machine)
            if actual != expected:
                failures += 1
                print("README line %d: $ %s\nprints:\n%s\nthe README shows:\n%s"
                      % (line, command, actual, expected))
    if not found:
        print("no samples found in %s" % readme_path)
        sys.exit(1)
    if failures:
        sys.exit(1)
    print("readme samples: %d commands print what the README shows" % len(found))


if __name__ == "__main__":
    main()
