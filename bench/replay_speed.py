#!/usr/bin/env python3
"""Replay speed: `kvadrel --replay` writing a shot after every event, against the same
kind of session writing none (`--no-shots`).

  replay_speed.py --build BUILD_DIR --workdir DIR [--runs N]

DIR is where the game is started (it reads DIR/bmp). The sessions come from
tests/support/random_events.py with a fixed seed: a short one with shots (each shot is
a 748 KB file, written into BUILD_DIR/replay-shots on the build's disk) and a long one
without, each also run empty (start-up only). Time is taken on the clock, since waiting
for the disk is what shots can cost: per event = (session - empty) / events. Runs
alternate between the modes; the figures are medians.

Prints, as `<name> <ratio> <target>`:
  replay_shots_vs_none       seconds per event on the clock with shots / without
  replay_shots_vs_none_cpu   the same in CPU time (user + system): what the first would
                             be on an idle machine with a fast disk
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import median  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = 17
EVENTS_WITH_SHOTS = 300
EVENTS_WITHOUT = 30000


def session(path, count):
    with open(path, "w") as f:
        if count:
            subprocess.run([sys.executable, os.path.join(ROOT, "tests/support/random_events.py"), str(SEED),
                            str(count)], stdout=f, check=True)
        else:
            f.write("# start-up only\n")


def events_in(path):
    kinds = ("move ", "press ", "dblclick ")
    with open(path) as f:
        return sum(1 for line in f if line.startswith(kinds))


def cpu_of_children():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def timed(game, workdir, events, shots):
    """(seconds on the clock, CPU seconds) of one replay."""
    args = [game, "--replay", events] + (["--shots", shots] if shots else ["--no-shots"])
    cpu = cpu_of_children()
    start = time.perf_counter()
    out = subprocess.run(args, cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         timeout=600)
    took = time.perf_counter() - start
    if out.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: exit {out.returncode}: {out.stderr.strip()[-300:]}")
    return took, cpu_of_children() - cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--workdir", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    game = os.path.join(args.build, "kvadrel")
    shots = os.path.join(args.build, "replay-shots")
    try:
        with tempfile.TemporaryDirectory() as scratch:
            files = {}
            for name, count in (("shots", EVENTS_WITH_SHOTS), ("none", EVENTS_WITHOUT), ("empty", 0)):
                files[name] = os.path.join(scratch, name + ".events")
                session(files[name], count)
            n_shots, n_none = events_in(files["shots"]), events_in(files["none"])
            runs = {"shots": [], "shots-empty": [], "none": [], "none-empty": []}
            for r in range(args.runs + 1):  # the first round warms the caches and is not counted
                got = {"shots": timed(game, args.workdir, files["shots"], shots),
                       "shots-empty": timed(game, args.workdir, files["empty"], shots),
                       "none": timed(game, args.workdir, files["none"], None),
                       "none-empty": timed(game, args.workdir, files["empty"], None)}
                if r:
                    for k, v in got.items():
                        runs[k].append(v)
    except (OSError, RuntimeError, subprocess.SubprocessError) as e:
        print(f"bench: replay speed: {e}", file=sys.stderr)
        print("replay_shots_vs_none n/a -")
        print("replay_shots_vs_none_cpu n/a -")
        return 1
    finally:
        shutil.rmtree(shots, ignore_errors=True)

    def per_event(mode, n, i):  # i: 0 clock, 1 CPU
        full = median([t[i] for t in runs[mode]])
        empty = median([t[i] for t in runs[mode + "-empty"]])
        return max(full - empty, 1e-9) / n

    figures = []
    for i, what in ((0, "on the clock"), (1, "CPU")):
        with_shots, without = per_event("shots", n_shots, i), per_event("none", n_none, i)
        print(f"bench: replay, {what}: with a shot after each of {n_shots} events {with_shots * 1e3:.3f} ms an "
              f"event ({1 / with_shots:.0f} events/s); without shots ({n_none} events) {without * 1e6:.1f} us an "
              f"event ({1 / without:.0f} events/s)", file=sys.stderr)
        figures.append(with_shots / without)
    print(f"bench: replay start-up without shots {median([t[0] for t in runs['none-empty']]) * 1e3:.0f} ms",
          file=sys.stderr)
    print(f"replay_shots_vs_none {figures[0]:.2f} -")
    print(f"replay_shots_vs_none_cpu {figures[1]:.2f} -")
    return 0


if __name__ == "__main__":
    sys.exit(main())
