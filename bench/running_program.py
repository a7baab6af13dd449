"""What the running program costs, as a person runs it: the built talmiro,
maximised by openbox on a private 1280x1024x24 Xvfb screen, opened on each
page (--page) and on no page (the empty frame), redrawn by its own 100 ms
timer. Each run is measured from outside over a fixed window after a
warm-up, from /proc/PID/stat (CPU time and minor page faults of the whole
process, the rasteriser's threads included) and /proc/PID/status (peak RSS).

  python3 bench/running_program.py [--warm-up S] [--window S] [--rounds N]
                                   [NAME=PATH ...]

Every NAME=PATH is a build of the program (default: after=$TALMIRO). Each
page runs beside the same build on no page, each on a screen of its own, and
both are measured over the same seconds: whatever else loads the machine
(other builds, say) meets both alike, and the page's ratio to the empty frame
is taken within that pair. Pages, builds and rounds take turns. Frames are
counted at the timer's rate: ten a second.

Uses the Python standard library only, plus the X tools that
scripts/setup.sh installs."""

import argparse
import contextlib
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop import Desktop, Program  # noqa: E402

PAGES = [("version", "version"), ("buffer", "buffer"), ("misc", "misc")]
FRAMES_PER_SECOND = 10.0
TICKS = os.sysconf("SC_CLK_TCK")


def stat_sample(pid):
    """CPU seconds (user + system, every thread) and minor faults so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # fields[0] is field 3 of the line (the state).
    minflt, utime, stime = int(fields[7]), int(fields[11]), int(fields[12])
    return (utime + stime) / TICKS, minflt


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    raise RuntimeError("no VmHWM for %d" % pid)


def start(desktop, path, page):
    argv = [os.path.abspath(path)] + (["--page", page] if page else [])
    # As a person runs it: without the test mode that publishes the frame count.
    env = {k: v for k, v in desktop.env.items() if k != "TALMIRO_TEST_FRAMES"}
    program = Program(desktop, argv, env)
    desktop.processes.append(program.process)
    desktop.programs.append(program)
    return program


def measure_side_by_side(path, pages, warm_up, window):
    """Runs the program on each of pages (None: no page) at once, each on a
    screen of its own, and measures them over the same seconds."""
    with contextlib.ExitStack() as stack:
        desktops = [stack.enter_context(Desktop(window_manager=True, screen="1280x1024x24"))
                    for _ in pages]
        programs = [start(desktop, path, page) for desktop, page in zip(desktops, pages)]
        for program in programs:
            program.wait_for_window()
        time.sleep(warm_up)
        before = [stat_sample(program.pid) for program in programs]
        t0 = time.monotonic()
        time.sleep(window)
        after = [stat_sample(program.pid) for program in programs]
        frames = (time.monotonic() - t0) * FRAMES_PER_SECOND
        figures = []
        for program, (cpu0, faults0), (cpu1, faults1) in zip(programs, before, after):
            if not program.alive():
                raise RuntimeError("%s ended during the measurement:\n%s"
                                   % (path, program.stderr()))
            figures.append({"cpu_share": (cpu1 - cpu0) * FRAMES_PER_SECOND / frames,
                            "cpu_ms_frame": (cpu1 - cpu0) / frames * 1e3,
                            "faults_frame": (faults1 - faults0) / frames,
                            "peak_mib": peak_rss_mib(program.pid)})
        return figures


def measure_build(path, warm_up, window):
    """Each page beside an empty frame of its own: the page and its reference
    meet the same load from elsewhere on the machine, and a costly page
    competes with no other. Returns {page: (page's figures, empty frame's)}."""
    return {page: tuple(measure_with_retry(path, [option, None], warm_up, window))
            for page, option in PAGES}


def measure_with_retry(path, pages, warm_up, window):
    """A busy machine sometimes keeps a server or openbox from starting in
    time; one more attempt rides that out."""
    try:
        return measure_side_by_side(path, pages, warm_up, window)
    except AssertionError as error:
        print("running_program.py: %s; once more" % error, file=sys.stderr)
        return measure_side_by_side(path, pages, warm_up, window)


def print_table(name, pairs):
    """pairs[page] lists (page, its empty frame) figures, one pair per round."""
    print("\n%s" % name)
    print("%-8s %10s %14s %18s %13s %13s" % ("page", "CPU %core", "CPU ms/frame", "x empty",
                                           "peak RSS MiB", "minflt/frame"))
    empties = [e for page in pairs for _, e in pairs[page]]
    rows = [("empty", empties, None)]
    rows += [(page, [p for p, _ in pairs[page]],
              [p["cpu_ms_frame"] / e["cpu_ms_frame"] for p, e in pairs[page]])
             for page in pairs]
    for page, rounds, ratios in rows:
        median = lambda key: statistics.median(r[key] for r in rounds)
        ratio = "1"
        if ratios:
            ratio = "%.2f" % statistics.median(ratios)
            if len(ratios) > 1:
                ratio += " (%.2f-%.2f)" % (min(ratios), max(ratios))
        print("%-8s %10.1f %14.2f %18s %13.1f %13.0f" % (
            page, 100 * median("cpu_share"), median("cpu_ms_frame"), ratio,
            max(r["peak_mib"] for r in rounds), median("faults_frame")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--warm-up", type=float, default=5.0, help="seconds before measuring")
    parser.add_argument("--window", type=float, default=20.0, help="seconds measured")
    parser.add_argument("--rounds", type=int, default=1,
                        help="measurements of each page (medians are shown, ratios' spread)")
    parser.add_argument("builds", nargs="*", metavar="NAME=PATH")
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.builds] or [["after", os.environ.get("TALMIRO", "")]]
    for name, path in builds:
        if not os.access(path, os.X_OK):
            sys.exit("running_program.py: %s: no program at '%s'" % (name, path))

    pairs = {name: {page: [] for page, _ in PAGES} for name, _ in builds}
    for _ in range(args.rounds):
        for name, path in builds:
            for page, pair in measure_build(path, args.warm_up, args.window).items():
                pairs[name][page].append(pair)
    print("Running program, maximised on a 1280x1024 screen, 100 ms timer; each page beside an "
          "empty frame, %.0f s measured after %.0f s warm-up, %d round(s); frames = 10 per "
          "second; x empty: median (least-most) of the rounds" % (args.window, args.warm_up,
                                                                  args.rounds))
    for name, _ in builds:
        print_table(name, pairs[name])


if __name__ == "__main__":
    main()
