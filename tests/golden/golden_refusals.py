#!/usr/bin/env python3
"""The golden comparison refuses a changed picture: on a copy of the art, the committed
art passes, and one pixel changed in one art file fails, naming the session and the
shots that differ. Usage: golden_refusals.py KVADREL"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SESSION = "play"


def change_pixel(path, x, y):
    """Inverts one channel of pixel (x, y), counted from the top, of a 24-bit BMP."""
    data = bytearray(open(path, "rb").read())
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24 or height <= 0:
        sys.exit("FAIL: %s is not a bottom-up 24-bit BMP" % path)
    stride = (width * 3 + 3) // 4 * 4
    at = offset + (height - 1 - y) * stride + x * 3
    data[at] ^= 0xFF
    open(path, "wb").write(data)


def run_check(kvadrel, art):
    result = subprocess.run([sys.executable, os.path.join(HERE, "golden.py"), "check", kvadrel, "--art", art,
                             "--sessions", SESSION], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    kvadrel = sys.argv[1]
    # (what, art file to change or None, pixel, must pass)
    cases = [
        ("the committed art", None, None, True),
        ("one pixel of the layout's frame", "レイアウト.bmp", (3, 3), False),
    ]
    failures = []
    with tempfile.TemporaryDirectory(prefix="kvadrel-golden-refusals-") as work:
        for number, (what, name, pixel, passes) in enumerate(cases):
            art = os.path.join(work, "bmp-%d" % number)
            shutil.copytree(os.path.join(ROOT, "bmp"), art)
            if name:
                change_pixel(os.path.join(art, name), *pixel)
            status, output = run_check(kvadrel, art)
            if passes and status != 0:
                failures.append("%s: the comparison failed (%d):\n%s" % (what, status, output))
            if not passes:
                named = re.search(r"session %s .*: shots [0-9][0-9, -]* differ" % SESSION, output)
                if status != 1 or not named:
                    failures.append("%s: the comparison did not fail naming the session and its shots (%d):\n%s"
                                    % (what, status, output))
            print("%s: %s" % (what, output.strip().splitlines()[0] if output.strip() else "(no output)"))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
