#!/usr/bin/env python3
"""What talmiro --json costs beside the usual tools, on a private Xvfb screen:
--json against glxinfo -l, which does the same work (a core and a
compatibility context, an ES one, the limits), and against glxinfo -B. The
runs are paired (the program and the tool one after the other, their order
alternating, the same number of times) and each pair gives a ratio; printed
are the medians of wall time, CPU time (user and system) and peak RSS
(ru_maxrss of the child) and the median and spread of the ratios. CPU time
shows the work apart from waiting (for the X server, or for a core on a busy
machine). With --before, another build's --json is paired with this one's
too: what a change to the facts costs.

Usage: facts_vs_glxinfo.py [--rounds N] [--before OTHER_PROGRAM] PROGRAM [ARGUMENTS...]
"""
import argparse
import os
import statistics
import sys
import tempfile

import facts_paths  # the same measuring, beside this script


def measure(command, env):
    wall, cpu, rss = facts_paths.measure(command, env)
    return wall, rss, cpu  # s, MiB, s


def start_xvfb():
    return facts_paths.start_xvfb([])


def pair(program, tool, env, rounds):
    ours, theirs, wall_ratios, rss_ratios, cpu_ratios = [], [], [], [], []
    for _ in range(2):  # warm-up: libraries into the page cache
        measure(program, env)
        measure(tool, env)
    for i in range(rounds):
        if i % 2:
            b = measure(tool, env)
            a = measure(program, env)
        else:
            a = measure(program, env)
            b = measure(tool, env)
        ours.append(a)
        theirs.append(b)
        wall_ratios.append(a[0] / b[0])
        rss_ratios.append(a[1] / b[1])
        cpu_ratios.append(a[2] / b[2])
    return ours, theirs, wall_ratios, rss_ratios, cpu_ratios


def spread(values):
    return "%.2f-%.2f" % (min(values), max(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--before", help="another build of talmiro, paired with --json too")
    parser.add_argument("program", nargs="+")
    args = parser.parse_args()
    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=tempfile.mkdtemp())
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        print("%-26s %8s %8s %9s %17s %17s %17s" % ("", "wall ms", "CPU ms", "peak MiB",
                                                    "wall ratio", "CPU ratio", "RSS ratio"))
        tools = [["glxinfo", "-l"], ["glxinfo", "-B"]]
        if args.before:
            tools.append([args.before] + args.program[1:] + ["--json"])
        for tool in tools:
            program = args.program + ["--json"]
            ours, theirs, wall, rss, cpu = pair(program, tool, env, args.rounds)
            name = " ".join(os.path.basename(a) if i == 0 else a for i, a in enumerate(program))
            tool_name = "before: " + " ".join(tool[1:]) if tool[0] == args.before else " ".join(tool)
            for label, runs in ((name, ours), (tool_name, theirs)):
                print("%-26s %8.1f %8.1f %9.1f" % (
                    label, 1000 * statistics.median(r[0] for r in runs),
                    1000 * statistics.median(r[2] for r in runs),
                    statistics.median(r[1] for r in runs)))
            print("%-26s %8s %8s %9s %6.2fx %10s %6.2fx %10s %6.2fx %10s" % (
                "  ratio (median, spread)", "", "", "", statistics.median(wall), spread(wall),
                statistics.median(cpu), spread(cpu), statistics.median(rss), spread(rss)))
    finally:
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
