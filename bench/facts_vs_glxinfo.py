#!/usr/bin/env python3
"""What talmiro --json costs beside the usual tools, on a private Xvfb screen:
--json against glxinfo -l, which does the same work (a core and a
compatibility context, an ES one, the limits), and against glxinfo -B. The
runs are paired (the program and the tool one after the other, their order
alternating, the same number of times) and each pair gives a ratio; printed
are the medians of wall time and peak RSS (ru_maxrss of the child) and the
median and spread of the ratios.

Usage: facts_vs_glxinfo.py [--rounds N] PROGRAM [ARGUMENTS...]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def measure(command, env):
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit("%s: exit status %d" % (" ".join(command), status))
    return wall, usage.ru_maxrss / 1024.0  # MiB


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def pair(program, tool, env, rounds):
    ours, theirs, wall_ratios, rss_ratios = [], [], [], []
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
    return ours, theirs, wall_ratios, rss_ratios


def spread(values):
    return "%.2f-%.2f" % (min(values), max(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("program", nargs="+")
    args = parser.parse_args()
    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=tempfile.mkdtemp())
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        print("%-34s %10s %10s %12s %12s" % ("", "wall ms", "peak MiB", "wall ratio",
                                             "RSS ratio"))
        for tool in (["glxinfo", "-l"], ["glxinfo", "-B"]):
            program = args.program + ["--json"]
            ours, theirs, wall, rss = pair(program, tool, env, args.rounds)
            name = " ".join(os.path.basename(a) if i == 0 else a for i, a in enumerate(program))
            print("%-34s %10.1f %10.1f %12s %12s" % (
                name, 1000 * statistics.median(w for w, _ in ours),
                statistics.median(r for _, r in ours), "", ""))
            print("%-34s %10.1f %10.1f %12s %12s" % (
                " ".join(tool), 1000 * statistics.median(w for w, _ in theirs),
                statistics.median(r for _, r in theirs), "", ""))
            print("%-34s %10s %10s %6.2fx %5s %6.2fx %5s" % (
                "  ratio (median, spread)", "", "", statistics.median(wall), spread(wall),
                statistics.median(rss), spread(rss)))
    finally:
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
