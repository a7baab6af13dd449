"""A driver that crashes or hangs while the facts are taken, one row of a
table each: a probe beyond the pages' context leaves its part null, is named
in failed_probes and in one line on stderr, and the rest comes out with
status 0; a crash of the pages' context itself is status 1 and one line,
never a signal's death. The driver fails for real (Mesa's extension override
on X11, too little address space) or through the preloaded shim the tests
build (TALMIRO_FAULT_SHIM).
  python3 test_probe_faults.py ProbeFaults.test_core_crashes_on_x11
with TALMIRO set to the executable."""

import copy
import ctypes
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

import jsonschema

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import (SLOWDOWN, Desktop, asan_options, environment, program_path,  # noqa: E402
                     sanitized, wait_until)

SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                      "facts.schema.json")
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None}
TEXTURE_FLOAT_REMOVED = {"MESA_EXTENSION_OVERRIDE": "-GL_ARB_texture_float"}
PARTS = {"core": ("profiles", "core"), "es": ("profiles", "es")}
# What a part that answered tells, by its name in answered.
TOLD = {"core": lambda facts: facts["profiles"]["core"]["version"],
        "es": lambda facts: facts["profiles"]["es"]["version"],
        "devices": lambda facts: facts["devices"],
        "glx": lambda facts: facts["glx"]["fbconfigs"],
        "egl": lambda facts: facts["egl"]["platforms"]}
CORE_CRASHED = (r"the driver crashed \(signal 11\) while creating a core-profile context; "
                r"the core profile is left out")
ES_CRASHED = (r"the driver crashed \(signal 11\) while creating an OpenGL ES context; "
              r"OpenGL ES is left out")
BASELINE = {"schema_version": 2, "profiles": {"core": {"version": "3.3"}}}
# A part's line however the driver failed in it (any signal, or a hang).
FAILED_ANYHOW = r"the driver (?:crashed \(signal \d+\)|did not answer within 5 s) while "
CORE_FAILED = FAILED_ANYHOW + r"creating a core-profile context; the core profile is left out"
ES_FAILED = FAILED_ANYHOW + r"creating an OpenGL ES context; OpenGL ES is left out"
CORE_ENDED = (r"the driver ended the probe with status 7 while creating a core-profile context; "
              r"the core profile is left out")
COMPATIBILITY_ENDED = (r"the driver ended the probe with status %d while creating the compatibility "
                       r"context that every page needs; no facts can be told")
CORE_GARBLED = (r"the probe process sent a garbled report while creating a core-profile context; "
                r"the core profile is left out")
COMPATIBILITY_GARBLED = (r"the probe process sent a garbled report while creating the compatibility "
                         r"context that every page needs; no facts can be told")
COMPATIBILITY_FAILED = (FAILED_ANYHOW + r"creating the compatibility context that every page "
                        r"needs; no facts can be told")
CORE_TORN_DOWN_BADLY = (r"the driver crashed \(signal 11\) while tearing down the core-profile "
                        r"context; the core profile is kept")
EVERY_PART = ["core", "es", "devices", "egl"]
EGL_REFUSED = (r"no OpenGL context through EGL \(surfaceless: eglInitialize failed \(EGL error "
               r"\d+\); device: eglInitialize failed \(EGL error \d+\)\), and no display found .*")


def shim(fault):
    """The environment that makes the preloaded driver fail as fault says."""
    return {"LD_PRELOAD": "{shim}", "TALMIRO_FAULT": fault}


def shimmed_environment(fault, *more_asan_options):
    """This environment without a display, the preloaded driver failing as
    fault says; a sanitized program wants its runtime first."""
    return environment(os.environ, dict(NO_DISPLAY, LD_PRELOAD=os.environ["TALMIRO_FAULT_SHIM"],
                                        TALMIRO_FAULT=fault,
                                        ASAN_OPTIONS=lambda: asan_options(
                                            "verify_asan_link_order=0", *more_asan_options)))


# The core probe crashes, and EGL cannot be initialised in the probe process
# that goes on after it.
REFUSED_AFTER_A_CRASH = dict(shim("crash_then_refuse:core"), TALMIRO_FAULT_MARK="{folder}/crashed")


class Row:
    """arguments: after the program's name. x11: on a private Xvfb, else
    without any display. lines: regular expressions each of the program's
    stderr lines must match in full, in order. failed: the failed_probes
    entries as (probe, how, signal or seconds). answered: parts that must
    still be there. stdout: a regular expression the output must contain
    (for output that is no JSON; --metrics' output must also pass promtool
    check metrics). address_space: ulimit -v in KiB. outcomes: where the
    machine decides which of several sound ends a run takes, each as
    (status, lines, failed); the one whose status and lines match is checked
    in full. In failed, a signal or seconds of None is any, and any failure
    of the part counts."""

    def __init__(self, name, arguments, env, status, lines, failed=(), answered=(), x11=False,
                 stdout=None, address_space=None, outcomes=()):
        self.name, self.arguments, self.env, self.status = name, arguments, env, status
        self.lines, self.failed, self.answered = lines, failed, answered
        self.x11, self.stdout, self.address_space = x11, stdout, address_space
        self.outcomes = outcomes

    def taken(self, status, lines):
        """The row as it holds for the outcome that matches status and lines."""
        for outcome in self.outcomes or [(self.status, self.lines, self.failed)]:
            expected_status, expected_lines, failed = outcome
            if status == expected_status and len(lines) == len(expected_lines) and all(
                    re.fullmatch(e, line) for line, e in zip(lines, expected_lines)):
                taken = copy.copy(self)
                taken.status, taken.lines, taken.failed = outcome
                taken.answered = [p for p in self.answered if p not in {f[0] for f in failed}]
                return taken
        return self


ROWS = [
    # Mesa 22.3 crashes in swrast_dri.so when a core-profile context is made
    # without an extension GL 3 needs; glxinfo dies the same way.
    Row("core_crashes_on_x11", ["--json"], TEXTURE_FLOAT_REMOVED, 0, [CORE_CRASHED],
        failed=[("core", "crashed", 11)], answered=["es"], x11=True),
    Row("core_crash_in_the_dump", ["--dump"], TEXTURE_FLOAT_REMOVED, 0, [CORE_CRASHED],
        x11=True, stdout=r"\nProbe failed: +core: crashed \(signal 11\)\n"),
    # A fleet's series and summary say it too; promtool checks the series.
    Row("core_crash_in_the_metrics", ["--metrics"], TEXTURE_FLOAT_REMOVED, 0, [CORE_CRASHED],
        x11=True, stdout=r"\ntalmiro_collection_success 1\n(?:.*\n)*"
        r"talmiro_probe_failed\{probe=\"core\"\} 1\n"
        r"talmiro_probe_failed\{probe=\"es\"\} 0\n(?:.*\n)*"
        r"talmiro_probe_failure_info\{probe=\"core\",how=\"crashed\",signal=\"11\"\} 1\n"),
    Row("core_crash_in_the_summary", ["--summary"], TEXTURE_FLOAT_REMOVED, 0, [CORE_CRASHED],
        x11=True, stdout=r"\nProbe failed: +core: crashed \(signal 11\)\n"),
    Row("core_crash_leaves_a_requirement_unmet", ["--require", "{baseline}"],
        TEXTURE_FLOAT_REMOVED, 1, [CORE_CRASHED], x11=True,
        stdout=r"\Aprofiles\.core cannot be told here: " + CORE_CRASHED + r"\n\Z"),
    Row("core_crash_in_german", ["--json"], dict(TEXTURE_FLOAT_REMOVED, LC_ALL="de_DE.UTF-8"),
        0, [r"der Treiber ist beim Anlegen eines Kernprofil-Kontexts abgestürzt \(Signal 11\); "
            r"das Kernprofil fehlt"], failed=[("core", "crashed", 11)], x11=True),
    # A probe that never answers is given up after its time limit.
    Row("core_hangs", ["--json"], dict(NO_DISPLAY, **shim("hang:core")), 0,
        [r"the driver did not answer within 5 s while creating a core-profile context; "
         r"the core profile is left out"], failed=[("core", "timed_out", 5)], answered=["es"]),
    Row("es_crashes", ["--json", "--platform", "surfaceless"], shim("crash:es"), 0, [ES_CRASHED],
        failed=[("es", "crashed", 11)], answered=["core"]),
    # The pages' context is what every output needs.
    Row("compatibility_crashes", ["--json"], dict(NO_DISPLAY, **shim("crash:compatibility")), 1,
        [r"the driver crashed \(signal 11\) while creating the compatibility context that every "
         r"page needs; no facts can be told"], failed=[("context", "crashed", 11)]),
    Row("compatibility_crash_in_the_summary", ["--summary", "--json"],
        dict(NO_DISPLAY, **shim("crash:compatibility")), 1,
        [r"the driver crashed \(signal 11\) while creating the compatibility context that every "
         r"page needs; no facts can be told"], failed=[("context", "crashed", 11)]),
    # Through GLX on X11 the same: the core, ES and compatibility contexts and
    # the renderer query each in a process apart.
    Row("core_crashes_through_glx", ["--json"], shim("crash:core"), 0, [CORE_CRASHED],
        failed=[("core", "crashed", 11)], answered=["es"], x11=True),
    Row("es_hangs_through_glx", ["--json"], shim("hang:es"), 0,
        [r"the driver did not answer within 5 s while creating an OpenGL ES context; "
         r"OpenGL ES is left out"], failed=[("es", "timed_out", 5)], answered=["core"], x11=True),
    Row("compatibility_crashes_through_glx", ["--json"], shim("crash:compatibility"), 1,
        [r"the driver crashed \(signal 11\) while creating the compatibility context that every "
         r"page needs; no facts can be told"], failed=[("context", "crashed", 11)], x11=True),
    # Without the renderer's versions the core probe starts at the newest
    # version there is: the server's errors for those the driver does not
    # offer are no end of the process.
    Row("renderer_query_crashes", ["--json"], shim("crash:renderer_query"), 0,
        [r"the driver crashed \(signal 11\) while answering GLX_MESA_query_renderer; the "
         r"renderer query is left out"], failed=[("renderer_query", "crashed", 11)],
        answered=["core", "es"], x11=True),
    # A probe process that ends in any other way than by its report is named
    # as a crash is: a driver's exit() (in the pages' context, eglInitialize,
    # a later probe), bytes that are no report, a frame longer than any or
    # cut short, the pipe closed.
    Row("exit_in_compatibility", ["--json"], dict(NO_DISPLAY, **shim("exit:compatibility")), 1,
        [COMPATIBILITY_ENDED % 7], failed=[("context", "ended", 7)]),
    Row("exit_in_compatibility_dump", ["--dump"], dict(NO_DISPLAY, **shim("exit:compatibility")),
        1, [COMPATIBILITY_ENDED % 7]),
    Row("exit_in_compatibility_summary", ["--summary"],
        dict(NO_DISPLAY, **shim("exit:compatibility")), 1, [COMPATIBILITY_ENDED % 7]),
    Row("exit_in_egl_initialize", ["--json"], dict(NO_DISPLAY, **shim("exit:initialize")), 1,
        [COMPATIBILITY_ENDED % 7]),
    Row("exit_in_compatibility_through_glx", ["--json"], shim("exit:compatibility"), 1,
        [COMPATIBILITY_ENDED % 7], x11=True),
    Row("exit_in_compatibility_in_german", ["--json"],
        dict(NO_DISPLAY, LC_ALL="de_DE.UTF-8", **shim("exit:compatibility")), 1,
        [r"der Treiber hat den Abfrageprozess beim Anlegen des Kompatibilitätskontexts, den jede "
         r"Seite braucht, mit Status 7 beendet; es können keine Fakten genannt werden"]),
    Row("exit_in_core", ["--json"], dict(NO_DISPLAY, **shim("exit:core")), 0, [CORE_ENDED],
        failed=[("core", "ended", 7)], answered=["es"]),
    Row("exit_in_core_metrics", ["--metrics"], dict(NO_DISPLAY, **shim("exit:core")), 0,
        [CORE_ENDED], stdout=r"\ntalmiro_probe_failure_info\{probe=\"core\",how=\"ended\",status=\"7\"\} 1\n"),
    Row("garbage_in_compatibility", ["--json"], dict(NO_DISPLAY, **shim("garbage:compatibility")),
        1, [COMPATIBILITY_GARBLED]),
    Row("garbage_in_core", ["--json"], dict(NO_DISPLAY, **shim("garbage:core")), 0,
        [CORE_GARBLED], failed=[("core", "garbled", None)], answered=["es"]),
    Row("garbage_in_core_dump", ["--dump"], dict(NO_DISPLAY, **shim("garbage:core")), 0,
        [CORE_GARBLED], stdout=r"\nProbe failed: +core: garbled report\n"),
    Row("oversized_frame_in_core", ["--json"], dict(NO_DISPLAY, **shim("oversized:core")), 0,
        [CORE_GARBLED], failed=[("core", "garbled", None)], answered=["es"]),
    Row("short_frame_in_core", ["--json"], dict(NO_DISPLAY, **shim("short:core")), 0,
        [CORE_GARBLED], failed=[("core", "garbled", None)], answered=["es"]),
    Row("short_frame_in_compatibility", ["--json"], dict(NO_DISPLAY, **shim("short:compatibility")),
        1, [COMPATIBILITY_GARBLED]),
    Row("descriptors_closed_in_core", ["--json"], dict(NO_DISPLAY, **shim("closed:core")), 0,
        [r"the driver ended the probe with status 0 while creating a core-profile context; the "
         r"core profile is left out"], failed=[("core", "ended", 0)], answered=["es"]),
    Row("descriptors_closed_in_compatibility", ["--json"],
        dict(NO_DISPLAY, **shim("closed:compatibility")), 1, [COMPATIBILITY_ENDED % 0]),
    # A crash right after the driver started a helper that holds the pipes
    # open is a crash, not a time-out.
    Row("crash_after_a_helper_started", ["--json"], dict(NO_DISPLAY, **shim("helper_crash:core")),
        0, [CORE_CRASHED], failed=[("core", "crashed", 11)], answered=["es"]),
    Row("crash_after_a_helper_started_in_compatibility", ["--json"],
        dict(NO_DISPLAY, **shim("helper_crash:compatibility")), 1,
        [r"the driver crashed \(signal 11\) while creating the compatibility context that every "
         r"page needs; no facts can be told"]),
    # A probe process started after a crash has no stderr of its own (the
    # driver's warnings would come twice): where it ends saying why, the
    # program says its line for it, after the crash's.
    Row("refusal_after_a_crash", ["--json"], dict(NO_DISPLAY, **REFUSED_AFTER_A_CRASH), 0,
        [CORE_CRASHED, EGL_REFUSED], failed=[("core", "crashed", 11), ("context", "ended", 1)]),
    Row("refusal_after_a_crash_in_the_summary", ["--summary"],
        dict(NO_DISPLAY, **REFUSED_AFTER_A_CRASH), 0, [CORE_CRASHED, EGL_REFUSED]),
    Row("refusal_after_a_crash_in_german", ["--json"],
        dict(NO_DISPLAY, LC_ALL="de_DE.UTF-8", **REFUSED_AFTER_A_CRASH), 0,
        [r"der Treiber ist beim Anlegen eines Kernprofil-Kontexts abgestürzt \(Signal 11\); "
         r"das Kernprofil fehlt",
         r"kein OpenGL-Kontext über EGL \(surfaceless: eglInitialize ist fehlgeschlagen .*"],
        failed=[("core", "crashed", 11), ("context", "ended", 1)]),
    # No process can be started for the probes: said, and no facts.
    Row("no_process_for_the_probes", ["--json"], dict(NO_DISPLAY, **shim("fork")), 1,
        [r"cannot start a process for the probes: Resource temporarily unavailable"]),
    # A driver that fails while a context is taken down does so after the
    # context's facts came: they are kept, the line says where it failed, and
    # no part is counted as failed. A driver that fails in every tear-down
    # does so once: the probe processes after it take nothing down.
    Row("teardown_crash_of_core", ["--json"], dict(NO_DISPLAY, **shim("crash:release_core")), 0,
        [CORE_TORN_DOWN_BADLY], answered=EVERY_PART),
    Row("teardown_crash_of_core_in_the_metrics", ["--metrics"],
        dict(NO_DISPLAY, **shim("crash:destroy_core")), 0, [CORE_TORN_DOWN_BADLY],
        stdout=r"\ntalmiro_collection_success 1\n(?:.*\n)*"
        r"talmiro_probe_failed\{probe=\"core\"\} 0\n"),
    Row("teardown_crash_of_core_in_german", ["--json"],
        dict(NO_DISPLAY, LC_ALL="de_DE.UTF-8", **shim("crash:release_core")), 0,
        [r"der Treiber ist beim Abbau des Kernprofil-Kontexts abgestürzt \(Signal 11\); das "
         r"Kernprofil bleibt erhalten"], answered=EVERY_PART),
    Row("teardown_exit_of_es", ["--json"], dict(NO_DISPLAY, **shim("exit:destroy_es")), 0,
        [r"the driver ended the probe with status 7 while tearing down the OpenGL ES context; "
         r"OpenGL ES is kept"], answered=EVERY_PART),
    Row("teardown_hangs_everywhere", ["--json"], dict(NO_DISPLAY, **shim("hang:release")), 0,
        [r"the driver did not answer within 5 s while tearing down the core-profile context; the "
         r"core profile is kept"], answered=EVERY_PART),
    # A probe process that answered everything leaves the pages' context to its end.
    Row("teardown_of_the_last_context_hangs", ["--json"],
        dict(NO_DISPLAY, **shim("hang:release_compatibility")), 0, [], answered=EVERY_PART),
    # EGL displays are not terminated in the probes: the process's end frees them.
    Row("terminate_crashes", ["--json"], dict(NO_DISPLAY, **shim("crash:terminate")), 0, [],
        answered=EVERY_PART),
    # Through GLX the pages' context is taken down before the others are made.
    Row("teardown_crash_of_compatibility_through_glx", ["--json"],
        shim("crash:release_compatibility"), 0,
        [r"the driver crashed \(signal 11\) while tearing down the compatibility context; its "
         r"facts are kept"], answered=EVERY_PART + ["glx"], x11=True),
    Row("teardown_hangs_everywhere_through_glx", ["--json"], shim("hang:destroy"), 0,
        [r"the driver did not answer within 5 s while tearing down the compatibility context; its "
         r"facts are kept"], answered=EVERY_PART + ["glx"], x11=True),
    Row("teardown_crash_of_core_through_glx", ["--json"], shim("crash:release_core"), 0,
        [CORE_TORN_DOWN_BADLY], answered=EVERY_PART + ["glx"], x11=True),
    # Too little address space for the driver's state: where the limit lands
    # (llvmpipe starts a thread per core, glibc an arena per thread) decides
    # which context fails first, so every sound end is taken. Two rendering
    # threads, as on the machine the limit was measured on, make the core and
    # ES contexts the ones that fail there.
    Row("little_address_space", ["--json"], dict(NO_DISPLAY, LP_NUM_THREADS="2"), 0, [],
        answered=["core", "es"], address_space=278500, outcomes=[
            (0, [CORE_FAILED, ES_FAILED], [("core", None, None), ("es", None, None)]),
            (0, [CORE_FAILED], [("core", None, None)]),
            (0, [ES_FAILED], [("es", None, None)]),
            (0, [], []),
            (1, [COMPATIBILITY_FAILED], [("context", None, None)])]),
]


class ProbeFaults(unittest.TestCase):
    def run_row(self, row, env, folder):
        baseline = os.path.join(folder, "baseline.json")
        with open(baseline, "w") as file:
            json.dump(BASELINE, file)
        command = [program_path()] + [a.replace("{baseline}", baseline) for a in row.arguments]
        if row.address_space:
            command = ["sh", "-c", 'ulimit -v %d; exec "$0" "$@"' % row.address_space] + command
        changes = {name: value and value.replace("{shim}", os.environ["TALMIRO_FAULT_SHIM"])
                   .replace("{folder}", folder) for name, value in row.env.items()}
        # A sanitized program wants its runtime first (the shim changes nothing
        # of it), and a driver's crash is to end the probe by its signal, as
        # in a plain build, not through AddressSanitizer's report.
        changes["ASAN_OPTIONS"] = asan_options("verify_asan_link_order=0", "handle_segv=0",
                                               "handle_sigbus=0", "handle_sigfpe=0")
        return subprocess.run(command, env=environment(env, changes), capture_output=True,
                              text=True, timeout=60 * SLOWDOWN)

    def check(self, row):
        if row.address_space and sanitized():
            self.skipTest("AddressSanitizer reserves more address space than the limit leaves")
        with tempfile.TemporaryDirectory() as folder:
            if row.x11:
                with Desktop(window_manager=False) as desktop:
                    result = self.run_row(row, desktop.env, folder)
            else:
                result = self.run_row(row, os.environ, folder)
        print("%s: status %d, stderr %r" % (row.name, result.returncode, result.stderr.strip()))
        ours = [line[len("talmiro: "):] for line in result.stderr.splitlines()
                if line.startswith("talmiro: ")]
        row = row.taken(result.returncode, ours)
        self.assertEqual(result.returncode, row.status, result.stderr)
        self.assertEqual(len(ours), len(row.lines), result.stderr)
        for line, expected in zip(ours, row.lines):
            self.assertRegex(line, "^(?:%s)$" % expected)
        # Without facts, --json still prints a document: it says what could
        # not be collected.
        if row.status != 0 and row.stdout is None and "--json" not in row.arguments:
            self.assertEqual(result.stdout, "")
        if row.stdout is not None:
            self.assertRegex(result.stdout, row.stdout)
        if "--metrics" in row.arguments:
            lint = subprocess.run(["promtool", "check", "metrics"], input=result.stdout,
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual((lint.returncode, lint.stdout + lint.stderr), (0, ""))
        if "--json" not in row.arguments:
            return
        facts = json.loads(result.stdout)
        with open(SCHEMA) as schema:
            jsonschema.validate(facts, json.load(schema))
        self.assertEqual("collected" in facts, row.status != 0)
        value = {"crashed": "signal", "timed_out": "seconds", "ended": "status"}
        told = [(f["probe"], f["how"], f[value[f["how"]]] if f["how"] in value else None)
                for f in facts["failed_probes"]]
        if row.status != 0:
            # No facts: the document names the pages' context as what failed,
            # where that is known.
            self.assertIs(facts["collected"], False)
            self.assertEqual(sorted(facts), ["collected", "collection", "failed_probes",
                                             "schema_version"])
            self.assertLessEqual(len(told), 1, told)
            self.assertTrue(all(probe == "context" for probe, _, _ in told), told)
            if not row.failed:
                return
        self.assertEqual(len(told), len(row.failed), told)
        for failure, expected in zip(told, row.failed):
            self.assertEqual([e if e is not None else t for t, e in zip(failure, expected)],
                             list(failure), told)
        if row.status != 0:
            return
        for probe, _, _ in row.failed:
            if probe in PARTS:
                section, key = PARTS[probe]
                self.assertIsNone(facts[section][key], probe)
        for part in row.answered:
            self.assertTrue(TOLD[part](facts), part)
        # What the pages' context told is all there.
        self.assertTrue(facts["renderer"])
        self.assertTrue(facts["version"])
        self.assertEqual(facts["limits"]["max_lights"], 8)


class DriverApart(unittest.TestCase):
    """The driver is loaded in the probe process alone: whatever it does there,
    the program's own process never runs a line of it (LD_DEBUG=libs names
    the process of every library it starts)."""

    DRIVER = re.compile(r"^\s*(\d+):\s+calling init: \S*/(swrast_dri\.so|libGLX_mesa\.so|"
                        r"libEGL_mesa\.so)")

    def check(self, env):
        program = subprocess.Popen([program_path(), "--json"], env=dict(env, LD_DEBUG="libs"),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        stdout, stderr = program.communicate(timeout=60 * SLOWDOWN)
        self.assertEqual(program.returncode, 0, stderr[-2000:])
        self.assertTrue(json.loads(stdout)["renderer"])
        loaded = {(int(m.group(1)), m.group(2)) for m in map(self.DRIVER.match,
                                                             stderr.splitlines()) if m}
        self.assertIn("swrast_dri.so", {name for _, name in loaded}, "the driver was loaded")
        self.assertEqual({name for pid, name in loaded if pid == program.pid}, set())

    def test_on_x11(self):
        with Desktop(window_manager=False) as desktop:
            self.check(desktop.env)

    def test_without_display(self):
        self.check(environment(os.environ, NO_DISPLAY))

    def outlives(self, env):
        """Runs --json with stdout and stderr in one pipe, as `2>&1 | wc -c`
        does, and returns the processes this test adopted (a child subreaper)
        from it: none is to outlive the program."""
        libc = ctypes.CDLL(None, use_errno=True)
        PR_SET_CHILD_SUBREAPER = 36
        self.assertEqual(libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0)
        try:
            result = subprocess.run([program_path(), "--json"], env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, timeout=60 * SLOWDOWN)
            self.assertEqual(result.returncode, 0, result.stdout[-2000:])
            self.assertIn(b'"renderer"', result.stdout)
            left = []
            for task in os.listdir("/proc/self/task"):
                with open("/proc/self/task/%s/children" % task) as children:
                    left += [int(pid) for pid in children.read().split()]
            return left
        finally:
            libc.prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0)
            for task in os.listdir("/proc/self/task"):
                with open("/proc/self/task/%s/children" % task) as children:
                    for pid in children.read().split():
                        os.kill(int(pid), 9)
                        os.waitpid(int(pid), 0)

    def test_slowly_read_stderr_costs_no_probe(self):
        """A driver fills stderr, more than a pipe holds, cuts its last line
        short and crashes in the core probe, while nobody reads stderr yet
        (`2>&1 >o.json | (sleep 8; cat)`): every probe ends before stderr is
        read, ES still answers, and the program's line starts a line."""
        env = shimmed_environment("chatter_crash:core", "handle_segv=0")
        with tempfile.TemporaryFile() as output:
            program = subprocess.Popen([program_path(), "--json"], env=env, stdout=output,
                                       stderr=subprocess.PIPE)
            try:
                def supervisor_gone():
                    with open("/proc/%d/task/%d/children" % (program.pid, program.pid)) as f:
                        children = f.read().split()
                    if not children:
                        return program.poll() is not None
                    with open("/proc/%s/stat" % children[0]) as f:
                        return f.read().rsplit(")", 1)[1].split()[0] == "Z"
                wait_until(supervisor_gone, 60, "the probes ending with stderr unread")
                stderr = program.communicate(timeout=60 * SLOWDOWN)[1].decode()
            finally:
                program.kill()
                program.wait()
            output.seek(0)
            facts = json.loads(output.read())
        self.assertEqual(program.returncode, 0, stderr[-2000:])
        self.assertIn("driver: warning 8191 of many\n", stderr)
        self.assertIn("\ndriver: a line cut sh\ntalmiro: " + CORE_CRASHED.replace("\\", ""),
                      stderr)
        self.assertEqual([f["probe"] for f in facts["failed_probes"]], ["core"])
        self.assertTrue(facts["profiles"]["es"]["version"])

    def test_a_killed_supervisor_is_named_as_such(self):
        """The process that supervises the probes is killed while a probe
        hangs: its end is named as its own, not the driver's, with the pages'
        facts where they had come (status 0) or none (status 1)."""
        env = shimmed_environment("hang:core")
        program = subprocess.Popen([program_path(), "--json"], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        try:
            def supervisor():
                with open("/proc/%d/task/%d/children" % (program.pid, program.pid)) as f:
                    children = f.read().split()
                return int(children[0]) if children else None
            os.kill(wait_until(supervisor, 30, "the supervising process"), 9)
            stdout, stderr = program.communicate(timeout=60 * SLOWDOWN)
        finally:
            program.kill()
            program.wait()
        ours = [line for line in stderr.splitlines() if line.startswith("talmiro: ")]
        if program.returncode == 0:
            self.assertEqual(ours, ["talmiro: the process supervising the probes was ended by "
                                    "signal 9; the probes that had not answered are left out"])
            self.assertTrue(json.loads(stdout)["renderer"])
        else:
            self.assertEqual(program.returncode, 1, stderr)
            self.assertEqual(ours, ["talmiro: the process supervising the probes was ended by "
                                    "signal 9 before the compatibility context that every page "
                                    "needs answered; no facts can be told"])

    def test_a_stop_of_the_programs_own_blames_no_probe(self):
        """The program or its supervising process is stopped (SIGSTOP) longer
        than a probe may take, while the probes answer, and continued: what
        they answered meanwhile is read, and no probe is blamed for the stop."""
        import signal
        import time

        def children(pid):
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                return [int(child) for child in f.read().split()]

        def at_rest(pid):
            """Blocked on a full pipe, waiting for a child, or ended."""
            try:
                with open("/proc/%d/stat" % pid) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
                with open("/proc/%d/wchan" % pid) as f:
                    waits = f.read()
            except FileNotFoundError:
                return True
            return state == "Z" or "pipe_write" in waits or waits == "do_wait"

        def stop_state(pid):
            """"stopped" once the stop took hold, "ended" where the process
            ended first, None while the stop is on its way."""
            try:
                with open("/proc/%d/stat" % pid) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except FileNotFoundError:
                return "ended"
            return "stopped" if state in "Tt" else "ended" if state in "ZX" else None

        def run_stopping(stopped, desktop):
            """One run with the stop; None where the run was over before the
            stop took hold (a loaded machine may let it finish first)."""
            program = subprocess.Popen([program_path(), "--json"], env=desktop.env,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       text=True)
            try:
                supervisor = wait_until(lambda: (children(program.pid) or [None])[0], 30,
                                        "the supervising process", interval=0.001)
                probe = wait_until(lambda: (children(supervisor) or [None])[0], 30,
                                   "the first probe process", interval=0.001)
                target, waiting = ((supervisor, probe) if stopped == "supervisor"
                                   else (program.pid, supervisor))
                os.kill(target, signal.SIGSTOP)
                stop = time.monotonic()
                if wait_until(lambda: stop_state(target), 30, "the stop") == "ended":
                    return None
                wait_until(lambda: at_rest(waiting), 60, "the probes answering")
                # The stop outlasts a probe's limit of 5 s: that is the case.
                time.sleep(max(0.0, stop + 6 - time.monotonic()))
                try:
                    os.kill(target, signal.SIGCONT)
                except ProcessLookupError:
                    # Nothing but the program may end a stopped
                    # supervisor: what it said then tells why.
                    stdout, stderr = program.communicate(timeout=60 * SLOWDOWN)
                    self.fail("the stopped %s %d was gone after %.1f s; the program "
                              "ended with %s and said: %s"
                              % (stopped, target, time.monotonic() - stop,
                                 program.returncode, stderr))
                stdout, stderr = program.communicate(timeout=60 * SLOWDOWN)
                return program.returncode, stdout, stderr
            finally:
                program.kill()
                program.wait()

        for stopped in ["supervisor", "program"]:
            with self.subTest(stopped=stopped), Desktop(window_manager=False) as desktop:
                for _ in range(5):
                    outcome = run_stopping(stopped, desktop)
                    if outcome:
                        break
                self.assertIsNotNone(outcome, "every run was over before the stop took hold")
                returncode, stdout, stderr = outcome
                self.assertEqual(returncode, 0, stderr)
                self.assertEqual([line for line in stderr.splitlines()
                                  if line.startswith("talmiro: ")], [])
                facts = json.loads(stdout)
                self.assertEqual(facts["failed_probes"], [])
                self.assertTrue(facts["glx"]["fbconfigs"])
                self.assertTrue(facts["profiles"]["es"]["version"])

    def test_a_stop_of_the_whole_run_blames_no_probe(self):
        """The supervising process and the probe are stopped together, longer
        than a probe may take (Ctrl-Z, then fg), and continued: the probe is
        given its time anew, not blamed for the stop. The probe stops itself
        where it creates its core-profile context, so that the supervisor
        waits for it then."""
        import signal
        import time

        env = shimmed_environment("stop:core")
        program = subprocess.Popen([program_path(), "--json"], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)

        def children(pid):
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                return [int(child) for child in f.read().split()]

        def stopped_probe():
            for supervisor in children(program.pid):
                for probe in children(supervisor):
                    with open("/proc/%d/stat" % probe) as f:
                        if f.read().rsplit(")", 1)[1].split()[0] == "T":
                            return supervisor, probe
            return None
        try:
            supervisor, probe = wait_until(stopped_probe, 60, "the probe stopping itself")
            os.kill(supervisor, signal.SIGSTOP)
            stop = time.monotonic()
            # The stop outlasts a probe's limit of 5 s: that is the case.
            time.sleep(max(0.0, stop + 6 - time.monotonic()))
            os.kill(supervisor, signal.SIGCONT)

            def waiting_again():
                with open("/proc/%d/stat" % supervisor) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
                with open("/proc/%d/wchan" % supervisor) as f:
                    return state == "S" and "poll" in f.read()
            # The probe goes on once the supervisor waits again (or has
            # given up on it, killing it).
            wait_until(waiting_again, 60, "the supervisor waiting again")
            try:
                os.kill(probe, signal.SIGCONT)
            except ProcessLookupError:
                pass
            stdout, stderr = program.communicate(timeout=60 * SLOWDOWN)
        finally:
            program.kill()
            program.wait()
        self.assertEqual(program.returncode, 0, stderr)
        self.assertEqual([line for line in stderr.splitlines() if line.startswith("talmiro: ")],
                         [])
        facts = json.loads(stdout)
        self.assertEqual(facts["failed_probes"], [])
        self.assertTrue(facts["profiles"]["core"]["version"])

    def test_no_probe_outlives_the_program(self):
        """The output comes while the last probe process still takes its driver
        down; the program ends after it all the same, and so does a helper a
        driver starts, which holds the program's stderr open: in the probe that
        finishes, in one that crashes, and in the pages' own context."""
        cases = [{}, shim("helper:core"), shim("helper_crash:core"), shim("helper:compatibility")]
        for case in cases:
            with self.subTest(fault=case.get("TALMIRO_FAULT")):
                changes = {name: value.replace("{shim}", os.environ["TALMIRO_FAULT_SHIM"])
                           for name, value in case.items()}
                changes["ASAN_OPTIONS"] = asan_options("verify_asan_link_order=0", "handle_segv=0")
                self.assertEqual(self.outlives(environment(os.environ, dict(NO_DISPLAY, **changes))),
                                 [])

def add_rows():
    for row in ROWS:
        def test(self, row=row):
            self.check(row)
        test.__doc__ = row.name
        setattr(ProbeFaults, "test_" + row.name, test)


add_rows()

if __name__ == "__main__":
    unittest.main()
