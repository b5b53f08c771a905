#!/usr/bin/env python3
"""The floors of src/: prints the folder-level include graph and fails on a cycle or an include that
does not go down the floors, on a menu control name outside the menu table and app/, and on a bare
stage command number in a comparison or a case label outside the vocabulary header."""
import pathlib
import re
import sys

SRC = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Menu control names as the window's form spells them.
MENU_NAME = re.compile(r"\b(?:Menu|MENU)\d{3}\b")
MENU_HOMES = ("platform/Menu.h", "platform/Menu.cpp")
# The appearance table's command numbers and the random-column marker, where a record's No (or X)
# is compared with one, or a case label spells one.
COMMANDS = r"(?:23[89]|24\d|25[0-6]|700)(?:\.0f?)?\b"
OP = r"\s*(?:[=!<>]=|<|>)\s*"
SUBJECT = r"\b(?:No|no|X)\b(?:\(\))?"
BARE_COMMAND = re.compile(
    r"\bcase\s+" + COMMANDS + "|" + SUBJECT + OP + COMMANDS + r"|\b" + COMMANDS + OP + SUBJECT)
VOCABULARY = "core/Vocabulary.h"

# The floors, lowest first (README.md draws them). A folder includes only from floors below its own;
# folders on one floor do not include each other. A new folder takes its place here.
FLOORS = {
    "core": 0,
    "data": 1,
    "platform": 1,
    "editors": 2,
    "render": 2,
    "player": 3,
    "enemies": 3,
    "interludes": 4,
    "editors/preview": 4,
    "editors/qt": 5,
    "game": 5,
    "platform/sdl": 6,
    "app": 7,
    "app/qt": 8,
}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


def folder(rel):
    return str(pathlib.PurePosixPath(rel).parent)


def main():
    edges = {}
    problems = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(SRC).as_posix()
        text = path.read_text(encoding="utf-8")
        here = folder(rel)
        edges.setdefault(here, set())
        for inc in INCLUDE.findall(text):
            if (SRC / inc).exists() and folder(inc) != here:
                edges[here].add(folder(inc))
        code = strip_comments(text)
        if rel not in MENU_HOMES and not rel.startswith("app/"):
            for name in sorted(set(MENU_NAME.findall(code))):
                problems.append(f"{rel}: names the menu control {name}; ask Settings instead")
        if rel != VOCABULARY:
            for line_no, line in enumerate(code.splitlines(), 1):
                if BARE_COMMAND.search(line):
                    problems.append(f"{rel}:{line_no}: a bare stage command number; use {VOCABULARY}")

    for node in sorted(edges):
        print(f"{node} -> {' '.join(sorted(edges[node])) or '(nothing)'}")
        if node not in FLOORS:
            problems.append(f"{node}/ has no floor; give it one in .ci/layers.py and README.md")
            continue
        for target in sorted(edges[node]):
            if target in FLOORS and FLOORS[target] >= FLOORS[node]:
                problems.append(f"{node}/ includes from {target}/, which is not below it")

    # Depth-first search for a cycle among folders.
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                cycle = stack[stack.index(nxt):] + [nxt]
                problems.append("include cycle: " + " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)

    for p in problems:
        print("layers: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
