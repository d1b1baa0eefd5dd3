#!/usr/bin/env python3
"""Whole-process figures: the real game against the smallest program that shows its
window (bench/minimal_window.cpp), both started under a private Xvfb.

  startup.py --build BUILD_DIR --workdir DIR [--runs N]

DIR is where the game is started: it reads its art from DIR/bmp. Each program is
started through bench/first_frame (which stops the clock when the window first shows
a non-black pixel, read back from the X server, then closes the window) and
/usr/bin/time -v (peak resident memory). The runs alternate between the two programs
after one unmeasured run of each; the figures are medians.

Prints, as `<name> <ratio> <target>`:
  startup_first_frame   the game's time to its first frame / the minimal program's
  startup_peak_memory   the game's peak memory / (the minimal program's + the bytes
                        of the game's ten surfaces)
  startup_cpu_time      the game's CPU time (user + system, start to exit) / the minimal
                        program's: what the first ratio would be on an idle machine,
                        where waiting for a core does not stretch the wall clock
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the work tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import STAGE_FILE, ART_FILES, Xvfb, median, ten_surfaces_bytes  # noqa: E402


def run_once(xvfb, first_frame, program, workdir, scratch):
    """(milliseconds to the first frame, peak resident set in bytes, CPU seconds)."""
    report = os.path.join(scratch, "time.txt")
    out = subprocess.run([first_frame, "--timeout", "60", "--", "/usr/bin/time", "-v", "-o", report, program],
                         cwd=workdir, env=xvfb.env(), capture_output=True, text=True, timeout=120)
    frame = re.search(r"first_frame_ms ([0-9.]+)", out.stdout)
    if out.returncode != 0 or not frame:
        raise RuntimeError(f"{os.path.basename(program)}: {out.stderr.strip() or 'no first frame'}")
    with open(report, encoding="utf-8") as f:
        text = f.read()
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    cpu = sum(float(m) for m in re.findall(r"(?:User|System) time \(seconds\): ([0-9.]+)", text))
    return float(frame.group(1)), int(rss.group(1)) * 1024, cpu


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()

    game = os.path.join(args.build, "kvadrel")
    minimal = os.path.join(args.build, "bench", "minimal_window")
    first_frame = os.path.join(args.build, "bench", "first_frame")
    bmp = os.path.join(args.workdir, "bmp")
    missing = [n for n in sorted(set(ART_FILES + [STAGE_FILE])) if not os.path.exists(os.path.join(bmp, n))]
    if missing or not os.path.exists(game):
        why = f"no {', '.join(missing)} in {bmp}" if missing else f"no game at {game}"
        print(f"startup: skipped: {why}", file=sys.stderr)
        for line in ("startup_first_frame n/a 1.2", "startup_peak_memory n/a 1.2", "startup_cpu_time n/a -"):
            print(line)
        return 1

    samples = {game: [], minimal: []}
    with Xvfb() as xvfb, tempfile.TemporaryDirectory(prefix="kvadrel-startup-") as scratch:
        try:
            for program in (game, minimal):  # warm the page cache and the shader cache
                run_once(xvfb, first_frame, program, args.workdir, scratch)
            for _ in range(args.runs):
                for program in (game, minimal):
                    samples[program].append(run_once(xvfb, first_frame, program, args.workdir, scratch))
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            print(f"startup: {e}", file=sys.stderr)
            for line in ("startup_first_frame n/a 1.2", "startup_peak_memory n/a 1.2", "startup_cpu_time n/a -"):
                print(line)
            return 1

    game_ms, min_ms = median([s[0] for s in samples[game]]), median([s[0] for s in samples[minimal]])
    game_rss, min_rss = median([s[1] for s in samples[game]]), median([s[1] for s in samples[minimal]])
    game_cpu, min_cpu = median([s[2] for s in samples[game]]), median([s[2] for s in samples[minimal]])
    surfaces = ten_surfaces_bytes(bmp)
    print(f"startup: first frame {game_ms:.1f} ms (game) vs {min_ms:.1f} ms (minimal window); "
          f"peak memory {game_rss / 1024:.0f} KiB vs {min_rss / 1024:.0f} KiB + {surfaces / 1024:.0f} KiB "
          f"of surfaces; CPU {game_cpu * 1000:.0f} ms vs {min_cpu * 1000:.0f} ms; {args.runs} runs each",
          file=sys.stderr)
    for program in (game, minimal):
        print(f"startup: {os.path.basename(program)} first frames (ms): "
              f"{' '.join(f'{s[0]:.0f}' for s in samples[program])}", file=sys.stderr)
    print(f"startup_first_frame {game_ms / min_ms:.2f} 1.2")
    print(f"startup_peak_memory {game_rss / (min_rss + surfaces):.2f} 1.2")
    print(f"startup_cpu_time {game_cpu / min_cpu:.2f} -")
    return 0


if __name__ == "__main__":
    sys.exit(main())
