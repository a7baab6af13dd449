"""The built program driven from outside, each test on its own X server:
  python3 test_program.py EndToEnd.test_menu_pages
with TALMIRO set to the executable."""

import json
import os
import random
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import (PAGES, SLOWDOWN, TITLE, Desktop, assert_no_facts,  # noqa: E402
                     page_problems, program_path, wait_until)

class ProgramTestCase(unittest.TestCase):
    def open(self, desktop, extra_env=None):
        self.program = desktop.start_program(extra_env=extra_env)
        self.window = self.program.wait_for_window()
        return self.program, self.window

    def assertPage(self, desktop, page, what, since=None, distinct=True):
        """The client area shows page (None: an empty frame). With since (the
        moment of a click, or of the window appearing) it is looked at
        once the program has drawn two more frames (its own count, not the
        clock) and, should the capture still lag, again until a few seconds
        have passed. distinct: the capture must
        also fail as any other page (false where none of the text is on the
        screen)."""
        if since is not None:  # the frames after the click or the change show it
            self.program.wait_for_frames(self.window, 2)
        while True:
            taken = time.monotonic()
            client = self.program.client_area(self.window)
            shot = desktop.capture()
            problems = page_problems(shot, client, PAGES.get(page))
            if not problems or since is None or taken - since > 5 * SLOWDOWN:
                break
        self.assertEqual(problems, [], "%s (client %s)" % (what, client))
        if since is not None:
            print("%s: seen in the capture taken %.2f s later" % (what, taken - since))
        for other in [None] + list(PAGES):  # the check tells the pages apart
            if distinct and other != page:
                self.assertNotEqual(page_problems(shot, client, PAGES.get(other)), [],
                                    "%s also passes as %s" % (what, other))

    def assertQuiet(self):
        self.assertEqual(self.program.stderr(), "", "the program complained")

    def menu(self, desktop):
        return self.program.menu(self.window)

    def resize(self, desktop, sizes):
        """Resizes the window to each size in turn, 10 ms apart."""
        commands = []
        for width, height in sizes:
            commands += ["windowsize", str(self.window), str(width), str(height), "sleep", "0.01"]
        desktop.x("xdotool", *commands)

    def choose(self, desktop, menu, caption):
        """Clicks the menu item; returns the moment of the click."""
        clicked = time.monotonic()
        desktop.click(*menu.position(caption))
        return clicked


class EndToEnd(ProgramTestCase):
    def test_menu_pages(self):
        with Desktop() as desktop:
            self.open(desktop)
            area = desktop.work_area()
            left, right, top, bottom = desktop.frame_extents(self.window)
            own = desktop.geometry(self.window)
            own.x, own.y = own.x - left, own.y - top
            own.width, own.height = own.width + left + right, own.height + top + bottom
            self.assertEqual(own, area, "the framed window fills the work area")
            state = desktop.window_state(self.window)
            self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", state)
            self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", state)

            self.assertPage(desktop, None, "the first frame", since=time.monotonic())
            menu = self.menu(desktop)
            for page in ["version", "buffer", "misc", "version"]:
                clicked = self.choose(desktop, menu, PAGES[page].caption)
                self.assertPage(desktop, page, "choosing " + page, since=clicked)

            client = self.program.client_area(self.window)
            shown = desktop.capture().crop(client)
            for caption in ["", PAGES["version"].caption]:  # blank item, same page again
                self.choose(desktop, menu, caption)
                self.program.wait_for_frames(self.window, 2)
                self.assertEqual(desktop.capture().crop(client), shown,
                                 "choosing %r changed the frame" % caption)

            desktop.click(*menu.position("Ende"))
            status, seconds = self.program.wait_for_exit(2)
            print("\"Ende\" ended the program in %.2f s" % seconds)
            self.assertEqual(status, 0, self.program.stderr())
            self.assertQuiet()

    def test_close_through_window_manager(self):
        with Desktop() as desktop:
            self.open(desktop)
            # A close request reaches the program only once the window manager
            # manages the window and the program has drawn it.
            wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in desktop.window_state(self.window),
                       10, "the window manager taking the window")
            self.menu(desktop)
            desktop.x("wmctrl", "-i", "-c", str(self.window))
            status, seconds = self.program.wait_for_exit(5)
            print("the window manager's close ended the program in %.2f s" % seconds)
            self.assertEqual(status, 0, self.program.stderr())
            self.assertQuiet()


class Faults(ProgramTestCase):
    def test_no_display(self):
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for display in [None, ":4711"]:  # unset; set but nothing listening
            env = dict(base)
            if display:
                env["DISPLAY"] = display
            with tempfile.TemporaryDirectory() as folder:
                result = subprocess.run([program_path()], env=env, cwd=folder,
                                        capture_output=True, text=True, timeout=30)
                print("DISPLAY=%s: status %d, %s" % (display, result.returncode,
                                                     result.stderr.strip()))
                self.assertGreater(result.returncode, 0, "a plain non-zero exit, no signal")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn("display", lines[0])
                self.assertEqual(os.listdir(folder), [], "no core dump")

    def test_refused_authorisation(self):
        with tempfile.TemporaryDirectory() as folder:
            cookies = os.path.join(folder, "cookies")
            open(cookies, "w").close()
            subprocess.run(["xauth", "-f", cookies, "add", ":999", ".", os.urandom(16).hex()],
                           check=True)
            with Desktop(window_manager=False, server_args=["-auth", cookies]) as desktop:
                env = dict(desktop.env, XAUTHORITY="/dev/null")
                result = subprocess.run([program_path(), "--json"], env=env,
                                        capture_output=True, text=True, timeout=30)
        print("status %d, %s" % (result.returncode, result.stderr.strip()))
        self.assertEqual(result.returncode, 1)
        assert_no_facts(self, ["--json"], result.stdout)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn("refused the connection", lines[0])
        self.assertIn("XAUTHORITY (now /dev/null)", lines[0])
        self.assertNotIn("xvfb-run", lines[0], "advice for a machine without a desktop")

    def test_advice_that_works_when_followed(self):
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # (QT_QPA_PLATFORM, arguments): the option wins over the variable, so the
        # advice must change the option where one is given.
        for platform, arguments in [("wayland", ["--json"]), ("xcb", ["--json"]),
                                    (None, ["--json"]), (None, ["--json", "--platform", "wayland"]),
                                    ("xcb", ["--json", "--platform=wayland"])]:
            env = dict(base, WAYLAND_DISPLAY="talmiro-nowhere")
            env.pop("QT_QPA_PLATFORM", None)
            if platform:
                env["QT_QPA_PLATFORM"] = platform
            with tempfile.TemporaryDirectory() as runtime:
                env["XDG_RUNTIME_DIR"] = runtime
                # Without EGL too: otherwise the facts come from EGL with no display at all.
                refused = subprocess.run([program_path()] + arguments,
                                         env=dict(env, __EGL_VENDOR_LIBRARY_FILENAMES="/none"),
                                         capture_output=True, text=True, timeout=30)
                self.assertEqual(refused.returncode, 1, refused.stderr)
                advice = refused.stderr.strip().split("run it as: ", 1)[1].split()
                print("QT_QPA_PLATFORM=%s %s: advice %s" % (platform, " ".join(arguments),
                                                            " ".join(advice)))
                while "=" in advice[0]:  # leading variable assignments
                    name, value = advice.pop(0).split("=", 1)
                    env[name] = value
                self.assertEqual(advice[:3], ["xvfb-run", "-a", "talmiro"])
                advice[2] = program_path()
                followed = subprocess.run(advice, env=env, capture_output=True, text=True,
                                          timeout=60)
                self.assertEqual(followed.returncode, 0, followed.stderr)
                self.assertIn('"renderer"', followed.stdout)

    def test_eight_bit_server(self):
        # No RGB visual for GL at all, and Qt's widgets cannot paint a box
        # there: the window fails with its one line; the facts come through
        # EGL without a display, as where no display is reached, and a line
        # says so.
        rows = [([], 1, "Cannot create an OpenGL rendering context"),
                (["--json"], 0, "the facts come through EGL without a display (surfaceless)")]
        with Desktop(window_manager=False, screen="1280x1024x8") as desktop:
            for arguments, status, said in rows:
                result = subprocess.run([program_path()] + arguments, env=desktop.env,
                                        capture_output=True, text=True, timeout=25 * SLOWDOWN)
                print("%s: status %d, %s" % (arguments, result.returncode,
                                             result.stderr.strip().splitlines()[-1:]))
                self.assertEqual(result.returncode, status, result.stderr)
                ours = [line for line in result.stderr.splitlines()
                        if line.startswith("talmiro: ")]
                self.assertEqual(len(ours), 1, result.stderr)
                self.assertIn(said, ours[0])
                self.assertNotIn("Painter not active", result.stderr)
                if status == 0:
                    self.assertEqual(json.loads(result.stdout)["platform"], "surfaceless")
                else:
                    assert_no_facts(self, arguments, result.stdout)

    def test_closest_framebuffer_without_a_32_bit_visual(self):
        # Without Composite, 16- and 30-bit servers offer no 8/8/8/8 visual; the
        # closest offer keeps double buffering and the 32 depth bits asked for.
        # (A window gets alpha bits only from a 32-bit visual.)
        for depth, colour in [(16, (5, 6, 5, 0)), (30, (10, 10, 10, 0))]:
            with self.subTest(depth=depth), Desktop(
                    window_manager=False, screen="1280x1024x%d" % depth,
                    server_args=("-extension", "Composite")) as desktop:
                result = subprocess.run([program_path(), "--json"], env=desktop.env,
                                        capture_output=True, text=True, timeout=25 * SLOWDOWN)
                self.assertEqual(result.returncode, 0, result.stderr)
                granted = json.loads(result.stdout)["framebuffer"]
                print("%d-bit server: %s" % (depth, granted))
                self.assertEqual(tuple(granted[c] for c in ("red", "green", "blue", "alpha")),
                                 colour)
                self.assertEqual(granted["depth"], 32)
                self.assertEqual(granted["stencil"], 0)
                self.assertTrue(granted["double_buffered"])

    def test_no_gl_context(self):
        with Desktop() as desktop:
            self.program = desktop.start_program(extra_env={"QT_XCB_GL_INTEGRATION": "none"})
            box = self.program.wait_for_window("TALMIRO \u2014 " + TITLE)
            self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG",
                          desktop.property_text(box, "_NET_WM_WINDOW_TYPE"))
            shot = desktop.capture()
            pixels = shot.crop(desktop.geometry(box))
            reds = sum(1 for i in range(0, len(pixels), 3)
                       if pixels[i] > 150 and pixels[i + 1] < 90 and pixels[i + 2] < 90)
            self.assertGreater(reds, 50, "the box shows the critical (red) icon")
            self.assertTrue(any(max(pixels[i:i + 3]) < 96 for i in range(0, len(pixels), 3)),
                            "the box shows a message")
            desktop.x("xdotool", "key", "Return")  # the box has the focus

            self.window = self.program.wait_for_window()
            thirty_frames = self.program.frames(self.window) + 30

            def one_window_for_thirty_frames():
                self.assertEqual(list(desktop.windows_of(self.program.pid).values()), [TITLE],
                                 "a second box or the window gone")
                return self.program.frames(self.window) >= thirty_frames
            wait_until(one_window_for_thirty_frames, 30, "thirty frames", interval=0.25)
            desktop.x("wmctrl", "-i", "-c", str(self.window))
            status, _ = self.program.wait_for_exit(2)
            self.assertEqual(status, 1, "no context is a failure: " + self.program.stderr())
            complaints = self.program.stderr().splitlines()
            print("stderr: %s" % complaints)
            ours = [line for line in complaints if line.startswith("talmiro: ")]
            self.assertEqual(len(ours), 1, "the box's message on stderr, once")
            self.assertIn("Cannot create an OpenGL rendering context: ", ours[0])
            self.assertLessEqual(len(complaints), 3, "no message on every frame")

    def test_minimised(self):
        with Desktop() as desktop:
            self.open(desktop)
            menu = self.menu(desktop)
            clicked = self.choose(desktop, menu, PAGES["buffer"].caption)
            self.assertPage(desktop, "buffer", "before minimising", since=clicked)

            desktop.x("xdotool", "windowminimize", "--sync", str(self.window))
            wait_until(lambda: not desktop.is_viewable(self.window), 5, "the window to go")
            self.assertIn("_NET_WM_STATE_HIDDEN", desktop.window_state(self.window))
            # Twenty frames with no client area to draw into.
            self.program.wait_for_frames(self.window, 20)
            self.assertTrue(self.program.alive())
            self.assertEqual(desktop.windows_of(self.program.pid), {}, "no box appeared")

            desktop.x("wmctrl", "-i", "-a", str(self.window))
            restored = wait_until(lambda: desktop.is_viewable(self.window) and time.monotonic(),
                                  5, "the window to return")
            self.assertPage(desktop, "buffer", "restoring", since=restored)
            clicked = self.choose(desktop, menu, PAGES["misc"].caption)  # needs running frames
            self.assertPage(desktop, "misc", "a choice after restoring", since=clicked)
            self.assertQuiet()

    def test_rapid_resizes(self):
        # No window manager: it would hold the window to its minimum size,
        # while the program must cope with whatever size the server gives it.
        with Desktop(window_manager=False) as desktop:
            self.open(desktop)
            menu = self.menu(desktop)
            clicked = self.choose(desktop, menu, PAGES["version"].caption)
            self.assertPage(desktop, "version", "before resizing", since=clicked)

            # Held over a few frames; where the client area shows on the
            # screen, its frame is checked at that size too. A size beyond
            # the screens (1280 x 1024) is taken back to their width.
            held = [((1, 1), False), ((30000, 200), True), ((1, 1000), False),
                    ((32767, 1), False), ((16384, 600), True)]
            generator = random.Random(5)
            rapid = [(generator.randint(1, 2000), generator.randint(1, 1500))
                     for _ in range(200 - len(held) - 1)]
            per_hold = len(rapid) // len(held)
            for i, ((width, height), check) in enumerate(held):
                self.resize(desktop, rapid[i * per_hold:(i + 1) * per_hold] + [(width, height)])
                if check:
                    fitted = (min(width, 1280), height)
                    size_of = lambda rect: (rect.width, rect.height)
                    shown = wait_until(
                        lambda: size_of(desktop.geometry(self.window)) == fitted and self.program.client_area(self.window).width <= 1280
                        and time.monotonic(), 5, "the window at %dx%d" % fitted)
                    self.assertPage(desktop, "version", "held at %dx%d" % (width, height),
                                    since=shown, distinct=False)
                else:
                    self.program.wait_for_frames(self.window, 2)
            self.resize(desktop, rapid[len(held) * per_hold:] + [(1000, 700)])
            self.assertTrue(self.program.alive(), self.program.stderr())
            resized = wait_until(  # the client area follows once the program has caught up
                lambda: self.program.client_area(self.window).width == 1000 and time.monotonic(),
                5, "the client area to take the last size")
            self.assertPage(desktop, "version", "the last of 200 resizes", since=resized)
            # Told once, however often the window was made too large.
            self.assertRegex(self.program.stderr(),
                             r"^talmiro: the window was made \d+ x \d+ pixels, larger than the "
                             r"screens \(1280 x 1024\): no frame is drawn at that size, and the "
                             r"window is made to fit them again\n$")

if __name__ == "__main__":
    unittest.main()
