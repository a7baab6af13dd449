"""What the program loads: itself Qt Core alone, the GL driver, the display's
libraries and Qt's GUI libraries only in the modules beside it, where a run
needs them. LD_DEBUG=libs names the process of every library started.
  python3 test_loaded_libraries.py LoadedLibraries.test_files_alone
with TALMIRO set to the executable."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import (SLOWDOWN, Desktop, assert_no_facts, environment,  # noqa: E402
                     program_path)

FACTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "facts")
MACHINE = os.path.join(FACTS, "machine.json")
OTHER = os.path.join(FACTS, "version1.json")
BASELINE = os.path.join(FACTS, "baseline.json")
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None}
HEAVY = re.compile(r"^(libGL|libEGL|libGLX|libOpenGL|libGLU|libQt6Gui|libQt6Widgets|libX11|"
                   r"libxcb|libwayland-client|libfontconfig|libfreetype)\b")
STARTED = re.compile(r"^\s*(\d+):\s+calling init: (\S+)")


def run(arguments, env, cwd=None):
    """Runs the program with LD_DEBUG=libs: its status, stdout, its own lines
    on stderr, and the libraries each process started, by process id."""
    program = subprocess.Popen([program_path()] + arguments, env=dict(env, LD_DEBUG="libs"),
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, cwd=cwd)
    stdout, stderr = program.communicate(timeout=60 * SLOWDOWN)
    started, lines = {}, []
    for line in stderr.splitlines():
        match = STARTED.match(line)
        if match:
            started.setdefault(int(match.group(1)), set()).add(os.path.basename(match.group(2)))
        elif not re.match(r"^\s*\d+:", line):
            lines.append(line)
    return program, stdout, lines, started


def heavy(names):
    return sorted(name for name in names if HEAVY.match(name))


class LoadedLibraries(unittest.TestCase):
    def test_files_alone(self):
        """Runs that need no facts of this machine: no process loads any of them."""
        cases = [(["--version"], 0), (["--help"], 0), (["--no-such-option"], 2),
                 (["--compare", MACHINE, OTHER], 0), (["--compare", MACHINE, OTHER, "--json"], 0),
                 (["--compare", MACHINE, "-"], 2), (["--common", MACHINE, OTHER], 0)]
        with Desktop(window_manager=False) as desktop:
            for arguments, status in cases:
                with self.subTest(arguments=arguments[:2]):
                    program, stdout, lines, started = run(arguments, desktop.env)
                    self.assertEqual(program.returncode, status, lines)
                    self.assertTrue(stdout or lines)
                    self.assertEqual(set(started), {program.pid}, "no other process")
                    self.assertEqual(heavy(started[program.pid]), [])

    def test_facts_in_the_probe_process_alone(self):
        """Runs that take this machine's facts: the driver and the display's
        libraries are loaded, but not in the program's own process."""
        # Whether this machine meets the baseline or matches the file is its own.
        cases = [(["--json"], {0}), (["--require", BASELINE], {0, 1}),
                 (["--compare", MACHINE], {0, 1})]
        with Desktop(window_manager=False) as desktop:
            for env in (desktop.env, environment(os.environ, NO_DISPLAY)):
                for arguments, status in cases:
                    with self.subTest(arguments=arguments[0], display=env.get("DISPLAY")):
                        program, stdout, lines, started = run(arguments, env)
                        self.assertIn(program.returncode, status, lines[-20:])
                        self.assertTrue(stdout)
                        self.assertEqual(heavy(started[program.pid]), [])
                        elsewhere = set().union(*(names for pid, names in started.items()
                                                  if pid != program.pid))
                        self.assertNotEqual(heavy(elsewhere), [], "the driver was loaded")


class Modules(unittest.TestCase):
    """The modules are found beside the program's own file, however it is
    started; one line where they are not there."""

    def test_started_through_a_link_from_elsewhere(self):
        with tempfile.TemporaryDirectory() as folder:
            link = os.path.join(folder, "talmiro")
            os.symlink(program_path(), link)
            program = subprocess.run([link, "--json"], env=environment(os.environ, NO_DISPLAY),
                                     cwd="/", capture_output=True, text=True,
                                     timeout=60 * SLOWDOWN)
            self.assertEqual(program.returncode, 0, program.stderr)
            self.assertTrue(json.loads(program.stdout)["renderer"])

    def test_missing_module(self):
        """A copy of the program without its modules: what needs none still
        works; the rest is one line naming the module's path, in the user's
        language, and the status of a failure (trouble where 1 would say
        different)."""
        with tempfile.TemporaryDirectory() as folder:
            folder = os.path.realpath(folder)
            os.mkdir(os.path.join(folder, "bin"))
            copy = os.path.join(folder, "bin", "talmiro")
            shutil.copy(program_path(), copy)
            env = environment(os.environ, NO_DISPLAY)
            version = subprocess.run([copy, "--version"], env=env, capture_output=True, text=True)
            self.assertEqual((version.returncode, version.stderr), (0, ""))
            modules = os.path.join(folder, "lib", "talmiro", "modules")
            cases = [([], "C", 1, "talmiro-window.so", "the module %s cannot be loaded: "),
                     (["--json"], "C", 1, "talmiro-probe.so", "the module %s cannot be loaded: "),
                     (["--compare", MACHINE], "C", 2, "talmiro-probe.so",
                      "the module %s cannot be loaded: "),
                     (["--dump"], "de_DE.UTF-8", 1, "talmiro-probe.so",
                      "das Modul %s kann nicht geladen werden: ")]
            for arguments, language, status, module, text in cases:
                with self.subTest(arguments=arguments, language=language):
                    program = subprocess.run([copy] + arguments, env=dict(env, LC_ALL=language),
                                             capture_output=True, text=True,
                                             timeout=60 * SLOWDOWN)
                    self.assertEqual(program.returncode, status)
                    assert_no_facts(self, arguments, program.stdout)
                    path = os.path.join(modules, module)
                    # dlerror()'s own text, in the C library's language, follows.
                    self.assertRegex(program.stderr, "^talmiro: %s%s: [^\n]+\n$" %
                                     (re.escape(text % path), re.escape(path)))


if __name__ == "__main__":
    unittest.main()
