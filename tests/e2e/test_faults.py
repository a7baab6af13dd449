"""Faults a new user or a packager runs into, one row of a table each: the
built program run as a process on its own X server (with the row's server
options), on a headless weston, or with no display at all. Every row checks
the exit status (never a signal, never a hang) and the one line on stderr;
where the program prints facts, they are checked too.
  python3 test_faults.py UserFaults.test_closed_streams
with TALMIRO set to the executable."""

import json
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import SLOWDOWN, Desktop, program_path  # noqa: E402

WITH_WESTON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                           "with-weston.sh")
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None}
NO_EGL = {"__EGL_VENDOR_LIBRARY_FILENAMES": "/none"}
GERMAN = {"LC_ALL": "de_DE.UTF-8"}


class Row:
    """One way to run the program. server: None for no display, "weston",
    or the arguments of Xvfb's screen and options, ("1280x1024x24", [...]).
    stderr: a regular expression the one line after "talmiro: " must match
    in full, or "" for a quiet run. facts: what the JSON's platform and
    surface must be."""

    def __init__(self, name, arguments, status, stderr, env=None, server=("1280x1024x24", []),
                 close_streams=False, facts=None):
        self.name, self.arguments, self.status, self.stderr = name, arguments, status, stderr
        self.env = env or {}
        self.server, self.close_streams, self.facts = server, close_streams, facts


ROWS = [
    # All standard streams closed: stdout cannot be written, and that is a failure, not SIGPIPE.
    Row("closed_streams", ["--json"], 1, None, env=NO_DISPLAY, server=None, close_streams=True),
    Row("closed_streams_window", [], 1, None, env=NO_DISPLAY, server=None, close_streams=True),
    # The window needs a platform that shows windows; these never show one.
    Row("window_offscreen", [], 1,
        r"the window needs Qt's platform xcb or wayland; 'offscreen' shows no window on a display",
        env={"QT_QPA_PLATFORM": "offscreen"}),
    Row("window_offscreen_without_display", [], 1, r".*'offscreen'.*",
        env=dict(NO_DISPLAY, QT_QPA_PLATFORM="offscreen"), server=None),
    Row("window_minimal", ["--page", "misc"], 1, r".*'minimal' shows no window on a display",
        env={"QT_QPA_PLATFORM": "minimal"}),
    # A platform from the environment falls back to EGL, and says so; the option is strict.
    Row("environment_platform_falls_back", ["--json"], 0,
        r"cannot connect to the Wayland display talmiro-nowhere \(.*\); the facts come through "
        r"EGL without a display \(surfaceless\)",
        env=dict(NO_DISPLAY, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="talmiro-nowhere"),
        server=None, facts=("surfaceless", "pbuffer")),
    Row("unreachable_x_display_falls_back", ["--dump"], 0,
        r"cannot open the X display :4711; the facts come through EGL without a display "
        r"\(surfaceless\)", env=dict(NO_DISPLAY, DISPLAY=":4711"), server=None,
        facts=("surfaceless", "pbuffer")),
    Row("option_platform_is_strict", ["--json", "--platform", "wayland"], 1,
        r"cannot connect to the Wayland display talmiro-nowhere .*; without a desktop, run it as: "
        r"xvfb-run -a talmiro --json --platform xcb",
        env=dict(NO_DISPLAY, WAYLAND_DISPLAY="talmiro-nowhere"), server=None),
    Row("wayland_egl_on_a_compositor", ["--json"], 0, "",
        env={"QT_QPA_PLATFORM": "wayland-egl"}, server="weston", facts=("wayland", "window")),
    # Messages of our own are whole in German, with Qt's parser's complaints too.
    Row("german_missing_value", ["--page"], 2,
        r"Nach '--page' fehlt der Wert\. Siehe 'talmiro --help'\.", env=GERMAN, server=None),
    Row("german_unexpected_value", ["--help=x"], 2,
        r"Unerwarteter Wert nach '--help'\. Siehe 'talmiro --help'\.", env=GERMAN, server=None),
    Row("german_no_context_and_no_display", ["--json"], 1,
        r"kein OpenGL-Kontext über EGL \(surfaceless: EGL hat keine Surfaceless-Plattform; "
        r"device: EGL hat keine Device-Plattform\), und kein Display gefunden \(weder DISPLAY "
        r"noch WAYLAND_DISPLAY ist gesetzt\); ohne Desktop starten Sie es so: "
        r"xvfb-run -a talmiro --json",
        env=dict(NO_DISPLAY, **GERMAN, **NO_EGL), server=None),
    # An empty runtime folder variable counts as unset: Qt has nothing to warn about.
    Row("empty_runtime_folder", ["--json"], 0, "", env={"XDG_RUNTIME_DIR": ""},
        facts=("xcb", "window")),
]


def environment(base, changes):
    env = dict(base)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run(row, env):
    command = [program_path()] + row.arguments
    if row.close_streams:
        # The shell closes 0, 1 and 2 before it becomes the program; its status
        # tells a signal as 128 + the signal's number.
        command = ["sh", "-c", 'exec "$0" "$@" <&- >&- 2>&-'] + command
    if row.server == "weston":
        command = ["bash", WITH_WESTON] + command
    return subprocess.run(command, env=env, capture_output=True, text=True,
                          timeout=60 * SLOWDOWN)


class UserFaults(unittest.TestCase):
    def check(self, row):
        if row.server in (None, "weston"):
            result = run(row, environment(os.environ, row.env))
        else:
            screen, options = row.server
            with Desktop(window_manager=False, screen=screen, server_args=options) as desktop:
                result = run(row, environment(desktop.env, row.env))
        print("%s: status %d, stderr %r" % (row.name, result.returncode, result.stderr.strip()))
        self.assertEqual(result.returncode, row.status, result.stderr)
        ours = [line for line in result.stderr.splitlines() if line.startswith("talmiro: ")]
        if row.stderr == "":
            self.assertEqual(result.stderr, "", "a quiet run")
        elif row.stderr is not None:
            self.assertEqual(len(ours), 1, result.stderr)
            self.assertRegex(ours[0][len("talmiro: "):], "^(?:%s)$" % row.stderr)
        if row.facts:
            if "--dump" in row.arguments:
                self.assertRegex(result.stdout, re.compile(
                    r"^Plattform: +%s\nOberfläche: +%s$" % row.facts, re.M))
                return
            facts = json.loads(result.stdout)
            self.assertEqual((facts["platform"], facts["surface"]), row.facts)
            self.assertTrue(facts["renderer"])
        elif row.status != 0:
            self.assertEqual(result.stdout, "")


def add_rows():
    for row in ROWS:
        def test(self, row=row):
            self.check(row)
        test.__doc__ = row.name
        setattr(UserFaults, "test_" + row.name, test)


add_rows()

if __name__ == "__main__":
    unittest.main()
