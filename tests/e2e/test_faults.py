"""Faults a new user or a packager runs into, one row of a table each: the
built program run as a process on its own X server (with the row's server
options), on a headless weston, or with no display at all. Every row checks
the exit status (never a signal, never a hang) and the one line on stderr;
where the program prints facts, they are checked too.
  python3 test_faults.py UserFaults.test_closed_streams
with TALMIRO set to the executable."""

import atexit
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import (BACKGROUND, SLOWDOWN, TITLE, Desktop, asan_options,  # noqa: E402
                     assert_no_facts, environment, program_path, sanitized, wait_until)

WITH_WESTON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                           "with-weston.sh")
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None}
NO_EGL = {"__EGL_VENDOR_LIBRARY_FILENAMES": "/none"}
FACTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "facts")
GERMAN = {"LC_ALL": "de_DE.UTF-8"}


class Row:
    """One way to run the program. server: None for no display, "weston",
    or the arguments of Xvfb's screen and options, ("1280x1024x24", [...]).
    stderr: a regular expression the one line after "talmiro: " must match
    in full, or "" for a quiet run. facts: what the JSON's platform and
    surface must be. egl: the granted framebuffer is an EGL configuration for
    windows, as eglinfo lists it on that server, with depth egl bits. stdout:
    a line standard output must hold."""

    def __init__(self, name, arguments, status, stderr, env=None, server=("1280x1024x24", []),
                 close_streams=False, facts=None, egl=None, limits=(), stdout=None):
        self.name, self.arguments, self.status, self.stderr = name, arguments, status, stderr
        self.stdout = stdout
        self.env = env or {}
        self.limits = limits  # (resource, value) pairs set as ulimit does
        self.server, self.close_streams, self.facts, self.egl = server, close_streams, facts, egl


WITHOUT_GLX = ["-extension", "GLX"]
# Mesa's indirect GLX reads a byte past a string the X server sent: the
# driver's fault, which AddressSanitizer's string checks would take for ours.
INDIRECT = {"LIBGL_ALWAYS_INDIRECT": "1",
            "ASAN_OPTIONS": lambda: asan_options("replace_str=0", "intercept_strlen=0",
                                                 "intercept_strchr=0", "intercept_strndup=0")}
OPEN_FILES_7 = [(resource.RLIMIT_NOFILE, 7)]
ADDRESS_SPACE_100_MB = [(resource.RLIMIT_AS, 100000 * 1024)]
STACK_64_KB = [(resource.RLIMIT_STACK, 64 * 1024)]


def glx_shim():
    """A library for LD_PRELOAD whose glXGetVisualFromFBConfig finds no
    visual: Qt's GLX integration then ends the process with a fatal message,
    and the facts find no window configuration."""
    if not hasattr(glx_shim, "path"):
        directory = tempfile.mkdtemp(prefix="talmiro-shim-")
        atexit.register(shutil.rmtree, directory, True)
        source = os.path.join(directory, "shim.c")
        with open(source, "w") as f:
            f.write("void *glXGetVisualFromFBConfig(void *display, void *config)\n"
                    "{ (void)display; (void)config; return 0; }\n")
        glx_shim.path = os.path.join(directory, "shim.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-o", glx_shim.path, source], check=True)
    return glx_shim.path


def preloaded(library):
    """The environment that preloads library; a sanitized program wants its
    runtime first, which the shim changes nothing of."""
    return {"LD_PRELOAD": library,
            "ASAN_OPTIONS": lambda: asan_options("verify_asan_link_order=0")}

ROWS = [
    # Without GLX, Qt's X11 windows run on EGL: desktop OpenGL from the EGL
    # configuration closest to the request, never OpenGL ES and never zeros.
    Row("no_glx_16_bit", ["--json"], 0, "",
        server=("1280x1024x16", WITHOUT_GLX + ["-extension", "Composite"]),
        facts=("xcb", "window"), egl=32),
    Row("no_glx_16_bit_with_composite", ["--json"], 0, "", server=("1280x1024x16", WITHOUT_GLX),
        facts=("xcb", "window"), egl=32),
    Row("no_glx_15_bit", ["--json"], 0, "", server=("1280x1024x15", WITHOUT_GLX),
        facts=("xcb", "window"), egl=32),
    Row("no_glx_30_bit", ["--json"], 0, "", server=("1280x1024x30", WITHOUT_GLX),
        facts=("xcb", "window"), egl=32),
    Row("egl_chosen_beside_glx", ["--json"], 0, "", env={"QT_XCB_GL_INTEGRATION": "xcb_egl"},
        facts=("xcb", "window"), egl=32),
    # Neither GLX nor an EGL configuration for windows: the facts through EGL
    # without a display, as where none is reached, and a line that says so.
    Row("no_glx_8_bit", ["--json"], 0, r"Cannot create an OpenGL rendering context: .*; the facts "
        r"come through EGL without a display \(surfaceless\)",
        server=("1280x1024x8", WITHOUT_GLX), facts=("surfaceless", "pbuffer")),
    Row("xcb_without_gl_integration", ["--json"], 0, r"Cannot create an OpenGL rendering "
        r"context: .*; the facts come through EGL without a display \(surfaceless\)",
        env={"QT_XCB_GL_INTEGRATION": "none"}, facts=("surfaceless", "pbuffer")),
    Row("glx_8_bit", ["--json"], 0, r".*; the facts come through EGL without a display "
        r"\(surfaceless\)", server=("1280x1024x8", []), facts=("surfaceless", "pbuffer")),
    # A platform given as an option is strict: no fall back there.
    Row("glx_8_bit_platform_xcb", ["--json", "--platform", "xcb"], 1,
        r"Cannot create an OpenGL rendering context: .*", server=("1280x1024x8", [])),
    # Indirect rendering asked for: a server that allows it (+iglx) answers
    # no OpenGL through it here, one that does not gives no context; either
    # is a failure, never empty facts or another way's facts.
    Row("indirect_rendering", ["--json"], 1,
        r"The OpenGL context gives no facts: it renders indirectly through the X server "
        r"\(LIBGL_ALWAYS_INDIRECT is set\), and the server's context answers no OpenGL version",
        env=INDIRECT, server=("1280x1024x24", ["+iglx"])),
    Row("indirect_rendering_metrics", ["--metrics"], 1, r"The OpenGL context gives no facts: .*",
        env=INDIRECT, server=("1280x1024x24", ["+iglx"]),
        stdout="talmiro_collection_success 0"),
    Row("indirect_rendering_refused", ["--json"], 1,
        r"Cannot create an OpenGL rendering context: GLX gives no context for the window's "
        r"configuration", env=INDIRECT),
    # A driver chosen by the environment that cannot load: named, with what helps.
    Row("gallium_driver_bogus", ["--json"], 1,
        r"Cannot create an OpenGL rendering context: the driver that GALLIUM_DRIVER=bogus names "
        r"could not be loaded; unset GALLIUM_DRIVER to let Mesa choose one that works here",
        env={"GALLIUM_DRIVER": "bogus"}),
    Row("gallium_driver_zink_without_display", ["--json"], 1,
        r"no OpenGL context through EGL \(.*\): the driver that GALLIUM_DRIVER=zink names could "
        r"not be loaded; unset GALLIUM_DRIVER to let Mesa choose one that works here",
        env=dict(NO_DISPLAY, GALLIUM_DRIVER="zink"), server=None),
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
    # A Wayland display that is not there, where an X display is: that is the advice.
    Row("option_wayland_with_x_reachable", ["--json", "--platform", "wayland"], 1,
        r"cannot connect to the Wayland display talmiro-nowhere .*; the X display :\d+ is "
        r"reachable: run it as: talmiro --json --platform xcb, or without any display as: "
        r"talmiro --json --platform surfaceless", env={"WAYLAND_DISPLAY": "talmiro-nowhere"}),
    # Qt kept on Wayland by the variable, with X reachable: the variable is the way there.
    Row("wayland_forced_with_x_reachable", [], 1,
        r"cannot connect to the Wayland display wayland-0 \(.*\); the X display :\d+ is "
        r"reachable: run it as: QT_QPA_PLATFORM=xcb talmiro",
        env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": None}),
    Row("wayland_forced_with_x_reachable_german", ["--page", "misc"], 1,
        r"keine Verbindung zum Wayland-Display wayland-0 \(.*\); das X-Display :\d+ ist "
        r"erreichbar: starten Sie es so: QT_QPA_PLATFORM=xcb talmiro --page misc",
        env=dict(GERMAN, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=None)),
    # An X server of 8 bits has no visual for OpenGL: the way forward, not Qt's words.
    Row("window_8_bit", [], 1,
        r"Cannot create an OpenGL rendering context: the X screen has 8 bits per pixel, too few "
        r"for OpenGL; start the X server with 24 \(as xvfb-run -a -s '-screen 0 1280x1024x24' "
        r"talmiro does\), or take the facts without a display: talmiro --dump --platform "
        r"surfaceless", server=("1280x1024x8", [])),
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
    # Options where a value or a file goes, and other programs' habits: named
    # as written, with the way to write them.
    Row("option_as_file", ["--compare", "--json", "a.json"], 2,
        r"--compare takes the file right after it, and '--json' is an option: write the file "
        r"first \(talmiro --compare FILE --json\), or a file of that name as \./--json\. See "
        r"'talmiro --help'\.", server=None),
    Row("display_option_of_x_programs", ["-display", ":0", "--json"], 2,
        r"Unknown option '-display'; to choose the X display, set DISPLAY \(DISPLAY=:0 talmiro "
        r"--json\)\. See 'talmiro --help'\.", server=None),
    Row("single_dash_long_option", ["-dump"], 2,
        r"Unknown option '-dump'; long options take two dashes: --dump\. See 'talmiro --help'\.",
        server=None),
    Row("window_on_surfaceless", ["--platform", "surfaceless"], 2,
        r"The window needs a display; --platform surfaceless takes the facts for --dump, --json, "
        r"--summary, --metrics, --compare or --require\. See 'talmiro --help'\.", server=None),
    # Process limits and fatal messages from Qt: the real cause in one line,
    # never a signal or a hang.
    Row("open_files_7", ["--json"], 1, r"at most 7 files may be open at once here \(ulimit -n\); "
        r"the display and the GL driver need 16", limits=OPEN_FILES_7),
    Row("open_files_7_window", [], 1, r"at most 7 files may be open at once here .*",
        limits=OPEN_FILES_7),
    Row("open_files_7_require", ["--require", os.path.join(FACTS, "baseline.json")], 2,
        r"at most 7 files may be open at once here .*", limits=OPEN_FILES_7),
    # The facts ask GLX themselves: what it refuses is said as such, and the
    # facts come through EGL where the display was not asked for by name.
    Row("glx_without_visual", ["--json"], 0, r"Cannot create an OpenGL rendering context: GLX "
        r"gives no X visual for its window configuration; the facts come through EGL without a "
        r"display \(surfaceless\)", env=preloaded(glx_shim), facts=("surfaceless", "pbuffer")),
    Row("glx_without_visual_platform_xcb", ["--json", "--platform", "xcb"], 1,
        r"Cannot create an OpenGL rendering context: GLX gives no X visual for its window "
        r"configuration", env=preloaded(glx_shim)),
    Row("glx_without_visual_compare",
        ["--compare", os.path.join(FACTS, "machine.json"), "--platform", "xcb"], 2,
        r"Cannot create an OpenGL rendering context: GLX gives no X visual .*",
        env=preloaded(glx_shim)),
    Row("glx_fatal_message_window", [], 1, r"Qt ends the program: Could not initialize GLX",
        env=preloaded(glx_shim)),
    Row("address_space_100_mb", ["--json"], 1, r"Cannot create an OpenGL rendering context: .*",
        limits=ADDRESS_SPACE_100_MB),
    # Below what the window takes before its first frame, Qt's xcb connection
    # and fontconfig fail in ways that hang or crash: said before they start.
    Row("address_space_100_mb_window", [], 1, r"the address space is limited to 100000 KiB "
        r"here \(ulimit -v\); the window needs at least 262144 KiB", limits=ADDRESS_SPACE_100_MB),
    # A small stack: the facts need little of it (their threads get the usual
    # size); the window's text layout more than 64 KiB.
    Row("stack_64_kb", ["--json"], 0, "", limits=STACK_64_KB, facts=("xcb", "window")),
    Row("stack_64_kb_dump", ["--dump"], 0, "", limits=STACK_64_KB, facts=("xcb", "window")),
    Row("stack_64_kb_window", [], 1, r"the stack is limited to 64 KiB here \(ulimit -s\); the "
        r"window needs at least 256 KiB", limits=STACK_64_KB),
    # A scale that leaves no screen to draw on (a ratio not finite and positive,
    # or less than a pixel of screen): one line, not a runaway or an invisible window.
    Row("scale_negative", [], 2,
        r"the screen's scale -1 \(QT_SCALE_FACTOR=-1\) is not a positive number; choose a scale "
        r"such as 1 or 2", env={"QT_SCALE_FACTOR": "-1"}),
    Row("scale_zero", ["--page", "misc"], 2,
        r"the screen's scale 0 \(QT_SCALE_FACTOR=0\) is not a positive number; .*",
        env={"QT_SCALE_FACTOR": "0"}),
    Row("scale_zero_german", [], 2,
        r"die Skalierung 0 des Bildschirms \(QT_SCALE_FACTOR=0\) ist keine positive Zahl; "
        r"wählen Sie eine Skalierung wie 1 oder 2", env=dict(GERMAN, QT_SCALE_FACTOR="0")),
    Row("scale_huge", [], 2, r"the screen's scale 1e\+09 \(QT_SCALE_FACTOR=1e9\) gives a screen "
        r"of 0 x 0 pixels, .*", env={"QT_SCALE_FACTOR": "1e9"}),
    Row("scale_not_a_number", [], 2, r".*\(QT_SCALE_FACTOR=nan\) is not a positive number; .*",
        env={"QT_SCALE_FACTOR": "nan"}),
    # A scale that leaves no room for the menu bar: refused before the window
    # is made (Qt's layout would put its client area tens of thousands of
    # pixels wide, which the driver and Qt's X11 layer cannot take).
    Row("scale_without_room_for_the_menu_bar", [], 2, r"the screen's scale 100 "
        r"\(QT_SCALE_FACTOR=100\) leaves a screen of 13 x 10 in Qt's units, too small for the "
        r"window's menu bar \(\d+ high\); choose a scale such as 1 or 2",
        env={"QT_SCALE_FACTOR": "100"}),
    Row("scale_64_german", [], 2, r"die Skalierung 64 des Bildschirms \(QT_SCALE_FACTOR=64\) "
        r"lässt einen Bildschirm von 20 x 16 in Qts Einheiten, zu klein für die Menüleiste des "
        r"Fensters \(\d+ hoch\); .*", env=dict(GERMAN, QT_SCALE_FACTOR="64")),
    # The variable that set the scale is the one named.
    Row("screen_scale_factors_huge", [], 2, r"the screen's scale 1e\+09 "
        r"\(QT_SCREEN_SCALE_FACTORS=1e9\) gives a screen of 0 x 0 pixels, .*",
        env={"QT_SCREEN_SCALE_FACTORS": "1e9"}),
    Row("font_dpi_huge", [], 2, r"the screen's scale [\d.]+ \(QT_FONT_DPI=1000000\) gives a "
        r"screen of 0 x 0 pixels, .*", env={"QT_FONT_DPI": "1000000"}),
    # The facts need no glyphs: any scale gives them.
    Row("scale_zero_facts", ["--json"], 0, "", env={"QT_SCALE_FACTOR": "0"},
        facts=("xcb", "window")),
    # An empty runtime folder variable counts as unset: Qt has nothing to warn about.
    Row("empty_runtime_folder", ["--json"], 0, "", env={"XDG_RUNTIME_DIR": ""},
        facts=("xcb", "window")),
]


BITS = ("red", "green", "blue", "alpha", "depth", "stencil")


def egl_config(eglinfo, config_id):
    """The (red, green, blue, alpha, depth, stencil) of a configuration for
    windows on eglinfo's X11 platform."""
    section = eglinfo.split("X11 platform:", 1)[1].split(" platform:", 1)[0]
    for line in section.splitlines():
        fields = line.split()
        if fields and re.fullmatch(r"0x[0-9a-f]+", fields[0]) and int(fields[0], 16) == config_id:
            if "win" not in fields[-1]:
                raise AssertionError("configuration %#x is not for windows" % config_id)
            return tuple(int(fields[i]) for i in (3, 4, 5, 6, 7, 8))
    raise AssertionError("eglinfo lists no configuration %#x:\n%s" % (config_id, section))


def x11_eglinfo(desktop):
    """eglinfo's report on the desktop's display. Its status tells of other
    platforms too; its X11 platform at times fails to initialise, so it is
    asked again."""
    for _ in range(5):
        report = desktop.x("eglinfo", check=False).stdout
        if "Configurations:" in report.split("X11 platform:", 1)[-1].split(" platform:", 1)[0]:
            break
    return report


def run(row, env):
    command = [program_path()] + row.arguments
    if row.close_streams:
        # The shell closes 0, 1 and 2 before it becomes the program; its status
        # tells a signal as 128 + the signal's number.
        command = ["sh", "-c", 'exec "$0" "$@" <&- >&- 2>&-'] + command
    if row.server == "weston":
        command = ["bash", WITH_WESTON] + command
    def limited():
        for limit, value in row.limits:
            resource.setrlimit(limit, (value, value))
    return subprocess.run(command, env=env, capture_output=True, text=True,
                          timeout=60 * SLOWDOWN, preexec_fn=limited)


class UserFaults(unittest.TestCase):
    def check(self, row):
        if any(limit == resource.RLIMIT_AS for limit, _ in row.limits) and sanitized():
            self.skipTest("AddressSanitizer reserves more address space than the limit leaves")
        if any(limit == resource.RLIMIT_STACK for limit, _ in row.limits) and sanitized():
            self.skipTest("AddressSanitizer's frames take more stack than the limit leaves")
        if row.server in (None, "weston"):
            result = run(row, environment(os.environ, row.env))
        else:
            screen, options = row.server
            with Desktop(window_manager=False, screen=screen, server_args=options) as desktop:
                result = run(row, environment(desktop.env, row.env))
                if row.egl:
                    self.eglinfo = x11_eglinfo(desktop)
        print("%s: status %d, stderr %r" % (row.name, result.returncode, result.stderr.strip()))
        self.assertEqual(result.returncode, row.status, result.stderr)
        ours = [line for line in result.stderr.splitlines() if line.startswith("talmiro: ")]
        if row.stderr == "":
            self.assertEqual(result.stderr, "", "a quiet run")
        elif row.stderr is not None:
            self.assertEqual(len(ours), 1, result.stderr)
            self.assertRegex(ours[0][len("talmiro: "):], "^(?:%s)$" % row.stderr)
        if row.stdout:
            self.assertIn(row.stdout, result.stdout.splitlines())
        if row.facts:
            if "--dump" in row.arguments:
                self.assertRegex(result.stdout, re.compile(
                    r"^Plattform: +%s\nOberfläche: +%s$" % row.facts, re.M))
                return
            facts = json.loads(result.stdout)
            self.assertEqual((facts["platform"], facts["surface"]), row.facts)
            self.assertTrue(facts["renderer"])
            if row.egl:
                self.assertIn("Compatibility Profile", facts["version"], "desktop OpenGL")
                granted = facts["framebuffer"]
                self.assertEqual(granted["depth"], row.egl)
                self.assertTrue(granted["double_buffered"])
                listed = egl_config(self.eglinfo, granted["config_id"])
                self.assertEqual(tuple(granted[key] for key in BITS), listed, "as eglinfo lists it")
                self.assertEqual(facts["limits"]["max_lights"], 8)
                self.assertGreater(facts["limits"]["line_width_range"][1], 1)
        elif row.status != 0 and not row.stdout:
            assert_no_facts(self, row.arguments, result.stdout, row.status)


class WindowFaults(unittest.TestCase):
    """The window on a desktop with openbox, closed as a person closes it."""

    def close(self, desktop, program, window):
        wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in desktop.window_state(window),
                   10, "the window manager taking the window")
        desktop.x("wmctrl", "-i", "-c", str(window))
        status, _ = program.wait_for_exit(5)
        return status, [line for line in program.stderr().splitlines()
                        if line.startswith("talmiro: ")]

    def test_no_fonts(self):
        # A fontconfig configuration without a single font: told once, in a box
        # and a line; the frame is drawn on without text; the run is a failure.
        with Desktop() as desktop:
            empty = os.path.join(desktop.runtime_dir, "empty.conf")
            with open(empty, "w") as conf:
                conf.write("<?xml version='1.0'?>\n<fontconfig></fontconfig>\n")
            program = desktop.start_program(extra_env={"FONTCONFIG_FILE": empty})
            box = program.wait_for_window("TALMIRO \u2014 " + TITLE)
            desktop.x("xdotool", "windowactivate", "--sync", str(box), "key", "Return")
            window = program.wait_for_window()
            twenty_frames = program.frames(window) + 20

            def one_window_for_twenty_frames():
                self.assertEqual(list(desktop.windows_of(program.pid).values()), [TITLE],
                                 "a second box: " + program.stderr())
                return program.frames(window) >= twenty_frames
            wait_until(one_window_for_twenty_frames, 30, "twenty frames", interval=0.25)
            client = program.client_area(window)
            pixels = desktop.capture().crop(client)
            pale = sum(1 for i in range(0, len(pixels), 3)
                       if tuple(pixels[i:i + 3]) == BACKGROUND)
            self.assertGreater(pale, len(pixels) // 3 * 0.9, "the frame's clear colour")
            status, ours = self.close(desktop, program, window)
            complaints = program.stderr()
        print("status %d, %s" % (status, ours))
        self.assertEqual(status, 1, complaints)
        self.assertEqual(len(ours), 1, complaints)
        self.assertRegex(ours[0], r"^talmiro: No font found for Arial: install one")


    def test_window_destroyed_by_another_client(self):
        # xdotool windowclose, as a session manager may do: the X window is
        # destroyed under the program, which then ends as after a close.
        for target in ("top-level", "GL child"):
            with self.subTest(target=target), Desktop() as desktop:
                program = desktop.start_program()
                window = program.wait_for_window()
                wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in desktop.window_state(window),
                           10, "the window manager taking the window")
                victim = window if target == "top-level" else program.client_window(window)
                desktop.x("xdotool", "windowclose", str(victim))
                status, _ = program.wait_for_exit(5)
                complaints = program.stderr()
                self.assertEqual(status, 0, complaints)
                self.assertEqual(complaints, "", "a quiet run")

    def test_window_without_glx(self):
        # A 16-bit server without GLX: the window draws through EGL, its pale
        # frame, and ends quietly.
        with Desktop(screen="1280x1024x16", server_args=WITHOUT_GLX) as desktop:
            program = desktop.start_program()
            window = program.wait_for_window()
            client = program.client_area(window)

            def pale():
                pixels = desktop.capture().crop(client)
                rgb = [pixels[i:i + 3] for i in range(0, len(pixels), 3)]
                pale = sum(1 for r, g, b in rgb if r > 240 and g > 240 and 200 < b < 245)
                return pale > len(rgb) * 0.9
            wait_until(pale, 10, "the pale-yellow frame")
            status, _ = self.close(desktop, program, window)
            complaints = program.stderr()
        self.assertEqual(status, 0, complaints)
        self.assertEqual(complaints, "", "a quiet run")


class ProfileFaults(unittest.TestCase):
    """A driver told to make every context a compatibility one (Mesa's
    version override) answers a core-profile request with a compatibility
    context: that is reported as no core profile, not as the core one."""

    def core_profile(self, env):
        result = subprocess.run([program_path(), "--json"], env=env, capture_output=True,
                                text=True, timeout=60 * SLOWDOWN)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)["profiles"]

    def check(self, env):
        overridden = self.core_profile(environment(env, {"MESA_GL_VERSION_OVERRIDE": "3.3COMPAT"}))
        self.assertIn("3.3 (Compatibility Profile)", overridden["compatibility"]["version"])
        self.assertIsNone(overridden["core"])
        # The same way to the facts without the override does find the core profile.
        core = self.core_profile(env)["core"]
        self.assertIsNotNone(core)
        self.assertIn("core", core["profile_mask"], core["version"])

    def test_compatibility_override_through_egl(self):
        self.check(environment(os.environ, NO_DISPLAY))

    def test_forward_compatible_override_lists_extensions(self):
        # A forward-compatible 3.2 context for the compatibility request: no
        # GL_EXTENSIONS string there, the names one by one, as glxinfo's core
        # profile lists them; no fixed-function limits (the misc page's lights,
        # stacks and auxiliary buffers) in such a context.
        with Desktop(window_manager=False) as desktop:
            env = environment(desktop.env, {"MESA_GL_VERSION_OVERRIDE": "3.2FC"})
            result = subprocess.run([program_path(), "--json"], env=env, capture_output=True,
                                    text=True, timeout=60 * SLOWDOWN)
            glxinfo = desktop.x("glxinfo", env=env).stdout
        self.assertEqual(result.returncode, 0, result.stderr)
        facts = json.loads(result.stdout)
        self.assertEqual(facts["profiles"]["compatibility"]["profile_mask"], ["core"])
        listed = glxinfo.split("OpenGL core profile extensions:", 1)[1].split("\n\n", 1)[0]
        names = set(re.findall(r"GL_\w+", listed))
        self.assertGreater(len(names), 100)
        self.assertEqual(set(facts["extensions"]), names)
        for key in ("max_lights", "max_modelview_stack_depth", "aux_buffers"):
            self.assertNotIn(key, facts["limits"])
        self.assertIn("line_width_range", facts["limits"])

    def test_compatibility_override_through_glx(self):
        with Desktop(window_manager=False) as desktop:
            self.check(desktop.env)


class LayerFaults(unittest.TestCase):
    """EGL platforms that do not initialise are facts, not failures: each says
    so with EGL's error, and the facts still come."""

    def facts(self, env, arguments=("--json",)):
        result = subprocess.run([program_path()] + list(arguments), env=env, capture_output=True,
                                text=True, timeout=60 * SLOWDOWN)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout), result.stderr

    def assertNotInitialised(self, platform):
        self.assertFalse(platform["initialised"])
        self.assertRegex(platform["error"], r"^eglInitialize failed \(EGL_\w+\)$")
        self.assertEqual((platform["version"], platform["configs"]), (None, []))

    def test_gbm_without_a_render_node(self):
        nodes = os.listdir("/dev/dri") if os.path.isdir("/dev/dri") else []
        if any(name.startswith("renderD") for name in nodes):
            self.skipTest("this machine has a DRM render node: gbm may initialise")
        facts, _ = self.facts(environment(os.environ, NO_DISPLAY))
        self.assertNotInitialised(facts["egl"]["platforms"]["gbm"])
        self.assertTrue(facts["egl"]["platforms"]["surfaceless"]["initialised"])
        self.assertIsNone(facts["egl"]["platforms"]["x11"], "no display named")

    def test_no_wayland_compositor(self):
        facts, stderr = self.facts(environment(os.environ, dict(
            NO_DISPLAY, WAYLAND_DISPLAY="talmiro-nowhere")))
        self.assertNotInitialised(facts["egl"]["platforms"]["wayland"])
        self.assertIn("the facts come through EGL without a display", stderr)

    def test_glx_layer_of_an_indirect_request_refused(self):
        # Without +iglx the server refuses indirect contexts: one line, status 1,
        # and no GLX layer is claimed for a context that never was.
        with Desktop(window_manager=False) as desktop:
            result = subprocess.run(
                [program_path(), "--json"], capture_output=True, text=True,
                env=environment(desktop.env, {"LIBGL_ALWAYS_INDIRECT": "1"}),
                timeout=60 * SLOWDOWN)
        self.assertEqual(result.returncode, 1)
        assert_no_facts(self, ["--json"], result.stdout)

    def test_direct_rendering_on_x11(self):
        with Desktop(window_manager=False) as desktop:
            facts, _ = self.facts(desktop.env)
        glx = facts["glx"]
        self.assertTrue(glx["direct_rendering"])
        self.assertIsNone(glx["indirect_reason"])
        self.assertTrue(facts["egl"]["platforms"]["x11"]["initialised"])
        granted = facts["framebuffer"]["config_id"]
        self.assertIn(granted, [c["id"] for c in glx["fbconfigs"]], "the granted config is listed")


def add_rows():
    for row in ROWS:
        def test(self, row=row):
            self.check(row)
        test.__doc__ = row.name
        setattr(UserFaults, "test_" + row.name, test)


add_rows()

if __name__ == "__main__":
    unittest.main()
