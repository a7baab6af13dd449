#!/usr/bin/env python3
"""Runs talmiro --json the ways a display of the given kind allows and validates
every output against the installed JSON Schema; checks that each names the
platform and surface it was taken from, and gives requested and granted
framebuffer side by side.

Usage: json_schema_test.py SCHEMA PROGRAM x11|x11-without-glx|wayland|no-display
"""
import json
import os
import subprocess
import sys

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


def main():
    schema_path, program, kind = sys.argv[1:4]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    failures = 0
    for arguments, changes, platform, surface in RUNS[kind]:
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
                print("%s: %s/%s, requested %s, framebuffer %s" % (
                    what.strip(), platform, surface, json.dumps(facts["requested"]),
                    json.dumps(facts["framebuffer"])))
        for problem in problems:
            print("%s: %s" % (what.strip(), problem))
        failures += len(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
