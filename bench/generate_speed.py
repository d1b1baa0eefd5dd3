#!/usr/bin/env python3
"""The time `kvadrel-stages generate` takes for a whole new set, and how truthfully its
progress bar follows that time.

  generate_speed.py --build BUILD_DIR [--seeds 21-26]

Runs `generate --seed N` for each seed, one run after another, with every core, and
reads the bar on standard error as it comes: each percentage shown, with the moment it
arrived. A run's truth is the largest distance, in points, between a percentage shown
and the share of the run's time gone by then. Also makes the first seed's set with one
thread and with three, which must give the same bytes.

Prints, as `<name> <value> <target>`:
  generate_median_seconds         the median run on the clock
  generate_slowest_seconds        the slowest run on the clock
  generate_cpu_median_seconds     the median run's CPU time (user + system): what the
                                  work costs whatever the machine's load
  generate_progress_worst_points  the largest distance of any run's bar from its time
  generate_threads_differ         1 when a thread count changed the bytes, else 0
"""
import argparse
import os
import re
import resource
import select
import subprocess
import sys
import tempfile
import time

BAR = re.compile(rb"\] +([0-9]+)%")


def cpu_of_children():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def run(tool, seed, out, threads=None):
    """(seconds on the clock, CPU seconds, [(seconds, percent)]) of one generate."""
    args = [tool, "generate", "--seed", str(seed), out]
    if threads:
        args[2:2] = ["--threads", str(threads)]
    cpu = cpu_of_children()
    start = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    shown, pending = [], b""
    fd = proc.stderr.fileno()
    while True:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            if proc.poll() is not None:
                break
            continue
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        now = time.monotonic() - start
        pending += chunk
        for m in BAR.finditer(pending):
            shown.append((now, int(m.group(1))))
        pending = pending[pending.rfind(b"\r") + 1:] if b"\r" in pending else pending
    proc.wait()
    wall = time.monotonic() - start
    if proc.returncode != 0:
        raise RuntimeError(f"generate --seed {seed} failed with status {proc.returncode}")
    return wall, cpu_of_children() - cpu, shown


def worst_points(wall, shown):
    """The largest distance between a percentage shown and the share of time gone."""
    worst = 0.0
    for at, percent in shown:
        # 100% is shown as the run ends; the end of the run is its own moment.
        if percent == 100:
            continue
        worst = max(worst, abs(percent - 100.0 * at / wall))
    return worst


def median(values):
    s = sorted(values)
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--seeds", default="21-26")
    args = parser.parse_args()
    first, _, last = args.seeds.partition("-")
    seeds = range(int(first), int(last or first) + 1)
    tool = os.path.join(args.build, "kvadrel-stages")
    walls, cpus, worst = [], [], 0.0
    with tempfile.TemporaryDirectory() as work:
        try:
            for seed in seeds:
                wall, cpu, shown = run(tool, seed, os.path.join(work, f"set{seed}.bmp"))
                points = worst_points(wall, shown)
                bar = " ".join(f"{p}%@{t:.1f}" for t, p in shown)
                print(f"bench: generate --seed {seed}: {wall:.2f} s, {cpu:.2f} s CPU, bar off by at most "
                      f"{points:.1f} points: {bar}", file=sys.stderr)
                walls.append(wall)
                cpus.append(cpu)
                worst = max(worst, points)
            sets = []
            for threads in (1, 3):
                path = os.path.join(work, f"threads{threads}.bmp")
                run(tool, seeds[0], path, threads)
                with open(path, "rb") as f:
                    sets.append(f.read())
            with open(os.path.join(work, f"set{seeds[0]}.bmp"), "rb") as f:
                sets.append(f.read())
        except (OSError, RuntimeError) as e:
            print(f"bench: {e}", file=sys.stderr)
            for name in ("median_seconds", "slowest_seconds", "cpu_median_seconds", "progress_worst_points",
                         "threads_differ"):
                print(f"generate_{name} n/a -")
            return 1
    print(f"generate_median_seconds {median(walls):.2f} 3")
    print(f"generate_slowest_seconds {max(walls):.2f} 6")
    print(f"generate_cpu_median_seconds {median(cpus):.2f} -")
    print(f"generate_progress_worst_points {worst:.1f} 15")
    print(f"generate_threads_differ {0 if sets[0] == sets[1] == sets[2] else 1} 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
