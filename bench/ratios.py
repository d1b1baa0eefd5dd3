#!/usr/bin/env python3
"""Turns kvadrel_bench's JSON output into one line per figure: `<name> <ratio> <target>`.

Each figure names its baselines in its benchmark label, as `name=baseline@target`
separated by spaces (target `-` for none). The time of a benchmark is the median of
its repetitions' CPU time: the machine is shared, and CPU time leaves out the time a
run spends waiting for a core. Exit status 1 when a figure could not be measured or
is above its target (bench/targets.py applies the same rule to every figure).
"""
import json
import re
import statistics
import sys

# One figure of a label: a name without spaces, its baseline and a target or "-".
ITEM = re.compile(r"([A-Za-z0-9_.]+)=([^\s=@]+)@(-|[0-9]+(?:\.[0-9]+)?)")


def main(path):
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    times, labels, order, failed = {}, {}, {}, set()
    for r in runs:
        if r.get("run_type", "iteration") != "iteration":
            continue
        name = r["run_name"] if "run_name" in r else r["name"]
        order.setdefault(name, (r.get("family_index", len(order)), r.get("per_family_instance_index", 0)))
        if r.get("error_occurred"):
            failed.add(name)
            print(f"bench: {name}: {r.get('error_message', 'failed')}", file=sys.stderr)
            continue
        times.setdefault(name, []).append(r["cpu_time"])
        if r.get("label"):
            labels[name] = r["label"]
    status = 0
    for name in sorted(order, key=order.get):
        for item in labels.get(name, "").split():
            match = ITEM.fullmatch(item)
            if not match:
                print(f"bench: {name}: the label item \"{item}\" is not name=baseline@target "
                      f"(in \"{labels[name]}\")", file=sys.stderr)
                status = 1
                continue
            figure, baseline, target = match.groups()
            if name in failed or baseline in failed or baseline not in times or name not in times:
                print(f"{figure} n/a {target}")
                status = 1
                continue
            ratio = statistics.median(times[name]) / statistics.median(times[baseline])
            print(f"{figure} {ratio:.2f} {target}")
            if target != "-" and round(ratio, 2) > float(target):
                print(f"bench: {figure} {ratio:.2f} misses its target {target}", file=sys.stderr)
                status = 1
    return status


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: ratios.py BENCH.json")
    sys.exit(main(sys.argv[1]))
