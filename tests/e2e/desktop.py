"""Drives the built program from outside, as a person would: on a private
X server (optionally with openbox as window manager), with real pointer and
key events from xdotool, reading the screen back with ImageMagick's import.

Uses the Python standard library only, plus the X tools that
scripts/setup.sh installs (Xvfb, openbox, xdotool, wmctrl, x11-utils,
imagemagick).
"""

import json
import os
import re
import select
import shutil
import subprocess
import tempfile
import time

TITLE = "Projekt TALMIRO"
BACKGROUND = (255, 255, 230)

# Under valgrind everything is many times slower; waits scale with this.
SLOWDOWN = float(os.environ.get("TALMIRO_SLOWDOWN", "1"))


def program_path():
    path = os.environ.get("TALMIRO")
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError("set TALMIRO to the built talmiro executable")
    return os.path.abspath(path)


def sanitized():
    """Whether the program is built with AddressSanitizer, which reserves more
    address space than a tight limit leaves."""
    with open(program_path(), "rb") as f:
        return b"__asan_init" in f.read()


def asan_options(*options):
    """ASAN_OPTIONS as the environment has them, with options added; a plain
    build ignores them."""
    return ":".join(filter(None, [os.environ.get("ASAN_OPTIONS")] + list(options)))


def environment(base, changes):
    """base changed: None removes a variable, a function gives its value."""
    env = dict(base)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value() if callable(value) else value
    return env


def wait_until(condition, timeout, what, interval=0.05):
    """Polls condition until it returns something true; returns that."""
    deadline = time.monotonic() + timeout * SLOWDOWN
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(interval)


class Desktop:
    """A private Xvfb display, with openbox on it if window_manager is set.
    Everything it starts is ended, by process id, when the block ends."""

    def __init__(self, window_manager=True, screen="1280x1024x24", server_args=()):
        self.window_manager = window_manager
        self.screen = screen
        self.server_args = list(server_args)
        self.processes = []
        self.programs = []
        self.env = None
        self.runtime_dir = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        self.runtime_dir = tempfile.mkdtemp(prefix="talmiro-e2e-")
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp"] + self.server_args,
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(server)
        os.close(write_end)
        number = self._read_display_number(read_end)
        os.close(read_end)
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.update(DISPLAY=":" + number, XDG_RUNTIME_DIR=self.runtime_dir)
        # The program publishes its frame count for the tests to wait on.
        self.env["TALMIRO_TEST_FRAMES"] = "1"
        if self.window_manager:
            self._start_window_manager()

    def _start_window_manager(self):
        """openbox, started anew should it end before it took over (on a
        loaded machine it may lose the race for the display's selection)."""
        openbox = None

        def took_over():
            nonlocal openbox
            if openbox is None or openbox.poll() is not None:
                openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                self.processes.append(openbox)
            return self.x("wmctrl", "-m", check=False).returncode == 0
        wait_until(took_over, 20, "openbox to take over the display", interval=0.1)

    @staticmethod
    def _read_display_number(fd):
        text = b""
        deadline = time.monotonic() + 10 * SLOWDOWN
        while not text.endswith(b"\n"):
            if not select.select([fd], [], [], max(0.0, deadline - time.monotonic()))[0]:
                raise RuntimeError("Xvfb did not report its display")
            chunk = os.read(fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before reporting its display")
            text += chunk
        return text.decode().strip()

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for program in self.programs:
            program.stderr_file.close()
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def x(self, *argv, check=True, env=None):
        """Runs an X client on this display and returns the completed process."""
        return subprocess.run(list(argv), env=env or self.env, check=check,
                              capture_output=True, text=True, timeout=30 * SLOWDOWN)

    def start_program(self, extra_env=None):
        """Starts the program, under the command in TALMIRO_WRAPPER if set
        (valgrind, say)."""
        env = dict(self.env)
        env.update(extra_env or {})
        wrapper = os.environ.get("TALMIRO_WRAPPER", "").split()
        program = Program(self, wrapper + [program_path()], env)
        self.processes.append(program.process)
        self.programs.append(program)
        return program

    def capture(self):
        """The whole screen as it is now."""
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                             env=self.env, check=True, capture_output=True,
                             timeout=30 * SLOWDOWN).stdout
        return Image.from_ppm(ppm)

    def click(self, x, y):
        self.x("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def work_area(self):
        values = self._cardinals(self.x("xprop", "-root", "_NET_WORKAREA").stdout)
        return Rect(*values[:4])

    def property_text(self, window, name):
        return self.x("xprop", "-id", str(window), name).stdout

    def frame_extents(self, window):
        """left, right, top, bottom of the window manager's frame."""
        return self._cardinals(self.property_text(window, "_NET_FRAME_EXTENTS"))

    def window_state(self, window):
        return self.property_text(window, "_NET_WM_STATE")

    def geometry(self, window):
        """Absolute position and size (xwininfo counts a reparenting frame right)."""
        info = self.x("xwininfo", "-id", str(window)).stdout
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return Rect(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                    field("Width"), field("Height"))

    def is_viewable(self, window):
        info = self.x("xwininfo", "-id", str(window), check=False).stdout
        return "Map State: IsViewable" in info

    def parent_and_children(self, window):
        info = self.x("xwininfo", "-id", str(window), "-children").stdout
        parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", info).group(1), 16)
        children = [int(m, 16) for m in re.findall(r"^\s+(0x[0-9a-f]+) ", info, re.M)]
        return parent, children

    def windows_of(self, pid):
        """The top-level windows that process pid shows, as {id: name}."""
        found = self.x("xdotool", "search", "--onlyvisible", "--pid", str(pid),
                       check=False).stdout.split()
        candidates = {int(w) for w in found}
        windows = {}
        for window in candidates:
            try:
                parent, _ = self.parent_and_children(window)
                if parent not in candidates:
                    windows[window] = self.x("xdotool", "getwindowname", str(window)).stdout.strip()
            except subprocess.CalledProcessError:
                pass  # gone meanwhile
        return windows

    @staticmethod
    def _cardinals(text):
        if "=" not in text:
            raise AssertionError("property missing: " + text.strip())
        return [int(v) for v in text.split("=", 1)[1].split(",")]


class Program:
    """The program running on a Desktop; stderr goes to a file."""

    def __init__(self, desktop, argv, env):
        self.desktop = desktop
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr_file)
        self.counts_frames = "TALMIRO_TEST_FRAMES" in env
        self.pid = self.process.pid

    def stderr(self):
        self.stderr_file.seek(0)
        return self.stderr_file.read().decode(errors="replace")

    def alive(self):
        return self.process.poll() is None

    def wait_for_window(self, title=TITLE, timeout=20):
        """The id of the top-level window with that title, once it is shown.
        The main window is the one that counts its frames: the GL child
        window, created before its parent and reparented into it, may show
        on its own for a moment under the same title."""
        def find():
            if not self.alive():
                raise AssertionError("the program ended: %s\n%s"
                                     % (self.process.returncode, self.stderr()))
            for window, name in self.desktop.windows_of(self.pid).items():
                if name == title and (title != TITLE or not self.counts_frames
                                      or self.frames(window) > 0):
                    return window
            return None
        return wait_until(find, timeout, "the window " + title, interval=0.1)

    def client_window(self, window):
        """The native GL window below the menu bar, once it is there: Qt
        creates and maps it after the top-level window."""
        def the_one():
            _, children = self.desktop.parent_and_children(window)
            return children[0] if len(children) == 1 else None
        return wait_until(the_one, 10, "the one GL client window of %#x" % window, interval=0.1)

    def client_area(self, window):
        """The native GL window below the menu bar: its absolute rectangle."""
        return self.desktop.geometry(self.client_window(window))

    def frames(self, window):
        """How many frames the program has been asked for (its _TALMIRO_FRAMES)."""
        text = self.desktop.x("xprop", "-id", str(window), "_TALMIRO_FRAMES", check=False).stdout
        found = re.search(r"= (\d+)", text)
        return int(found.group(1)) if found else 0

    def wait_for_frames(self, window, count, what=None):
        """Waits until count more frames have been asked for than now: the
        program's own clock, whatever the machine's load."""
        target = self.frames(window) + count
        return wait_until(lambda: self.frames(window) >= target, count * 0.5 + 10,
                          what or "%d frames" % count, interval=0.05)

    def menu_bar(self, window):
        """The strip between the window's top and its GL client area."""
        top = self.desktop.geometry(window)
        client = self.client_area(window)
        return Rect(top.x, top.y, top.width, client.y - top.y)

    def menu(self, window):
        """The menu's click positions, once the menu bar has been painted."""
        def attempt():
            try:
                return Menu(self.desktop.capture(), self.menu_bar(window))
            except AssertionError:
                return None
        return wait_until(attempt, 10, "the menu bar to show its captions", interval=0.2)

    def wait_for_exit(self, timeout):
        """Exit status and the seconds it took."""
        start = time.monotonic()
        try:
            status = self.process.wait(timeout * SLOWDOWN)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program still runs after %.1f s" % (timeout * SLOWDOWN))
        return status, time.monotonic() - start


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __eq__(self, other):
        return vars(self) == vars(other)

    def __repr__(self):
        return "%dx%d+%d+%d" % (self.width, self.height, self.x, self.y)


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def from_ppm(cls, data):
        fields = []
        pos = 0
        while len(fields) < 4:  # magic, width, height, maximum
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, data[pos + 1:pos + 1 + width * height * 3])

    def row(self, rect, r):
        """The RGB bytes of row r (from the top) of rect."""
        start = ((rect.y + r) * self.width + rect.x) * 3
        return self.rgb[start:start + rect.width * 3]

    def crop(self, rect):
        return b"".join(self.row(rect, r) for r in range(rect.height))


def is_dark(rgb):
    return max(rgb) < 96


def dark_columns(image, rect):
    """Per column of rect: whether it holds a dark (text) pixel."""
    columns = [False] * rect.width
    for r in range(rect.height):
        row = image.row(rect, r)
        for c in range(rect.width):
            if not columns[c] and is_dark(row[3 * c:3 * c + 3]):
                columns[c] = True
    return columns


def runs(flags):
    """(first, last) index of each run of True."""
    found, start = [], None
    for i, flag in enumerate(flags + [False]):
        if flag and start is None:
            start = i
        elif not flag and start is not None:
            found.append((start, i - 1))
            start = None
    return found


class Menu:
    """Click positions of the menu items, found in a capture of the menu bar:
    the captions are runs of dark text, and the widest gaps between runs are
    the gaps between items (an item's padding is wider than two blanks)."""

    CAPTIONS = ["Version-Daten  ||", "Buffer-Daten  ||", "Verschiedene Daten  ||", "Ende"]

    def __init__(self, image, bar):
        text = runs(dark_columns(image, bar))
        if len(text) < len(self.CAPTIONS):
            raise AssertionError("menu bar shows %d text runs: %s" % (len(text), text))
        gaps = sorted(range(len(text) - 1), key=lambda i: text[i + 1][0] - text[i][1],
                      reverse=True)[:len(self.CAPTIONS) - 1]
        cuts = sorted(gaps)
        groups, first = [], 0
        for cut in cuts + [len(text) - 1]:
            groups.append((text[first][0], text[cut][1]))
            first = cut + 1
        blank_gap = cuts[-1]
        if blank_gap != gaps[0]:
            raise AssertionError("the blank slot before \"Ende\" is not the widest gap: %s" % groups)
        y = bar.y + bar.height // 2
        self.items = {caption: (bar.x + (a + b) // 2, y)
                      for caption, (a, b) in zip(self.CAPTIONS, groups)}
        self.items[""] = (bar.x + (groups[2][1] + groups[3][0]) // 2, y)
        self.groups = groups

    def position(self, caption):
        return self.items[caption]


class PageLayout:
    """Where a page's text lies: world rows (headline at y = 10) and the
    world x of labels and values."""

    LABEL_X = -15.0

    def __init__(self, caption, value_x, rows):
        self.caption, self.value_x, self.rows = caption, value_x, rows


PAGES = {
    "version": PageLayout("Version-Daten  ||", -5.0, [8, 7, 6, 5]),
    "buffer": PageLayout("Buffer-Daten  ||", 1.0, [8, 7, 6, 5, 3]),
    "misc": PageLayout("Verschiedene Daten  ||", 0.0, [8, 7, 5, 3, 2, 0]),
}


def page_problems(image, client, layout):
    """What is wrong with the client area as a picture of the page; empty
    when it is right: pale yellow apart from black text, text only in the
    bands of the page's rows, each row starting at its label's x and, for
    rows with a value, a value starting at the value's x. layout None means
    an empty frame. A client area larger than the screen is judged by the
    part on the screen."""
    w, h = client.width, client.height
    first_row, last_row = max(0, -client.y), min(h, image.height - client.y)
    first_col, last_col = max(0, -client.x), min(w, image.width - client.x)
    if first_row >= last_row or first_col >= last_col:
        return ["the client area %s is off the screen" % client]
    problems = []
    scale = w / 40.0  # pixels per world unit
    to_column = lambda x: w / 2.0 + x * scale
    dark_by_row = {}
    strange = 0
    visible = Rect(client.x + first_col, client.y, last_col - first_col, h)
    background_row = bytes(BACKGROUND) * visible.width
    for r in range(first_row, last_row):
        row = image.row(visible, r)
        if row == background_row:
            continue
        for c in range(visible.width):
            pixel = row[3 * c:3 * c + 3]
            if max(pixel) <= 1:
                dark_by_row.setdefault(r, []).append(first_col + c)
            elif max(abs(a - b) for a, b in zip(pixel, BACKGROUND)) > 1:
                strange += 1
    if strange:
        problems.append("%d pixels neither pale yellow nor black" % strange)

    on_screen = lambda rows, a, b: (first_row <= rows.start and rows.stop <= last_row
                                    and first_col <= a and b < last_col)
    items = []  # (band rows, label column, value column or None)
    if layout:
        for y, large in [(10, True)] + [(y, False) for y in layout.rows]:
            baseline = h / 2.0 - y * scale
            if not 1 <= baseline <= h - 1:
                continue  # the raster position lies outside the view
            band = range(int(baseline - (24 if large else 18)), int(baseline + 7))
            items.append((y, band, to_column(PageLayout.LABEL_X),
                          None if large else to_column(layout.value_x)))
    in_bands = {r for _, band, _, _ in items for r in band}
    stray = sorted(r for r in dark_by_row if r not in in_bands)
    if stray:
        problems.append("text outside the page's rows, at pixel rows %s" % stray[:10])
    for y, band, label, value in items:
        if not on_screen(band, label - 2, label + 6):
            continue  # runs on beyond the screen: nothing to see here
        columns = sorted({c for r in band for c in dark_by_row.get(r, [])})
        if not columns:
            problems.append("row y = %d is empty" % y)
            continue
        if not label - 2 <= columns[0] <= label + 6:
            problems.append("row y = %d starts at column %d, its label at %.0f"
                            % (y, columns[0], label))
        if value is not None and on_screen(band, value - 6, value + 10):
            before = [c for c in columns if value - 6 <= c <= value - 2]
            starts = [c for c in columns if value - 1 <= c <= value + 10]
            if before or not starts:
                problems.append("row y = %d has no value starting at column %.0f"
                                % (y, value))
    return problems


def assert_no_facts(test, arguments, stdout, status=1):
    """Where no facts could be had (status 1), --json prints a document that
    says so (collected false) wherever its standard output can be written;
    every other output, and wrong use (status 2), prints nothing."""
    if "--json" in arguments and status == 1 and stdout:
        test.assertIs(json.loads(stdout)["collected"], False, stdout)
    else:
        test.assertEqual(stdout, "")
