"""What reading facts files costs as they grow: --common, --compare and
--require of files with N limit keys that the limits table does not know
(the keys a vendor's driver or a hand-written baseline may add), --compare of
a file with N top-level keys it does not know (each named on stderr), and
--common of many files at once.

  python3 bench/facts_files.py [--rounds R] [--sizes N,N,...] [--files F,F,...]
                               [NAME=PATH ...]

Every NAME=PATH is a build of the program (default: this=$TALMIRO). Figures:
  1. wall time and CPU time of each option at each N (the median of R
     rounds), the CPU time per thousand keys, and its ratio to the smallest
     N's in the same round: about 1 at every N when the time grows linearly;
     the peak RSS and its ratio to the file's size;
  2. each option on a realistic pair of files (one machine's facts and the
     same machine with a few limits and extensions less): wall and CPU time;
  3. peak RSS (/usr/bin/time -v) of --common over F copies of one machine's
     facts, and its ratio to that of the first F: about 1 when memory does
     not grow with the number of files;
  4. with several builds, each build against the first, round by round:
     --compare of two real files, --compare of two files of nearly 16 MiB
     (the largest read) that differ in every tenth of their limits, and
     --common of 5,000 files; the median, smallest and largest of the paired
     ratios of wall time, CPU time and peak RSS.
With several builds, each option's runs alternate between them round by
round, so that a before/after pair shares the machine's load.
--require takes this machine's facts first (through EGL without a display):
that cost is the same at every N and is measured apart, as --require of a
baseline of one limit, and taken off.

Uses the Python standard library and /usr/bin/time."""

import argparse
import json
import os
import statistics
import subprocess
import tempfile

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MACHINE = os.path.join(SOURCE, "tests", "facts", "machine.json")
NO_DISPLAY = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
MEASURABLE_CPU = 0.02  # seconds: /usr/bin/time counts in hundredths


def measure(program, arguments, runs=1):
    """(wall seconds, CPU seconds, peak RSS in KiB) of runs runs one after the other."""
    env = {k: v for k, v in os.environ.items() if k not in NO_DISPLAY}
    command = [program] + arguments
    if runs > 1:
        command = ["sh", "-c", 'for i in $(seq %d); do "$@"; done' % runs, "sh"] + command
    result = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M"] + command,
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, check=False)
    if result.returncode not in (0, 1):
        raise RuntimeError("%s %s: %s" % (program, arguments[:2], result.stderr[-300:]))
    wall, user, system, rss = result.stderr.strip().splitlines()[-1].split()
    return float(wall), float(user) + float(system), int(rss)


def write_inputs(directory, sizes):
    machine = json.load(open(MACHINE, encoding="utf-8"))
    files = {}
    for n in sizes:
        keys = {"vendor_limit_%07d" % i: i for i in range(n)}
        facts = dict(machine, limits=dict(machine["limits"], **keys))
        files[n] = (os.path.join(directory, "facts%d.json" % n),
                    os.path.join(directory, "baseline%d.json" % n),
                    os.path.join(directory, "unknown%d.json" % n))
        json.dump(facts, open(files[n][0], "w"))
        json.dump({"schema_version": 2, "limits": keys}, open(files[n][1], "w"))
        # Top-level keys this program does not know: each is named on stderr.
        json.dump(dict(machine, **{"vendor_key_%07d" % i: i for i in range(n)}),
                  open(files[n][2], "w"))
    # A baseline must ask something (one that asks nothing is refused): one
    # limit every compatibility context has.
    least = os.path.join(directory, "least.json")
    json.dump({"schema_version": 2, "limits": {"max_lights": 1}}, open(least, "w"))
    return files, least


def growth(builds, sizes, rounds, directory):
    files, least = write_inputs(directory, sizes)
    print("%-12s %-26s %9s %9s %8s %12s %8s %9s %8s" % ("build", "option", "keys", "MB", "wall s",
                                                     "CPU ms/1k", "ratio", "RSS MiB",
                                                     "RSS/file"))
    options = {
        "--common": lambda n: ["--common", files[n][0]],
        "--compare": lambda n: ["--compare", files[n][0], MACHINE],
        "--require": lambda n: ["--require", files[n][1]],
        "--compare, keys left aside": lambda n: ["--compare", files[n][2], MACHINE],
    }
    for option, arguments in options.items():
        per_round = {name: [] for name, _ in builds}
        for _ in range(rounds):
            for name, program in builds:
                fixed = measure(program, ["--require", least])[1] if option == "--require" else 0
                runs = {n: measure(program, arguments(n)) for n in sizes}
                per_round[name].append({n: (wall, max(cpu - fixed, 0.0), rss)
                                        for n, (wall, cpu, rss) in runs.items()})
        for name, _ in builds:
            which = {"--require": 1, "--compare, keys left aside": 2}.get(option, 0)
            report(name, option, sizes, per_round[name],
                   lambda n: os.path.getsize(files[n][which]))


def report(name, option, sizes, per_round, size_of):
    smallest = sizes[0]
    for n in sizes:
        wall = statistics.median(r[n][0] for r in per_round)
        per_key = statistics.median(r[n][1] / n * 1e6 for r in per_round)
        # Below the clock's resolution the smallest file gives no ratio.
        measurable = all(r[smallest][1] >= MEASURABLE_CPU for r in per_round)
        ratio = "%.2f" % statistics.median((r[n][1] / n) / (r[smallest][1] / smallest)
                                           for r in per_round) if measurable else "-"
        rss = statistics.median(r[n][2] for r in per_round) / 1024
        megabytes = size_of(n) / 1e6
        print("%-12s %-26s %9d %9.1f %8.2f %12.2f %8s %9.1f %8.1f" % (
            name, option, n, megabytes, wall, per_key, ratio, rss, rss * 1.048576 / megabytes))


def realistic(builds, rounds, directory):
    machine = json.load(open(MACHINE, encoding="utf-8"))
    other = dict(machine, extensions=machine["extensions"][:-1],
                 limits=dict(machine["limits"], max_lights=4, line_width_range=[1, 10]))
    other_path = os.path.join(directory, "other.json")
    json.dump(other, open(other_path, "w"))
    print("\n%-12s %-30s %8s %8s" % ("build", "realistic files", "wall s", "CPU s"))
    cases = {
        "--common of two": ["--common", MACHINE, other_path],
        "--compare of two": ["--compare", MACHINE, other_path],
        "--require (facts through EGL)": ["--require", other_path],
    }
    for case, arguments in cases.items():
        runs = {name: [] for name, _ in builds}
        for _ in range(rounds):
            for name, program in builds:
                runs[name].append(measure(program, arguments))
        for name, _ in builds:
            print("%-12s %-30s %8.3f %8.3f" % (name, case,
                                               statistics.median(r[0] for r in runs[name]),
                                               statistics.median(r[1] for r in runs[name])))


def memory(builds, counts):
    print("\n%-12s %-22s %12s %8s" % ("build", "--common of", "peak RSS MiB", "ratio"))
    for name, program in builds:
        first = None
        for count in counts:
            rss = measure(program, ["--common"] + [MACHINE] * count)[2] / 1024
            first = first or rss
            print("%-12s %-22s %12.1f %8.2f" % (name, "%d files" % count, rss, rss / first))


def largest_pair(directory):
    """Two facts files just below the 16 MiB that are read at most."""
    machine = json.load(open(MACHINE, encoding="utf-8"))
    keys = 520000
    a = dict(machine, limits=dict(machine["limits"],
                                  **{"vendor_limit_%07d" % i: i for i in range(keys)}))
    b = dict(machine, limits=dict(machine["limits"],
                                  **{"vendor_limit_%07d" % i: i + (i % 10 == 0)
                                     for i in range(keys)}))
    paths = [os.path.join(directory, name) for name in ("largest_a.json", "largest_b.json")]
    for facts, path in zip((a, b), paths):
        json.dump(facts, open(path, "w"))
        assert os.path.getsize(path) <= 16 * 1024 * 1024, path
    return paths


def paired(builds, rounds, directory):
    machine = json.load(open(MACHINE, encoding="utf-8"))
    other = dict(machine, extensions=machine["extensions"][:-1],
                 limits=dict(machine["limits"], max_lights=4, line_width_range=[1, 10]))
    other_path = os.path.join(directory, "paired_other.json")
    json.dump(other, open(other_path, "w"))
    largest = largest_pair(directory)
    # (arguments, runs per measurement): a real file takes too little time
    # for /usr/bin/time's hundredths, a hundred runs in a row do not.
    cases = {
        "--compare of two real files x100": (["--compare", MACHINE, other_path], 100),
        "--compare of two 16 MiB files": (["--compare"] + largest, 1),
        "--common of 5000 files": (["--common"] + [MACHINE] * 5000, 1),
    }
    first = builds[0][0]
    print("\n%-12s %-34s %8s %8s %9s %18s %18s %18s" % (
        "build", "paired with " + first, "wall s", "CPU s", "RSS MiB",
        "wall x (min-max)", "CPU x (min-max)", "RSS x (min-max)"))
    for case, (arguments, repeats) in cases.items():
        runs = {name: [] for name, _ in builds}
        for turn in range(rounds):
            # The order turns each round: neither build always runs first.
            order = builds if turn % 2 == 0 else builds[::-1]
            for name, program in order:
                runs[name].append(measure(program, arguments, repeats))
        for name, _ in builds:
            ratios = [[mine[i] / theirs[i] if theirs[i] else float("nan") for i in range(3)]
                      for mine, theirs in zip(runs[name], runs[first])]
            spread = ["%6.3f (%.2f-%.2f)" % (statistics.median(r[i] for r in ratios),
                                             min(r[i] for r in ratios), max(r[i] for r in ratios))
                      for i in range(3)]
            print("%-12s %-34s %8.3f %8.3f %9.1f %18s %18s %18s" % (
                name, case, statistics.median(r[0] for r in runs[name]),
                statistics.median(r[1] for r in runs[name]),
                statistics.median(r[2] for r in runs[name]) / 1024, *spread))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--sizes", default="10000,40000,160000,500000")
    parser.add_argument("--files", default="10,1000,5000")
    parser.add_argument("--paired-only", action="store_true",
                        help="only the paired figures (4.) of several builds")
    parser.add_argument("builds", nargs="*")
    options = parser.parse_args()
    builds = [b.split("=", 1) for b in options.builds] or [("this", os.environ["TALMIRO"])]
    sizes = [int(n) for n in options.sizes.split(",")]
    with tempfile.TemporaryDirectory() as directory:
        if not options.paired_only:
            growth(builds, sizes, options.rounds, directory)
            realistic(builds, options.rounds, directory)
        if len(builds) > 1:
            paired(builds, options.rounds, directory)
    if not options.paired_only:
        memory(builds, [int(n) for n in options.files.split(",")])


if __name__ == "__main__":
    main()
