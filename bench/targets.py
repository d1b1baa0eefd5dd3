#!/usr/bin/env python3
"""Checks the figures bench/run printed: one `<name> <value> <target>` a line.

Every figure listed in bench/figures.txt must be there and measured (not `n/a`), and no
other figure may appear (a new figure is added to the list). A figure misses when,
where its target is a number, its value as printed is above the target; with --quick
the targets are not checked (a quick run on a shared machine cannot hold them) but
every figure must still be measured. Prints every fault to standard error and exits 1
if there was any, else 0.
"""
import os
import sys

LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "figures.txt")


def main(path, quick):
    with open(LIST, encoding="utf-8") as f:
        expected = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    misses, seen = [], {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) != 3:
                continue
            name, value, target = parts
            seen[name] = (value, target)
            if value == "n/a":
                misses.append(f"{name} could not be measured")
            elif not quick and target != "-" and float(value) > float(target):
                misses.append(f"{name} {value} misses its target {target}")
    for name in expected:
        if name not in seen:
            misses.append(f"{name} was not reported at all")
    for name in seen:
        if name not in expected:
            misses.append(f"{name} is not in bench/figures.txt")
    for m in misses:
        print(f"bench: MISS: {m}", file=sys.stderr)
    what = "measured" if quick else "missed"
    print(f"bench: {len(seen)} of {len(expected)} figures, {len(misses)} {what if misses else 'missed'}"
          + (" (quick: targets not checked)" if quick else ""), file=sys.stderr)
    return 1 if misses else 0


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--quick"]
    if len(args) != 1:
        sys.exit("usage: targets.py [--quick] FIGURES.txt")
    sys.exit(main(args[0], "--quick" in sys.argv[1:]))
