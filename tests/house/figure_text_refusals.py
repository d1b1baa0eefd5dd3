#!/usr/bin/env python3
"""The figure library's text is refused, with the figure's name and line, when a figure
breaks a rule; the shipped text with one good figure added is accepted.
Usage: figure_text_refusals.py ROOT WORK_DIR"""
import subprocess
import sys
from pathlib import Path

EMPTY = "." * 12


def figure(name, *drawn):
    """A figure block: the drawn rows from the top, the rest of the 13 rows empty."""
    rows = list(drawn) + [EMPTY] * (13 - len(drawn))
    return name + "\n" + "\n".join(rows) + "\n"


SQUARE = figure("square", "XX..........", "XX..........")
# (what is wrong, text, the line and figure the message must name, what it must say). Each
# text is read after a comment line, so its first line is line 2.
CASES = [
    ("two halves apart", SQUARE + "\n" + figure("split", "XX...XX.....", "XX...XX....."),
     17, "split", "is not one piece: the cell in row 1, column 6"),
    ("halves meeting at a corner only", SQUARE + "\n" + figure("corner", "XX..........", "XX..........",
                                                               "..XX........", "..XX........"),
     17, "corner", "is not one piece"),
    ("five cells", SQUARE + "\n" + figure("five", "XXXXX......."), 17, "five", "has 5 cells, not a multiple of four"),
    ("no cells", figure("nothing"), 2, "nothing", "has 0 cells"),
    ("the same shape twice", SQUARE + "\n" + figure("block", "XX..........", "XX.........."),
     17, "block", "has the same shape as 'square' (line 2)"),
    ("the same name twice", SQUARE + "\n" + figure("square", "XXXX........"),
     17, "square", "the name is taken by the figure at line 2"),
    ("a short row", SQUARE + "\n" + figure("short", "XXXX.......", "XXXX........"), 18, "short", "a row is 12"),
    ("a stray character", figure("stray", "XXOX........"), 3, "stray", "a row is 12"),
    ("twelve rows", "twelve\n" + "XXXX........\n" + (EMPTY + "\n") * 11, 2, "twelve", "has 12 rows, not 13"),
    ("fourteen rows", figure("long", "XXXX........") + EMPTY + "\n", 16, "long", "has more than 13 rows"),
]


def run(table, text, work, name):
    source = work / f"{name}.txt"
    source.write_text(text, encoding="utf-8")
    out = work / f"{name}.cpp"
    out.unlink(missing_ok=True)
    done = subprocess.run([sys.executable, str(table), str(source), str(out)], capture_output=True, text=True)
    return done, source, out


def main() -> int:
    root, work = Path(sys.argv[1]), Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    table = root / "tools/figure_table.py"
    faults = []
    for i, (what, text, line, name, says) in enumerate(CASES):
        done, source, out = run(table, "# a comment line\n" + text, work, f"case{i}")
        expected = f"{source}:{line}: figure '{name}'"
        if done.returncode != 1 or not done.stderr.startswith(expected) or says not in done.stderr:
            faults.append(f"{what}: exit {done.returncode}, said {done.stderr.strip()!r}; "
                          f"wanted exit 1 and {expected!r} ... {says!r}")
        if out.exists():
            faults.append(f"{what}: a table was written for a refused text")

    # A name that is no name, and a library too small for the thirty bands.
    for what, text, says in [("a bad name", " square\n", ":1: ' square' is not a figure name"),
                             ("too few figures", SQUARE, "1 figures; the thirty size bands need at least 120")]:
        done, source, out = run(table, text, work, "small")
        if done.returncode != 1 or says not in done.stderr or out.exists():
            faults.append(f"{what}: exit {done.returncode}, said {done.stderr.strip()!r}; wanted {says!r}")

    # The shipped library with a new figure at the end is accepted, the new one in the table.
    shipped = (root / "author/figures.txt").read_text(encoding="utf-8")
    done, source, out = run(table, shipped + "\n" + figure("new kite", ".XX.........", "XXXX........",
                                                            ".XX.........", ".X..........", ".X..........",
                                                            ".XX........."),
                            work, "added")
    if done.returncode != 0 or not out.exists() or '{"new kite",' not in out.read_text(encoding="utf-8"):
        faults.append(f"a good figure added: exit {done.returncode}, said {done.stderr.strip()!r}")

    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
