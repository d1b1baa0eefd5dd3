#!/usr/bin/env python3
"""Checks the figures bench/run printed: one `<name> <value> <target>` a line.

A figure misses when its value is `n/a` or, where its target is a number, when the value
as printed is above the target. The figures named in TARGETS take their target from
there (whatever the line says) and miss when they are absent. Prints every miss to
standard error and exits 1 if there was any (or if the file holds no figure at all),
else 0.
"""
import sys

# The few-kinds family of bench/solver_families.cpp, decided as `check` decides a stage:
# every instance decided, none slower than the minute `check` gives a stage, and 95 in
# 100 within a second.
TARGETS = {
    "solver_few_kinds_undecided": 0,
    "solver_few_kinds_slowest_seconds": 60,
    "solver_few_kinds_p95_seconds": 1,
}


def main(path):
    misses, figures, seen = [], 0, set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) != 3:
                continue
            name, value, target = parts
            figures += 1
            seen.add(name)
            target = str(TARGETS.get(name, target))
            if value == "n/a":
                misses.append(f"{name} could not be measured")
            elif target != "-" and float(value) > float(target):
                misses.append(f"{name} {value} misses its target {target}")
    misses += [f"{name} was not printed" for name in TARGETS if name not in seen]
    for m in misses:
        print(f"bench: MISS: {m}", file=sys.stderr)
    if figures == 0:
        print("bench: no figures at all", file=sys.stderr)
        return 1
    print(f"bench: {figures} figures, {len(misses)} missed", file=sys.stderr)
    return 1 if misses else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: targets.py FIGURES.txt")
    sys.exit(main(sys.argv[1]))
