"""Displays that go away, never answer, or are no displays at all: the
window and --json each end with one line and status 1, within the bound the
program sets itself, never by a hang or Qt's own words. The displays are
real servers (Xvfb, weston) and small socket servers started by the test.
  python3 test_display_faults.py SilentDisplays.test_x_silent_window
with TALMIRO set to the executable."""

import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import SLOWDOWN, Desktop, environment, program_path, wait_until  # noqa: E402

GERMAN = {"LC_ALL": "de_DE.UTF-8"}
# The program gives a display 5 s to answer; a run may take that and its start.
RUN_LIMIT = 60


class SocketServer:
    """A local socket server that takes every connection and then, by mode:
    says nothing ("silent"), sends bytes of no protocol ("garbage"), or the
    start of an X11 reply a byte at a time ("drip")."""

    def __init__(self, address, mode):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(address)
        self.listener.listen(16)
        self.mode, self.connections, self.stopped = mode, [], threading.Event()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while not self.stopped.is_set():
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(connection)
            threading.Thread(target=self._serve, args=(connection,), daemon=True).start()

    def _serve(self, connection):
        try:
            if self.mode == "garbage":
                connection.sendall(b"\xffnot a display protocol\n" * 8)
            elif self.mode == "drip":
                # A reply header that announces a long reply, sent too slowly to finish.
                for byte in b"\x01\x00\x0b\x00\x00\x00\xff\x00" + b"x" * 1024:
                    if self.stopped.wait(0.5):
                        return
                    connection.sendall(bytes([byte]))
        except OSError:
            pass  # the program gave up on us

    def close(self):
        self.stopped.set()
        self.listener.close()
        for connection in self.connections:
            connection.close()


def free_x_display_number():
    """A display number no X server of the machine uses: its abstract socket
    name is free to bind, and its socket file is not there."""
    for number in range(300, 1000):
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.bind("\0/tmp/.X11-unix/X%d" % number)
            return number
        except OSError:
            continue
        finally:
            probe.close()
    raise RuntimeError("no free X display number")


def run(arguments, env):
    start = time.monotonic()
    result = subprocess.run([program_path()] + arguments, env=env, capture_output=True,
                            text=True, timeout=RUN_LIMIT * SLOWDOWN)
    return result, time.monotonic() - start


def our_lines(stderr):
    return [line[len("talmiro: "):] for line in stderr.splitlines()
            if line.startswith("talmiro: ")]


class Checks(unittest.TestCase):
    def check_one_line(self, status, stderr, expected_status, line):
        ours = our_lines(stderr)
        print("status %d, %s" % (status, ours))
        self.assertEqual(status, expected_status, stderr)
        self.assertEqual(len(ours), 1, stderr)
        self.assertRegex(ours[0], "^(?:%s)$" % line)
        self.assertNotIn("Did the X11 server die", stderr)
        self.assertNotIn("Did the Wayland compositor die", stderr)


X_SILENT = (r"the X display %s takes connections but does not answer within 5 seconds: its X "
            r"server is stopped, hung or not an X server")
X_NOT_X = r"the X display %s does not answer as an X server does"
WAYLAND_SILENT = (r"the Wayland display %s takes connections but does not answer within 5 "
                  r"seconds: its compositor is stopped, hung or not a Wayland compositor")


class SilentDisplays(Checks):
    """A socket server where the display should be; one test per row."""

    ROWS = [  # (name, kind, mode, arguments, line)
        ("x_silent_window", "x", "silent", [], X_SILENT),
        ("x_silent_json", "x", "silent", ["--json"], X_SILENT),
        ("x_garbage_window", "x", "garbage", [], X_NOT_X),
        ("x_garbage_json", "x", "garbage", ["--json"], X_NOT_X),
        ("x_drip_window", "x", "drip", [], X_SILENT),
        ("x_drip_json", "x", "drip", ["--json"], X_SILENT),
        ("x_unix_form_window", "unix", "silent", [], X_SILENT),
        ("x_unix_form_json", "unix", "silent", ["--json"], X_SILENT),
        ("wayland_silent_window", "wayland", "silent", [], WAYLAND_SILENT),
        ("wayland_silent_json", "wayland", "silent", ["--json"], WAYLAND_SILENT),
        ("wayland_garbage_window", "wayland", "garbage", [], WAYLAND_SILENT),
        ("wayland_drip_json", "wayland", "drip", ["--json"], WAYLAND_SILENT),
    ]

    def check(self, kind, mode, arguments, line):
        runtime = tempfile.mkdtemp(prefix="talmiro-silent-")
        self.addCleanup(shutil.rmtree, runtime, True)
        if kind == "wayland":
            address, name = os.path.join(runtime, "talmiro-silent"), "talmiro-silent"
            env = {"WAYLAND_DISPLAY": name, "QT_QPA_PLATFORM": "wayland", "DISPLAY": None}
        else:
            number = free_x_display_number()
            address = "\0/tmp/.X11-unix/X%d" % number
            name = ("unix:%d" if kind == "unix" else ":%d") % number
            env = {"DISPLAY": name, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}
        server = SocketServer(address, mode)
        self.addCleanup(server.close)
        env.update(XDG_RUNTIME_DIR=runtime, XDG_SESSION_TYPE=None)
        result, _ = run(arguments, environment(os.environ, env))
        self.check_one_line(result.returncode, result.stderr, 1, line % re.escape(name))
        if arguments:  # the JSON document that says nothing could be collected
            self.assertFalse(json.loads(result.stdout)["collected"])
        else:
            self.assertEqual(result.stdout, "")

    @classmethod
    def add_rows(cls):
        for name, kind, mode, arguments, line in cls.ROWS:
            def test(self, row=(kind, mode, arguments, line)):
                self.check(*row)
            setattr(cls, "test_" + name, test)


SilentDisplays.add_rows()


class StoppedAndOddDisplays(Checks):
    def test_stopped_x_server(self):
        # SIGSTOP: the server's socket takes connections, nobody answers.
        with Desktop(window_manager=False) as desktop:
            server = desktop.processes[0]
            os.kill(server.pid, signal.SIGSTOP)
            try:
                for arguments in ([], ["--json"]):
                    with self.subTest(arguments=arguments):
                        result, _ = run(arguments, desktop.env)
                        self.check_one_line(result.returncode, result.stderr, 1,
                                            X_SILENT % re.escape(desktop.env["DISPLAY"]))
            finally:
                os.kill(server.pid, signal.SIGCONT)
            # Going on, the same server serves the facts again.
            result, _ = run(["--json"], desktop.env)
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_wayland_display_naming_an_x_socket(self):
        with Desktop(window_manager=False) as desktop:
            x_socket = "/tmp/.X11-unix/X" + desktop.env["DISPLAY"].lstrip(":")
            broke = (r"the Wayland display %s broke the connection \(.*\): it is no Wayland "
                     r"compositor, or one that refuses the program" % re.escape(x_socket))
            # Wayland chosen: one line, status 1.
            forced = environment(desktop.env, {"WAYLAND_DISPLAY": x_socket,
                                               "QT_QPA_PLATFORM": "wayland"})
            for arguments in ([], ["--json"]):
                with self.subTest(arguments=arguments):
                    result, _ = run(arguments, forced)
                    self.check_one_line(result.returncode, result.stderr, 1, broke)
            # Wayland only first among the platforms: the X display serves, and a line says so.
            first = environment(desktop.env, {"WAYLAND_DISPLAY": x_socket})
            result, _ = run(["--json"], first)
            self.check_one_line(result.returncode, result.stderr, 0,
                                broke + "; Qt's platform xcb is taken instead")
            self.assertIn('"platform": "xcb"', result.stdout)


class DisplaysThatEndWithTheirClients(Checks):
    """An X server that ends when its last client leaves (-terminate; a server
    that resets instead drops a client that arrives meanwhile). The program's
    check that the display answers brings the display's cookie, so that it is
    a client the server takes, held until Qt's connection is made. EGL's x11 platform is asked in every run where
    DISPLAY is set, also where the facts come from elsewhere; the program
    holds the display while Mesa tries its ways to it one connection after
    another, so the display is still there for the last of them."""

    ROWS = [  # (name, arguments, environment changes, platform)
        ("x11", ["--json"], {}, "xcb"),
        ("x11_through_egl", ["--json"], {"QT_XCB_GL_INTEGRATION": "xcb_egl"}, "xcb"),
        ("surfaceless", ["--json", "--platform", "surfaceless"], {}, "surfaceless"),
        ("device", ["--json", "--platform", "device"], {}, "device"),
        ("offscreen", ["--json"], {"QT_QPA_PLATFORM": "offscreen"}, "surfaceless"),
    ]

    def check(self, arguments, changes, platform):
        # The server asks for a cookie, as xvfb-run's does: a client without
        # it is refused, and a refused client is one that leaves.
        authority = os.path.join(tempfile.mkdtemp(prefix="talmiro-auth-"), "authority")
        self.addCleanup(shutil.rmtree, os.path.dirname(authority), True)
        wildcard = "ffff 0000  0000  0012 %s 0010 %s\n" % (
            b"MIT-MAGIC-COOKIE-1".hex(), os.urandom(16).hex())
        subprocess.run(["xauth", "-f", authority, "nmerge", "-"], input=wildcard, text=True,
                       check=True)
        with Desktop(window_manager=False,
                     server_args=["-terminate", "-auth", authority]) as desktop:
            result, _ = run(arguments, environment(desktop.env, dict(changes,
                                                                     XAUTHORITY=authority)))
        self.assertEqual((result.returncode, our_lines(result.stderr)), (0, []), result.stderr)
        facts = json.loads(result.stdout)
        self.assertEqual(facts["platform"], platform)
        x11 = facts["egl"]["platforms"]["x11"]
        self.assertEqual((x11["initialised"], x11["error"]), (True, None))

    @classmethod
    def add_rows(cls):
        for name, arguments, changes, platform in cls.ROWS:
            def test(self, row=(arguments, changes, platform)):
                self.check(*row)
            setattr(cls, "test_" + name, test)


DisplaysThatEndWithTheirClients.add_rows()


def start_weston(runtime, name):
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-gl", "--width=1280",
         "--height=1024", "--socket=" + name, "--idle-time=0"],
        env=environment(os.environ, {"XDG_RUNTIME_DIR": runtime, "DISPLAY": None,
                                     "WAYLAND_DISPLAY": None}),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until(lambda: os.path.exists(os.path.join(runtime, name)) or weston.poll() is not None,
               30, "weston's socket")
    if weston.poll() is not None:
        raise AssertionError("weston ended at its start")
    return weston


def has_gl_threads(pid):
    """Whether the process runs llvmpipe's threads: its window made its GL
    context, on a display it reached."""
    try:
        names = [open("/proc/%d/task/%s/comm" % (pid, task)).read()
                 for task in os.listdir("/proc/%d/task" % pid)]
    except OSError:
        return False
    return any(name.startswith("llvmpipe") for name in names)


class DisplayGoneWhileRunning(Checks):
    """The window up, then its display ended by a signal."""

    GONE_X = (r"the connection to the X display %s broke: the X server ended or dropped the "
              r"program")
    GONE_X_GERMAN = (r"die Verbindung zum X-Display %s ist abgebrochen: der X-Server wurde "
                     r"beendet oder hat das Programm getrennt")

    def check_x(self, env, line):
        with Desktop(window_manager=False) as desktop:
            program = desktop.start_program(extra_env=env)
            program.wait_for_window()
            desktop.processes[0].kill()
            status, _ = program.wait_for_exit(RUN_LIMIT)
            self.check_one_line(status, program.stderr(), 1,
                                line % re.escape(desktop.env["DISPLAY"]))

    def test_x_server_killed(self):
        self.check_x({}, self.GONE_X)

    def test_x_server_killed_german(self):
        self.check_x(GERMAN, self.GONE_X_GERMAN)

    def test_compositor_killed(self):
        runtime = tempfile.mkdtemp(prefix="talmiro-gone-")
        self.addCleanup(shutil.rmtree, runtime, True)
        weston = start_weston(runtime, "talmiro-gone")
        try:
            env = environment(os.environ, {"XDG_RUNTIME_DIR": runtime,
                                           "WAYLAND_DISPLAY": "talmiro-gone",
                                           "QT_QPA_PLATFORM": "wayland", "DISPLAY": None})
            program = subprocess.Popen([program_path()], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, text=True)
            wait_until(lambda: has_gl_threads(program.pid) or program.poll() is not None,
                       30 * SLOWDOWN, "the window's GL context")
            self.assertIsNone(program.poll(), "the window runs")
            weston.kill()
            weston.wait()
            _, stderr = program.communicate(timeout=RUN_LIMIT * SLOWDOWN)
        finally:
            if weston.poll() is None:
                weston.kill()
                weston.wait()
        self.check_one_line(program.returncode, stderr, 1,
                            r"the connection to the Wayland display talmiro-gone broke: the "
                            r"compositor ended or dropped the program")


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        return int(re.search(r"^VmHWM:\s+(\d+) kB", status.read(), re.M).group(1))


class WindowSizeFaults(Checks):
    """Sizes Qt's X11 layer cannot take: refused or fitted before they reach it."""

    def test_resized_beyond_the_screens_by_another_client(self):
        # No window manager: the X server gives the window the size asked.
        with Desktop(window_manager=False) as desktop:
            program = desktop.start_program()
            window = program.wait_for_window()
            desktop.x("xdotool", "windowsize", str(window), "32767", "32767")
            wait_until(lambda: "talmiro: " in program.stderr() or not program.alive(), 30,
                       "the program to see the size")
            fits = lambda: (desktop.geometry(window).width <= 1280
                            and desktop.geometry(window).height <= 1024)
            wait_until(lambda: fits() or not program.alive(), 30, "the window to fit again")
            self.assertTrue(program.alive(), program.stderr())
            program.wait_for_frames(window, 5, "frames at the size that fits")
            peak = peak_memory_kib(program.pid)
            desktop.x("xdotool", "windowclose", str(window))
            status, _ = program.wait_for_exit(RUN_LIMIT)
            stderr = program.stderr()
        print("peak %d KiB" % peak)
        self.check_one_line(status, stderr, 0,
                            r"the window was made 32767 x 32767 pixels, larger than the screens "
                            r"\(1280 x 1024\): no frame is drawn at that size, and the window is "
                            r"made to fit them again")
        # A frame at 32767 x 32767 would take the driver 4 GiB, and a draw of it Qt's layer aborts.
        self.assertLess(peak, 1024 * 1024, "memory stays bounded")

    def test_a_high_scale_opens_within_the_screens_without_a_word(self):
        # 656 x 461 at a scale of 2 would be wider than the 1280 pixels of the
        # screen: the program's own window is no size to be fitted back from.
        with Desktop(window_manager=False) as desktop:
            program = desktop.start_program({"QT_SCALE_FACTOR": "2"})
            window = program.wait_for_window()
            program.wait_for_frames(window, 5, "frames at a scale of 2")
            geometry = desktop.geometry(window)
            desktop.x("xdotool", "windowclose", str(window))
            status, _ = program.wait_for_exit(RUN_LIMIT)
            stderr = program.stderr()
        self.assertEqual((status, our_lines(stderr)), (0, []), stderr)
        self.assertLessEqual(geometry.width, 1280)
        self.assertLessEqual(geometry.height, 1024)


if __name__ == "__main__":
    unittest.main()
