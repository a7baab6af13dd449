#!/usr/bin/env python3
"""What each way to the facts costs beside a peer doing the same work, in
the same session, paired (the two one after the other, their order
alternating) for --rounds rounds after two warm-up pairs:

  1. --json on X11 against glxinfo -l, on a private Xvfb started with
     -noreset and without (an X server that resets when its last client
     leaves makes the next client wait);
  2. --json without a display against talmiro_headless_peer, a plain
     program doing the same EGL work (bench/HeadlessPeer.cpp);
  3. --compare A B against talmiro --version, and against
     `diff <(jq -S . A) <(jq -S . B)`;
  4. with --before OTHER (another build of the program, an older one say):
     --version, --compare A B and --json on X11 (-noreset) against OTHER's.

For each: min/median/max of wall time, CPU time (user + system) and peak RSS
(/usr/bin/time's, of the process and the children it waited for),
and the median of the pairs' ratios.

Usage: facts_paths.py [--rounds N] [--before OTHER] TALMIRO HEADLESS_PEER
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def measure(command, env, statuses=(0,)):
    """Wall and CPU time of command, and its peak RSS as /usr/bin/time gives
    it: that of a child of time's own small process, where a child forked
    from this script would start with the script's pages counted."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name] + command,
                                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        rss = int(peak.read().split()[-1]) / 1024.0
    if os.waitstatus_to_exitcode(status) not in statuses:
        raise SystemExit("%s: exit status %d" % (" ".join(command), status))
    return wall, usage.ru_utime + usage.ru_stime, rss  # s, s, MiB


def start_xvfb(options):
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"] + options, pass_fds=(write,),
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


def pair(ours, theirs, env, rounds, statuses=(0,)):
    a_runs, b_runs = [], []
    for _ in range(2):  # warm-up: libraries into the page cache
        measure(ours, env, statuses)
        measure(theirs, env, statuses)
    for i in range(rounds):
        if i % 2:
            b = measure(theirs, env, statuses)
            a = measure(ours, env, statuses)
        else:
            a = measure(ours, env, statuses)
            b = measure(theirs, env, statuses)
        a_runs.append(a)
        b_runs.append(b)
    return a_runs, b_runs


def spread(values, scale, digits):
    form = "%%.%df" % digits
    return "/".join(form % (scale * f(values)) for f in (min, statistics.median, max))


def report(title, ours_name, theirs_name, a_runs, b_runs):
    print(title)
    print("  %-34s %-20s %-20s %-20s" % ("", "wall ms min/med/max", "CPU ms min/med/max",
                                         "peak MiB min/med/max"))
    for name, runs in ((ours_name, a_runs), (theirs_name, b_runs)):
        print("  %-34s %-20s %-20s %-20s" % (
            name, spread([r[0] for r in runs], 1000, 1), spread([r[1] for r in runs], 1000, 1),
            spread([r[2] for r in runs], 1, 1)))
    ratios = [[a[k] / b[k] for a, b in zip(a_runs, b_runs)] for k in range(3)]
    print("  %-34s wall %.2fx (%s)  CPU %.2fx (%s)  RSS %.2fx (%s)" % (
        "median ratio (min/med/max)",
        statistics.median(ratios[0]), spread(ratios[0], 1, 2),
        statistics.median(ratios[1]), spread(ratios[1], 1, 2),
        statistics.median(ratios[2]), spread(ratios[2], 1, 2)))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--before", help="another build of the program to pair with")
    parser.add_argument("talmiro")
    parser.add_argument("peer")
    args = parser.parse_args()
    runtime = tempfile.mkdtemp()
    base = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
        base.pop(name, None)
    print("%d paired rounds" % args.rounds)

    for options, label in (([], "resets between clients"), (["-noreset"], "-noreset")):
        server, display = start_xvfb(options)
        try:
            env = dict(base, DISPLAY=display)
            a, b = pair([args.talmiro, "--json"], ["glxinfo", "-l"], env, args.rounds)
            report("--json on X11 (Xvfb, %s) vs glxinfo -l" % label, "talmiro --json",
                   "glxinfo -l", a, b)
        finally:
            server.terminate()
            server.wait()

    a, b = pair([args.talmiro, "--json"], [args.peer], base, args.rounds)
    report("--json without a display vs a plain EGL program", "talmiro --json",
           os.path.basename(args.peer), a, b)

    with tempfile.TemporaryDirectory() as folder:
        first, second = os.path.join(folder, "a.json"), os.path.join(folder, "b.json")
        facts = json.loads(subprocess.run([args.talmiro, "--json"], env=base, check=True,
                                          capture_output=True, text=True).stdout)
        with open(first, "w") as file:
            json.dump(facts, file, indent=4)
        facts["limits"]["max_texture_size"] //= 2
        facts["extensions"] = facts["extensions"][1:]
        with open(second, "w") as file:
            json.dump(facts, file, indent=4)
        compare = [args.talmiro, "--compare", first, second]
        a, b = pair(compare, [args.talmiro, "--version"], base, args.rounds, (0, 1))
        report("--compare A B vs --version", "talmiro --compare A B", "talmiro --version", a, b)
        jq = ["bash", "-c", 'diff <(jq -S . "$0") <(jq -S . "$1")', first, second]
        a, b = pair(compare, jq, base, args.rounds, (0, 1))
        report("--compare A B vs jq -S . | diff", "talmiro --compare A B", "jq -S | diff", a, b)
        if args.before:
            compare_builds(args, base, first, second)
    return 0


def compare_builds(args, base, first, second):
    """This build against the one given by --before, run for run."""
    for arguments, statuses in ((["--version"], (0,)), (["--compare", first, second], (0, 1))):
        a, b = pair([args.talmiro] + arguments, [args.before] + arguments, base, args.rounds,
                    statuses)
        report("%s: this build vs --before" % arguments[0], "this build", "--before", a, b)
    server, display = start_xvfb(["-noreset"])
    try:
        env = dict(base, DISPLAY=display)
        a, b = pair([args.talmiro, "--json"], [args.before, "--json"], env, args.rounds)
        report("--json on X11 (Xvfb, -noreset): this build vs --before", "this build", "--before",
               a, b)
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
