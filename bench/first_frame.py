#!/usr/bin/env python3
"""How soon the window shows its first frame beside glxgears, paired (the
two one after the other, their order alternating) for --rounds rounds after
two warm-up pairs, on one private Xvfb (1280x1024x24, black root, -noreset,
no window manager).

Each run is timed by talmiro_first_frame (bench/FirstFrame.cpp): from just
before the fork to the first read of one screen pixel that shows the
program's first frame. talmiro opens maximised, and its first frame is the
empty page's pale yellow in the middle of the screen; glxgears opens at the
top left, 300 x 300, and its first frame puts the red gear where the black
window was. Both are ended after their first frame.

Prints min/median/max of both in milliseconds, wall time and the CPU time
the program had used by its first frame (the threads' scheduler counts; a
busy machine moves it far less than the wall time), and the median of the
pairs' ratios, for talmiro on no page and on each page (--page). Every
[NAME=]TALMIRO is a build measured so, one after the other in the same
session.

Usage: first_frame.py [--rounds N] STOPWATCH [NAME=]TALMIRO ...
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

from facts_paths import spread, start_xvfb

# The empty frame's clear colour (1, 1, 0.9) in the middle of a maximised window.
TALMIRO_PIXEL = ("640", "600", "=FFFFE6")
# A pixel of glxgears' red gear in its first frame, against the black window.
GLXGEARS_PIXEL = ("60", "190", "!000000")
PAGES = [[], ["--page", "version"], ["--page", "buffer"], ["--page", "misc"]]


def first_frame(stopwatch, pixel, command, env):
    """Milliseconds from the fork to the first frame on the screen, and the
    CPU milliseconds the program had used by then."""
    result = subprocess.run([stopwatch, *pixel, *command], env=env, capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise SystemExit(result.stderr.strip() or "%s failed" % stopwatch)
    wall, cpu = result.stdout.split()
    return float(wall), float(cpu)


def pair(ours, theirs, rounds):
    """ours and theirs take no argument and return figures."""
    for _ in range(2):  # warm-up: libraries into the page cache
        ours()
        theirs()
    a_runs, b_runs = [], []
    for i in range(rounds):
        if i % 2:
            b = theirs()
            a = ours()
        else:
            a = ours()
            b = theirs()
        a_runs.append(a)
        b_runs.append(b)
    return a_runs, b_runs


def report(title, a_runs, b_runs):
    print("  " + title)
    for k, figure in enumerate(("wall", "CPU")):
        a = [r[k] for r in a_runs]
        b = [r[k] for r in b_runs]
        ratios = [x / y for x, y in zip(a, b)]
        print("    %-5s %-22s %-22s %.2fx (%s)" % (figure, spread(a, 1, 1), spread(b, 1, 1),
                                                   statistics.median(ratios),
                                                   spread(ratios, 1, 2)))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("stopwatch")
    parser.add_argument("builds", nargs="+", metavar="[NAME=]TALMIRO")
    args = parser.parse_args()
    builds = [b.split("=", 1) if "=" in b else [b, b] for b in args.builds]
    runtime = tempfile.mkdtemp()
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
    for name in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "TALMIRO_TEST_FRAMES"):
        env.pop(name, None)
    server, env["DISPLAY"] = start_xvfb(["-br", "-noreset"])
    try:
        print("First frame after exec beside glxgears', %d paired rounds; ms min/median/max, "
              "median ratio (min/med/max)" % args.rounds)
        print("    %-5s %-22s %-22s %s" % ("", "talmiro", "glxgears", "talmiro / glxgears"))
        gears = lambda: first_frame(args.stopwatch, GLXGEARS_PIXEL, ["glxgears"], env)
        for name, path in builds:
            for page in PAGES:
                ours = lambda: first_frame(args.stopwatch, TALMIRO_PIXEL, [path, *page], env)
                a, b = pair(ours, gears, args.rounds)
                report("%s %s" % (name, " ".join(page) or "(no page)"), a, b)
    finally:
        server.terminate()
        server.wait()
        os.rmdir(runtime)
    return 0


if __name__ == "__main__":
    sys.exit(main())
