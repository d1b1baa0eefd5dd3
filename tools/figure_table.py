#!/usr/bin/env python3
"""Turns the figure library's text (author/figures.txt) into the C++ table the author
layer compiles, after checking every figure: the build runs it, so a text that breaks a
rule never reaches a program. The format is told at the top of the text.
Usage: tools/figure_table.py FIGURES.txt OUT.cpp
Exit status: 0 written; 1 a figure breaks a rule (the message names it and its line);
2 a wrong command line or an unreadable file."""
import re
import sys
from pathlib import Path

ROWS, COLUMNS = 13, 12  # the field; the table static_asserts the same numbers
SLOTS = 30
# Each slot's band of the library needs two figures in each of its halves
# (author/figure_sets.cpp), so four a band.
LEAST_FIGURES = 4 * SLOTS
NAME = re.compile(r"[A-Za-z0-9][A-Za-z0-9 '-]*\Z")
ROW = re.compile(r"[X.]+\Z")


class Refusal(Exception):
    pass


def read_figures(path, lines):
    """The figures of the text as (name, rows, line of the name), in order."""
    figures = []
    block = None  # [name, rows, line]
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r\n")
        if line.startswith("#"):
            continue
        if not line.strip():
            if block:
                figures.append(finish(path, block))
                block = None
            continue
        if block is None:
            if line != line.strip() or not NAME.match(line):
                raise Refusal(f"{path}:{number}: '{line}' is not a figure name (letters, digits, spaces, ' and -)")
            block = [line, [], number]
            continue
        name, rows, _ = block
        if len(rows) == ROWS:
            raise Refusal(f"{path}:{number}: figure '{name}' has more than {ROWS} rows (a blank line ends a figure)")
        if len(line) != COLUMNS or not ROW.match(line):
            raise Refusal(f"{path}:{number}: figure '{name}': a row is {COLUMNS} characters, each X or .: '{line}'")
        rows.append(line)
    if block:
        figures.append(finish(path, block))
    return figures


def finish(path, block):
    name, rows, line = block
    if len(rows) != ROWS:
        raise Refusal(f"{path}:{line}: figure '{name}' has {len(rows)} rows, not {ROWS}")
    return name, rows, line


def check(path, figures):
    names, shapes = {}, {}
    for name, rows, line in figures:
        where = f"{path}:{line}: figure '{name}'"
        cells = {(r, c) for r, row in enumerate(rows) for c, ch in enumerate(row) if ch == "X"}
        if not cells or len(cells) % 4:
            raise Refusal(f"{where} has {len(cells)} cells, not a multiple of four")
        reached, todo = set(), [min(cells)]
        while todo:
            cell = todo.pop()
            if cell in reached or cell not in cells:
                continue
            reached.add(cell)
            r, c = cell
            todo += [(r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)]
        if reached != cells:
            r, c = min(cells - reached)
            raise Refusal(f"{where} is not one piece: the cell in row {r + 1}, column {c + 1} does not join the rest "
                          "side by side")
        if name in names:
            raise Refusal(f"{where}: the name is taken by the figure at line {names[name]}")
        names[name] = line
        shape = tuple(rows)
        if shape in shapes:
            other, other_line = shapes[shape]
            raise Refusal(f"{where} has the same shape as '{other}' (line {other_line})")
        shapes[shape] = (name, line)
    if len(figures) < LEAST_FIGURES:
        raise Refusal(f"{path}: {len(figures)} figures; the thirty size bands need at least {LEAST_FIGURES}")


def table(figures):
    out = [
        "// The figure library as a table, written by tools/figure_table.py from author/figures.txt: edit that.",
        '#include "author/figures.h"',
        "",
        f"static_assert(kFieldRows == {ROWS} && kFieldColumns == {COLUMNS}, "
        '"tools/figure_table.py draws on another field");',
        "",
        "namespace {",
        "",
        "const Figure kTable[] = {",
    ]
    for name, rows, _ in figures:
        out.append(f'    {{"{name}",')
        out.append("     {")
        out += [f'         "{row}",' for row in rows]
        out.append("     }},")
    out += ["};", "", "}  // namespace", "", "constinit const std::span<const Figure> kFigures{kTable};", ""]
    return "\n".join(out)


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: tools/figure_table.py FIGURES.txt OUT.cpp", file=sys.stderr)
        return 2
    source, target = sys.argv[1], Path(sys.argv[2])
    try:
        with open(source, encoding="utf-8") as f:
            lines = f.readlines()
    except (OSError, UnicodeDecodeError) as e:
        print(f"figure_table.py: cannot read {source}: {e}", file=sys.stderr)
        return 2
    try:
        figures = read_figures(source, lines)
        check(source, figures)
    except Refusal as e:
        print(e, file=sys.stderr)
        return 1
    try:
        target.write_text(table(figures), encoding="utf-8")
    except OSError as e:
        print(f"figure_table.py: cannot write {target}: {e}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
