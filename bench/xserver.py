"""A private Xvfb for the whole-process figures, and the numbers they share."""
import os
import statistics
import struct
import subprocess
import time

# The game's window: its outer corner on the screen, where pointer moves are aimed.
WINDOW_LEFT, WINDOW_TOP = 196, 117

ART_FILES = ["レイアウト.bmp", "レイアウト.bmp", "ブロック.bmp", "空ブロック.bmp", "雑用.bmp",
             "数字.bmp", "クリア.bmp", "タイトル.bmp"]
STAGE_FILE = "面データ.bmp"


class Xvfb:
    """Xvfb on a free display, black root window (so only a program's own pixels show)."""

    def __enter__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-br", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.proc.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        return self

    def env(self, **extra):
        e = dict(os.environ, DISPLAY=self.display)
        e.pop("WAYLAND_DISPLAY", None)
        e.update(extra)
        return e

    def __exit__(self, *exc):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def bmp_size(path):
    """(width, height) from a BMP file's header."""
    with open(path, "rb") as f:
        head = f.read(26)
    if len(head) < 26 or head[:2] != b"BM":
        raise ValueError(f"{path} is not a BMP file")
    width, height = struct.unpack_from("<ii", head, 18)
    return width, abs(height)


def ten_surfaces_bytes(bmp_dir):
    """Bytes of the game's ten surfaces: the eight loaded art surfaces, the stage image
    and the 312 x 280 thumbnail sheet, four bytes a pixel."""
    total = 312 * 280 * 4
    for name in ART_FILES + [STAGE_FILE]:
        w, h = bmp_size(os.path.join(bmp_dir, name))
        total += w * h * 4
    return total


def median(values):
    return statistics.median(values) if values else float("nan")


def wait_for(predicate, seconds, step=0.02):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(step)
    return predicate()
