#!/usr/bin/env python3
"""What talmiro --json costs beside the tools that do the same work:

  - on X11, against glxinfo -l (a compatibility, a core and an ES context, the
    limits), on a private Xvfb started without -noreset (the server resets
    when its last client leaves, and the next one waits) and with it;
  - without a display, against talmiro_headless_peer, a plain program doing
    the same EGL work (bench/HeadlessPeer.cpp), where it is given.

With --before OTHER, another build's --json (main before a change, say) runs
in the same rounds, beside the tool and beside this build.

Every command of a comparison runs once in each round, their order turning
from round to round, after two warm-up rounds; the pairs' ratios come from
the same round. Printed: min/median/max of wall time, CPU time (user +
system) and peak RSS (/usr/bin/time's, the largest of the program's
processes), and the median (min/median/max) of the paired ratios.

Usage: facts_vs_glxinfo.py [--rounds N] [--before OTHER] TALMIRO [HEADLESS_PEER]
"""
import argparse
import os
import statistics
import sys
import tempfile

import facts_paths  # the same measuring, beside this script


def rounds(commands, env, count):
    """Each command's runs, one a round, the order turning each round."""
    runs = [[] for _ in commands]
    for _ in range(2):  # warm-up: libraries into the page cache
        for command in commands:
            facts_paths.measure(command, env)
    for i in range(count):
        order = list(range(len(commands)))
        shift = i % len(order)
        for k in order[shift:] + order[:shift]:
            runs[k].append(facts_paths.measure(commands[k], env))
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--before", help="another build of talmiro, run in the same rounds")
    parser.add_argument("talmiro")
    parser.add_argument("peer", nargs="?", help="the plain EGL program (talmiro_headless_peer)")
    args = parser.parse_args()
    base = dict(os.environ, XDG_RUNTIME_DIR=tempfile.mkdtemp())
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
        base.pop(name, None)
    print("%d rounds" % args.rounds)

    def with_before(peer_name, peer):
        named = [("this build", [args.talmiro, "--json"]), (peer_name, peer)]
        pairs = [(0, 1)]
        if args.before:
            named.append(("before", [args.before, "--json"]))
            pairs += [(2, 1), (0, 2)]
        return named, pairs

    for options, label in (([], "resets between clients"), (["-noreset"], "-noreset")):
        server, display = facts_paths.start_xvfb(options)
        try:
            named, pairs = with_before("glxinfo -l", ["glxinfo", "-l"])
            compare("--json on X11 (Xvfb, %s)" % label, named, dict(base, DISPLAY=display),
                    args.rounds, pairs)
        finally:
            server.terminate()
            server.wait()
    if args.peer:
        named, pairs = with_before(os.path.basename(args.peer), [args.peer])
        compare("--json without a display", named, base, args.rounds, pairs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
