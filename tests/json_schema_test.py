#!/usr/bin/env python3
"""Runs talmiro --json the ways a display of the given kind allows and validates
every output against the installed JSON Schema; checks that each names the
platform and surface it was taken from, and gives requested and granted
framebuffer side by side. Every output is read back: compared with itself it
is the same, and the reader knows each of its keys (no warning). Outputs of
the same machine taken on different platforms offer the same: compared two by
two, each pair exits 0, and what differs in how they were taken is shown apart.

Usage: json_schema_test.py SCHEMA PROGRAM x11|x11-without-glx|wayland|no-display
"""
import itertools
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None}

# (arguments, environment changes (None removes), platform, surface)
RUNS = {
    "x11": [
        (["--json"], {}, "xcb", "window"),
        (["--json", "--platform", "surfaceless"], {}, "surfaceless", "pbuffer"),
        (["--json", "--platform", "device"], {}, "device", "pbuffer"),
        # Qt's offscreen platform has no window of a display: EGL's facts, labelled so.
        (["--json"], {"QT_QPA_PLATFORM": "offscreen"}, "surfaceless", "pbuffer"),
        # Qt's X11 windows through EGL instead of GLX.
        (["--json"], {"QT_XCB_GL_INTEGRATION": "xcb_egl"}, "xcb", "window"),
    ],
    # An X server without GLX (and of 16 bits): Qt takes EGL by itself.
    "x11-without-glx": [
        (["--json"], {}, "xcb", "window"),
    ],
    "wayland": [
        (["--json"], {}, "wayland", "window"),
        (["--json"], {"QT_QPA_PLATFORM": "wayland-egl"}, "wayland", "window"),
        (["--json", "--platform", "surfaceless"], {}, "surfaceless", "pbuffer"),
    ],
    "no-display": [
        (["--json"], NO_DISPLAY, "surfaceless", "pbuffer"),
        # A platform from the environment that finds no display falls back to EGL.
        (["--json"], dict(NO_DISPLAY, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="talmiro-nowhere"),
         "surfaceless", "pbuffer"),
        (["--json", "--platform", "device"], NO_DISPLAY, "device", "pbuffer"),
    ],
}


def run(program, arguments, changes):
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return subprocess.run([program] + arguments, env=env, capture_output=True, text=True,
                          timeout=60)


def read_back(program, outputs, folder):
    """Problems of reading the outputs back: each against itself, and each pair."""
    problems = []
    files = []
    for i, (what, text) in enumerate(outputs):
        path = os.path.join(folder, "facts%d.json" % i)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        files.append((what, path, json.loads(text)["platform"]))
    for what, path, _ in files:
        result = run(program, ["--compare", path, path], {})
        if result.returncode != 0 or result.stdout or result.stderr:
            problems.append("%s read back: exit status %d, %s%s" % (
                what, result.returncode, result.stdout, result.stderr))
    for (what_a, a, platform_a), (what_b, b, platform_b) in itertools.combinations(files, 2):
        result = run(program, ["--compare", a, b], {})
        if result.returncode != 0 or result.stderr:
            problems.append("%s against %s: exit status %d\n%s%s" % (
                what_a, what_b, result.returncode, result.stdout, result.stderr))
        elif platform_a != platform_b and \
                "How the facts were taken (not a difference):" not in result.stdout:
            problems.append("%s against %s: how they were taken is not shown\n%s" % (
                what_a, what_b, result.stdout))
    return problems


def main():
    schema_path, program, kind = sys.argv[1:4]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    failures = 0
    outputs = []
    runs = list(RUNS[kind])
    if kind == "wayland" and os.environ.get("DISPLAY"):
        # The same machine on X11 too, to compare the two displays' facts.
        runs.append((["--json", "--platform", "xcb"], {}, "xcb", "window"))
    for arguments, changes, platform, surface in runs:
        what = " ".join("%s=%s" % item for item in changes.items() if item[1]) + " " + \
            " ".join(arguments)
        result = run(program, arguments, changes)
        problems = []
        if result.returncode != 0:
            problems.append("exit status %d: %s" % (result.returncode, result.stderr.strip()))
        else:
            facts = json.loads(result.stdout)
            problems += ["%s: %s" % ("/".join(map(str, error.absolute_path)) or "(root)",
                                     error.message)
                         for error in validator.iter_errors(facts)]
            taken = (facts.get("platform"), facts.get("surface"))
            if taken != (platform, surface):
                problems.append("taken from %s/%s, expected %s/%s" % (taken + (platform, surface)))
            if not problems:
                outputs.append((what.strip(), result.stdout))
                print("%s: %s/%s, requested %s, framebuffer %s" % (
                    what.strip(), platform, surface, json.dumps(facts["requested"]),
                    json.dumps(facts["framebuffer"])))
        for problem in problems:
            print("%s: %s" % (what.strip(), problem))
        failures += len(problems)
    with tempfile.TemporaryDirectory() as folder:
        for problem in read_back(program, outputs, folder):
            print(problem)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
