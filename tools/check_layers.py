#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own, when two files include
each other (directly or round a longer circle), or when a game source is missing
from cmake/sources.cmake. The order of the folders is the one HACKING.md gives.
Also fails when a file not named for Windows (win32_*) tests _WIN32 or includes
windows.h, and when code outside files/ opens a stream or a FILE of its own.
Usage: tools/check_layers.py [ROOT]"""
import re
import sys
from pathlib import Path

# Bottom first. A file may include its own folder and any folder of a lower rank;
# folders of one rank (editor and menu are not: menu dispatches to the editor) do
# not include each other.
RANKS = {
    "files": 0,
    "draw": 1,
    "core": 2,
    "stages": 3,
    "editor": 4,
    "menu": 5,
    "app": 6,
    "author": 7,
    "platform": 7,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Code for one system, allowed only in files named for it.
WINDOWS_ONLY = re.compile(r"\b_WIN32\b|#\s*include\s*<windows\.h>", re.I)
# Files are opened by name only in files/ (ReadWholeFile, ReplaceFile, WriteOutputFile).
OWN_STREAM = re.compile(r"\bstd::(?:i|o)?fstream\b|\bfopen\s*\(|#\s*include\s*<fstream>")


def main() -> int:
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    faults = []
    graph = {}
    for folder in RANKS:
        for path in sorted((root / folder).glob("*.[ch]*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            name = f"{folder}/{path.name}"
            text = path.read_text(encoding="utf-8")
            for number, line in enumerate(text.splitlines(), 1):
                if WINDOWS_ONLY.search(line) and not path.name.startswith("win32_"):
                    faults.append(f"{name}:{number}: Windows-only code in a file not named win32_*: {line.strip()}")
                if OWN_STREAM.search(line) and folder != "files":
                    faults.append(f"{name}:{number}: opens a file of its own (use files/files.h): {line.strip()}")
            targets = [t for t in INCLUDE.findall(text) if "/" in t]
            graph[name] = targets
            for target in targets:
                other = target.split("/")[0]
                if other not in RANKS:
                    faults.append(f"{name}: includes \"{target}\", outside the layer folders")
                elif other != folder and RANKS[other] >= RANKS[folder]:
                    faults.append(f"{name}: includes \"{target}\": {other}/ is not below {folder}/")

    # Circles among files: a depth-first search for a back edge.
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == 1:
                circle = stack[stack.index(nxt):] + [nxt]
                faults.append("include circle: " + " -> ".join(circle))
            elif nxt in graph and not state.get(nxt):
                visit(nxt, stack)
        stack.pop()
        state[node] = 2

    for node in graph:
        if not state.get(node):
            visit(node, [])

    # Two folders that include each other, even without a file circle.
    edges = {(a.split("/")[0], b.split("/")[0]) for a, bs in graph.items() for b in bs}
    for a, b in sorted(edges):
        if a < b and (b, a) in edges:
            faults.append(f"folders {a}/ and {b}/ include each other")

    listed = set(re.findall(r"[a-z_/]+/[a-z_0-9]+\.cpp", (root / "cmake/sources.cmake").read_text()))
    for path in sorted((root / "tools/kvadrel_stages").glob("*.cpp")):
        graph.setdefault(f"tools/kvadrel_stages/{path.name}", [])
    for name in graph:
        if name.endswith(".cpp") and name not in listed:
            faults.append(f"{name}: not listed in cmake/sources.cmake")
    for name in sorted(listed):
        if not (root / name).exists():
            faults.append(f"cmake/sources.cmake lists {name}, which does not exist")

    for f in faults:
        print(f, file=sys.stderr)
    if not faults:
        print(f"layers: {len(graph)} files, every include points down, no circle")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
