#!/usr/bin/env python3
"""The floors of src/, as src/Floors.txt lists them: prints the folder-level include graph and fails
on a cycle or an include that does not go down the floors, on a drawing of the floors in README.md
that is not the list's, on a menu control name outside the menu table, and on a bare stage
command number in a comparison or a case label outside the vocabulary header.
`layers.py SRC --draw` prints the drawing the README shows."""
import pathlib
import re
import sys
import textwrap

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

# The floors, lowest first, as src/Floors.txt lists them: a folder includes only from floors below
# its own; folders on one floor do not include each other.
FLOOR_LIST = "Floors.txt"
README = SRC.parent / "README.md"
README_HEADING = "## How the code is laid out"
DRAWING_WIDTH = 100


def read_floors():
    """[(floor, folder, library, what it holds)] in the list's order."""
    floors = []
    for line in (SRC / FLOOR_LIST).read_text(encoding="utf-8").splitlines():
        if not line[:1].isdigit():
            continue
        number, folder_name, library, what = (line.split(None, 3) + [""])[:4]
        floors.append((int(number), folder_name, library, what.strip()))
    return floors


def label(folder_name, library):
    """A folder and its library ("-": a folder built for another machine by its own CMakeLists.txt)."""
    return folder_name if library == "-" else f"{folder_name}  ({library})"


def drawing(floors):
    """The floors top first, a floor's number on its first folder, what each holds wrapped."""
    left = 4 + max(len(label(folder_name, library)) for _, folder_name, library, _ in floors) + 2
    lines = []
    shown = None
    for number, folder_name, library, what in sorted(floors, key=lambda f: -f[0]):
        head = f"{number:>2}  " if number != shown else "    "
        shown = number
        text = textwrap.wrap(what, DRAWING_WIDTH - left) or [""]
        lines.append((head + label(folder_name, library)).ljust(left) + text[0])
        lines += [" " * left + more for more in text[1:]]
    return [line.rstrip() for line in lines]


def readme_drawing():
    """The text block after the layout heading of README.md, or None."""
    if not README.exists():
        return None
    lines = README.read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index(README_HEADING)
        begin = lines.index("```text", start) + 1
        end = lines.index("```", begin)
    except ValueError:
        return None
    return lines[begin:end]


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


def folder(rel):
    return str(pathlib.PurePosixPath(rel).parent)


def main():
    floors = read_floors()
    if "--draw" in sys.argv[2:]:
        print("\n".join(drawing(floors)))
        return 0
    floor_of = {folder_name: number for number, folder_name, _, _ in floors}
    edges = {}
    problems = []
    if readme_drawing() != drawing(floors):
        problems.append(f"{README.name} does not draw the floors of src/{FLOOR_LIST}; put in what "
                        f"`python3 .ci/layers.py {SRC} --draw` prints")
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
        if rel not in MENU_HOMES:
            for name in sorted(set(MENU_NAME.findall(code))):
                problems.append(f"{rel}: names the menu control {name}; name its MenuItem or ask Settings instead")
        if rel != VOCABULARY:
            for line_no, line in enumerate(code.splitlines(), 1):
                if BARE_COMMAND.search(line):
                    problems.append(f"{rel}:{line_no}: a bare stage command number; use {VOCABULARY}")

    for node in sorted(edges):
        print(f"{node} -> {' '.join(sorted(edges[node])) or '(nothing)'}")
        if node not in floor_of:
            problems.append(f"{node}/ has no floor; give it one in src/Floors.txt")
            continue
        for target in sorted(edges[node]):
            if target in floor_of and floor_of[target] >= floor_of[node]:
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
