#!/usr/bin/env python3
"""Where each command's peak RSS lies: runs each command (a string, split as
the shell would) --runs times, samples /proc/PID/smaps of it and of its
children about every millisecond, and keeps the sample with the largest
total Rss of one process (as /usr/bin/time's peak is one process's). Prints
that sample's Rss per mapping (a file's name, [heap], [anon], [stack], ...),
the commands side by side, largest first, and each command's difference
from the first one's.

A sample misses what lives shorter than the gap between two samples: the
largest of several runs comes closest to the peak.

Usage: rss_by_mapping.py [--runs N] [--least MIB] COMMAND...
"""
import argparse
import collections
import os
import shlex
import subprocess
import sys
import time


def processes(root):
    """root and every process below it."""
    found = [root]
    try:
        for task in os.listdir("/proc/%d/task" % root):
            with open("/proc/%d/task/%s/children" % (root, task)) as children:
                for child in children.read().split():
                    found += processes(int(child))
    except OSError:  # gone meanwhile
        pass
    return found


def rss_by_mapping(pid):
    """KiB of Rss per mapping's name; None where the process is gone."""
    rss = collections.Counter()
    name = None
    try:
        with open("/proc/%d/smaps" % pid) as smaps:
            for line in smaps:
                fields = line.split()
                if not fields[0].endswith(":"):  # a mapping's header line
                    name = os.path.basename(fields[5]) if len(fields) > 5 else "[anon]"
                elif fields[0] == "Rss:":
                    rss[name] += int(fields[1])
    except OSError:
        return None
    return rss


def largest_sample(command):
    """One run's sample with the largest total Rss of one process."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    largest = collections.Counter()
    while process.poll() is None:
        for pid in processes(process.pid):
            rss = rss_by_mapping(pid)
            if rss and sum(rss.values()) > sum(largest.values()):
                largest = rss
        time.sleep(0.0005)
    return largest


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=4)
    parser.add_argument("--least", type=float, default=0.15,
                        help="leave out mappings below this many MiB in every command")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    peaks = []
    for command in args.commands:
        runs = [largest_sample(shlex.split(command)) for _ in range(args.runs)]
        peaks.append(max(runs, key=lambda rss: sum(rss.values())))
    names = sorted(set().union(*peaks), key=lambda name: -max(p[name] for p in peaks))
    labels = [" ".join([os.path.basename(c.split()[0])] + c.split()[1:]) for c in args.commands]
    width = max(16, max(len(label) for label in labels) + 2)
    heading = "".join("%*s" % (width, label) for label in labels)
    print("%-32s%s" % ("MiB at the largest sample", heading))
    rows = [("total", [sum(p.values()) for p in peaks])]
    rows += [(name, [p[name] for p in peaks]) for name in names
             if max(p[name] for p in peaks) >= args.least * 1024]
    for name, values in rows:
        cells = "".join("%*.1f" % (width, v / 1024) for v in values[:1])
        cells += "".join("%*s" % (width, "%.1f (%+.1f)" % (v / 1024, (v - values[0]) / 1024))
                         for v in values[1:])
        print("%-32s%s" % (name[:31], cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
