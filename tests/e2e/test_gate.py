"""talmiro --require as a CI job runs it: each kind of baseline, and a machine
without GL, with its exit status, its line, and its verdict as JSON, JUnit
XML (validated against the JUnit schema GitLab reads) and GitHub annotations:
  python3 test_gate.py Gate.test_each_baseline
with TALMIRO set to the executable."""

import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import program_path  # noqa: E402

import jsonschema  # noqa: E402

SOURCE = pathlib.Path(__file__).resolve().parents[2]
JUNIT_SCHEMA = SOURCE / "tests" / "junit" / "junit.xsd"

# No display, and EGL without any vendor library: no context at all.
NO_GL = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None,
         "__EGL_VENDOR_LIBRARY_FILENAMES": "/nonexistent.json"}


def run(arguments, env=None, stdin=b""):
    environment = dict(os.environ, LC_ALL="C")
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    return subprocess.run([program_path()] + arguments, input=stdin, capture_output=True,
                          env=environment, timeout=60)


class Row:
    """A baseline (its text; None: standard input's), where it runs, and what
    each output of the verdict says. shortfalls: the reason of each in
    --json; trouble: the reason when the gate cannot check."""

    def __init__(self, name, text, status, line, shortfalls=(), trouble=None, env=None,
                 stdin=False, checked=0):
        self.name, self.text, self.status, self.line = name, text, status, line
        self.shortfalls, self.trouble, self.env = list(shortfalls), trouble, env
        self.stdin, self.checked = stdin, checked


ROWS = [
    Row("unknown key", '{"schema_version": 2, "extension": ["GL_KHR_debug"]}', 2,
        r"talmiro: {baseline}: 'extension' is no key that talmiro \d+\.\d+\.\d+ knows \(it reads "
        r"schema_version 1 and 2\); nothing was checked", trouble="unknown_keys"),
    Row("empty baseline", "{}", 2,
        r"talmiro: {baseline} names nothing to check \(no extension, limit, version or "
        r"accelerated: true\); nothing was checked", trouble="nothing_to_check"),
    Row("nothing a machine offers", '{"schema_version": 2, "renderer": "llvmpipe"}', 2,
        r"talmiro: {baseline} names nothing to check .*", trouble="nothing_to_check"),
    Row("no schema_version, from standard input", '{"profiles":{"core":{"version":"4.5"}}}', 0,
        r"standard input is met on {machine}: 1 version checked", stdin=True, checked=1),
    Row("newer schema", '{"schema_version": 3, "extensions": ["GL_KHR_debug"]}', 2,
        r"talmiro: {baseline}: schema_version 3 is newer than talmiro \d+\.\d+\.\d+ reads "
        r"\(1 or 2\); a later talmiro reads it", trouble="unreadable_baseline"),
    Row("met", json.dumps({"schema_version": 2, "extensions": ["GL_ARB_multisample"],
                           "limits": {"max_texture_size": 1024, "max_viewport_dims": [64, 64]}}),
        0, r"{baseline} is met on {machine}: 1 extension and 2 limits checked", checked=3),
    Row("unmet", json.dumps({"schema_version": 2, "extensions": ["GL_TALMIRO_nowhere"],
                             "limits": {"max_texture_size": 1 << 30},
                             "profiles": {"core": {"version": "9.9"}}}),
        1, r"extension GL_TALMIRO_nowhere is missing\n"
        r"limits\.max_texture_size is \d+; the baseline needs at least 1073741824\n"
        r'profiles\.core\.version is "[^"]+"; the baseline needs "9\.9" or higher',
        shortfalls=["extension_missing", "limit_short", "version_low"], checked=3),
    Row("the layers beneath GL and beyond the limits",
        json.dumps({"glx": {"version": "1.3", "extensions": ["GLX_ARB_multisample"],
                            "fbconfigs": [{"double_buffer": True, "red": 8, "green": 8,
                                           "blue": 8, "alpha": 8, "samples": 4},
                                          {"srgb": True}]},
                    "egl": {"client_extensions": ["EGL_MESA_platform_surfaceless"],
                            "platforms": {"surfaceless": {"version": "1.4",
                                                          "configs": [{"red": 8}]}}},
                    "profiles": {"core": {
                        "compressed_texture_formats": ["GL_COMPRESSED_RGB8_ETC2"],
                        "shading_language_versions": ["330", "300 es"]}}}),
        0, r"{baseline} is met on {machine}: 3 extensions, 4 versions and 3 configurations "
        r"checked", checked=10),
    Row("EGL extensions on any platform",
        json.dumps({"egl": {"extensions": ["EGL_KHR_surfaceless_context",
                                           "EGL_TALMIRO_nowhere"]}}),
        1, r"extension EGL_TALMIRO_nowhere is missing on every EGL platform",
        shortfalls=["extension_missing"], checked=2),
    Row("OpenGL ES limits",
        json.dumps({"profiles": {"es": {"limits": {"max_texture_size": 1024,
                                                   "min_program_texel_offset": -8,
                                                   "max_compute_work_group_count": [1 << 30, 1, 1]}}}}),
        1, r"profiles\.es\.limits\.max_compute_work_group_count is \[\d+,\d+,\d+\]; the "
        r"baseline needs \[1073741824,1,1\] or better",
        shortfalls=["limit_short"], checked=3),
    Row("a configuration and a shading language version nowhere",
        json.dumps({"glx": {"fbconfigs": [{"samples": 64}]},
                    "profiles": {"core": {"shading_language_versions": ["999"]}}}),
        1, r'no configuration of glx\.fbconfigs offers \{"samples":64\}\n'
        r'shading language version "999" is not offered in profiles\.core',
        shortfalls=["not_offered", "not_offered"], checked=2),
    Row("a column no configuration has",
        json.dumps({"extensions": ["GL_ARB_multisample"],
                    "glx": {"fbconfigs": [{"multisamples": 4}]}}), 2,
        r"talmiro: {baseline}: 'glx\.fbconfigs\[0\]\.multisamples' is no key that talmiro "
        r"\d+\.\d+\.\d+ knows .*; nothing was checked", trouble="unknown_keys"),
    Row("no GL", json.dumps({"schema_version": 2, "extensions": ["GL_ARB_multisample"]}), 2,
        r"talmiro: .*no OpenGL context.*", trouble="no_opengl", env=NO_GL),
]


class Gate(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        facts = run(["--json"])
        if facts.returncode != 0:
            raise AssertionError("--json failed: %s" % facts.stderr.decode())
        facts = json.loads(facts.stdout)
        cls.machine = "%s by %s, OpenGL %s" % (facts["collection"]["host"], facts["renderer"],
                                               facts["profiles"]["compatibility"]["version"])
        with open(SOURCE / "data" / "require.schema.json", encoding="utf-8") as f:
            cls.verdict_schema = jsonschema.Draft202012Validator(json.load(f))
        with open(SOURCE / "data" / "baseline.schema.json", encoding="utf-8") as f:
            cls.baseline_schema = jsonschema.Draft202012Validator(json.load(f))

    def expected_line(self, row, baseline):
        return (row.line.replace("{baseline}", re.escape(baseline))
                .replace("{machine}", re.escape(self.machine)))

    def run_row(self, row, path, form):
        arguments = ["--require", "-" if row.stdin else path] + form
        return run(arguments, env=row.env, stdin=row.text.encode() if row.stdin else b"")

    def check_lines(self, row, path, shown):
        result = self.run_row(row, path, [])
        self.assertEqual(result.returncode, row.status, result.stderr)
        if row.trouble:
            self.assertEqual(result.stdout, b"")
            self.assertRegex(result.stderr.decode(),
                             r"\A%s\n\Z" % self.expected_line(row, shown))
        else:
            self.assertEqual(result.stderr, b"")
            self.assertRegex(result.stdout.decode(), r"\A%s\n\Z" % self.expected_line(row, shown))

    def check_json(self, row, path, shown):
        result = self.run_row(row, path, ["--json"])
        self.assertEqual(result.returncode, row.status, result.stderr)
        verdict = json.loads(result.stdout)
        self.assertEqual(list(self.verdict_schema.iter_errors(verdict)), [])
        self.assertEqual(verdict["baseline"], shown)
        self.assertEqual(verdict["met"], row.status == 0)
        self.assertEqual([s["reason"] for s in verdict["shortfalls"]], row.shortfalls)
        self.assertEqual(verdict.get("trouble", {}).get("reason"), row.trouble)
        checked = verdict["checked"]
        self.assertEqual(checked["extensions"] + checked["limits"] + checked["versions"] +
                         checked["configs"], row.checked)
        for shortfall in verdict["shortfalls"]:
            needed = shortfall["needed"]
            named = {"extension_missing": needed,
                     "not_offered": json.dumps(needed, sort_keys=True, separators=(",", ":"))}
            self.assertIn(named.get(shortfall["reason"], shortfall["key"]), shortfall["message"])
        found = {s["key"]: s["found"] for s in verdict["shortfalls"]}
        if "limits.max_texture_size" in found:
            self.assertIsInstance(found["limits.max_texture_size"], int)
        if row.trouble:
            self.assertRegex(verdict["trouble"]["message"],
                             self.expected_line(row, shown).replace("talmiro: ", "", 1))

    def check_junit(self, row, path, shown, directory):
        result = self.run_row(row, path, ["--junit"])
        self.assertEqual(result.returncode, row.status, result.stderr)
        report = os.path.join(directory, "report.xml")
        pathlib.Path(report).write_bytes(result.stdout)
        valid = subprocess.run(["xmllint", "--noout", "--schema", str(JUNIT_SCHEMA), report],
                               capture_output=True)
        self.assertEqual(valid.returncode, 0, valid.stderr.decode())
        suite = ElementTree.fromstring(result.stdout).find("testsuite")
        self.assertEqual(suite.get("name"), shown)
        cases = suite.findall("testcase")
        failures = [f.get("type") for case in cases for f in case.findall("failure")]
        errors = [e.get("type") for case in cases for e in case.findall("error")]
        self.assertEqual(failures, row.shortfalls)
        self.assertEqual(errors, [row.trouble] if row.trouble else [])
        self.assertEqual(len(cases), 1 if row.trouble else row.checked)
        self.assertEqual((suite.get("tests"), suite.get("failures"), suite.get("errors")),
                         (str(len(cases)), str(len(failures)), str(len(errors))))

    def check_annotations(self, row, path, shown):
        result = self.run_row(row, path, ["--github-annotations"])
        self.assertEqual(result.returncode, row.status, result.stderr)
        lines = result.stdout.decode().splitlines()
        where = "" if row.stdin else "file=%s," % shown.replace(":", "%3A").replace(",", "%2C")
        if row.status == 0:
            self.assertEqual(len(lines), 1, lines)
            self.assertTrue(lines[0].startswith("::notice %stitle=talmiro --require::" % where),
                            lines[0])
            return
        expected = max(len(row.shortfalls), 1)
        self.assertEqual(len(lines), expected, lines)
        for line in lines:
            self.assertRegex(line, r"\A::error %stitle=talmiro --require[^:]*::\S" %
                             re.escape(where))

    def test_each_baseline(self):
        with tempfile.TemporaryDirectory() as directory:
            for row in ROWS:
                with self.subTest(row=row.name):
                    path = os.path.join(directory, "baseline.json")
                    pathlib.Path(path).write_text(row.text, encoding="utf-8")
                    shown = "standard input" if row.stdin else path
                    if not row.trouble:
                        self.assertEqual(list(self.baseline_schema.iter_errors(
                            json.loads(row.text))), [])
                    self.check_lines(row, path, shown)
                    self.check_json(row, path, shown)
                    self.check_junit(row, path, shown, directory)
                    self.check_annotations(row, path, shown)

    def test_a_baseline_that_is_no_file_is_a_verdict_in_error(self):
        """CI reads the trouble from the report, not only from the log."""
        result = run(["--require", "/nonexistent/baseline.json", "--junit"])
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"no such file", result.stderr)
        error = ElementTree.fromstring(result.stdout).find("testsuite/testcase/error")
        self.assertEqual(error.get("type"), "unreadable_baseline")

    def test_counts_in_german(self):
        needs = json.dumps({"extensions": ["GL_ARB_multisample"],
                            "limits": {"max_texture_size": 1024, "max_lights": 1},
                            "profiles": {"core": {"version": "3.3"}}})
        result = run(["--require", "-"], env={"LC_ALL": "de_DE.UTF-8"}, stdin=needs.encode())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout.decode(),
                         r"\AStandardeingabe ist auf .+ erfüllt: 1 Extension, 2 Grenzwerte "
                         r"und 1 Version geprüft\n\Z")


if __name__ == "__main__":
    unittest.main()
