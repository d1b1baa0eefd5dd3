#!/usr/bin/env python3
"""kvadrel-stages on input and output that earlier versions mishandled: outputs that are
one file with each other or with --from, stage files the game would refuse, a picture
larger than a stage file, standard output on a full device, input that is not a regular
file or is far too large. Usage: stages_tool_faults.py TOOL SOURCE_DIR WORK_DIR"""
import os
import shutil
import struct
import subprocess
import sys

TOOL, SOURCE, WORK = sys.argv[1:4]
SHIPPED = os.path.join(SOURCE, "bmp", "面データ.bmp")
failures = []


def run(*args, stdout=subprocess.PIPE):
    return subprocess.run([TOOL, *args], stdout=stdout, stderr=subprocess.PIPE, timeout=300)


def expect(what, ok, detail=""):
    print(("ok: " if ok else "FAIL: ") + what + ("" if ok else f"\n{detail}"))
    if not ok:
        failures.append(what)


def write_bmp(path, width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives the value, red in the low byte."""
    stride = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            v = pixel(x, y)
            row += bytes((v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF))  # blue, green, red
        rows += row + bytes(stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def read_pixels(path):
    out = run("pixels", path)
    return out.stdout.decode()


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
os.chdir(WORK)

# Outputs that are one file: refused before anything is written, the source kept.
shutil.copy(SHIPPED, "mine.bmp")
before = open("mine.bmp", "rb").read()
for args in (["--slots", "1", "--from", "mine.bmp", "mine.bmp", "mine.txt"],
             ["--slots", "1", "--from", "mine.bmp", "out.bmp", "mine.bmp"],
             ["--slots", "1", "--from", "mine.bmp", "./out.bmp", "out.bmp"],
             ["out2.bmp", "./out2.bmp"]):
    r = run("generate", *args)
    expect(f"generate {' '.join(args)}: refused", r.returncode == 2 and b"one file" in r.stderr,
           f"status {r.returncode}: {r.stderr.decode()}")
expect("generate left its source whole", open("mine.bmp", "rb").read() == before)
expect("generate wrote no output when refusing", not any(os.path.exists(p) for p in ("out.bmp", "out2.bmp", "mine.txt")))
with open("stages.txt", "w") as f:
    f.write(run("dump", SHIPPED).stdout.decode())
r = run("build", "stages.txt", "./stages.txt")
expect("build onto its own text: refused", r.returncode == 2 and os.path.getsize("stages.txt") > 1000, r.stderr.decode())


# Files the game refuses to open: check and generate --from refuse them too.
def stage_pixel(bad_row=None, bad_value=0, stages=1, hint=True):
    def pixel(x, y):
        if x == 1 and y == bad_row:
            return bad_value
        if x < stages:  # stage 1: one O in a 2 x 2 room
            if y < 13:
                return 0x7FF8 if y > 1 else 0x1FF8
            if y == 13 + 18:
                return 1
            if y == 32 and hint:
                return 18 + 32 * 2 + 1024 * 2
        return 0
    return pixel


cases = {
    "an empty slot whose wall row has a bit left of the field": stage_pixel(3, 0x8000),
    "an empty slot whose first hint row is no piece on the field": stage_pixel(32, 19 + 32 * 3 + 1024 * 3),
    "thirty empty slots": stage_pixel(stages=0),
}
for name, pixel in cases.items():
    write_bmp("refused.bmp", 30, 71, pixel)
    r = run("check", "refused.bmp")
    expect(f"check refuses {name}", r.returncode == 1 and b"is not a stage file" in r.stderr, r.stderr.decode())
    r = run("generate", "--slots", "2", "--from", "refused.bmp", "from_refused.bmp")
    expect(f"generate --from refuses {name}",
           r.returncode == 1 and b"is not a stage file" in r.stderr and not os.path.exists("from_refused.bmp"),
           r.stderr.decode())
write_bmp("good.bmp", 30, 71, stage_pixel())
write_bmp("unsolved.bmp", 30, 71, stage_pixel(hint=False))
r = run("check", "good.bmp")
expect("check passes the same file with its empty slot clean", r.returncode == 0, r.stdout.decode() + r.stderr.decode())

# --from a picture larger than a stage file: the new file keeps its size and every
# pixel outside the stage columns.
def big_pixel(x, y):
    return stage_pixel()(x, y) if x < 30 and y < 71 else (x * 7919 + y * 104729) & 0xFFFFFF
write_bmp("big.bmp", 40, 80, big_pixel)
r = run("generate", "--seed", "3", "--slots", "2", "--from", "big.bmp", "big_out.bmp")
out = read_pixels("big_out.bmp")
expect("generate --from keeps the picture's size", r.returncode == 0 and out.startswith("SIZE 40 80\n"),
       r.stderr.decode() + out[:40])
if r.returncode == 0:
    # Outside the stage columns (x >= 30) and below them (y >= 71) every pixel stays.
    raw = open("big_out.bmp", "rb").read()
    offset = struct.unpack_from("<I", raw, 10)[0]
    stride = (40 * 3 + 3) & ~3
    kept = all(
        raw[offset + (79 - y) * stride + 3 * x: offset + (79 - y) * stride + 3 * x + 3]
        == bytes(((big_pixel(x, y) >> 16) & 0xFF, (big_pixel(x, y) >> 8) & 0xFF, big_pixel(x, y) & 0xFF))
        for y in range(80) for x in range(40) if x >= 30 or y >= 71)
    expect("generate --from keeps every pixel outside the stage columns", kept)

# Standard output on a full device: the output was lost, so the status says so.
if os.path.exists("/dev/full"):
    for args in (["pixels", SHIPPED], ["dump", SHIPPED], ["check", SHIPPED, "--stage", "1"],
                 ["grade", SHIPPED, "--stage", "1"], ["solve", "unsolved.bmp", "--record", "solved.bmp"],
                 ["generate", "--seed", "1", "--slots", "1", "--from", SHIPPED, "full.bmp"]):
        with open("/dev/full", "wb") as full:
            r = run(*args, stdout=full)
        expect(f"{args[0]} onto a full standard output: status 1 with a reason",
               r.returncode == 1 and b"standard output" in r.stderr, f"status {r.returncode}: {r.stderr.decode()}")

# An output that cannot be written whole (here: past a file size limit, as on a full
# disk) leaves the old file as it was, and the status and message say why.
import resource
import signal


def small_files():
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails instead
    resource.setrlimit(resource.RLIMIT_FSIZE, (8192, 8192))


with open("old.txt", "w") as f:
    f.write("# the author's own notes\n" * 10)
before = open("old.txt", "rb").read()
r = subprocess.run([TOOL, "generate", "--seed", "1", "--slots", "1", "--from", SHIPPED, "limited.bmp", "old.txt"],
                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300, preexec_fn=small_files)
expect("generate's text output that cannot be written: status 1, the old text whole, the reason given",
       r.returncode == 1 and open("old.txt", "rb").read() == before and b"too large" in r.stderr.lower(),
       f"status {r.returncode}: {r.stderr.decode()}")

# Input that is not a regular file, or far too large: refused before reading it.
os.mkfifo("pipe.txt")
os.makedirs("folder.txt")
with open("huge.txt", "wb") as f:
    f.truncate(8 << 20)
for path, reason in (("/dev/zero", b"not a regular file"), ("pipe.txt", b"not a regular file"),
                     ("folder.txt", b"it is a folder"), ("huge.txt", b"KiB")):
    r = run("build", path, "from_input.bmp")
    expect(f"build {path}: refused", r.returncode == 1 and reason in r.stderr and not os.path.exists("from_input.bmp"),
           f"status {r.returncode}: {r.stderr.decode()}")

print(f"{len(failures)} failed" if failures else "all passed")
sys.exit(1 if failures else 0)
