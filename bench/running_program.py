"""What the running program costs, as a person runs it: the built talmiro,
maximised by openbox on a private 1280x1024x24 Xvfb screen, opened on each
page (--page) and on no page (the empty frame), redrawn by its own 100 ms
timer. Each run is measured from outside over a fixed window after a
warm-up, from /proc/PID/stat (CPU time and minor page faults of the whole
process, the rasteriser's threads included) and /proc/PID/status (peak RSS).

  python3 bench/running_program.py [--warm-up S] [--window S] [--rounds N]
                                   [NAME=PATH ...]

Every NAME=PATH is a build of the program (default: after=$TALMIRO); all of
them are measured in one session, page by page in turn, so that their ratios
to their own empty frame meet the same load on the machine. Frames are
counted at the timer's rate: ten a second.

Uses the Python standard library only, plus the X tools that
scripts/setup.sh installs."""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop import Desktop, Program  # noqa: E402

PAGES = [("empty", None), ("version", "version"), ("buffer", "buffer"), ("misc", "misc")]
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


def measure(desktop, path, page, warm_up, window):
    """Starts the program on page, waits for its window, lets it warm up and
    measures it over window seconds; ends it again."""
    argv = [os.path.abspath(path)] + (["--page", page] if page else [])
    program = Program(desktop, argv, desktop.env)
    desktop.processes.append(program.process)
    desktop.programs.append(program)
    try:
        program.wait_for_window()
        time.sleep(warm_up)
        cpu0, faults0 = stat_sample(program.pid)
        t0 = time.monotonic()
        time.sleep(window)
        cpu1, faults1 = stat_sample(program.pid)
        t1 = time.monotonic()
        peak = peak_rss_mib(program.pid)
        if not program.alive():
            raise RuntimeError("%s ended during the measurement:\n%s" % (path, program.stderr()))
    finally:
        program.process.terminate()
        try:
            program.process.wait(10)
        except Exception:
            program.process.kill()
            program.process.wait()
    seconds = t1 - t0
    frames = seconds * FRAMES_PER_SECOND
    return {"cpu_share": (cpu1 - cpu0) / seconds,
            "cpu_ms_frame": (cpu1 - cpu0) / frames * 1e3,
            "faults_frame": (faults1 - faults0) / frames,
            "peak_mib": peak}


def print_table(name, figures):
    """One table per build; figures[page] is the list of that page's rounds."""
    print("\n%s" % name)
    print("%-8s %10s %14s %10s %12s %14s" % ("page", "CPU %core", "CPU ms/frame", "x empty",
                                           "peak RSS MiB", "minflt/frame"))
    empty = figures["empty"]
    for page, _ in PAGES:
        rounds = figures[page]
        ratios = [r["cpu_ms_frame"] / e["cpu_ms_frame"] for r, e in zip(rounds, empty)
                  if e["cpu_ms_frame"] > 0]
        median = lambda key: statistics.median(r[key] for r in rounds)
        ratio = ("%.2f" % statistics.median(ratios)) if ratios else "-"
        if len(ratios) > 1:
            ratio += " (%.2f-%.2f)" % (min(ratios), max(ratios))
        print("%-8s %10.1f %14.2f %10s %12.1f %14.0f" % (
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

    figures = {name: {page: [] for page, _ in PAGES} for name, _ in builds}
    with Desktop(window_manager=True, screen="1280x1024x24") as desktop:
        for _ in range(args.rounds):
            for page, option in PAGES:
                for name, path in builds:
                    figures[name][page].append(
                        measure(desktop, path, option, args.warm_up, args.window))
    print("Running program, maximised on a 1280x1024 screen, 100 ms timer; "
          "%.0f s measured after %.0f s warm-up, %d round(s); frames = 10 per second"
          % (args.window, args.warm_up, args.rounds))
    for name, _ in builds:
        print_table(name, figures[name])


if __name__ == "__main__":
    main()
