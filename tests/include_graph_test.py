#!/usr/bin/env python3
"""Fails when the units under src/ include each other in a circle.

A unit is a header with its source (Foo.h and Foo.cpp); unit A uses unit B when
either file of A includes B's header with quotes. Prints each circle found.

Usage: include_graph_test.py SRC_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def uses(src):
    graph = {}
    for path in src.rglob("*"):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = path.stem
        for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            used = pathlib.PurePath(header).stem
            if used != unit:
                graph.setdefault(unit, set()).add(used)
        graph.setdefault(unit, set())
    return graph


def circles(graph):
    found, state, stack = [], {}, []

    def visit(unit):
        state[unit] = "open"
        stack.append(unit)
        for used in sorted(graph.get(unit, ())):
            if state.get(used) == "open":
                found.append(stack[stack.index(used):] + [used])
            elif used not in state:
                visit(used)
        stack.pop()
        state[unit] = "done"

    for unit in sorted(graph):
        if unit not in state:
            visit(unit)
    return found


def main():
    graph = uses(pathlib.Path(sys.argv[1]))
    found = circles(graph)
    for circle in found:
        print("include circle: " + " -> ".join(circle))
    print(f"{len(graph)} units, {len(found)} circles")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
