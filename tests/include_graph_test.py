#!/usr/bin/env python3
"""Fails when a room of src/ includes a room above it, or units include each
other in a circle.

The rooms are the folders that src/CMakeLists.txt adds, in its order from the
bottom up; a room may include headers of its own and of the rooms before it.
A unit is a header with its source (Foo.h and Foo.cpp); unit A uses unit B when
either file of A includes B's header with quotes. Prints each fault found.

Usage: include_graph_test.py SRC_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ROOM = re.compile(r"^\s*add_subdirectory\(\s*([^)\s]+)\s*\)", re.MULTILINE)


def rooms_in_order(src):
    return ROOM.findall((src / "CMakeLists.txt").read_text(encoding="utf-8"))


def sources(src):
    return sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp", ".in"))


def room_of(path, src, rooms):
    """The innermost room that holds path, or None."""
    folder = path.parent.relative_to(src).as_posix()
    held = [r for r in rooms if folder == r or folder.startswith(r + "/")]
    return max(held, key=len) if held else None


def header_rooms(src, rooms):
    """Each header's name and the room it lives in; a name in two rooms is a fault."""
    found, faults = {}, []
    for path in sources(src):
        if path.suffix == ".cpp":
            continue
        # Version.h is written by the build from Version.h.in.
        name = path.name[: -len(".in")] if path.suffix == ".in" else path.name
        room = room_of(path, src, rooms)
        if name in found and found[name] != room:
            faults.append(f"header {name} is in {found[name]} and in {room}")
        found[name] = room
    return found, faults


def upward_includes(src, rooms):
    rank = {room: i for i, room in enumerate(rooms)}
    where, faults = header_rooms(src, rooms)
    for path in sources(src):
        room = room_of(path, src, rooms)
        if room is None:
            faults.append(f"{path.relative_to(src)} is in no room")
            continue
        for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            used = where.get(pathlib.PurePath(header).name)
            if used is not None and rank[used] > rank[room]:
                faults.append(f"{path.relative_to(src)} includes {header} of {used}, "
                              f"a room above {room}")
    return faults


def uses(src):
    graph = {}
    for path in sources(src):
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
    src = pathlib.Path(sys.argv[1])
    rooms = rooms_in_order(src)
    upward = upward_includes(src, rooms)
    for fault in upward:
        print(fault)
    graph = uses(src)
    found = circles(graph)
    for circle in found:
        print("include circle: " + " -> ".join(circle))
    print(f"{len(rooms)} rooms, {len(graph)} units, {len(upward)} upward includes, "
          f"{len(found)} circles")
    return 1 if found or upward else 0


if __name__ == "__main__":
    sys.exit(main())
