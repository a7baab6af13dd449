#!/usr/bin/env python3
"""What talmiro --json costs beside the tools that do the same work:

  - on X11, against glxinfo -l (a compatibility, a core and an ES context, the
    limits) and against glxinfo -l -v followed by eglinfo (the two runs that
    tell what --json tells, every GLX and EGL configuration included), on a
    private Xvfb started without -noreset (the server resets when its last
    client leaves, and the next one waits) and with it;
  - without a display, against talmiro_headless_peer, a plain program doing
    the same EGL work (bench/HeadlessPeer.cpp), where it is given;
  - on X11, against talmiro_x11_peer, a plain program doing the same GLX and
    EGL work in one process (bench/X11Peer.cpp), in the program's order and
    with --overlap (the GLX layer and the EGL work on threads beside the
    contexts), and those against glxinfo -l, where it is given.

With --before OTHER (repeatable, or NAME=OTHER), other builds' --json (main
before a change, say) run in the same rounds, beside the tools and beside
this build.

Every command of a comparison runs once in each round, their order turning
from round to round, after two warm-up rounds; the pairs' ratios come from
the same round. A sequence of commands (glxinfo, then eglinfo) counts as one:
its wall and CPU times are their sums, its peak RSS the larger. Printed:
min/median/max of wall time, CPU time (user + system) and peak RSS
(/usr/bin/time's, the largest of the program's processes), and the median
(min/median/max) of the paired ratios.

Usage: facts_vs_glxinfo.py [--rounds N] [--before [NAME=]OTHER]... TALMIRO [HEADLESS_PEER
       [X11_PEER]]
"""
import argparse
import os
import statistics
import sys
import tempfile

import facts_paths  # the same measuring, beside this script


def measure(command, env):
    """One command, or a sequence of them (a list of (command, exit
    statuses taken) pairs) run one after the other: the sums of their times,
    the largest peak RSS."""
    if not isinstance(command[0], tuple):
        return facts_paths.measure(command, env)
    runs = [facts_paths.measure(part, env, statuses) for part, statuses in command]
    return (sum(r[0] for r in runs), sum(r[1] for r in runs), max(r[2] for r in runs))


def rounds(commands, env, count):
    """Each command's runs, one a round, the order turning each round."""
    runs = [[] for _ in commands]
    for _ in range(2):  # warm-up: libraries into the page cache
        for command in commands:
            measure(command, env)
    for i in range(count):
        order = list(range(len(commands)))
        shift = i % len(order)
        for k in order[shift:] + order[:shift]:
            runs[k].append(measure(commands[k], env))
    return runs


def compare(title, named_commands, env, count, pairs):
    """Runs the commands in the same rounds and reports each pair (ours,
    theirs) of their indices."""
    names = [name for name, _ in named_commands]
    runs = rounds([command for _, command in named_commands], env, count)
    print(title)
    for ours, theirs in pairs:
        facts_paths.report("  %s vs %s" % (names[ours], names[theirs]), names[ours],
                           names[theirs], runs[ours], runs[theirs])


def named_builds(values):
    """--before's builds by name: NAME=PATH, or the path alone."""
    builds = []
    for value in values or []:
        name, _, path = value.rpartition("=")
        builds.append((name or "before" + ("" if not builds else " %d" % (len(builds) + 1)),
                       path))
    return builds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--before", action="append",
                        help="another build of talmiro ([NAME=]PATH), run in the same rounds")
    parser.add_argument("talmiro")
    parser.add_argument("peer", nargs="?", help="the plain EGL program (talmiro_headless_peer)")
    parser.add_argument("x11_peer", nargs="?",
                        help="the plain GLX and EGL program (talmiro_x11_peer)")
    args = parser.parse_args()
    base = dict(os.environ, XDG_RUNTIME_DIR=tempfile.mkdtemp())
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
        base.pop(name, None)
    print("%d rounds" % args.rounds)
    builds = named_builds(args.before)

    def with_builds(peers):
        """This build, the peers and the other builds; the pairs of each
        build with each peer, then this build with each other build."""
        named = [("this build", [args.talmiro, "--json"])] + peers
        named += [(name, [path, "--json"]) for name, path in builds]
        first_build = 1 + len(peers)
        pairs = []
        for build in [0] + list(range(first_build, len(named))):
            pairs += [(build, peer) for peer in range(1, first_build)]
        pairs += [(0, build) for build in range(first_build, len(named))]
        return named, pairs

    x11_peers = [("glxinfo -l", ["glxinfo", "-l"]),
                 ("glxinfo -l -v; eglinfo",
                  # eglinfo's status counts the platforms that did not initialise
                  [(["glxinfo", "-l", "-v"], (0,)), (["eglinfo"], range(256))])]
    # The plain program in the program's order, and with the GLX layer and
    # the EGL work on threads of their own beside the contexts.
    plain = [(os.path.basename(args.x11_peer) + suffix, [args.x11_peer] + options)
             for suffix, options in (("", []), (" --overlap", ["--overlap"]))
             if args.x11_peer]
    x11_peers += plain
    for options, label in (([], "resets between clients"), (["-noreset"], "-noreset")):
        server, display = facts_paths.start_xvfb(options)
        try:
            named, pairs = with_builds(x11_peers)
            # the plain program vs glxinfo -l
            pairs += [(len(x11_peers) - k, 1) for k in reversed(range(len(plain)))]
            compare("--json on X11 (Xvfb, %s)" % label, named, dict(base, DISPLAY=display),
                    args.rounds, pairs)
        finally:
            server.terminate()
            server.wait()
    if args.peer:
        named, pairs = with_builds([(os.path.basename(args.peer), [args.peer])])
        compare("--json without a display", named, base, args.rounds, pairs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
