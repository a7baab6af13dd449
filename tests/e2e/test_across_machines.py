"""talmiro --compare, --require and --common run as processes:
  python3 test_across_machines.py BadInput.test_compare
with TALMIRO set to the executable. This machine's facts come from the
display the tests run on or, without one, through EGL; Mesa's overrides
make other configurations of it."""

import json
import os
import pathlib
import re
import resource
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import program_path  # noqa: E402

import jsonschema  # noqa: E402

SOURCE = pathlib.Path(__file__).resolve().parents[2]
FACTS = SOURCE / "tests" / "facts"
MACHINE = str(FACTS / "machine.json")
BASELINE = str(FACTS / "baseline.json")


def run(arguments, env=None, stdin=b"", preexec_fn=None):
    environment = dict(os.environ)
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    return subprocess.run([program_path()] + arguments, input=stdin, capture_output=True,
                          env=environment, timeout=60, preexec_fn=preexec_fn)


def schema(name):
    with open(SOURCE / "data" / name, encoding="utf-8") as f:
        return jsonschema.Draft202012Validator(json.load(f))


def write(directory, name, content):
    path = os.path.join(directory, name)
    with open(path, "wb") as f:
        f.write(content if isinstance(content, bytes) else content.encode())
    return path


def write_big_machine(directory):
    """This machine's facts with 400,000 vendor limits more: about 12 MB."""
    machine = json.loads(pathlib.Path(MACHINE).read_text())
    machine["limits"].update(("vendor_limit_%06d" % i, i) for i in range(400000))
    return write(directory, "big.json", json.dumps(machine))


class BadInput(unittest.TestCase):
    """Each bad file: one line on stderr naming it and the fault, exit 2,
    nothing on stdout, for each option that reads files."""

    def cases(self, directory):
        machine = pathlib.Path(MACHINE).read_bytes()
        huge = os.path.join(directory, "huge.json")
        with open(huge, "wb") as f:
            f.truncate(100 * 1024 * 1024)
        wrong_type = json.loads(machine)
        wrong_type["limits"]["max_lights"] = "8"
        return [
            (os.path.join(directory, "missing.json"), "no such file"),
            ("/proc/self/mem", "cannot be read (Input/output error)"),
            (directory, "a directory, not a file"),
            (write(directory, "text.json", "GL_ARB_compute_shader\n"), "not JSON"),
            (write(directory, "cut.json", machine[:len(machine) // 2]),
             "the JSON ends before it is complete"),
            (write(directory, "v3.json", '{"schema_version": 3}'),
             "schema_version 3 is newer than talmiro"),
            (write(directory, "type.json", json.dumps(wrong_type)),
             "'limits.max_lights' is a string; expected a number"),
            (huge, "larger than 16 MiB"),
            (write(directory, "latin1.json", b'{"schema_version": 2, "vendor": "M\xe9sa"}'),
             "holds bytes that are not UTF-8"),
            # A syntax error is named with its place, wherever it is; only an
            # end within a value is a truncation.
            (write(directory, "comma.json",
                   '{"schema_version": 2,\n "limits": {"max_lights": 8 "aux_buffers": 0}}'),
             "not JSON at line 2, column 29: expected ',' or '}'"),
            (write(directory, "trailing.json", '{"schema_version": 2, "extensions": ["GL_x",]}'),
             "not JSON at line 1, column 45: a comma with no value after it"),
            (write(directory, "hex.json", '{"schema_version": 2, "limits": {"max_lights": 0x10}}'),
             "not JSON at line 1, column 48: a hexadecimal number; JSON takes decimal ones"),
            (write(directory, "deep.json", "[" * 100000), "nested deeper than 512 levels"),
            # A key with a dot would come out of --common as another key.
            (write(directory, "dot.json", '{"schema_version": 2, "limits": {"a.b": 1}}'),
             "'limits' holds the key \"a.b\"; no key of the facts has a dot"),
        ]

    def check(self, arguments_for):
        with tempfile.TemporaryDirectory() as directory:
            for path, fault in self.cases(directory):
                with self.subTest(path=path):
                    result = run(arguments_for(path))
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(result.stdout, b"")
                    lines = result.stderr.decode().splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertTrue(lines[0].startswith("talmiro: %s: " % path), lines[0])
                    self.assertIn(fault, lines[0])

    def test_compare(self):
        self.check(lambda path: ["--compare", MACHINE, path])

    def test_require(self):
        # The file is read before any facts of this machine are taken.
        self.check(lambda path: ["--require", path])

    def test_common(self):
        self.check(lambda path: ["--common", MACHINE, path, BASELINE])

    def test_standard_input(self):
        machine = pathlib.Path(MACHINE).read_bytes()
        same = run(["--compare", "-", MACHINE], stdin=machine)
        self.assertEqual((same.returncode, same.stdout, same.stderr), (0, b"", b""))
        cut = run(["--common", MACHINE, "-"], stdin=machine[:100])
        self.assertEqual((cut.returncode, cut.stdout), (2, b""))
        self.assertEqual(cut.stderr.decode(), "talmiro: standard input: the JSON ends before it is "
                                              "complete (a truncated file?)\n")

    def test_a_file_that_does_not_fit_into_memory(self):
        if b"__asan_init" in pathlib.Path(program_path()).read_bytes():
            self.skipTest("AddressSanitizer reserves more address space than the limit leaves")
        with tempfile.TemporaryDirectory() as directory:
            big = write_big_machine(directory)

            def limited():
                resource.setrlimit(resource.RLIMIT_AS, (150 << 20, 150 << 20))
            for env, line in (({}, "too little memory to read it"),
                              ({"LC_ALL": "de_DE.UTF-8"}, "zu wenig Speicher, um sie zu lesen")):
                with self.subTest(env=env):
                    result = run(["--common", MACHINE, big], env=env, preexec_fn=limited)
                    self.assertEqual((result.returncode, result.stdout), (2, b""), result.stderr)
                    self.assertEqual(result.stderr.decode(), "talmiro: %s: %s\n" % (big, line))
            # Without the limit the same file is read, in about as many seconds
            # as it has megabytes at most (bench/facts_files.py measures it).
            self.assertEqual(run(["--common", MACHINE, big]).returncode, 0)

    def test_any_memory_limit_gives_the_facts_or_the_message(self):
        """Wherever memory runs out while a file is read, that is the message, never a crash."""
        if b"__asan_init" in pathlib.Path(program_path()).read_bytes():
            self.skipTest("AddressSanitizer reserves more address space than the limit leaves")
        with tempfile.TemporaryDirectory() as directory:
            big = write_big_machine(directory)
            outcomes = set()
            for mebibytes in range(60, 260, 20):
                def limited(mebibytes=mebibytes):
                    resource.setrlimit(resource.RLIMIT_AS, (mebibytes << 20, mebibytes << 20))
                result = run(["--common", MACHINE, big], preexec_fn=limited)
                with self.subTest(mebibytes=mebibytes):
                    self.assertIn((result.returncode, result.stderr.decode()),
                                  {(0, ""), (2, "talmiro: %s: too little memory to read it\n" % big)})
                outcomes.add(result.returncode)
            self.assertEqual(outcomes, {0, 2})

    def test_in_german(self):
        result = run(["--compare", MACHINE, "/nonexistent.json"], env={"LC_ALL": "de_DE.UTF-8"})
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(), "talmiro: /nonexistent.json: Datei nicht gefunden\n")

    def test_a_file_name_that_is_not_utf8(self):
        """A name is bytes: it opens in every locale and is printed escaped."""
        with tempfile.TemporaryDirectory() as directory:
            latin1 = os.path.join(directory.encode(), b"m\xe9.json")
            with open(latin1, "wb") as f:
                f.write(pathlib.Path(MACHINE).read_bytes())
            missing = os.path.join(directory.encode(), b"gone\xff.json")
            shown = directory + "/gone\\xff.json"
            for locale, no_such_file in (("C", "no such file"),
                                         ("de_DE.UTF-8", "Datei nicht gefunden"),
                                         ("de_DE.ISO-8859-1", "Datei nicht gefunden")):
                same = run(["--compare", latin1, MACHINE], env={"LC_ALL": locale})
                self.assertEqual((same.returncode, same.stderr), (0, b""), locale)
                common = run(["--common", latin1, latin1], env={"LC_ALL": locale})
                self.assertEqual(common.returncode, 0, locale)
                gone = run(["--compare", missing, MACHINE], env={"LC_ALL": locale})
                self.assertEqual(gone.returncode, 2, locale)
                self.assertEqual(gone.stderr, ("talmiro: %s: %s\n" % (shown, no_such_file)).encode(
                    "utf-8" if "UTF-8" in locale or locale == "C" else "latin-1"), locale)

    def test_system_errors_in_german(self):
        """The system's own words are German too where only files are read."""
        with tempfile.TemporaryDirectory() as directory:
            loop = os.path.join(directory, "loop.json")
            os.symlink(loop, loop)
            opened = "talmiro: %s: kann nicht geöffnet werden (Zu viele Ebenen aus symbolischen " \
                     "Links)\n" % loop
            full = "talmiro: die Ausgabe kann nicht geschrieben werden: Auf dem Gerät ist kein " \
                   "Speicherplatz mehr verfügbar\n"
            other = json.loads(pathlib.Path(MACHINE).read_text())
            other["limits"]["max_lights"] = 16
            different = write(directory, "other.json", json.dumps(other))
            rows = [
                (["--compare", loop, MACHINE], None, 2, opened),
                (["--common", MACHINE, loop], None, 2, opened),
                (["--compare", MACHINE, different], "/dev/full", 2, full),
                (["--common", MACHINE], "/dev/full", 2, full),
                (["--help"], "/dev/full", 1, full),
                (["--version"], "/dev/full", 1, full),
            ]
            for arguments, stdout, status, line in rows:
                with self.subTest(arguments=arguments, stdout=stdout):
                    with open(stdout or os.devnull, "wb") as out:
                        result = subprocess.run([program_path()] + arguments, stdout=out,
                                                stderr=subprocess.PIPE, timeout=60,
                                                env=dict(os.environ, LC_ALL="de_DE.UTF-8"))
                    self.assertEqual(result.returncode, status, result.stderr)
                    self.assertEqual(result.stderr.decode(), line)


class CompareFiles(unittest.TestCase):
    def test_exit_status_as_diff_has_it(self):
        with tempfile.TemporaryDirectory() as directory:
            other = json.loads(pathlib.Path(MACHINE).read_text())
            other["limits"]["max_lights"] = 16
            other_path = write(directory, "other.json", json.dumps(other))
            same = run(["--compare", MACHINE, MACHINE])
            self.assertEqual((same.returncode, same.stdout), (0, b""))
            different = run(["--compare", MACHINE, other_path])
            self.assertEqual(different.returncode, 1, different.stderr)
            renderer = " (llvmpipe (LLVM 15.0.6, 256 bits))"
            self.assertEqual(different.stdout.decode(),
                             "A: %s%s\nB: %s%s\nLimits:\n  limits.max_lights: A 8, B 16 (better in B)\n"
                             "Different: 1 limit\n" % (MACHINE, renderer, other_path, renderer))
            german = run(["--compare", MACHINE, other_path], env={"LC_ALL": "de_DE.UTF-8"})
            self.assertIn("Grenzwerte:\n  limits.max_lights: A 8, B 16 (besser in B)\n",
                          german.stdout.decode())
            as_json = run(["--compare", MACHINE, other_path, "--json"])
            self.assertEqual(as_json.returncode, 1)
            differences = json.loads(as_json.stdout)
            schema("compare.schema.json").validate(differences)
            self.assertEqual(differences["limits"], [
                {"key": "limits.max_lights", "a": 8, "b": 16, "better": "b"}])


class InputEscaped(unittest.TestCase):
    """Names and keys from a file reach the terminal escaped, one line each."""

    def test_compare_and_warnings(self):
        with tempfile.TemporaryDirectory() as directory:
            other = json.loads(pathlib.Path(MACHINE).read_text())
            other["extensions"] += ["\x1b[31mRED", "GL_a\nGL_b", "GL_\u202eevil"]
            other["\x1b]0;title\x07"] = 1
            path = write(directory, "evil\x1b[2J\nname.json", json.dumps(other))
            escaped_path = os.path.join(directory, "evil\\x1b[2J\\x0aname.json")
            result = run(["--compare", MACHINE, path])
            self.assertEqual(result.returncode, 1, result.stderr)
            renderer = " (llvmpipe (LLVM 15.0.6, 256 bits))"
            self.assertEqual(result.stdout.decode().splitlines(), [
                "A: " + MACHINE + renderer, "B: " + escaped_path + renderer,
                "Extensions only in B:", "  \\x1b[31mRED", "  GL_a\\x0aGL_b", "  GL_\\u202eevil",
                "Different: 3 extensions"])
            broken = write(directory, "\x1b[31m.json", '{"schema_version": 2,}')
            result = run(["--require", broken])
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stderr.decode(), "talmiro: %s: not JSON at line 1, column 22: "
                             "a comma with no value after it\n"
                             % os.path.join(directory, "\\x1b[31m.json"))


def facts_of(configuration):
    """This machine's --json under Mesa's overrides."""
    result = run(["--json"], env=configuration)
    if result.returncode != 0:
        raise AssertionError("--json failed: %s" % result.stderr.decode())
    return result.stdout


# Configurations of this machine: as it is, an older GL version, fewer extensions.
CONFIGURATIONS = [
    {},
    {"MESA_GL_VERSION_OVERRIDE": "3.3COMPAT"},
    {"MESA_EXTENSION_OVERRIDE": "-GL_ARB_compute_shader -GL_ARB_gpu_shader_fp64"},
]


class ThisMachine(unittest.TestCase):
    def test_common_baseline_is_met_by_every_configuration(self):
        with tempfile.TemporaryDirectory() as directory:
            files = [write(directory, "facts%d.json" % i, facts_of(c))
                     for i, c in enumerate(CONFIGURATIONS)]
            common = run(["--common"] + files)
            self.assertEqual(common.returncode, 0, common.stderr)
            baseline = json.loads(common.stdout)
            schema("baseline.schema.json").validate(baseline)
            self.assertNotIn("GL_ARB_compute_shader", baseline["extensions"])
            self.assertEqual(baseline["profiles"]["compatibility"]["version"], "3.3")
            baseline_path = write(directory, "baseline.json", common.stdout)
            for configuration in CONFIGURATIONS:
                with self.subTest(configuration=configuration):
                    result = run(["--require", baseline_path], env=configuration)
                    # The gate says it ran: one line of what it checked.
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertRegex(result.stdout.decode(), r"\A%s is met on .+ by .+, OpenGL "
                                     r".+: \d+ extensions, \d+ limits(, \d+ versions and \d+ "
                                     r"configurations| and \d+ versions) checked"
                                     r"\n\Z" % re.escape(baseline_path))
            # The unchanged machine is no baseline for the reduced one.
            short = run(["--require", files[0]], env=CONFIGURATIONS[2])
            self.assertEqual(short.returncode, 1, short.stderr)
            self.assertIn(b"extension GL_ARB_compute_shader is missing\n", short.stdout)

    def test_require_names_what_is_missing(self):
        with tempfile.TemporaryDirectory() as directory:
            baseline = write(directory, "needs.json", json.dumps({
                "schema_version": 2, "extensions": ["GL_ARB_compute_shader", "GL_TALMIRO_nowhere"],
                "profiles": {"compatibility": {"version": "3.0"}}}))
            result = run(["--require", baseline])
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(result.stdout.decode(), "extension GL_TALMIRO_nowhere is missing\n")

    def test_require_at_the_precision_the_gl_gives(self):
        """The driver's float 0.1 is met by a baseline's 0.1; a version
        whose major number is beyond an int is not met by 4.5."""
        facts = json.loads(facts_of({}))
        granularity = facts["limits"]["line_width_granularity"]
        as_float = struct.unpack("f", struct.pack("f", 0.1))[0]
        self.assertEqual(granularity, as_float, "llvmpipe's 0.1f, widened")
        rows = [
            ({"limits": {"line_width_granularity": 0.1}}, 0,
             "{baseline} is met on %s by %s, OpenGL %s: 1 limit checked\n"
             % (facts["collection"]["host"], facts["renderer"],
                facts["profiles"]["compatibility"]["version"])),
            ({"limits": {"line_width_granularity": 0.09}}, 1,
             "limits.line_width_granularity is %r; the baseline needs at most 0.09\n"
             % granularity),
            ({"profiles": {"compatibility": {"version": "9999999999.0"}}}, 1,
             'profiles.compatibility.version is "%s"; the baseline needs "9999999999.0" or '
             "higher\n" % facts["profiles"]["compatibility"]["version"]),
            ({"profiles": {"compatibility": {"version": "4294967300.0"}}}, 1, None),
        ]
        with tempfile.TemporaryDirectory() as directory:
            for needs, status, stdout in rows:
                with self.subTest(needs=needs):
                    baseline = write(directory, "needs.json",
                                     json.dumps(dict(needs, schema_version=2)))
                    result = run(["--require", baseline])
                    self.assertEqual(result.returncode, status, result.stderr)
                    if stdout is not None:
                        self.assertEqual(result.stdout.decode(),
                                         stdout.replace("{baseline}", baseline))

    def test_compare_with_this_machine(self):
        with tempfile.TemporaryDirectory() as directory:
            now = write(directory, "now.json", facts_of({}))
            same = run(["--compare", now])
            self.assertEqual(same.returncode, 0, same.stderr)
            self.assertNotIn(b"Different:", same.stdout)
            older = run(["--compare", now, "--json"], env=CONFIGURATIONS[1])
            self.assertEqual(older.returncode, 1, older.stderr)
            differences = json.loads(older.stdout)
            schema("compare.schema.json").validate(differences)
            self.assertIsNone(differences["b"])
            version = [d for d in differences["versions"]
                       if d["key"] == "profiles.compatibility.version"]
            self.assertEqual(len(version), 1, differences["versions"])
            self.assertEqual(version[0]["better"], "a")
            self.assertTrue(version[0]["b"].startswith("3.3"))

    def test_no_facts_of_this_machine_is_trouble(self):
        # No display, and EGL without any vendor library: no context at all.
        nowhere = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None,
                   "__EGL_VENDOR_LIBRARY_FILENAMES": "/nonexistent.json"}
        self.assertEqual(run(["--json"], env=nowhere).returncode, 1)
        for arguments in (["--compare", MACHINE], ["--require", BASELINE]):
            with self.subTest(arguments=arguments):
                result = run(arguments, env=nowhere)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                self.assertIn(b"no OpenGL context", result.stderr)

    def test_a_platform_that_cannot_start_is_trouble(self):
        # Qt ends the process from within; 1 would say "different" or "short".
        for arguments in (["--compare", MACHINE], ["--require", BASELINE]):
            with self.subTest(arguments=arguments):
                result = run(arguments, env={"QT_QPA_PLATFORM": "eglfs"})
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                self.assertIn(b"the Qt platform 'eglfs' cannot start here", result.stderr)


if __name__ == "__main__":
    unittest.main()
