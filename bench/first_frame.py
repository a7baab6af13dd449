#!/usr/bin/env python3
"""How soon the window shows its first frame beside glxgears, on one private
Xvfb (1280x1024x24, black root, -noreset, no window manager): in each of
--rounds rounds after two warm-up rounds, glxgears and every build run once,
one after the other, the order turning by one each round.

Each run is timed by talmiro_first_frame (bench/FirstFrame.cpp): from just
before the fork to the first read of one screen pixel that shows the
program's first frame. talmiro opens maximised, and its first frame is the
empty page's pale yellow in the middle of the screen; glxgears opens at the
top left, 300 x 300, and its first frame puts the red gear where the black
window was. Both are killed at their first frame.

Prints min/median/max in milliseconds, wall time and the CPU time the
program had used by its first frame (all its threads, those ended before
too; a busy machine moves it far less than the wall time), and the median of
the rounds' ratios to glxgears, for talmiro on no page and on each page
(--page). Every [NAME=]TALMIRO is a build measured so in the same rounds;
with more than one, each after the first is also set beside the first, round
by round.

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


def rounds_of(runners, rounds):
    """Runs every runner once a round, the order turning by one each round,
    after two warm-up rounds (libraries into the page cache); runners take
    no argument and return figures. The figures of each runner, by round."""
    for _ in range(2):
        for run in runners:
            run()
    runs = [[] for _ in runners]
    for i in range(rounds):
        for k in range(len(runners)):
            j = (i + k) % len(runners)
            runs[j].append(runners[j]())
    return runs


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
        print("First frame after exec beside glxgears', %d rounds; ms min/median/max, "
              "median ratio (min/med/max)" % args.rounds)
        gears = lambda: first_frame(args.stopwatch, GLXGEARS_PIXEL, ["glxgears"], env)
        for page in PAGES:
            ours = [lambda path=path: first_frame(args.stopwatch, TALMIRO_PIXEL, [path, *page], env)
                    for _, path in builds]
            gears_runs, *builds_runs = rounds_of([gears, *ours], args.rounds)
            print("%s:" % (" ".join(page) or "(no page)"))
            print("    %-5s %-22s %-22s %s" % ("", "talmiro", "glxgears", "talmiro / glxgears"))
            for (name, _), runs in zip(builds, builds_runs):
                report(name, runs, gears_runs)
            if len(builds) > 1:
                print("    %-5s %-22s %-22s %s / %s" % ("", "build", builds[0][0], "build",
                                                          builds[0][0]))
                for (name, _), runs in zip(builds[1:], builds_runs[1:]):
                    report(name, runs, builds_runs[0])
    finally:
        server.terminate()
        server.wait()
        os.rmdir(runtime)
    return 0


if __name__ == "__main__":
    sys.exit(main())
