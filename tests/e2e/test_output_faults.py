"""Where the output goes when writing it fails: a file-size limit, a full
file system, a device that takes nothing; and --output FILE, which is
written whole or not at all. Each run is the built program as a process
without a display (the facts through EGL).
  python3 test_output_faults.py OutputFile.test_every_output_mode
with TALMIRO set to the executable."""

import contextlib
import os
import re
import resource
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import SLOWDOWN, environment, program_path  # noqa: E402

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None, "LC_ALL": "C.UTF-8"}
FACTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "facts")
MACHINE = os.path.join(FACTS, "machine.json")
BASELINE = os.path.join(FACTS, "baseline.json")
OLD = b"the file as it was before the run\n"
# The facts of one run and the next differ only in when they were taken.
WHEN = re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ|timestamp_seconds \d+")


def run(arguments, stdout=subprocess.PIPE, file_size=None, env=None):
    def limited():
        os.umask(0o077)  # --output's mode is its own, whatever the umask
        if file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
    return subprocess.run([program_path()] + arguments, stdout=stdout, stderr=subprocess.PIPE,
                          env=environment(os.environ, dict(NO_DISPLAY, **(env or {}))),
                          timeout=60 * SLOWDOWN, preexec_fn=limited)


def our_lines(result):
    return [line for line in result.stderr.decode().splitlines()
            if line.startswith("talmiro: ")]


@contextlib.contextmanager
def small_file_system(kilobytes):
    """A tmpfs of that size, where the test may mount one (as root), else
    nothing."""
    folder = tempfile.mkdtemp(prefix="talmiro-full-")
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk" % kilobytes, "tmpfs",
                              folder], capture_output=True).returncode == 0
    try:
        yield folder if mounted else None
    finally:
        if mounted:
            subprocess.run(["umount", folder], check=True)
        os.rmdir(folder)


class StandardOutputFaults(unittest.TestCase):
    """A write to standard output that fails is one line and status 1; a
    regular file it went to is left as it was before the run."""

    def check_failed(self, result, reason):
        print("status %d, %s" % (result.returncode, our_lines(result)))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(our_lines(result), ["talmiro: cannot write the output: " + reason],
                         result.stderr)

    def test_file_size_limit(self):
        # ulimit -f 4: no SIGXFSZ, and nothing of the output left in the file,
        # written anew (>) or added to (>>).
        with tempfile.TemporaryDirectory() as folder:
            for mode, before in (("wb", b""), ("ab", OLD)):
                with self.subTest(mode=mode):
                    path = os.path.join(folder, "o.json")
                    with open(path, "wb") as f:
                        f.write(OLD)
                    with open(path, mode) as out:
                        result = run(["--json"], stdout=out, file_size=4096)
                    self.check_failed(result, "File too large")
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), before)

    def test_full_file_system(self):
        with small_file_system(16) as folder:
            if folder is None:
                self.skipTest("no small file system can be mounted here")
            path = os.path.join(folder, "o.json")
            with open(path, "wb") as f:
                f.write(OLD)
            with open(path, "ab") as out:
                result = run(["--json"], stdout=out)
            self.check_failed(result, "No space left on device")
            with open(path, "rb") as f:
                self.assertEqual(f.read(), OLD)

    def test_device_full(self):
        for arguments in (["--json"], ["--metrics"], ["--version"]):
            with self.subTest(arguments=arguments), open("/dev/full", "wb") as out:
                self.check_failed(run(arguments, stdout=out), "No space left on device")

    def test_german_line(self):
        with open("/dev/full", "wb") as out:
            result = run(["--json"], stdout=out, env={"LC_ALL": "de_DE.UTF-8"})
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(our_lines(result), ["talmiro: die Ausgabe kann nicht geschrieben "
                                             "werden: Auf dem Gerät ist kein Speicherplatz mehr "
                                             "verfügbar"])

    def test_line_in_the_locales_encoding(self):
        # A locale of 8 bits (scripts/setup.sh generates it): its bytes, not UTF-8's.
        with open("/dev/full", "wb") as out:
            result = run(["--json"], stdout=out, env={"LC_ALL": "de_DE.ISO-8859-1"})
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr, "talmiro: die Ausgabe kann nicht geschrieben werden: Auf "
                         "dem Gerät ist kein Speicherplatz mehr verfügbar\n".encode("latin-1"))


class OutputFile(unittest.TestCase):
    """--output FILE: the whole output or the file as it was, mode 0644, and
    nothing else left in its folder."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="talmiro-output-")
        self.addCleanup(shutil.rmtree, self.folder)
        self.path = os.path.join(self.folder, "talmiro.prom")
        with open(self.path, "wb") as f:
            f.write(OLD)
        os.chmod(self.path, 0o600)

    def content(self):
        with open(self.path, "rb") as f:
            return f.read()

    def assert_alone(self):
        self.assertEqual(os.listdir(self.folder), ["talmiro.prom"], "no file left beside it")

    def test_every_output_mode(self):
        cases = (["--json"], ["--dump"], ["--summary"], ["--summary", "--json"], ["--metrics"],
                 ["--compare", MACHINE, BASELINE], ["--compare", MACHINE], ["--require", BASELINE],
                 ["--require", BASELINE, "--metrics"], ["--common", MACHINE, BASELINE],
                 ["--version"], ["--help"])
        for arguments in cases:
            with self.subTest(arguments=arguments):
                printed = run(arguments)
                written = run(arguments + ["--output", self.path])
                self.assertEqual(written.returncode, printed.returncode, written.stderr)
                self.assertEqual(written.stderr, printed.stderr)
                self.assertEqual(written.stdout, b"")
                self.assertGreater(len(printed.stdout), 0)
                self.assertEqual(WHEN.sub(b"", self.content()), WHEN.sub(b"", printed.stdout))
                self.assertEqual(stat.S_IMODE(os.stat(self.path).st_mode), 0o644)
                self.assert_alone()

    def test_standard_output_named_dash(self):
        result = run(["--version", "--output", "-"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout.decode(), r"^talmiro \d")

    def test_run_without_output_leaves_the_file(self):
        # A baseline that cannot be read: no output at all, status 2.
        result = run(["--require", os.path.join(self.folder, "missing.json"),
                      "--output", self.path])
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(len(our_lines(result)), 1, result.stderr)
        self.assertEqual(self.content(), OLD)

    def test_failed_write_leaves_the_file(self):
        # The new file cannot be written whole: the old one stays, whole.
        result = run(["--json", "--output", self.path], file_size=4096)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(our_lines(result), ["talmiro: cannot write the output to %s: File too "
                                             "large" % self.path])
        self.assertEqual(self.content(), OLD)
        self.assert_alone()

    def test_full_file_system_leaves_the_file(self):
        with small_file_system(16) as folder:
            if folder is None:
                self.skipTest("no small file system can be mounted here")
            path = os.path.join(folder, "talmiro.prom")
            with open(path, "wb") as f:
                f.write(OLD)
            result = run(["--metrics", "--output", path])
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(our_lines(result), ["talmiro: cannot write the output to %s: No "
                                                 "space left on device" % path])
            with open(path, "rb") as f:
                self.assertEqual(f.read(), OLD)
            self.assertEqual(os.listdir(folder), ["talmiro.prom"])

    def test_folder_that_cannot_take_it(self):
        missing = os.path.join(self.folder, "missing", "o.json")
        result = run(["--json", "--output", missing])
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(our_lines(result), ["talmiro: cannot write the output to %s: No such "
                                             "file or directory" % missing])
        result = run(["--json", "--output", self.folder])
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(our_lines(result), ["talmiro: cannot write the output to %s: Is a "
                                             "directory" % self.folder])
        self.assert_alone()


if __name__ == "__main__":
    unittest.main()
