#!/usr/bin/env python3
"""Presentation figures: how the real game brings its panes to the screen, watched by
bench/present_probe (loaded with LD_PRELOAD; it logs every texture upload and every
present) while xdotool moves the pointer in a private Xvfb.

  presentation.py --build BUILD_DIR --workdir DIR

Runs twice: with SDL's default renderer and with SDL_RENDER_DRIVER=software. Each run:
  1. waits for the first frame and for the window to settle;
  2. moves the pointer across field cells with an empty hand, and presses the middle
     button there: the handlers change nothing, so nothing may be presented;
  3. picks a piece from the block menu (one the first stage has in stock);
  4. moves the ghost across field cells: only the field pane changes, so each present
     may upload that one pane and nothing else.

Prints, as `<name> <ratio> <target>`, for RENDERER in default and software:
  present_per_idle_event_RENDERER     presents / pointer events in step 2
  uploads_per_ghost_present_RENDERER  texture uploads / presents in step 4
  upload_converted_RENDERER           1 if the renderer does not take ABGR8888 as it is
                                      (then SDL converts every uploaded pixel), else 0
  upload_vs_memcpy_RENDERER           median time of one field-pane upload / memcpy of
                                      its bytes, timed in the game right after it
  upload_vs_convert_RENDERER          the same upload / converting its bytes to ARGB8888
                                      (what an upload that converts would at least cost)
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the work tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import STAGE_FILE, WINDOW_LEFT, WINDOW_TOP, Xvfb, median, wait_for  # noqa: E402

FIELD_PANE = (364, 390)
MIDDLE_PRESSES = 6


def first_stage_piece(stage_file):
    """A piece that stage 0 has in stock: column 0, rows 13..31 of the stage image."""
    with open(stage_file, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    if bits != 24:
        return 0  # the game's own stage files are 24-bit; otherwise take the first piece
    stride = (width * 3 + 3) // 4 * 4
    for k in range(19):
        y = 13 + k
        row = y if height < 0 else abs(height) - 1 - y
        b, g, r = data[offset + row * stride: offset + row * stride + 3]
        if r | g << 8 | b << 16:
            return k
    return 0


def read_log(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [line.split() for line in f if line.strip()]
    except FileNotFoundError:
        return []


class Game:
    def __init__(self, xvfb, build, workdir, scratch, renderer):
        self.log = os.path.join(scratch, f"probe-{renderer}.log")
        env = {"LD_PRELOAD": os.path.join(build, "bench", "libpresent_probe.so"), "KVADREL_PROBE_LOG": self.log}
        if renderer != "default":
            env["SDL_RENDER_DRIVER"] = renderer
        self.xvfb = xvfb
        self.proc = subprocess.Popen([os.path.join(build, "kvadrel")], cwd=workdir, env=xvfb.env(**env),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def lines(self):
        return read_log(self.log)

    def settle(self, quiet=0.5, limit=20):
        """Waits until the log has not grown for `quiet` seconds."""
        end = time.monotonic() + limit
        count, since = len(self.lines()), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.05)
            n = len(self.lines())
            if n != count:
                count, since = n, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
        return count

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.xvfb.env(), check=True)

    def move(self, x, y):
        """Pointer to window client point (x, y)."""
        self.xdotool("mousemove", WINDOW_LEFT + x, WINDOW_TOP + y)

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def field_cells(n):
    """n pointer positions in distinct field cells, each a move away from the last."""
    cells = []
    for i in range(n):
        col, row = 1 + (i * 5) % 12, 1 + (i * 7) % 13
        cells.append((26 * col + 13, 26 * row + 13))
    return cells


def measure(xvfb, build, workdir, scratch, renderer, piece):
    game = Game(xvfb, build, workdir, scratch, renderer)
    try:
        if not wait_for(lambda: any(l[0] == "present" for l in game.lines()), 60):
            raise RuntimeError(f"{renderer}: no frame was presented: {game.proc.stderr.read1().decode()}")
        start = game.settle()

        moves = field_cells(24)
        for x, y in moves:
            game.move(x, y)
            time.sleep(0.05)
        for _ in range(MIDDLE_PRESSES):  # a middle press on the field does nothing either
            game.xdotool("click", "2")
            time.sleep(0.05)
        idle_end = game.settle()
        idle = game.lines()[start:idle_end]

        col, row = piece // 8, piece % 8
        game.move(380 + 86 * col + 10, 48 * row + 10)
        game.xdotool("click", "1")
        pick_end = game.settle()

        for x, y in field_cells(25)[1:]:
            game.move(x, y)
            time.sleep(0.05)
        ghost_end = game.settle()
        ghost = game.lines()[pick_end:ghost_end]
        info = [l for l in game.lines() if l[0] == "renderer"]
    finally:
        game.close()

    presents_idle = sum(1 for l in idle if l[0] == "present")
    uploads_idle = sum(1 for l in idle if l[0] == "upload")
    ghost_presents = sum(1 for l in ghost if l[0] == "present")
    ghost_uploads = [l for l in ghost if l[0] == "upload"]
    field = [l for l in ghost_uploads if (int(l[1]), int(l[2])) == FIELD_PANE]
    if not info or ghost_presents == 0 or not field:
        raise RuntimeError(f"{renderer}: the ghost moves were not presented (piece {piece})")
    name = info[-1][1]
    native = info[-1][2] == "abgr8888_native=1"
    others = len(ghost_uploads) - len(field)
    print(f"presentation: {renderer} renderer is \"{name}\", ABGR8888 "
          f"{'native' if native else 'converted'}; idle: {len(moves)} moves and {MIDDLE_PRESSES} middle "
          f"presses sent, {presents_idle} presents, "
          f"{uploads_idle} uploads; ghost moves: {ghost_presents} presents, {len(field)} field-pane uploads, "
          f"{others} other uploads; upload {median([int(l[3]) for l in field]) / 1000:.1f} us, "
          f"memcpy {median([int(l[4]) for l in field]) / 1000:.1f} us, "
          f"conversion {median([int(l[5]) for l in field]) / 1000:.1f} us", file=sys.stderr)
    return [
        (f"present_per_idle_event_{renderer}", presents_idle / (len(moves) + MIDDLE_PRESSES), "0"),
        (f"uploads_per_ghost_present_{renderer}", len(ghost_uploads) / ghost_presents, "1"),
        (f"upload_converted_{renderer}", 0.0 if native else 1.0, "0"),
        (f"upload_vs_memcpy_{renderer}",
         median([int(l[3]) / max(1, int(l[4])) for l in field]), "-"),
        (f"upload_vs_convert_{renderer}",
         median([int(l[3]) / max(1, int(l[5])) for l in field]), "-"),
    ]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--workdir", required=True)
    args = ap.parse_args()
    renderers = ["default", "software"]
    names = ["present_per_idle_event", "uploads_per_ghost_present", "upload_converted", "upload_vs_memcpy",
             "upload_vs_convert"]
    targets = ["0", "1", "0", "-", "-"]
    stage_file = os.path.join(args.workdir, "bmp", STAGE_FILE)
    if not os.path.exists(stage_file) or not os.path.exists(os.path.join(args.build, "kvadrel")):
        print(f"presentation: skipped: no {stage_file} or no game built", file=sys.stderr)
        for r in renderers:
            for n, t in zip(names, targets):
                print(f"{n}_{r} n/a {t}")
        return 1
    piece = first_stage_piece(stage_file)
    status = 0
    with Xvfb() as xvfb, tempfile.TemporaryDirectory(prefix="kvadrel-present-") as scratch:
        for r in renderers:
            try:
                figures = measure(xvfb, args.build, args.workdir, scratch, r, piece)
            except (RuntimeError, subprocess.CalledProcessError) as e:
                print(f"presentation: {e}", file=sys.stderr)
                figures = [(f"{n}_{r}", None, t) for n, t in zip(names, targets)]
                status = 1
            for name, value, target in figures:
                print(f"{name} {'n/a' if value is None else f'{value:.2f}'} {target}")
    return status


if __name__ == "__main__":
    sys.exit(main())
